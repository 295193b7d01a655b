#!/usr/bin/env bash
# The README's run command, with stand-ins for the package tools, CMake and
# Wine (each writes down how it was called), in a build folder of its own:
# - with a display it builds clastor.exe alone, gives its Wine prefix the
#   fonts the program draws with, and starts the program with the file named
#   in that prefix, which is not the tests' (so nothing a user's run leaves
#   there changes where the tests work);
# - without a display it says that a file named is not opened.
# Takes a second or two: nothing is built or started.
# usage: check_run_command.sh <source root>
set -uo pipefail
root=$1
source "$root/tests/harness/stand_ins.sh"
touch "$work/tp/install/lib/libgtest.a"
stub cmake 'echo "$*" >>"'"$work"'/cmake.log"'
stub wine 'echo "WINEPREFIX=$WINEPREFIX wine $*" >>"'"$work"'/wine.log"'
stub wineboot 'mkdir -p "$WINEPREFIX" && touch "$WINEPREFIX/system.reg"'
stub wineserver 'exit 0'
stub winepath 'p=${2//\//\\}; echo "Z:$p"'
stub xdpyinfo 'exit 0'
stub xprop 'exit 1'
stub Xvfb 'exit 1'
export PATH=$stubs:$PATH CLASTOR_BUILD=$work/build CLASTOR_THIRD_PARTY_DIR=$work/tp
tests_prefix=$(source "$root/scripts/common.sh" && echo "$WINEPREFIX")

failures=0
check() { # <what> <true or false>
  if [ "$2" = true ]; then echo "as expected: $1"; else echo "NOT AS EXPECTED: $1"; failures=$((failures + 1)); fi
}
holds() { "$@" >/dev/null 2>&1 && echo true || echo false; }

example=$root/examples/cliff-and-talus.cla
output=$(DISPLAY=:0 bash "$root/scripts/run.sh" "$example" 2>&1 </dev/null)
started=$(grep -F 'clastor.exe' "$work/wine.log" 2>/dev/null | tail -n 1)
run_prefix=${started%% wine *}
run_prefix=${run_prefix#WINEPREFIX=}
check "with a display the program starts, with the file named (${started:-not started})" \
  "$(holds grep -qF "Z:${example//\//\\}" <<<"$started")"
check "in a prefix other than the tests' (run: ${run_prefix:-none}; tests: $tests_prefix)" \
  "$( [ -n "$run_prefix" ] && [ "$run_prefix" != "$tests_prefix" ] && echo true || echo false)"
check "that prefix has the font the caption buttons are drawn with" \
  "$(holds test -f "$run_prefix/drive_c/windows/Fonts/marlett.ttf")"
built=$(grep -E '^--build ' "$work/cmake.log" 2>/dev/null)
check "only clastor is built (the build command: ${built:-none})" \
  "$(holds grep -qE -- '--target clastor$' <<<"$built")"

output=$(env -u DISPLAY bash "$root/scripts/run.sh" "$work/some.cla" 2>&1 </dev/null)
check "without a display, the file named is said not to be opened" \
  "$(holds grep -qF "$work/some.cla is not opened" <<<"$output")"
if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) not as expected; the run command's last output:"
  printf '%s\n' "$output" | sed 's/^/    /'
  exit 1
fi
