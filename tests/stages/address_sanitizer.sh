#!/usr/bin/env bash
# The host unit tests once more, built in build/asan with AddressSanitizer
# and UndefinedBehaviorSanitizer: a bad address, a leak or undefined
# behaviour stops the test binary that met it, and a report of ktvtool, run
# as a program by its tests, fails the test that ran it (see runTool). Ends
# with "N passed, N failed", counted from ctest's summary; a report that
# still got past a test counts as one failure more.
set -uo pipefail
cd "$(dirname "$0")/../.."

export ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1

jobs=$(nproc)
start=$SECONDS
if ! { cmake --preset asan >/dev/null && cmake --build --preset asan -j "$jobs"; }; then
    echo "0 passed, 1 failed"
    exit 1
fi
built=$((SECONDS - start))

log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --preset asan -j "$jobs" 2>&1 | tee "$log"
echo "address_sanitizer: built in ${built} s, tested in $((SECONDS - start - built)) s"

reports=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|: runtime error: ' build/asan/Testing/Temporary/LastTest.log 2>/dev/null)
total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log")
if [[ -z "$total" ]]; then
    echo "0 passed, 1 failed"
    exit 1
fi
set -- $total
failed=$1
if [[ $reports -gt 0 && $failed -eq 0 ]]; then
    echo "(sanitizer reports in tests that passed: see build/asan/Testing/Temporary/LastTest.log)"
    failed=1
fi
echo "$(($2 - $1)) passed, $failed failed"
[[ $failed -eq 0 ]]
