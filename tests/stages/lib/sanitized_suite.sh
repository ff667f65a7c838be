# The host unit tests built and run under a sanitizer: sourced by the
# sanitizer stages, which set the sanitizer's options first.
#   run_sanitized_suite PRESET STAGE REPORT_PATTERN
# Builds the preset, runs its tests, and ends with "N passed, N failed",
# counted from ctest's summary; a report (a line of the test log matching
# REPORT_PATTERN) that still got past a test counts as one failure more.
run_sanitized_suite() {
    local preset=$1 stage=$2 pattern=$3
    local jobs start built log total reports failed
    jobs=$(nproc)
    start=$SECONDS
    if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$jobs"; }; then
        echo "0 passed, 1 failed"
        return 1
    fi
    built=$((SECONDS - start))

    log=$(mktemp)
    ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
    echo "$stage: built in ${built} s, tested in $((SECONDS - start - built)) s"

    local tests_log="build/$preset/Testing/Temporary/LastTest.log"
    reports=$(grep -cE "$pattern" "$tests_log" 2>/dev/null)
    total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log")
    rm -f "$log"
    if [[ -z "$total" ]]; then
        echo "0 passed, 1 failed"
        return 1
    fi
    set -- $total
    failed=$1
    if [[ ${reports:-0} -gt 0 && $failed -eq 0 ]]; then
        echo "(sanitizer reports in tests that passed: see $tests_log)"
        failed=1
    fi
    echo "$(($2 - $1)) passed, $failed failed"
    [[ $failed -eq 0 ]]
}
