#!/usr/bin/env bash
# Builds everything and runs every test program under Wine, each on a private
# Xvfb with a wineserver of its own, then the run command's demo without a display.
# Exits non-zero on any failure; with CI=true (as .ci/run sets it) a skipped
# test is one.
set -euo pipefail
source "$(dirname "$0")/common.sh"
# The printer set-up (cupsd, /etc/cups, lpadmin) and the full-disk tests (which
# mount small disks from inside the test programs) need root: as another user
# those tests skip themselves, which in CI fails the run.
if [ "$(id -u)" -ne 0 ]; then
  if [ "${CI:-}" = true ]; then
    echo "test.sh needs root: as $(id -un) the printing and full-disk tests would skip, and in CI (CI=true) a skip fails the run." >&2
    exit 1
  fi
  echo "test.sh is not running as root: the printing and full-disk tests will skip themselves."
fi
bash "$here/scripts/setup.sh"
configure_and_build
# The build adds the tests only where it finds GoogleTest.
registered=$(ctest --test-dir "$build/cross" -N 2>/dev/null | sed -n 's/^Total Tests: *//p')
if [ "${registered:-0}" -eq 0 ]; then
  gtest=${CLASTOR_THIRD_PARTY_DIR:-$build/third_party}/install/lib/libgtest.a
  if [ -f "$gtest" ]; then
    echo "No test is registered in $build/cross: what CMake said is in $build/configure.log." >&2
  else
    echo "No test is registered in $build/cross: the build adds the tests only with GoogleTest, and $gtest is missing (scripts/setup.sh builds it)." >&2
  fi
  exit 1
fi
trap stop_session EXIT
start_xvfb
start_printer
start_wine
end_crashes_at_once
# The prefix made ready is each test program's starting point: every program
# runs in a copy of its own, on a display of its own (run_test_program.sh), so
# that ctest runs them side by side. Its server stops first, which writes the
# registry to disk for the copies.
stop_session
export CLASTOR_TEST_PREFIX_TEMPLATE=$tests_prefix
# Each test program that runs whole leaves here the source files of its tests
# (run_test_program.sh): every test source must be in a program that ran.
export CLASTOR_TEST_RECORD_DIR=$build/test-programs-run
rm -rf "$CLASTOR_TEST_RECORD_DIR"
mkdir -p "$CLASTOR_TEST_RECORD_DIR"
cd "$build/cross"
rc=0
ctest --output-on-failure -j"${CLASTOR_JOBS:-$(nproc)}" --timeout 900 | tee "$build/ctest.log" || rc=$?
summary=$(grep -E '^[0-9]+% tests passed' "$build/ctest.log" | tail -n 1 || true)
echo
bash "$here/tests/support/check_every_program_ran.sh" "$here" "$CLASTOR_TEST_RECORD_DIR" "$build/ctest.log" || rc=1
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
