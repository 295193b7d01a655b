#!/usr/bin/env bash
# Builds everything and runs every test program under Wine, each on a private
# Xvfb with a wineserver of its own, then the run command's demo without a display.
# Exits non-zero on any failure; with CI=true (as .ci/run sets it) a skipped
# test is one.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$here/scripts/setup.sh"
configure_and_build
trap stop_session EXIT
start_xvfb
start_printer
start_wine
# A test program that crashes ends at once, with Wine's backtrace in its output,
# instead of waiting behind Wine's crash dialog until ctest's time-out.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null || true
# The prefix made ready is each test program's starting point: every program
# runs in a copy of its own, on a display of its own (run_test_program.sh), so
# that ctest runs them side by side. Its server stops first, which writes the
# registry to disk for the copies.
stop_session
export CLASTOR_TEST_PREFIX_TEMPLATE=$tests_prefix
# Each test program that runs whole leaves its name here (run_test_program.sh):
# every one the tree declares must have run.
export CLASTOR_TEST_RECORD_DIR=$build/test-programs-run
rm -rf "$CLASTOR_TEST_RECORD_DIR"
mkdir -p "$CLASTOR_TEST_RECORD_DIR"
cd "$build/cross"
rc=0
ctest --output-on-failure -j"${CLASTOR_JOBS:-$(nproc)}" --timeout 900 | tee "$build/ctest.log" || rc=$?
summary=$(grep -E '^[0-9]+% tests passed' "$build/ctest.log" | tail -n 1)
echo
bash "$here/tests/support/check_every_program_ran.sh" "$here" "$CLASTOR_TEST_RECORD_DIR" || rc=1
[ "$rc" -eq 0 ] || exit "$rc"

# The README's run command without a display: the program's main job, checked
# step by step as a first start (its own X server and Wine prefix).
echo
echo "The run command's demo without a display (scripts/demo.sh):"
stop_session
trap - EXIT
bash "$here/scripts/demo.sh"
# The demo's own check: a graph step that opens another window fails it, and
# so does a program that ends badly after its window closed.
echo
echo "The demo refuses another window than the end-point graph, and a bad end (tests/harness/check_demo.sh):"
bash "$here/tests/harness/check_demo.sh" "$here" "$build/cross/tests/harness/clastor_ends_badly.exe"
echo "$summary"
