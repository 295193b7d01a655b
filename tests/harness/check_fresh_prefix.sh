#!/usr/bin/env bash
# A fresh Wine prefix, as on a fresh clone: scripts/common.sh's start_wine
# makes it and leaves one persistent wineserver running for it, so that its
# first test programs start and pass one after another, and the server is
# still there after they ended (without it each program starts a server of
# its own, and one that starts while the last one's is going away fails).
# Takes the time of one prefix's preparation (wineboot), seconds.
# usage: check_fresh_prefix.sh <source root> <emulator> <harness_probe.exe>
set -uo pipefail
root=$1
emulator=$2
probe=$3
work=$(mktemp -d)
export CLASTOR_BUILD=$work/build
# shellcheck source=scripts/common.sh
source "$root/scripts/common.sh"
# An X server of its own: preparing a prefix opens Wine's own windows, which
# must not take the focus from a test program on the tests' display.
trap 'stop_session; rm -rf "$work"' EXIT
start_xvfb || exit 1

failures=0
check() { # <what> <true or false>
  if [ "$2" = true ]; then echo "as expected: $1"; else echo "NOT AS EXPECTED: $1"; failures=$((failures + 1)); fi
}
start_wine >"$work/said" 2>&1 </dev/null && started=true || started=false
check "start_wine prepared the fresh prefix $WINEPREFIX" "$started"
[ "$started" = true ] || sed 's/^/    /' "$work/said"
for run in first second; do
  output=$(cd "$work" && env -u CI -u GTEST_FILTER -u CLASTOR_TEST_RECORD_DIR CLASTOR_SCRATCH_DIR="$work" \
             timeout -k 5 60 bash "$root/tests/support/run_test_program.sh" "$emulator" "$probe" --gtest_brief=1 \
             --gtest_filter=Probe.Passes 2>&1 </dev/null) && passed=true || passed=false
  check "the fresh prefix's $run test program passed" "$passed"
  [ "$passed" = true ] || printf '%s\n' "$output" | sed 's/^/    /'
done
# Past the few seconds a server without persistence waits for Wine's own
# services to go away once the last program ended.
sleep 3
stopped=$(wineserver -k >/dev/null 2>&1 && echo true || echo false)
check "the prefix's wineserver was still running after its programs ended" "$stopped"
[ "$failures" -eq 0 ] || { echo "$failures case(s) not as expected"; exit 1; }
