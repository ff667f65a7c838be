#!/usr/bin/env bash
# ktvtool report's page in headless Chromium: its cards, summary and answers
# read from the browser's DOM against solve's own lines, screenshots at a
# phone's width and a wide screen's, and, through the DevTools protocol, the
# cards fitting both, their sorting, and a solution played on the canvas
# (tests/stages/report_page.py does it). Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.."

tool=build/host/ktvtool/ktvtool
if [[ ! -x $tool ]]; then
    echo "FAIL $tool is not built (scripts/build builds it)"
    echo "0 passed, 1 failed"
    exit 1
fi
# Debian's own Python, where python3-websocket is installed, whatever else
# stands first on the PATH.
python=/usr/bin/python3
if ! command -v chromium >/dev/null || ! "$python" -c 'import websocket' 2>/dev/null; then
    echo "SKIP chromium or python3-websocket is missing (scripts/lib/packages.sh installs them)"
    echo "0 passed, 0 failed, 1 skipped"
    exit 0
fi
# The page is made in about a second and read in a few; a browser that
# hangs is stopped well before that matters.
timeout 240 "$python" tests/stages/report_page.py "$tool"
status=$?
if [[ $status -eq 124 ]]; then
    echo "FAIL the browser did not finish within 240 s"
    echo "0 passed, 1 failed"
fi
exit $status
