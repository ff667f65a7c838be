# Sourced by the bench and trace scripts, which run ktvtool for minutes.

# Builds the host ktvtool and copies it to WORK/ktvtool, so that a build
# while a script runs changes nothing it measures.
#   copy_ktvtool WORK
copy_ktvtool() {
    cmake --preset host >/dev/null
    cmake --build --preset host -j "$(nproc)" --target ktvtool >/dev/null
    mkdir -p "$1"
    cp build/host/ktvtool/ktvtool "$1/ktvtool"
}
