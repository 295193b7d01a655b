#!/usr/bin/env bash
# The test command leaves nothing of its own on the machine, whether it ends
# by itself or is killed: no process, no mount, no scratch folder. test.sh
# runs for real (its X server, Wine, ctest, run_test_program.sh), with
# stand-ins for the package tools and CMake, whose configure registers two
# runs of the harness's probe: one that mounts a small disk in its folder, as
# a full-disk test does, and waits, and one that hangs. Once both are in
# their tests, test.sh gets a TERM (a kill, a stop by CI), or its process
# group an INT (Ctrl+C): it must end at once and take everything of its run
# with it. A run whose programs
# end by themselves must leave nothing either, and its end says nothing was
# left behind. What is counted is the run's own, by the mark test.sh gives
# its processes, so other runs on the machine do not count.
# Takes about a minute (a few Wine starts).
# usage: check_test_run_leaves_nothing.sh <source root> <harness_probe.exe>
set -uo pipefail
root=$1
probe=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
source "$root/tests/harness/stand_ins.sh"
source "$root/scripts/common.sh"   # processes_marked
trap 'rm -rf "$work"' EXIT
touch "$work/tp/install/lib/libgtest.a"
export CLASTOR_BUILD=$work/build CLASTOR_THIRD_PARTY_DIR=$work/tp
# The configure registers the tests CLASTOR_STUB_FILTERS names (' ' between them).
stub cmake 'b=; while [ $# -gt 0 ]; do [ "$1" = -B ] && b=$2; shift; done
[ -n "$b" ] || exit 0
mkdir -p "$b"; n=0
for f in $CLASTOR_STUB_FILTERS; do n=$((n + 1))
  echo "add_test(probe_$n bash \"'"$root"'/tests/support/run_test_program.sh\" wine \"'"$probe"'\" --gtest_brief=1 --gtest_filter=$f)"
done >"$b/CTestTestfile.cmake"'
export PATH=$stubs:/usr/bin:/bin
# The tests' prefix made ready once, when the run around this one has one.
if [ -n "${CLASTOR_TEST_PREFIX_TEMPLATE:-}" ]; then
  mkdir -p "$work/build" && cp -a "$CLASTOR_TEST_PREFIX_TEMPLATE" "$work/build/tests-wineprefix"
fi

failures=0
check() { # <what> <true or false> [output]
  if [ "$2" = true ]; then
    echo "as expected: $1"
  else
    echo "NOT AS EXPECTED: $1; test.sh's output:"
    printf '%s\n' "${3:-}" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

# Starts test.sh with the filters given, and waits for its run to have a mark
# and a folder; sets run_pid and run_dir.
# It runs in a process group of its own, with Ctrl+C's SIGINT as a terminal
# would give it (a command started in the background ignores it).
start_run() { # <filters>
  env -u GTEST_FILTER -u CLASTOR_TEST_TIME_LIMIT CLASTOR_STUB_FILTERS="$1" python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execvp("bash", ["bash"] + sys.argv[1:])' "$root/scripts/test.sh" >"$work/out" 2>&1 </dev/null &
  run_pid=$!
  run_dir=
  for _ in $(seq 600); do
    local ctest_pid
    ctest_pid=$(pgrep -P "$run_pid" -x ctest | head -n 1)
    [ -z "$ctest_pid" ] || run_dir=$(tr '\0' '\n' <"/proc/$ctest_pid/environ" 2>/dev/null | sed -n 's/^CLASTOR_TEST_RUN=//p')
    [ -z "$run_dir" ] || return 0
    kill -0 "$run_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# What the run left: its processes, mounts and folder, one line each.
left_of_run() {
  local pids
  pids=$(processes_marked "CLASTOR_TEST_RUN=$run_dir")
  [ -z "$pids" ] || echo "processes: $(ps -o pid=,args= -p "$(paste -sd, <<<"$pids")" | cut -c1-100 | paste -sd';')"
  grep -F " $run_dir/" /proc/self/mountinfo | cut -d' ' -f5 | sed 's/^/mounted: /'
  [ ! -e "$run_dir" ] || echo "folder: $run_dir"
}

# Stopped while its programs are in their tests: a kill (TERM) to test.sh
# alone, and Ctrl+C (INT) to its whole process group.
for way in "TERM test.sh 143" "INT process-group 130"; do
  read -r signal whom expected <<<"$way"
  if ! start_run "Probe.WaitsOnAMountedDisk Probe.NeverEnds"; then
    check "test.sh started its programs" false "$(cat "$work/out")"
    continue
  fi
  for _ in $(seq 600); do
    [ -e "$run_dir"/clastor-run.*/clastor-part-disks/waiting ] &&
      grep -qF 'during Probe.NeverEnds' "$run_dir"/clastor-run.*/run-to-end 2>/dev/null && break
    sleep 0.1
  done
  began=$SECONDS
  if [ "$whom" = test.sh ]; then kill -"$signal" "$run_pid"; else kill -"$signal" -- -"$run_pid"; fi
  wait "$run_pid"
  rc=$?
  took=$((SECONDS - began))
  left=$(left_of_run)
  check "test.sh given SIG$signal ($whom) while its programs ran ended in $took s (exit code $rc)${left:+, leaving: $left}" \
    "$([ "$rc" -eq "$expected" ] && [ "$took" -lt 60 ] && [ -z "$left" ] && echo true || echo false)" "$(cat "$work/out")"
done

# A run whose programs end by themselves: ctest passes, and the check of
# every program fails (these two programs are not the tree's tests), so
# test.sh ends there, red, by itself.
if start_run "Probe.Passes Probe.RunsLast"; then
  wait "$run_pid"
  rc=$?
  left=$(left_of_run)
  output=$(cat "$work/out")
  check "test.sh that ended by itself (exit code $rc) left nothing${left:+; it left: $left}" \
    "$([ -z "$left" ] && [[ "$output" == *"100% tests passed"* ]] && [[ "$output" != *"left behind"* ]] && echo true || echo false)" \
    "$output"
else
  check "test.sh started its programs" false "$(cat "$work/out")"
fi
[ "$failures" -eq 0 ] || { echo "$failures case(s) not as expected"; exit 1; }
