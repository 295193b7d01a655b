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

end_of_run() {
  local rc=$? left= listed= mounted= m
  set +e
  stop_session
  # The run's scripts first, each of which stops its program's session and
  # unmounts and removes its folder; then whatever else of the run remains.
  left=$(processes_marked "CLASTOR_TEST_RUN=$run_dir")
  if [ -n "$left" ]; then
    listed=$(ps -o pid=,args= -p "$(paste -sd, <<<"$left")" 2>/dev/null | cut -c1-150)
    # shellcheck disable=SC2086
    kill -TERM $left 2>/dev/null
    for _ in $(seq 150); do
      [ -n "$(processes_marked "CLASTOR_TEST_RUN=$run_dir")" ] || break
      sleep 0.2
    done
    # shellcheck disable=SC2086
    kill -KILL $(processes_marked "CLASTOR_TEST_RUN=$run_dir") 2>/dev/null
  fi
  mounted=$(grep -F " $run_dir/" /proc/self/mountinfo | cut -d' ' -f5 | sort -r)
  for m in $mounted; do umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; done
  local folders
  folders=$(find "$run_dir" -mindepth 1 -maxdepth 1 2>/dev/null)
  rm -rf "$run_dir"
  # After a signal, ending the run's processes was the job; otherwise each
  # should have ended by itself.
  if [ "$rc" -lt 129 ] && [ -n "$listed$mounted$folders" ]; then
    echo "The run left behind what was ended and removed now (a test program or check that does not clean up after itself):"
    [ -z "$listed" ] || { echo "  processes:"; sed 's/^/    /' <<<"$listed"; }
    [ -z "$mounted" ] || echo "  mounts: $(tr '\n' ' ' <<<"$mounted")"
    [ -z "$folders" ] || echo "  folders: $(tr '\n' ' ' <<<"$folders")"
    [ "$rc" -ne 0 ] || rc=1
  fi
  exit "$rc"
}

bash "$here/scripts/setup.sh"
configure_and_build
# The build adds the tests only where it finds GoogleTest.
registered=$(ctest --test-dir "$build/cross" -N 2>/dev/null | sed -n 's/^Total Tests: *//p')
if [ "${registered:-0}" -eq 0 ]; then
  gtest=${CLASTOR_THIRD_PARTY_DIR:-$build/third_party}/install/lib/libgtest.a
  if [ -f "$gtest" ]; then
    echo "No test is registered in $build/cross: GoogleTest is there ($gtest), yet this configure registered no test; what CMake said is in $build/configure.log." >&2
  else
    echo "No test is registered in $build/cross: the build adds the tests only with GoogleTest, and $gtest is missing (scripts/setup.sh builds it)." >&2
  fi
  exit 1
fi
# The run's own folder, where each test program's scratch folder goes, and
# its mark: every process the run starts carries it in its environment, so
# that what the run leaves is told apart from what others run side by side
# (another run, CI's own processes). Whatever ends the run, its end stops
# the run's processes, unmounts and removes what is in the folder, and fails
# the run if it had to: a whole run leaves nothing of its own.
run_dir=$(mktemp -d "${TMPDIR:-/tmp}/clastor-test-run.XXXXXX")
export CLASTOR_TEST_RUN=$run_dir CLASTOR_SCRATCH_DIR=$run_dir
trap end_of_run EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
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
# In the background, so that a signal ends the run at once.
ctest --output-on-failure -j"${CLASTOR_JOBS:-$(nproc)}" --timeout 900 </dev/null | tee "$build/ctest.log" &
wait $! || rc=$?
summary=$(grep -E '^[0-9]+% tests passed' "$build/ctest.log" | tail -n 1 || true)
echo
bash "$here/tests/support/check_every_program_ran.sh" "$here" "$CLASTOR_TEST_RECORD_DIR" "$build/ctest.log" || rc=1
[ "$rc" -eq 0 ] || exit "$rc"

# The README's run command without a display: the program's main job, checked
# step by step as a first start (its own X server and Wine prefix).
echo
echo "The run command's demo without a display (scripts/demo.sh):"
bash "$here/scripts/demo.sh"
# The demo's own check: a graph step that opens another window fails it, and
# so does a program that ends badly after its window closed.
echo
echo "The demo refuses another window than the end-point graph, and a bad end (tests/harness/check_demo.sh):"
bash "$here/tests/harness/check_demo.sh" "$here" "$build/cross/tests/harness/clastor_ends_badly.exe"
echo "$summary"
