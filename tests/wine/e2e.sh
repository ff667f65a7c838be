#!/usr/bin/env bash
# The end-to-end stage: runs the driver (tests/e2e/) beside the real
# EditCratovan.exe in one Wine virtual desktop on a private Xvfb display, and
# passes on its lines, the last one "N passed, N failed". Expects the Windows
# build to be there (scripts/test builds it first). An optional argument
# plays only the scenarios whose names contain it.
set -uo pipefail
cd "$(dirname "$0")/../.."

# A prefix of this stage's own, so that its Wine server can be stopped at the
# end without touching an editor that scripts/run has open.
export WINEPREFIX="$PWD/build/wine-prefix-e2e"
source scripts/lib/wine.sh

exe=build/windows/EditCratovan.exe
driver=build/windows/tests/e2e/e2e_driver.exe
require_built "$exe" "$driver"

work=build/e2e-work
umount "$work/full" 2>/dev/null
rm -rf "$work"
mkdir -p "$work/full"

log=$(mktemp)
trap 'rm -f "$log"; stop_wine; umount "$work/full" 2>/dev/null' EXIT

# A full disk, for real: a RAM disk of 64 KiB that the driver fills before
# it saves onto it. Mounting needs root; without it that scenario is skipped.
if [[ $(id -u) -eq 0 ]] && mount -t tmpfs -o size=64k editcratovan-full "$work/full" 2>/dev/null; then
    touch "$work/full/ram-disk"
fi

start_private_display || { echo "0 passed, 1 failed"; exit 1; }
prepare_wine_prefix

# Generous: a slow machine takes a few minutes; a hung editor must not hang
# the whole test run.
timeout 900 wine explorer "/desktop=e2e$$,1024x768" "$(winepath -w "$driver" 2>/dev/null)" \
    "$(winepath -w "$exe" 2>/dev/null)" "$(winepath -w "$work" 2>/dev/null)" "$@" 2>/dev/null |
    tr -d '\r' | tee "$log"

if ! grep -qE '^[0-9]+ passed, [0-9]+ failed$' "$log"; then
    echo "the driver ended without its count (screenshots, if any, in $work)"
    echo "0 passed, 1 failed"
    exit 1
fi
if grep -q '^FAIL' "$log"; then
    echo "screenshots of the failures: $work/failure-*.bmp"
    exit 1
fi
