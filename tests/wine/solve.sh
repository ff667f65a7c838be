#!/usr/bin/env bash
# The solver in ktvtool's Windows builds (the 64-bit program, and the 32-bit
# one), each under its own side of Wine: each level searched two ways at
# once on threads of its own, as --jobs 2 and more ask, and a level alone
# handing positions out to the threads beyond those two. The answers must
# be those the Linux ktvtool gives, and every solution printed must replay
# in the Windows verify; and its pictures, through the zlib linked into it,
# must be the Linux ktvtool's. Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.."

source scripts/lib/wine.sh

host=build/host/ktvtool/ktvtool
for build in $KTVTOOL_WINDOWS_BUILDS; do require_built "$(ktvtool_exe $build)"; done
require_built "$host"
trap stop_wine EXIT

passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }

pack=tests/ktvtool/fixtures/solve_pack.txt
sample=tests/solver/microban-sample.txt
# The answers of the Linux build, which every Windows build must give: a
# level solved on one thread has the same solution on any build. The lines
# of the levels alone: the summary says how long the run took.
host_sample=$("$host" solve "$sample" --time-limit 30 --jobs 1 2>/dev/null)

for build in $KTVTOOL_WINDOWS_BUILDS; do
    # A prefix of its own, so that stopping its Wine server at the end
    # leaves an editor that scripts/run has open alone.
    use_windows_build "$build" solve
    tool=$windows_tool
    name=$(basename "$tool")

    # The last level stays unknown: a few seconds tell that as well as a minute.
    out=$(wine_retried "$tool" solve "$pack" --memory 4 --jobs 2 --time-limit 5 | tr -d '\r')
    status=${PIPESTATUS[0]}
    expected="$pack:1: solved, 2 pushes, 3 moves: rRR
$pack:2: no solution
$pack:3: no solution"
    if [[ $status -eq 1 && $(head -n 3 <<<"$out") == "$expected" && $(sed -n 4p <<<"$out") == "$pack:4: unknown after "* ]]; then
        pass "$name solve answers a pack level by level"
    else
        fail "$name solve answers a pack level by level: status $status, $out"
    fi

    out=$(wine_retried "$tool" solve "$sample" --time-limit 30 --jobs 1 | tr -d '\r' | grep "^$sample:")
    if [[ $out == "$host_sample" ]]; then
        pass "$name solves five Microban levels on one thread as the Linux ktvtool does, move for move"
    else
        fail "$name solves five Microban levels on one thread: $(diff <(echo "$host_sample") <(echo "$out"))"
    fi

    out=$(wine_retried "$tool" solve "$sample" --time-limit 30 --jobs 4 | tr -d '\r')
    solved=0
    replayed=0
    while IFS= read -r line; do
        [[ $line == *": solved, "* ]] || continue
        solved=$((solved + 1))
        level=${line#"$sample":}
        level=${level%%:*}
        if wine_retried "$tool" verify "$sample" --level "$level" "${line##*: }" >/dev/null; then
            replayed=$((replayed + 1))
        fi
    done <<<"$out"
    if [[ $solved -eq 5 && $replayed -eq 5 ]]; then
        pass "$name solves five Microban levels on four threads, and its solutions replay"
    else
        fail "$name solves five Microban levels on four threads: $solved solved, $replayed replayed: $out"
    fi

    out=$(wine_retried "$tool" solve "$sample" --level 5 --time-limit 30 --jobs 6 | tr -d '\r')
    if [[ $out == "$sample:5: solved, "* ]] && wine_retried "$tool" verify "$sample" --level 5 "${out##*: }" >/dev/null; then
        pass "$name solves a level alone on six threads, and its solution replays"
    else
        fail "$name solves a level alone on six threads: $out"
    fi

    # The command line is read by CLI11 in this build too, its errors thrown
    # and caught inside the static runtime.
    out=$(wine_retried "$tool" solve "$pack" -level 3 | tr -d '\r')
    status=${PIPESTATUS[0]}
    if [[ $status -eq 2 && $out == "ktvtool solve: unknown option '-level'; see 'ktvtool solve --help'" ]]; then
        pass "$name refuses a single-dash option in one line"
    else
        fail "$name refuses a single-dash option in one line: status $status, $out"
    fi

    # zlib is linked into the .exe: its pictures must be the Linux ktvtool's.
    pictures=build/wine-render-$build
    rm -rf "$pictures" && mkdir -p "$pictures"
    microban=levels/microban.txt
    solution=dlUrrrdLullddrUluRuulDrddrruLdlUU
    "$WINE" "$tool" render "$microban" --level 1 --solution "$solution" --scale 2 -o "$pictures/exe.png" >/dev/null 2>&1
    status=$?
    "$host" render "$microban" --level 1 --solution "$solution" --scale 2 -o "$pictures/host.png"
    if [[ $status -eq 0 ]] && cmp -s "$pictures/exe.png" "$pictures/host.png"; then
        pass "$name renders a solution as the Linux ktvtool does, byte for byte"
    else
        fail "$name renders a solution: status $status, $(cmp "$pictures/exe.png" "$pictures/host.png" 2>&1)"
    fi
    rm -rf "$pictures"
done

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
