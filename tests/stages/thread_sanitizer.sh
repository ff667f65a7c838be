#!/usr/bin/env bash
# The host unit tests once more, built in build/tsan with ThreadSanitizer,
# for the solver's threads above all: its stages, workers and planners share
# one level's tables, and ktvtool solves several levels at once. A race
# fails the test binary that met it, and a report of ktvtool, run as a
# program by its tests, fails the test that ran it (see runTool). Ends with
# "N passed, N failed", counted from ctest's summary; a report that still
# got past a test counts as one failure more.
set -uo pipefail
cd "$(dirname "$0")/../.."

export TSAN_OPTIONS=second_deadlock_stack=1

jobs=$(nproc)
start=$SECONDS
if ! { cmake --preset tsan >/dev/null && cmake --build --preset tsan -j "$jobs"; }; then
    echo "0 passed, 1 failed"
    exit 1
fi
built=$((SECONDS - start))

log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --preset tsan -j "$jobs" 2>&1 | tee "$log"
echo "thread_sanitizer: built in ${built} s, tested in $((SECONDS - start - built)) s"

reports=$(grep -cE 'ThreadSanitizer' build/tsan/Testing/Temporary/LastTest.log 2>/dev/null)
total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log")
if [[ -z "$total" ]]; then
    echo "0 passed, 1 failed"
    exit 1
fi
set -- $total
failed=$1
if [[ $reports -gt 0 && $failed -eq 0 ]]; then
    echo "(sanitizer reports in tests that passed: see build/tsan/Testing/Temporary/LastTest.log)"
    failed=1
fi
echo "$(($2 - $1)) passed, $failed failed"
[[ $failed -eq 0 ]]
