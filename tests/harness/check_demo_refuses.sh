#!/usr/bin/env bash
# The demo says it showed the end-point graph only when the frame shows that
# graph: run with the keys of Analysis > Info Viewer in the graph step's
# place, so the report window opens instead, it must fail at that step.
# Run by scripts/test.sh after the demo itself (it needs clastor.exe, an X
# server and a Wine prefix of the demo's own, which demo.sh makes).
# usage: check_demo_refuses.sh <source root>
set -uo pipefail
root=$1
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
output=$(CLASTOR_SCREENSHOT_DIR=$shots CLASTOR_DEMO_GRAPH_KEYS="alt+a v" bash "$root/scripts/demo.sh" 2>&1 </dev/null)
rc=$?
if [ "$rc" -ne 0 ] && [[ "$output" == *"did not show the end-point graph"* ]] && [ -s "$shots/clastor-failed.png" ]; then
  echo "as expected: the demo refused the report window in the graph step's place:"
  grep -F "did not show the end-point graph" <<<"$output"
  exit 0
fi
echo "NOT AS EXPECTED: the demo, whose graph step opened the report window, ended with exit code $rc"
echo "(a failure naming the graph step and a screenshot were expected); its output:"
printf '%s\n' "$output" | sed 's/^/    /'
exit 1
