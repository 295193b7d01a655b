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
# test was running, which brief output does not say.
#
# A skipped test passes the program (a developer without a printer still runs
# the printing tests' program), and its name is listed; in CI (CI=true) it
# fails it, so that a broken printer set-up cannot leave CI green.
#
# usage: run_test_program.sh <emulator> <test program> [arguments...]
set -uo pipefail
emulator=$1
program=$2
shift 2
name=$(basename "$program" .exe)

marker=$(mktemp "${TMPDIR:-/tmp}/clastor-run-to-end.XXXXXX")
log=$(mktemp "${TMPDIR:-/tmp}/clastor-run-log.XXXXXX")
trap 'rm -f "$marker" "$log"' EXIT
# What the file says when the program ends before GoogleTest even starts.
printf 'before its tests began' >"$marker"

# The Windows process opens the file by a Windows name: through drive Z:,
# which a Wine prefix maps to the Unix root, or as winepath names it where a
# prefix maps it elsewhere.
prefix=${WINEPREFIX:-$HOME/.wine}
if [ "$(readlink "$prefix/dosdevices/z:" 2>/dev/null)" = / ]; then
  TEST_PREMATURE_EXIT_FILE="Z:${marker//\//\\}"
else
  TEST_PREMATURE_EXIT_FILE=$(winepath -w "$marker" 2>/dev/null)
fi
export TEST_PREMATURE_EXIT_FILE

"$emulator" "$program" "$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}

if [ -e "$marker" ]; then
  where=$(cat "$marker")
  [ "$where" = 0 ] && where="before its first test"   # GoogleTest's own mark, the run just begun
  echo "$name did not run to its end (exit code $rc): it stopped $where; the tests after that did not run."
  exit 1
fi
[ "$rc" -eq 0 ] || exit "$rc"

# GoogleTest's summary: "[  SKIPPED ] 3 tests." (the names are on lines of their own).
skipped=$(sed -nE 's/^\[  SKIPPED \] ([0-9]+) tests?[.,].*/\1/p' "$log" | tail -n 1)
if [ "${skipped:-0}" -gt 0 ]; then
  if [ "${CI:-}" = true ]; then
    echo "$name skipped $skipped test(s), named above: in CI a skipped test counts as a failure."
    exit 1
  fi
  echo "$name skipped $skipped test(s), named above (in CI, CI=true, they would fail the run)."
fi
exit 0
