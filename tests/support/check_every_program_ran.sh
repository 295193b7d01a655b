#!/usr/bin/env bash
# After ctest: every test source under tests/ was built into a test program
# that ran, and every check that is no test program ran. Both are measured
# against what dropping a test from the build leaves in place, never against
# the CMake calls the dropping removes: the test sources themselves (each
# .cpp under tests/ that defines a test, but the support files and the
# harness's probe, which are built in elsewhere) and the list of the other
# checks in tests/support/checks_that_are_no_programs.txt.
# run_test_program.sh leaves a file for each program that ran whole in the
# folder given here (which test.sh empties first), listing the source files
# of the program's tests; ctest's output names the checks that ran. A program
# dropped from the build (its call or its folder's CMakeLists.txt removed, no
# sources found) or from the run (ctest -R, -E), and a check dropped, are
# named, and the check fails.
# usage: check_every_program_ran.sh <source root> <folder of the runs' files> <ctest's output>
set -uo pipefail
root=$1
records=$2
ctest_log=$3
failed=0

sources=$(cd "$root" && grep -rlE --include='*.cpp' '^[[:space:]]*(TYPED_)?TEST(_F|_P)?[[:space:]]*\(' tests |
  grep -vE '^tests/(support|harness)/' | sort)
if [ -z "$sources" ]; then
  echo "the tree has no test source under $root/tests"
  exit 1
fi
# The programs name their files as the compiler was given them: from the
# root as given here, or with its links resolved.
real=$(cd "$root" && pwd -P)
built=$(cat "$records"/* 2>/dev/null | while IFS= read -r file; do
  file=${file#"$root"/}
  printf '%s\n' "${file#"$real"/}"
done | sort -u)
unbuilt=$(comm -23 <(printf '%s\n' "$sources") <(printf '%s\n' "$built"))
programs=$(find "$records" -mindepth 1 -maxdepth 1 -type f 2>/dev/null | wc -l)
total=$(wc -l <<<"$sources")
if [ -n "$unbuilt" ]; then
  echo "$(wc -l <<<"$unbuilt") of the $total test sources under tests/ were built into no test program that ran"
  echo "(a program dropped from the build or from the run):"
  sed 's/^/    /' <<<"$unbuilt"
  failed=1
else
  echo "all $total test sources under tests/ were built into the $programs test programs that ran"
fi

checks=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' "$root/tests/support/checks_that_are_no_programs.txt" | sort -u)
ran=$(sed -nE '/Not Run/d; s/.*Test +#[0-9]+: ([^ ]+) .*/\1/p' "$ctest_log" | sort -u)
missing=$(comm -23 <(printf '%s\n' "$checks") <(printf '%s\n' "$ran"))
if [ -n "$missing" ]; then
  echo "$(wc -l <<<"$missing") of the $(wc -l <<<"$checks") checks that are no test program did not run:"
  sed 's/^/    /' <<<"$missing"
  failed=1
else
  echo "all $(wc -l <<<"$checks") checks that are no test program ran"
fi
exit "$failed"
