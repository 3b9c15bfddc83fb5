#!/usr/bin/env bash
# run-suites.sh MAKE: `make test`. Runs the normal, the sanitizer and the browser
# suites in turn, each whatever became of the one before, and ends with one line on all three:
#   normal 758 passed, asan 757 passed, browser passed
# Exits 1 when any of them failed or did not run to its end.
set -uo pipefail
make=$1
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# ctest's own tally, "100% tests passed, 0 tests failed out of 758", as "758 passed" or
# "755 passed, 3 failed"; the suite's exit status when it never got that far.
tally() {
  local log=$1 status=$2 counts
  counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1 \2/p' "$log" | tail -n 1)
  if [ -z "$counts" ]; then
    echo "did not run (exit $status)"
    return
  fi
  local failed=${counts% *} total=${counts#* }
  if [ "$failed" -eq 0 ]; then echo "$((total - failed)) passed"; else echo "$((total - failed)) passed, $failed failed"; fi
}

suite() {
  local target=$1
  "$make" --no-print-directory "$target" 2>&1 | tee "$logs/$target.log"
  return "${PIPESTATUS[0]}"
}

suite test-normal
normal=$?
suite test-asan
asan=$?
suite test-web
web=$?

summary="normal $(tally "$logs/test-normal.log" $normal), asan $(tally "$logs/test-asan.log" $asan), browser"
[ $web -eq 0 ] && summary="$summary passed" || summary="$summary failed (exit $web)"
echo
echo "$summary"
[ $normal -eq 0 ] && [ $asan -eq 0 ] && [ $web -eq 0 ]
