#!/usr/bin/env bash
# The solver's answers must not depend on how many threads it has nor on
# what else the machine runs: a pack solved on as many threads as there are
# cores, twice at the same time and beside a one-thread run of it, and then
# level by level the same way (where the threads beyond a level's two stages
# become workers and planners), must say "solved" and "no solution" of
# exactly the levels the one-thread run does, and every solution printed
# must replay. The pack's levels are answered fast, so that no answer can
# hinge on the time limit. Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.."

passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }
skip() { echo "SKIP $1"; }

tool=build/host/ktvtool/ktvtool
if [[ ! -x $tool ]]; then
    fail "$tool is not built (scripts/build builds it)"
    echo "$passed passed, $failed failed"
    exit 1
fi

pack=tests/stages/solver_under_load.txt
levels=16
unsolvable=(3 7 12 16)
jobs=$(nproc)
# A level here takes well under a second on one thread; the limit is
# far beyond what any load makes of that, and the bound on a whole run only
# keeps a solver that hangs from hanging the tests.
limit=30
bound=300

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every run uses one copy, so that a build beside the stage cannot make the
# runs compared those of two different solvers, nor fail one half-written.
cp "$tool" "$work/ktvtool" || { fail "$tool could not be copied"; echo "$passed passed, $failed failed"; exit 1; }
tool=$work/ktvtool

# What the pack's levels are, one "N answer" line each.
truth() {
    local n
    for ((n = 1; n <= levels; n++)); do
        if [[ " ${unsolvable[*]} " == *" $n "* ]]; then echo "$n no solution"; else echo "$n solved"; fi
    done
}

# A run's answers, one "N answer" line each; an unknown keeps its whole line.
answers() {
    sed -E 's/^[^:]*:([0-9]+): (solved|no solution)(, .*)?$/\1 \2/' "$1"
}

# solve_pack NAME JOBS: the whole pack; its lines in NAME.out, status in NAME.status.
solve_pack() {
    timeout "$bound" "$tool" solve "$pack" --jobs "$2" --time-limit "$limit" >"$work/$1.out" 2>"$work/$1.err"
    echo $? >"$work/$1.status"
}

# solve_alone NAME JOBS: each level on its own, one run after the other.
solve_alone() {
    local n
    for ((n = 1; n <= levels; n++)); do
        timeout "$bound" "$tool" solve "$pack" --level "$n" --jobs "$2" --time-limit "$limit"
    done >"$work/$1.out" 2>"$work/$1.err"
}

# compare NAME WHAT: NAME's answers against the one-thread run's.
compare() {
    local differences
    differences=$(diff <(answers "$work/one.out") <(answers "$work/$1.out"))
    if [[ -z $differences ]]; then
        pass "$2 gives the one-thread run's answers, level by level"
    else
        fail "$2 differs from the one-thread run (< one thread, > $1): $differences $(cat "$work/$1.err")"
    fi
}

start=$SECONDS
if [[ $jobs -lt 2 ]]; then
    solve_pack one 1
else
    # Two chains side by side, each the pack whole then level by level, so
    # that each run has the other's threads beside it all along.
    solve_pack one 1 &
    { solve_pack many1 "$jobs"; solve_alone alone1 "$jobs"; } &
    { solve_pack many2 "$jobs"; solve_alone alone2 "$jobs"; } &
    wait
fi

status=$(cat "$work/one.status")
differences=$(diff <(truth) <(answers "$work/one.out"))
if [[ $status -eq 1 && -z $differences ]]; then
    pass "one thread answers every level: all solved but ${unsolvable[*]}, which have no solution"
else
    fail "one thread: status $status (1 wanted), answers against the pack's (<): $differences $(cat "$work/one.err")"
fi

if [[ $jobs -lt 2 ]]; then
    skip "the pack and its levels on many threads: this machine has one core"
else
    for run in many1 many2; do
        status=$(cat "$work/$run.status")
        if [[ $status -ne 1 ]]; then
            fail "the pack on $jobs threads ($run) beside another such run: status $status, 1 wanted"
        else
            compare "$run" "the pack on $jobs threads ($run) beside another such run"
        fi
    done
    for run in alone1 alone2; do
        compare "$run" "each level alone on $jobs threads ($run) beside another such run"
    done
fi

# Every solution printed, by any run, replays to the pushes and moves its
# line claims.
replayed=0
broken=""
for out in "$work"/*.out; do
    while IFS= read -r line; do
        [[ $line == *": solved, "* ]] || continue
        where=${line%%": solved, "*}
        level=${where##*:}
        claim=${line#*": solved, "}
        claim=${claim%%": "*}
        said=$("$tool" verify "$pack" --level "$level" "${line##*: }" 2>&1)
        if [[ $? -eq 0 && $said == "$where: solved, $claim" ]]; then
            replayed=$((replayed + 1))
        else
            broken+=" [$(basename "$out" .out) level $level: $said]"
        fi
    done <"$out"
done
if [[ -z $broken && $replayed -gt 0 ]]; then
    pass "every solution printed ($replayed) replays in verify to the counts its line gives"
else
    fail "solutions that do not replay as their lines say ($replayed did):$broken"
fi

echo "(solver under load: $((SECONDS - start)) s, $jobs threads a run)"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
