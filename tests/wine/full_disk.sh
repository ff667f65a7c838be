#!/usr/bin/env bash
# Every command that writes a file, onto a disk that is really full: a RAM
# disk of 64 KiB holding the user's old file, then filled. ktvtool (each
# Windows build under its side of Wine, and the Linux one) must say so in one
# line that names the file, exit 1, keep the old file byte for byte and leave
# no temporary file. Mounting needs root: without it the checks are skipped,
# said so, and not counted as passed. Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.."

source scripts/lib/wine.sh

linux_tool=build/host/ktvtool/ktvtool
for build in $KTVTOOL_WINDOWS_BUILDS; do require_built "$(ktvtool_exe $build)"; done
require_built "$linux_tool"

work="$PWD/build/full-disk-work"
disk="$work/disk"
umount "$disk" 2>/dev/null
rm -rf "$work"
mkdir -p "$disk"

if [[ $(id -u) -ne 0 ]] || ! mount -t tmpfs -o size=64k editcratovan-full "$disk" 2>/dev/null; then
    echo "SKIP ktvtool on a full disk: not run here, a RAM disk can only be mounted as root"
    echo "0 passed, 0 failed"
    exit 0
fi

trap 'stop_wine; umount "$disk" 2>/dev/null' EXIT

printf '#####\n#@$.#\n#####\n' >"$work/old.txt"
printf '######\n#@ $.#\n######\n' >"$work/new.txt"
printf '; Un\n#####\n#@$.#\n#####\n\n; Deux\n######\n#@ $.#\n######\n' >"$work/two.txt"
printf '######\n#@ $.#\n######\nSolution\nrlrR\n' >"$work/held.txt"
"$linux_tool" import "$work/old.txt" -o "$work/old.ktv" --name Ancien

passed=0
failed=0

# The user's file at a path on the disk, before the disk is filled.
put_old() {
    local target=$1
    mkdir -p "$(dirname "$target")"
    case $target in
    *.ktv) cp "$work/old.ktv" "$target" ;;
    *) printf 'mine, 8' >"$target" ;;
    esac
}

# The name a program is given: a Windows one sees the disk through Wine.
as_seen() {
    if [[ $1 != linux ]]; then winepath -w "$2"; else printf '%s' "$2"; fi
}

# check BUILD NAME TARGET ARGS...: runs ktvtool of BUILD (linux, or a Windows
# build that use_windows_build has chosen) with
# ARGS, where @OUT stands for the target and @IN. for a file in the work
# folder, onto the full disk, and judges it.
check() {
    local build=$1 name=$2 target=$3
    shift 3
    umount "$disk" 2>/dev/null
    mount -t tmpfs -o size=64k editcratovan-full "$disk"
    put_old "$disk/$target"
    local before
    before=$(cd "$disk" && find . -type f -exec md5sum {} + | sort)
    head -c 1048576 /dev/zero >"$disk/filler" 2>/dev/null
    local args=() arg
    for arg in "$@"; do
        case $arg in
        @OUT) args+=("$(as_seen "$build" "$disk/$target")") ;;
        @OUTDIR) args+=("$(as_seen "$build" "$disk/$(dirname "$target")")") ;;
        @IN.*) args+=("$(as_seen "$build" "$work/${arg#@IN.}")") ;;
        *) args+=("$arg") ;;
        esac
    done
    local out status
    if [[ $build != linux ]]; then
        out=$(wine_retried "$windows_tool" "${args[@]}" | tr -d '\r')
    else
        out=$("$linux_tool" "${args[@]}" 2>&1)
    fi
    status=$?
    rm -f "$disk/filler"
    local after
    after=$(cd "$disk" && find . -type f -exec md5sum {} + | sort)
    local label="$name ($build)"
    if [[ $status -ne 1 ]]; then
        echo "FAIL $label: exit status $status, not 1 ($out)"
    elif [[ $out != *"$(basename "$target")"*"cannot be written"* ]]; then
        echo "FAIL $label: the message does not name the file: $out"
    elif [[ $after != "$before" ]]; then
        echo "FAIL $label: the disk changed: $(cd "$disk" && ls -AR | tr '\n' ' ')"
    else
        echo "PASS $label"
        passed=$((passed + 1))
        return
    fi
    failed=$((failed + 1))
}

for build in $KTVTOOL_WINDOWS_BUILDS linux; do
    # A prefix of its own, so that stopping its Wine server at the end
    # leaves an editor that scripts/run has open alone.
    [[ $build == linux ]] || use_windows_build "$build" full-disk
    check $build "import onto a full disk" world.ktv import @IN.new.txt -o @OUT
    check $build "import --all onto a full disk" worlds/001.ktv import @IN.two.txt --all -o @OUTDIR
    check $build "export onto a full disk" pack.txt export @IN.old.ktv -o @OUT
    check $build "render onto a full disk" old.png render @IN.new.txt --scale 8 -o @OUT
    check $build "render --solution onto a full disk" old.png render @IN.new.txt --scale 8 --solution rR -o @OUT
    check $build "solve --stats onto a full disk" stats.tsv solve @IN.new.txt --stats @OUT
    check $build "solve --into onto a full disk" solved.txt solve @IN.two.txt --into @OUT
    check $build "optimize --into onto a full disk" shorter.txt optimize @IN.held.txt --time-limit 1 --into @OUT
    check $build "report onto a full disk" page.html report @IN.two.txt -o @OUT
done

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
