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

source tests/stages/lib/sanitized_suite.sh
run_sanitized_suite asan address_sanitizer 'ERROR: (Address|Leak)Sanitizer|: runtime error: '
