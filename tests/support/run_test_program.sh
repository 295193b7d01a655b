#!/usr/bin/env bash
# ctest's command for a test program: runs it under Wine and passes it only
# when it ran to its end.
#
# A program that ends part-way with exit code 0 (exit, _exit or ExitProcess in
# the middle of a test, or a crash Wine's debugger lets go quietly) would look
# like a pass, with the tests after it never run. GoogleTest creates the file
# TEST_PREMATURE_EXIT_FILE names when its run starts and removes it when the
# run ends, so a file still there means the run did not end; the program's
# RunningTest listener (tests/support/RunningTest.cpp) writes into it which
# test was running, which brief output does not say. A program still running
# after CLASTOR_TEST_TIME_LIMIT seconds (default 870, under the 900 s that
# test.sh gives ctest) is stopped here, so that the test it hangs in is named
# and nothing is left behind; one killed by a signal from elsewhere before
# that (the kernel's out-of-memory killer, a kill -9) is named as killed.
# Whatever ended it, its scratch folder goes at the end, anything mounted
# under it unmounted first.
#
# At its end the listener lists in CLASTOR_TEST_RUN_FILE how many tests ran
# (started and ended without skipping) and each that did not run in full:
# skipped, never started (a global set-up that skipped), disabled, or left
# out by a filter. A developer's run passes with those named (one without a printer
# still runs the printing tests' program); in CI (CI=true) each fails it, and
# so does a run of no test at all, so that CI is green only when every test
# ran. A run given its own --gtest_filter (a check that runs a few tests on
# purpose) may leave the others out, but must run at least one.
#
# CLASTOR_TEST_WRITES lists ('|' between them) the files, or patterns, whose
# checks read what the program writes: they are removed before it starts, so
# that a check never reads a file an earlier run left. With
# CLASTOR_TEST_RECORD_DIR set, a whole run that ended leaves a file there
# named for the program, listing the source files of its tests, so that
# test.sh sees that every test source was built into a program that ran.
#
# usage: run_test_program.sh <emulator> <test program> [arguments...]
set -uo pipefail
emulator=$1
program=$2
shift 2
name=$(basename "$program" .exe)

# Its own files go in a folder of their own in the temporary folder (or in
# CLASTOR_SCRATCH_DIR, where the harness's check looks; Wine keeps its server's
# files under TMPDIR, so changing that would start another server).
scratch=$(mktemp -d "${CLASTOR_SCRATCH_DIR:-${TMPDIR:-/tmp}}/clastor-run.XXXXXX")

# Unmounts whatever is mounted under a folder, the deepest first: a full-disk
# test's small disk stays mounted when its program was killed before the test
# unmounted it, and the folder could not be removed.
unmount_under() { # <folder>
  local real mounts=() m
  real=$(cd "$1" 2>/dev/null && pwd -P) || return 0
  # The mount point is mountinfo's fifth field, a space, a tab, a newline
  # and a backslash written in octal.
  while read -r _ _ _ _ m _; do
    m=${m//\\040/ }; m=${m//\\011/$'\t'}; m=${m//\\012/$'\n'}; m=${m//\\134/\\}
    [[ "$m" == "$1"/* || "$m" == "$real"/* ]] && mounts+=("$m")
  done </proc/self/mountinfo
  [ ${#mounts[@]} -gt 0 ] || return 0
  printf '%s\n' "${mounts[@]}" | sort -r | while IFS= read -r m; do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || echo "$name: could not unmount $m"
  done
}
# Ended before the program: the program goes first (timeout, a child of this
# script, passes the TERM on), then its session, mounts and folder.
running=
finish() {
  [ -z "$running" ] || pkill -TERM -P $$ -x timeout 2>/dev/null
  stop_own_session
  [ -z "$running" ] || wait "$running" 2>/dev/null
  unmount_under "$scratch"
  rm -rf "$scratch"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
marker=$scratch/run-to-end
ran_file=$scratch/tests-run
log=$scratch/output
# The script's own words: the program's first code replaces them.
not_started="NOT STARTED"
printf '%s' "$not_started" >"$marker"

# With CLASTOR_TEST_PREFIX_TEMPLATE naming a prepared Wine prefix (test.sh
# does), the program runs on an X display of its own, in a copy of that prefix
# with a wineserver of its own, so that ctest can run programs side by side:
# the mouse, the focus, the clipboard and the registry are each program's.
# Both end with the program.
stop_own_session() { :; }
if [ -n "${CLASTOR_TEST_PREFIX_TEMPLATE:-}" ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
  stop_own_session() { stop_session; }
  export WINEPREFIX=$scratch/wineprefix
  cp -a "$CLASTOR_TEST_PREFIX_TEMPLATE" "$WINEPREFIX" || { echo "$name: could not copy the Wine prefix"; exit 1; }
  # Its persistent server starts once the copy exists, and is checked.
  start_xvfb && start_wine || { echo "$name: could not start its X display and Wine session"; exit 1; }
fi

# The Windows process opens the files by a Windows name: through drive Z:,
# which a Wine prefix maps to the Unix root, or as winepath names it where a
# prefix maps it elsewhere.
prefix=${WINEPREFIX:-$HOME/.wine}
windows_name() {
  if [ "$(readlink "$prefix/dosdevices/z:" 2>/dev/null)" = / ]; then
    printf 'Z:%s' "${1//\//\\}"
  else
    winepath -w "$1" 2>/dev/null
  fi
}
TEST_PREMATURE_EXIT_FILE=$(windows_name "$marker")
CLASTOR_TEST_RUN_FILE=$(windows_name "$ran_file")
export TEST_PREMATURE_EXIT_FILE CLASTOR_TEST_RUN_FILE

own_filter=
for a in "$@"; do case "$a" in --gtest_filter=*) own_filter=${a#--gtest_filter=} ;; esac; done

if [ -n "${CLASTOR_TEST_WRITES:-}" ]; then
  IFS='|' read -r -a written <<<"$CLASTOR_TEST_WRITES"
  for pattern in "${written[@]}"; do
    # A pattern's spaces belong to the name.
    (IFS=; shopt -s nullglob; files=($pattern); [ ${#files[@]} -eq 0 ] || rm -f -- "${files[@]}")
  done
fi

limit=${CLASTOR_TEST_TIME_LIMIT:-870}
# In the background, so that a signal to this script is taken at once (its
# session, mounts and folder then go with it) instead of after the program;
# the pipeline's status is the program's (pipefail: tee does not fail).
started=$(date +%s%N)
exec 3<&0
timeout -k 10 "$limit" "$emulator" "$program" "$@" 2>&1 <&3 3<&- | tee "$log" &
running=$!
rc=0
wait "$running" || rc=$?
running=
elapsed=$(( ($(date +%s%N) - started) / 100000000 ))
elapsed="$((elapsed / 10)).$((elapsed % 10))"
# timeout's own stop: 124 once its TERM ended the program, or the KILL it
# sends 10 s later when that did not. Any other end by a signal (the kernel's
# out-of-memory killer, a kill -9) came from elsewhere.
stopped_by_limit=false
{ [ "$rc" -eq 124 ] || { [ "$rc" -eq 137 ] && [ "${elapsed%.*}" -ge "$limit" ]; }; } && stopped_by_limit=true
killed=
if [ "$stopped_by_limit" = false ] && [ "$rc" -gt 128 ] && [ "$rc" -lt 160 ]; then
  killed="was killed by SIG$(kill -l $((rc - 128))) (exit code $rc) $elapsed s after it started, before its time limit of $limit s"
fi
# Wine's own line for a crash (test.sh starts no debugger, so the process
# ends at once with the exception's code).
crash=$(grep -m 1 -oE 'Unhandled (exception|page fault|stack overflow)[^,]*' "$log")

if [ -e "$marker" ]; then
  where=$(cat "$marker")
  if [ "$where" = "$not_started" ]; then
    [ -s "$log" ] && output="what Wine printed is above" || output="no output"
    if [ -n "$killed" ]; then
      echo "$name $killed, before any of its code ran."
    else
      echo "$name did not start at all (exit code $rc, $output): none of its code ran."
    fi
    exit 1
  fi
  [ "$where" = 0 ] && where="before its first test"   # GoogleTest's own mark, the run just begun
  if [ -n "$crash" ]; then
    echo "$name crashed $where (exit code $rc; Wine: $crash); the tests after that did not run."
  elif [ -n "$killed" ]; then
    echo "$name $killed, $where; the tests after that did not run."
  elif [ "$stopped_by_limit" = true ]; then
    echo "$name was still running after $limit s and was stopped: it hung $where; the tests after that did not run."
  else
    echo "$name did not run to its end (exit code $rc): it stopped $where; the tests after that did not run."
  fi
  exit 1
fi
if [ -n "$crash" ]; then
  echo "$name crashed after its tests ended (exit code $rc; Wine: $crash)."
  exit 1
fi
# A whole run that ended, its tests passed or not, leaves its record: the
# source files its tests were built from.
if [ -n "${CLASTOR_TEST_RECORD_DIR:-}" ] && [ -z "$own_filter" ] && [ -s "$ran_file" ]; then
  mkdir -p "$CLASTOR_TEST_RECORD_DIR" && sed -n 's/^source //p' "$ran_file" | tr -d '\r' >"$CLASTOR_TEST_RECORD_DIR/$name"
fi
[ "$rc" -eq 0 ] || exit "$rc"
if [ ! -s "$ran_file" ]; then
  echo "$name ended without saying which tests ran (no list from its RunningTest listener)."
  exit 1
fi

# What did not run in full, each named; in CI each is a failure.
ci=false
[ "${CI:-}" = true ] && ci=true
failed=0
ran=$(sed -n 's/^ran \([0-9]*\).*/\1/p' "$ran_file" | tr -d '\r')
tell() { # <kind> <what is said of them>
  local tests
  tests=$(sed -n "s/^$1 //p" "$ran_file" | tr -d '\r')
  [ -n "$tests" ] || return 0
  local n; n=$(wc -l <<<"$tests")
  if [ "$ci" = true ]; then
    echo "$name: $n test(s) $2: in CI that counts as a failure:"
    failed=1
  else
    echo "$name: $n test(s) $2 (in CI, CI=true, they would fail the run):"
  fi
  sed 's/^/    /' <<<"$tests"
}
tell skipped "skipped"
tell not-started "never started (the program's global set-up skipped them)"
tell disabled "disabled"
[ -n "$own_filter" ] || tell left-out "left out by a filter (GTEST_FILTER=${GTEST_FILTER:-})"
if [ "${ran:-0}" -eq 0 ]; then
  if [ -n "$own_filter" ]; then
    echo "$name ran no test: its filter $own_filter matches none."
    failed=1
  elif [ "$ci" = true ]; then
    echo "$name ran no test: in CI that counts as a failure."
    failed=1
  else
    echo "$name ran no test (in CI, CI=true, that would fail the run)."
  fi
fi
exit "$failed"
