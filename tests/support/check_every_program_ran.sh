#!/usr/bin/env bash
# After ctest: every test program the tree declares (each clastor_test or
# clastor_folder_test call in a CMakeLists.txt under tests/) ran as a whole.
# run_test_program.sh leaves a file named for each program it started without
# a filter of its own in the folder given here, which test.sh empties first.
# A program dropped from the build (a folder left out, no sources found) or
# from the run (ctest -R, -E) is named, and the check fails.
# usage: check_every_program_ran.sh <source root> <folder of the runs' files>
set -uo pipefail
root=$1
records=$2
declared=$(find "$root/tests" -name CMakeLists.txt -print0 | xargs -0 cat |
  sed -nE 's/^[[:space:]]*clastor_(folder_)?test\([[:space:]]*([A-Za-z0-9_]+).*/\2/p' | sort -u)
if [ -z "$declared" ]; then
  echo "the tree declares no test program under $root/tests"
  exit 1
fi
missing=()
for name in $declared; do
  [ -e "$records/$name" ] || missing+=("$name")
done
total=$(wc -w <<<"$declared")
if [ ${#missing[@]} -gt 0 ]; then
  echo "$(( total - ${#missing[@]} )) of the $total test programs the tree declares ran; these did not:"
  printf '    %s\n' "${missing[@]}"
  exit 1
fi
echo "all $total test programs the tree declares ran"
