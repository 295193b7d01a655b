#!/usr/bin/env bash
# Reads the text of the report that test_report printed, with the system's
# own PDF tools. Skipped (77) when the session had no PDF printer,
# except in CI (CI=true), where that fails.
set -euo pipefail
pdf=$1
if [ ! -f "$pdf" ]; then
  echo "no printed PDF: the session had no PDF printer"
  # CI has a printer: there a missing PDF is a broken set-up, not a skip.
  [ "${CI:-}" = true ] && { echo "in CI a skipped check counts as a failure"; exit 1; }
  exit 77
fi
text=$(pdftotext -layout "$pdf" -)
for line in "Clastor Analysis Information" "Document Name" "Project Settings" "Units: Metric" \
            "Segment 1, Material: Clean hard bedrock [default]" "Barrier name: Barrier001" \
            "Data Collector name: Collector001"; do
  grep -qF "$line" <<<"$text" || { echo "the printed report lacks: $line"; echo "$text" | head -40; exit 1; }
done
echo "the printed report holds its text ($(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}') pages)"
