#!/usr/bin/env bash
# What must make a run red does: a test program that ends part-way with exit
# code 0, ends between tests, hangs, crashes (a stack overflow, named within
# seconds), or never starts fails and says so (naming the test it stopped,
# crashed or hung in); a skipped or disabled test, tests that never started
# (a global set-up that skipped), tests left out by GTEST_FILTER, or a run of
# no test fail in CI and are named outside it, however the output is
# coloured; a check of a few tests whose filter matches none fails; a
# printed-PDF check without its PDF fails in CI instead of skipping. Nothing
# is left in the temporary folder, and a file the program is said to write
# is removed before it starts, so that no check reads what an earlier run
# left. Each case runs the probe program through the very command ctest runs
# every test program with. Last, the check of every program after ctest
# fails, naming what is missing, when a test program or a check is dropped.
# usage: check_harness.sh <source root> <emulator> <harness_probe.exe>
set -uo pipefail
root=$1
emulator=$2
probe=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
run_program="$root/tests/support/run_test_program.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each row: CI value | expected end (pass, skip = 77, fail = any other non-zero) |
#           text the output must hold | environment | the command
cases=(
  "true|pass|[  PASSED  ] 2 tests||probe Probe.Passes:Probe.RunsLast"
  "|fail|stopped during Probe.EndsWithExit;||probe Probe.Passes:Probe.EndsWithExit:Probe.RunsLast"
  "|fail|stopped during Probe.EndsWithUnderscoreExit;||probe Probe.Passes:Probe.EndsWithUnderscoreExit:Probe.RunsLast"
  "|fail|stopped during Probe.EndsWithExitProcess;||probe Probe.Passes:Probe.EndsWithExitProcess:Probe.RunsLast"
  "|fail|stopped after ProbeBetweenTests.Passes ended, outside any test||probe ProbeBetweenTests.Passes"
  "|fail|hung during Probe.NeverEnds;|CLASTOR_TEST_TIME_LIMIT=3|probe Probe.Passes:Probe.NeverEnds"
  "|fail|did not start at all (exit code 0, no output)||never-started"
  "|fail|crashed during Probe.OverflowsItsStack (exit code|CLASTOR_TEST_TIME_LIMIT=20|probe Probe.Passes:Probe.OverflowsItsStack:Probe.RunsLast"
  "true|fail|never started (the program's global set-up skipped them): in CI that counts|CLASTOR_PROBE_SKIP_SETUP=1|whole"
  "true|fail|ran no test: in CI that counts as a failure|CLASTOR_PROBE_SKIP_SETUP=1|whole"
  "|pass|ran no test (in CI, CI=true, that would fail the run)|CLASTOR_PROBE_SKIP_SETUP=1|whole"
  "true|fail|[  SKIPPED ] Probe.Skips||probe Probe.Passes:Probe.Skips"
  "true|fail|1 test(s) skipped: in CI that counts as a failure||probe Probe.Passes:Probe.Skips"
  "true|fail|1 test(s) skipped: in CI that counts as a failure|GTEST_COLOR=yes|probe Probe.Passes:Probe.Skips"
  "|pass|1 test(s) skipped (in CI, CI=true, they would fail the run)||probe Probe.Passes:Probe.Skips"
  "true|fail|1 test(s) disabled: in CI that counts as a failure||probe Probe.Passes:Probe.DISABLED_NeverRuns"
  "|pass|1 test(s) disabled (in CI||probe Probe.Passes:Probe.DISABLED_NeverRuns"
  "true|fail|left out by a filter (GTEST_FILTER=Probe.Passes): in CI|GTEST_FILTER=Probe.Passes|whole"
  "|pass|left out by a filter (GTEST_FILTER=Probe.Passes) (in CI|GTEST_FILTER=Probe.Passes|whole"
  "true|fail|ran no test: in CI that counts as a failure|GTEST_FILTER=Nothing.Matches|whole"
  "|fail|its filter Nothing.Matches matches none||probe Nothing.Matches"
  "|fail|its filter Nothing.Matches matches none||leftovers Nothing.Matches"
  "true|fail|no printed PDF||pdf tests/view/check_printed_pdf.sh"
  "|skip|no printed PDF||pdf tests/view/check_printed_pdf.sh"
  "true|fail|no printed PDF||pdf tests/report/check_printed_report.sh"
  "|skip|no printed PDF||pdf tests/report/check_printed_report.sh"
)

failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r ci expected text settings command <<<"$row"
  read -r kind what <<<"$command"
  read -r -a assigns <<<"$settings"
  [ -z "$ci" ] || assigns+=("CI=$ci")
  case "$kind" in
    probe) run=(bash "$run_program" "$emulator" "$probe" --gtest_brief=1 "--gtest_filter=$what") ;;
    whole) run=(bash "$run_program" "$emulator" "$probe" --gtest_brief=1) ;;
    never-started) run=(bash "$run_program" true "$probe") ;;
    leftovers) run=(bash "$root/tests/check_run_leaves_nothing.sh" "$probe" "$what") ;;
    pdf) run=(bash "$root/$what" "$work/never-printed.pdf") ;;
  esac
  # A scratch folder of the case's own, to see that it is left empty; the
  # outer limit keeps a case that hangs from hanging the check.
  rm -rf "$work/tmp" && mkdir "$work/tmp"
  output=$(cd "$work" && env -u CI -u GTEST_FILTER -u GTEST_COLOR -u CLASTOR_TEST_RECORD_DIR -u CLASTOR_TEST_TIME_LIMIT \
             CLASTOR_SCRATCH_DIR="$work/tmp" ${assigns[@]+"${assigns[@]}"} timeout -k 5 60 "${run[@]}" 2>&1 </dev/null)
  rc=$?
  left=$(find "$work/tmp" -mindepth 1 -maxdepth 1 -name 'clastor-*')
  case "$rc" in 0) ended=pass ;; 77) ended=skip ;; *) ended=fail ;; esac
  if [ "$ended" != "$expected" ] || [[ "$output" != *"$text"* ]] || [ -n "$left" ]; then
    echo "NOT AS EXPECTED (CI=${ci:-unset}${settings:+ $settings}) $command: ended $ended (exit code $rc), expected $expected with \"$text\"${left:+; left in the temporary folder: $left}; its output:"
    printf '%s\n' "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "as expected (CI=${ci:-unset}${settings:+ $settings}) $command: $ended, \"$text\""
  fi
done

# A program killed by SIGKILL (the kernel's out-of-memory killer, a kill -9)
# while a small disk is mounted in its folder, as in a full-disk test: named
# as a kill, not as a hang, and neither the mount nor the folder is left.
rm -rf "$work/tmp" && mkdir "$work/tmp"
(cd "$work" && exec env -u CI -u GTEST_FILTER -u CLASTOR_TEST_RECORD_DIR -u CLASTOR_TEST_TIME_LIMIT \
   CLASTOR_SCRATCH_DIR="$work/tmp" timeout -k 5 90 bash "$run_program" "$emulator" "$probe" --gtest_brief=1 \
   --gtest_filter=Probe.WaitsOnAMountedDisk >"$work/killed" 2>&1 </dev/null) &
case_pid=$!
for _ in $(seq 600); do
  waiting=$(cat "$work"/tmp/clastor-run.*/clastor-part-disks/waiting 2>/dev/null)
  [ -z "$waiting" ] || break
  sleep 0.1
done
# The program is the child of the time limit's timeout, the child of the
# script ctest would have started, here the child of the case's own limit.
script=$(pgrep -P "$case_pid" -f run_test_program.sh)
program=$(pgrep -P "$(pgrep -P "$script" -x timeout)")
[ -z "$program" ] || kill -KILL "$program"
wait "$case_pid"
rc=$?
mounted=$(grep -F " $work/tmp/" /proc/self/mountinfo | cut -d' ' -f5)
left=$(find "$work/tmp" -mindepth 1 -maxdepth 1)
text="was killed by SIGKILL (exit code 137)"
if [ -z "$program" ] || [ "$rc" -eq 0 ] || ! grep -qF "$text" "$work/killed" ||
   ! grep -qF "during Probe.WaitsOnAMountedDisk" "$work/killed" || [ -n "$mounted$left" ]; then
  echo "NOT AS EXPECTED: a program killed by SIGKILL (${program:-not found}, the disk ${waiting:-never tried}) ended $rc, expected a failure with \"$text\" during the test${mounted:+; still mounted: $mounted}${left:+; left: $left}; its output:"
  sed 's/^/    /' "$work/killed"
  failures=$((failures + 1))
else
  echo "as expected: a program killed by SIGKILL while its small disk was $waiting: fail, \"$text\", nothing left"
fi

# A file left by an earlier run is gone before the program starts, whether or
# not this run writes it again.
mkdir -p "$work/out"
echo "an earlier run's" >"$work/out/left by - an earlier run.txt"
(cd "$work" && env -u CI CLASTOR_TEST_WRITES="$work/out/nothing-here.txt|$work/out/left by - *.txt" \
   bash "$run_program" "$emulator" "$probe" --gtest_brief=1 --gtest_filter=Probe.Passes >/dev/null 2>&1 </dev/null)
if [ -n "$(ls -A "$work/out")" ]; then
  echo "NOT AS EXPECTED: a file an earlier run left, named in CLASTOR_TEST_WRITES, is still there: $(ls -A "$work/out")"
  failures=$((failures + 1))
else
  echo "as expected: a file an earlier run left, named in CLASTOR_TEST_WRITES, was removed before the program started"
fi
# After ctest, every test source must have been built into a program that ran
# and every check that is no program must have run: dropping a program's
# CMake call, its folder's CMakeLists.txt or a check's add_test fails the
# check of every program, naming what is missing; all there, it passes.
tree=$work/tree
mkdir -p "$tree/tests/first" "$tree/tests/second" "$tree/tests/support" "$tree/tests/harness" "$work/runs"
echo 'TEST(First, Runs) {}' >"$tree/tests/first/First.cpp"
echo 'TEST_F(Second, Runs) {}' >"$tree/tests/second/Second.cpp"
echo 'clastor_folder_test(test_first LIBS first)' >"$tree/tests/first/CMakeLists.txt"
echo 'TEST(Probe, Runs) {}' >"$tree/tests/harness/Probe.cpp"
echo '// no test here' >"$tree/tests/support/Listener.cpp"
printf '# the checks\nread_elsewhere\n' >"$tree/tests/support/checks_that_are_no_programs.txt"
echo "$tree/tests/first/First.cpp" >"$work/runs/test_first"
ctest_ran() { printf '    Start %s\n1/3 Test #%s: %s ....   Passed    0.10 sec\n' "$1" "$2" "$1"; }
{ ctest_ran test_first 1; ctest_ran read_elsewhere 2; } >"$work/ctest.log"
every_program() { # <what is dropped> <expected end> <text the output must hold>
  local output rc ended
  output=$(bash "$root/tests/support/check_every_program_ran.sh" "$tree" "$work/runs" "$work/ctest.log" 2>&1)
  rc=$?
  [ "$rc" -eq 0 ] && ended=pass || ended=fail
  if [ "$ended" = "$2" ] && [[ "$output" == *"$3"* ]]; then
    echo "as expected: with $1, the check of every program: $ended, \"$3\""
  else
    echo "NOT AS EXPECTED: with $1, the check of every program ended $rc, expected $2 with \"$3\"; its output:"
    printf '%s\n' "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}
echo '# its call removed' >"$tree/tests/second/CMakeLists.txt"
every_program "a program's CMake call removed" fail "1 of the 2 test sources under tests/ were built into no test program that ran"
rm "$tree/tests/second/CMakeLists.txt"
every_program "a folder's CMakeLists.txt removed" fail "    tests/second/Second.cpp"
echo "$tree/tests/second/Second.cpp" >"$work/runs/test_second"
ctest_ran test_first 1 >"$work/ctest.log"
every_program "a check's add_test removed" fail "1 of the 1 checks that are no test program did not run:
    read_elsewhere"
ctest_ran read_elsewhere 2 >>"$work/ctest.log"
every_program "nothing dropped" pass "all 2 test sources under tests/ were built into the 2 test programs that ran"
[ "$failures" -eq 0 ] || { echo "$failures case(s) not as expected"; exit 1; }
