#!/usr/bin/env bash
# A save onto a disk that is really full: a RAM disk of 64 KiB, filled, then
# ktvtool (the Windows program under Wine, and the Linux one) asked to import
# a level over a world already on it. Each must say so, exit 1, keep the old
# world byte for byte and leave no temporary file. Mounting needs root:
# without it the checks are skipped, said so, and not counted as passed.
# Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.."

# A prefix of its own, so that stopping its Wine server at the end leaves an
# editor that scripts/run has open alone.
export WINEPREFIX="$PWD/build/wine-prefix-full-disk"
source scripts/lib/wine.sh

windows_tool=build/windows/ktvtool/ktvtool.exe
linux_tool=build/host/ktvtool/ktvtool
require_built "$windows_tool" "$linux_tool"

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
prepare_wine_prefix

printf '#####\n#@$.#\n#####\n' >"$work/old.txt"
printf '######\n#@ $.#\n######\n' >"$work/new.txt"

passed=0
failed=0
# check NAME COMMAND...: runs an import onto the full disk and judges it.
check() {
    local name=$1
    shift
    local status out
    rm -f "$disk/filler" "$disk/world.ktv"
    "$linux_tool" import "$work/old.txt" -o "$disk/world.ktv" --name Ancien
    cp "$disk/world.ktv" "$work/world.before"
    head -c 1048576 /dev/zero >"$disk/filler" 2>/dev/null
    out=$("$@" 2>&1 | tr -d '\r')
    status=${PIPESTATUS[0]}
    local left
    left=$(ls -A "$disk" | tr '\n' ' ')
    if [[ $status -ne 1 ]]; then
        echo "FAIL $name: exit status $status, not 1 ($out)"
    elif [[ $out != *world.ktv* ]]; then
        echo "FAIL $name: the message does not name the file: $out"
    elif ! cmp -s "$disk/world.ktv" "$work/world.before"; then
        echo "FAIL $name: the old world changed"
    elif [[ $left != "filler world.ktv " ]]; then
        echo "FAIL $name: the disk holds $left"
    else
        echo "PASS $name"
        passed=$((passed + 1))
        return
    fi
    failed=$((failed + 1))
}

check "ktvtool.exe import onto a full disk" \
    wine "$windows_tool" import "$(winepath -w "$work/new.txt")" -o "$(winepath -w "$disk/world.ktv")"
check "ktvtool import onto a full disk" "$linux_tool" import "$work/new.txt" -o "$disk/world.ktv"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
