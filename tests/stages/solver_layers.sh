#!/usr/bin/env bash
# The solver's folders include downward only: scripts/include-graph must
# find no include up or sideways and no circle in solver/, and must itself
# catch each of those, shown it a small tree that has one. Ends with
# "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.."

passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if scripts/include-graph solver >"$work/graph.txt"; then
    pass "solver/ includes downward only"
else
    fail "solver/ includes against its layers:"
    sed 's/^/    /' "$work/graph.txt"
fi

# A tree of one file in each of two folders, the first including the
# second, and what the graph must say of it.
tree() {
    rm -rf "$work/tree" && mkdir -p "$work/tree/$1" "$work/tree/$3"
    printf '#include "solver/%s"\n' "$3/$4" >"$work/tree/$1/$2"
    : >"$work/tree/$3/$4"
}
expect_fault() {
    local what=$1 pattern=$2
    if scripts/include-graph "$work/tree" >"$work/out.txt"; then
        fail "$what: passed"
    elif grep -q -- "$pattern" "$work/out.txt"; then
        pass "$what"
    else
        fail "$what: not named"
        sed 's/^/    /' "$work/out.txt"
    fi
}

tree board table.cpp prune deadlock.h
expect_fault "an include upward is refused" "upward from board to prune"
tree plan planner.cpp best exact_search.h
expect_fault "an include sideways is refused" "sideways from plan to best"
tree push search.cpp push workers.h
printf '#include "solver/push/search.h"\n' >"$work/tree/push/workers.h"
: >"$work/tree/push/search.h"
expect_fault "a circle is refused" "circle: push/search -> push/workers -> push/search"
tree push search.cpp board table.h
if scripts/include-graph "$work/tree" >"$work/out.txt"; then
    pass "an include downward is let through"
else
    fail "an include downward is refused"
    sed 's/^/    /' "$work/out.txt"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
