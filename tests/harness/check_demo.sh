#!/usr/bin/env bash
# The demo says it showed the end-point graph only when the frame shows that
# graph, and says the program closed only when it ended with exit code 0:
# - with the keys of Analysis > Info Viewer in the graph step's place, so the
#   report window opens instead, it fails at that step, with a screenshot;
# - with a build of the program that, once its window has closed, aborts,
#   ends with exit code 3 or crashes (tests/harness/EndsBadly.cpp), it fails
#   and says which, a crash as a crash.
# Run by scripts/test.sh after the demo itself (it needs clastor.exe, the
# build that ends badly, an X server and a Wine prefix of the demo's own,
# which demo.sh makes). Each case is one demo, about half a minute.
# usage: check_demo.sh <source root> <clastor_ends_badly.exe>
set -uo pipefail
root=$1
ends_badly=$2
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT

# Each row: what is set for the demo | text its failure must hold
cases=(
  "CLASTOR_DEMO_GRAPH_KEYS=alt+a v|Graphs > Endpoints did not show the end-point graph"
  "CLASTOR_PROBE_END=abort|the program's window closed after Alt+F4, but it ended with exit code 3"
  "CLASTOR_PROBE_END=exit3|the program's window closed after Alt+F4, but it ended with exit code 3"
  "CLASTOR_PROBE_END=crash|the program crashed when it closed"
)
failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r setting text <<<"$row"
  exe=()
  [[ "$setting" == CLASTOR_PROBE_END=* ]] && exe=("CLASTOR_DEMO_EXE=$ends_badly")
  rm -rf "${shots:?}"/*
  output=$(env "$setting" ${exe[@]+"${exe[@]}"} CLASTOR_SCREENSHOT_DIR="$shots" bash "$root/scripts/demo.sh" 2>&1 </dev/null)
  rc=$?
  if [ "$rc" -ne 0 ] && [[ "$output" == *"$text"* ]] && [ -s "$shots/clastor-failed.png" ]; then
    echo "as expected ($setting): the demo failed: $(grep -F "$text" <<<"$output" | head -n 1)"
  else
    echo "NOT AS EXPECTED ($setting): the demo ended with exit code $rc; a failure saying \"$text\""
    echo "and a screenshot were expected; its output:"
    printf '%s\n' "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || { echo "$failures case(s) not as expected"; exit 1; }
