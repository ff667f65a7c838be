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

source tests/stages/lib/sanitized_suite.sh
run_sanitized_suite tsan thread_sanitizer 'ThreadSanitizer'
