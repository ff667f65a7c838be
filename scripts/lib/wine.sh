# Runs Windows programs under Wine in a prefix of the project's own, on the
# user's display or on a private Xvfb display. Sourced by scripts/run and the
# stages in tests/wine/.

export WINEPREFIX="${WINEPREFIX:-$PWD/build/wine-prefix}"
export WINEARCH=win32
export WINEDEBUG=-all
# No offers to install Wine's .NET and HTML runtimes: on a machine without a
# screen those windows would never close.
export WINEDLLOVERRIDES="mscoree,mshtml="

WINE_XVFB_PID=""
# The Wine loader the stages run ktvtool's Windows builds with; see
# use_windows_build.
WINE=wine

# Ends a test stage, counted as one failure, when a program it runs has not
# been built.
require_built() {
    local file
    for file in "$@"; do
        if [[ ! -f $file ]]; then
            echo "$file is missing: build with scripts/build first"
            echo "0 passed, 1 failed"
            exit 1
        fi
    done
}

# Starts Xvfb on the first free display and exports DISPLAY.
start_private_display() {
    # Start from a number of our own, so two runs side by side rarely meet.
    local number=$((90 + $$ % 200))
    while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do
        number=$((number + 1))
    done
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    WINE_XVFB_PID=$!
    export DISPLAY=":$number"
    local tries=0
    until xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [[ $tries -gt 100 ]] || ! kill -0 "$WINE_XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start on $DISPLAY" >&2
            return 1
        fi
        sleep 0.1
    done
}

# Creates the prefix on first use, with Wine's crash dialog turned off.
prepare_wine_prefix() {
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        wineserver -w
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wineserver -w
    fi
    # This Wine does not find the fonts of its own package where they are
    # installed; without them captions lose their buttons (Marlett) and
    # dialogs their face (Tahoma). The prefix's font folder it does read.
    # sserife.fon is MS Sans Serif for Western text at 96 dots per inch.
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
    mkdir -p "$fonts"
    for font in /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/sserife.fon; do
        if [[ -f "$font" && ! -f "$fonts/${font##*/}" ]]; then
            cp "$font" "$fonts/"
        fi
    done
    # Windows draws DEFAULT_GUI_FONT ("MS Shell Dlg") in MS Sans Serif, and
    # the editor's labels are sized to that face's widths; Wine's Tahoma is
    # wider and wraps them out of their boxes. Wine puts its own choice back
    # whenever the system's code pages change, so ours is set on every run,
    # after this first Wine process of the run has settled that.
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v 'MS Shell Dlg' /d 'MS Sans Serif' /f >/dev/null 2>&1
}

# Runs a Windows program, its standard error merged into its output. Once,
# in a whole run of the tests on a fresh clone, Wine's client lost its
# server as a program started ("wine client error:0: recvmsg: Connection
# reset by peer", in place of the program's output); eight runs of that stage
# since did not show it again. That failure is Wine's, not the program's,
# so a run that ends so is made once more, and said on standard error.
wine_retried() {
    local out status
    out=$("$WINE" "$@" 2>&1)
    status=$?
    if [[ $out == *"wine client error:"* ]]; then
        echo "Wine lost its server ($out); running again: $*" >&2
        out=$("$WINE" "$@" 2>&1)
        status=$?
    fi
    printf '%s\n' "$out"
    return $status
}

# Runs a program in a Wine virtual desktop, where the programs started in the
# same desktop can see each other's windows.
wine_in_desktop() {
    local desktop=$1
    shift
    wine explorer "/desktop=$desktop,1024x768" "$@"
}

# ktvtool's Windows builds, as the stages that run it name them: the 64-bit
# program, the one a designer on Windows downloads, and the 32-bit one for
# 32-bit Windows.
KTVTOOL_WINDOWS_BUILDS="win64 win32"

# ktvtool_exe BUILD: the program of that Windows build.
ktvtool_exe() {
    case $1 in
    win64) echo build/windows64/ktvtool/ktvtool.exe ;;
    win32) echo build/windows/ktvtool/ktvtool32.exe ;;
    *) echo "no Windows build '$1'" >&2; return 1 ;;
    esac
}

# use_windows_build BUILD STAGE: from now on Wine runs on BUILD's side, in
# STAGE's prefix for it (build/wine-prefix-STAGE for win32,
# build/wine64-prefix-STAGE for win64), made on first use; sets
# windows_tool to the program and WINE to the loader to run it with. A
# 64-bit program needs a 64-bit prefix, and the 32-bit stages keep theirs
# as they were. /usr/bin/wine takes Wine's 32-bit loader whenever wine32 is
# installed, and that loader starts a 64-bit program as another process,
# under start.exe: a kill of $!, or a measure of it, would reach start.exe
# and not the program. The 64-bit loader runs the program itself.
WINE_PREFIXES_USED=()
use_windows_build() {
    local build=$1 stage=$2
    windows_tool=$(ktvtool_exe "$build") || return 1
    export WINEARCH=$build
    if [[ $build == win64 ]]; then
        export WINEPREFIX="$PWD/build/wine64-prefix-$stage"
        WINE=/usr/lib/wine/wine64
    else
        export WINEPREFIX="$PWD/build/wine-prefix-$stage"
        WINE=wine
    fi
    local used
    for used in ${WINE_PREFIXES_USED[@]+"${WINE_PREFIXES_USED[@]}"}; do
        [[ $used == "$WINEPREFIX" ]] && return 0
    done
    prepare_wine_prefix
    WINE_PREFIXES_USED+=("$WINEPREFIX")
}

stop_wine() {
    local used
    for used in ${WINE_PREFIXES_USED[@]+"${WINE_PREFIXES_USED[@]}"}; do
        WINEPREFIX=$used wineserver -k 2>/dev/null || true
    done
    wineserver -k 2>/dev/null || true
    if [[ -n "$WINE_XVFB_PID" ]]; then
        kill "$WINE_XVFB_PID" 2>/dev/null || true
        wait "$WINE_XVFB_PID" 2>/dev/null || true
        WINE_XVFB_PID=""
    fi
}
