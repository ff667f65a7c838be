#!/usr/bin/env bash
# A write killed (kill -9) half way, for the large outputs: a big picture, an
# export of many worlds, an import of many levels over a folder of worlds.
# Each run of ktvtool (each Windows build under its side of Wine, and the
# Linux one) is
# killed as soon as its temporary file holds bytes; after it every target must
# hold the user's old bytes or the whole new file, and the next run must name
# what the kill left, pass it over and write the whole file. Ends with
# "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.."

source scripts/lib/wine.sh

linux_tool=build/host/ktvtool/ktvtool
for build in $KTVTOOL_WINDOWS_BUILDS; do require_built "$(ktvtool_exe $build)"; done
require_built "$linux_tool"
trap stop_wine EXIT

work="$PWD/build/killed-writes-work"
rm -rf "$work"
mkdir -p "$work/in"

# A 64 x 64 level of open floor: its picture at scale 16 is about 2 MB and
# takes seconds to write.
{
    printf '%064d\n' 0 | tr 0 '#'
    printf '#@$.%s#\n' "$(printf '%059s')"
    for _ in $(seq 61); do printf '#%062s#\n'; done
    printf '%064d\n' 0 | tr 0 '#'
} >"$work/in/wide.txt"
"$linux_tool" import levels/microban.txt --all -o "$work/in/worlds" 2>/dev/null
worlds=("$work"/in/worlds/*.ktv)

passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }

as_seen() {
    if [[ $1 != linux ]]; then winepath -w "$2"; else printf '%s' "$2"; fi
}

# run BUILD ARGS...: ktvtool of that build (linux, or the Windows build that
# use_windows_build has chosen).
run() {
    local build=$1
    shift
    if [[ $build != linux ]]; then
        "$WINE" "$windows_tool" "$@"
    else
        "$linux_tool" "$@"
    fi
}

# killed BUILD NAME FOLDER TARGETS ARGS...: runs ARGS once undisturbed into a
# reference copy of FOLDER, then onto FOLDER holding the user's old files
# and kills it at its first temporary file; judges the targets (a
# space-separated list of names in FOLDER) and the run after.
killed() {
    local build=$1 name=$2 folder=$3 targets=$4
    shift 4
    local label="$name ($build)" args=() arg
    for arg in "$@"; do
        case $arg in
        @DIR*) args+=("$(as_seen "$build" "$folder${arg#@DIR}")") ;;
        *) args+=("$arg") ;;
        esac
    done
    local reference="$work/reference" target
    rm -rf "$reference" "$folder"
    mkdir -p "$folder"
    run "$build" "${args[@]}" >/dev/null 2>&1
    mv "$folder" "$reference"
    local try left=""
    for try in 1 2 3 4 5; do
        rm -rf "$folder"
        mkdir -p "$folder"
        for target in $targets; do
            printf 'mine, %s' "$target" >"$work/old-$target"
            cp "$work/old-$target" "$folder/$target"
        done
        # Started here, not through run, so that $! is the program itself.
        if [[ $build != linux ]]; then
            "$WINE" "$windows_tool" "${args[@]}" >/dev/null 2>&1 &
        else
            "$linux_tool" "${args[@]}" >/dev/null 2>&1 &
        fi
        local pid=$!
        # Not empty: the command's first look at its output makes an empty
        # temporary file and removes it at once, before any work.
        while kill -0 "$pid" 2>/dev/null; do
            if [[ -s $folder/~1 ]]; then
                kill -9 "$pid"
                break
            fi
        done
        wait "$pid" 2>/dev/null
        [[ -e $folder/~1 ]] && left=yes && break
    done
    if [[ -z $left ]]; then
        fail "$label: in five runs the kill never came while the file was being written"
        return
    fi
    for target in $targets; do
        if ! cmp -s "$folder/$target" "$reference/$target" && ! cmp -s "$folder/$target" "$work/old-$target"; then
            fail "$label: after the kill $target is neither the old file nor the whole new one"
            return
        fi
    done
    cp "$folder/~1" "$work/leftover"
    local out
    out=$(run "$build" "${args[@]}" 2>&1 | tr -d '\r')
    if [[ $out != *"~1' looks left over from a write that was stopped"* ]]; then
        fail "$label: the run after the kill does not name its leftover: $out"
        return
    fi
    if ! cmp -s "$folder/~1" "$work/leftover"; then
        fail "$label: the run after the kill touched the leftover"
        return
    fi
    for target in $targets; do
        if ! cmp -s "$folder/$target" "$reference/$target"; then
            fail "$label: the run after the kill did not write $target whole"
            return
        fi
    done
    pass "$label"
}

for build in $KTVTOOL_WINDOWS_BUILDS linux; do
    [[ $build == linux ]] || use_windows_build "$build" killed-writes
    wide=$(as_seen $build "$work/in/wide.txt")
    killed $build "render killed half way" "$work/render" "play.png" \
        render "$wide" --scale 16 -o @DIR/play.png
    inputs=()
    for world in "${worlds[@]}"; do inputs+=("$(as_seen $build "$world")"); done
    killed $build "export of many worlds killed half way" "$work/export" "pack.txt" \
        export "${inputs[@]}" -o @DIR/pack.txt
    killed $build "import --all of many levels killed half way" "$work/import" "001.ktv 002.ktv 003.ktv 150.ktv" \
        import "$(as_seen $build "$PWD/levels/microban.txt")" --all -o @DIR
done

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
