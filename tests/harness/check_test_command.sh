#!/usr/bin/env bash
# The README's test command, with stand-ins for the package tools, CMake,
# ctest, Xvfb and Wine, in a build folder of its own (nothing is built,
# started or printed; the printer's tools are left out of the PATH):
# - when no test is registered (GoogleTest missing, so the build adds no
#   test), it fails and says why, instead of ending with no word, also in a
#   build tree where an earlier configure registered tests (ctest, the real
#   one, counts what this configure registered, not the files left before);
# - as a user other than root in CI, it fails at once and says that it needs
#   root (the printer set-up and the full-disk tests run without sudo), and
#   the README says root, not sudo, for a full test run.
# Takes a few seconds.
# usage: check_test_command.sh <source root>
set -uo pipefail
root=$1
source "$root/tests/harness/stand_ins.sh"
stub cmake 'while [ $# -gt 0 ]; do [ "$1" = -B ] && mkdir -p "$2"; shift; done'
# The build without GoogleTest registers no test: its configure writes no
# file of ctest's.
stub Xvfb 'echo 99 >&3; exec sleep 30'
stub wine 'exit 0'
stub wineboot 'exit 0'
stub wineserver 'exit 2'
stub id '[ "$1" = -u ] && { echo "${CLASTOR_STUB_UID:-0}"; exit 0; }; [ "$1" = -un ] && { echo someone; exit 0; }; exec /usr/bin/id "$@"'
export PATH=$stubs:/usr/bin:/bin CLASTOR_BUILD=$work/build CLASTOR_THIRD_PARTY_DIR=$work/tp

failures=0
check() { # <what> <true or false> [output]
  if [ "$2" = true ]; then
    echo "as expected: $1"
  else
    echo "NOT AS EXPECTED: $1; the output:"
    printf '%s\n' "${3:-}" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}
fails_saying() { # <exit code> <output> <text>
  [ "$1" -ne 0 ] && [[ "$2" == *"$3"* ]] && echo true || echo false
}

output=$(env -u CI timeout 60 bash "$root/scripts/test.sh" 2>&1 </dev/null)
rc=$?
check "with no test registered it fails (exit code $rc) and says why" \
  "$(fails_saying "$rc" "$output" "No test is registered in $work/build/cross: the build adds the tests only with GoogleTest, and $work/tp/install/lib/libgtest.a is missing")" "$output"

# The same in a tree that an earlier configure, with GoogleTest, registered a
# test in: what it left must not count.
mkdir -p "$work/build/cross/tests/first"
printf 'subdirs("tests/first")\n' >"$work/build/cross/CTestTestfile.cmake"
printf 'add_test(test_first "true")\n' >"$work/build/cross/tests/first/CTestTestfile.cmake"
output=$(CI=true timeout 60 bash "$root/scripts/test.sh" 2>&1 </dev/null)
rc=$?
check "in a reused tree with no test registered now it fails (exit code $rc) and says why" \
  "$(fails_saying "$rc" "$output" "No test is registered in $work/build/cross: the build adds the tests only with GoogleTest")" "$output"

output=$(CI=true CLASTOR_STUB_UID=1000 timeout 60 bash "$root/scripts/test.sh" 2>&1 </dev/null)
rc=$?
check "in CI, as a user other than root, it fails (exit code $rc) and says it needs root" \
  "$(fails_saying "$rc" "$output" "test.sh needs root")" "$output"

section=$(sed -n '/^### What a full test run changes/,/^## /p' "$root/README.md")
check "the README says a full test run needs root, and offers no sudo" \
  "$([[ "$section" == *"needs root"* ]] && [[ "$section" != *sudo* ]] && echo true || echo false)" "$section"
[ "$failures" -eq 0 ] || { echo "$failures case(s) not as expected"; exit 1; }
