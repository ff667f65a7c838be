#!/usr/bin/env bash
# Checks, under Wine, the resources built into build/windows/EditCratovan.exe:
# the thirteen bitmaps, menu 501 and icon 500. Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/wine.sh

program=build/windows/EditCratovan.exe
checker=build/windows/tests/resource_check.exe
require_built "$program" "$checker"

trap stop_wine EXIT
start_private_display || { echo "0 passed, 1 failed"; exit 1; }
prepare_wine_prefix

wine "$checker" "$(winepath -w "$program")" | tr -d '\r'
status=${PIPESTATUS[0]}
exit "$status"
