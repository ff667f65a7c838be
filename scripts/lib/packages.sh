# Installs, on Debian, the packages the project needs that are missing.
# Sourced by scripts/build, scripts/test and scripts/run.

EDITCRATOVAN_PACKAGES=(
    cmake make g++ libgtest-dev libstb-dev libcli11-dev nlohmann-json3-dev zlib1g-dev
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 libz-mingw-w64-dev
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine32 wine64 fonts-wine xvfb x11-utils imagemagick parallel
    clang-14 libclang-rt-14-dev
    chromium python3-websocket
)

package_missing() {
    local status
    status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 0
    [[ "$status" != *"ok installed"* ]]
}

ensure_packages() {
    local missing=() needs_i386=0 package
    for package in "${EDITCRATOVAN_PACKAGES[@]}"; do
        package_missing "$package" && missing+=("$package")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0

    # wine32 is an i386 package.
    dpkg --print-foreign-architectures | grep -qx i386 || needs_i386=1

    if [[ $(id -u) -ne 0 ]]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them as root with:" >&2
        [[ $needs_i386 -eq 1 ]] && echo "  dpkg --add-architecture i386 &&" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi

    echo "Installing: ${missing[*]}"
    [[ $needs_i386 -eq 1 ]] && dpkg --add-architecture i386
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
