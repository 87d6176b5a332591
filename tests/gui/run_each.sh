#!/usr/bin/env bash
# Runs every test of the GUI binary that FILTER selects, each in its own
# process (each test starts the reader once), under the display it is given:
# for the suites that also run under another X server (no window manager,
# another resolution). Fails when FILTER selects nothing.
#   run_each.sh GUI_TESTS FILTER
set -uo pipefail
binary=$1
filter=$2
mapfile -t tests < <("$binary" --gtest_list_tests --gtest_filter="$filter" | awk '
  /^[^ ]/ { suite = $1; next }
  /^  / { print suite $1 }')
[ "${#tests[@]}" -gt 0 ] || { echo "run_each: no test matches $filter" >&2; exit 1; }
failed=0
for t in "${tests[@]}"; do
  if "$binary" --gtest_filter="$t" >"${TMPDIR:-/tmp}/run_each.$$" 2>&1; then
    echo "passed: $t"
  else
    echo "FAILED: $t"
    cat "${TMPDIR:-/tmp}/run_each.$$"
    failed=$((failed + 1))
  fi
done
rm -f "${TMPDIR:-/tmp}/run_each.$$"
echo "${#tests[@]} run, $failed failed"
[ "$failed" = 0 ]
