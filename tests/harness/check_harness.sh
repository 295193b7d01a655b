#!/usr/bin/env bash
# What must make a run red does: a test program that ends part-way with exit
# code 0, or ends between tests, fails and names where it stopped; a skipped
# test fails in CI and is named outside it; a printed-PDF check without its
# PDF fails in CI instead of skipping. Each case runs the probe program
# through the very command ctest runs every test program with.
# usage: check_harness.sh <source root> <emulator> <harness_probe.exe>
set -uo pipefail
root=$1
emulator=$2
probe=$3
run_program="$root/tests/support/run_test_program.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each row: CI value | expected end (pass, skip = 77, fail = any other non-zero) |
#           text the output must hold | the command
cases=(
  "true|pass|[  PASSED  ] 2 tests|probe Probe.Passes:Probe.RunsLast"
  "|fail|stopped during Probe.EndsWithExit;|probe Probe.Passes:Probe.EndsWithExit:Probe.RunsLast"
  "|fail|stopped during Probe.EndsWithUnderscoreExit;|probe Probe.Passes:Probe.EndsWithUnderscoreExit:Probe.RunsLast"
  "|fail|stopped during Probe.EndsWithExitProcess;|probe Probe.Passes:Probe.EndsWithExitProcess:Probe.RunsLast"
  "|fail|stopped after ProbeBetweenTests.Passes ended, outside any test|probe ProbeBetweenTests.Passes"
  "true|fail|[  SKIPPED ] Probe.Skips|probe Probe.Passes:Probe.Skips"
  "true|fail|in CI a skipped test counts as a failure|probe Probe.Passes:Probe.Skips"
  "|pass|[  SKIPPED ] Probe.Skips|probe Probe.Passes:Probe.Skips"
  "|pass|skipped 1 test(s), named above|probe Probe.Passes:Probe.Skips"
  "true|fail|no printed PDF|pdf tests/view/check_printed_pdf.sh"
  "|skip|no printed PDF|pdf tests/view/check_printed_pdf.sh"
  "true|fail|no printed PDF|pdf tests/report/check_printed_report.sh"
  "|skip|no printed PDF|pdf tests/report/check_printed_report.sh"
)

failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r ci expected text command <<<"$row"
  read -r kind what <<<"$command"
  case "$kind" in
    probe) run=(bash "$run_program" "$emulator" "$probe" --gtest_brief=1 "--gtest_filter=$what") ;;
    pdf) run=(bash "$root/$what" "$work/never-printed.pdf") ;;
  esac
  if [ -n "$ci" ]; then
    output=$(cd "$work" && CI=$ci "${run[@]}" 2>&1 </dev/null)
  else
    output=$(cd "$work" && env -u CI "${run[@]}" 2>&1 </dev/null)
  fi
  rc=$?
  case "$rc" in 0) ended=pass ;; 77) ended=skip ;; *) ended=fail ;; esac
  if [ "$ended" != "$expected" ] || [[ "$output" != *"$text"* ]]; then
    echo "NOT AS EXPECTED (CI=${ci:-unset}) $command: ended $ended (exit code $rc), expected $expected with \"$text\"; its output:"
    printf '%s\n' "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "as expected (CI=${ci:-unset}) $command: $ended, \"$text\""
  fi
done
[ "$failures" -eq 0 ] || { echo "$failures case(s) not as expected"; exit 1; }
