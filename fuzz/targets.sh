# What tests/stages/fuzz.sh and scripts/fuzz share: the targets, where each
# one's program, seeds and kept crashes are, and how they are built and run.
# Sourced from the top of the work tree.

FUZZ_TARGETS=(level_text world_file solution solve)

fuzz_program() { echo "build/fuzz/fuzz/fuzz_$1"; }
fuzz_seeds() { echo "fuzz/corpus/$1"; }
fuzz_crashes() { echo "fuzz/crashes/$1"; }

# The longest input worth mutating: a world file is 1676 bytes, and solve
# takes no board over 8 x 8.
fuzz_max_len() {
    case $1 in
    world_file) echo 2048 ;;
    solve) echo 128 ;;
    *) echo 4096 ;;
    esac
}

# Stack traces for undefined behaviour too, so that a report says where.
export UBSAN_OPTIONS=print_stacktrace=1

# True when clang and its fuzzer runtime are there to build with.
fuzz_toolchain_present() {
    command -v clang++-14 >/dev/null && [[ -f $(clang++-14 --print-runtime-dir)/libclang_rt.fuzzer-x86_64.a ]]
}

build_fuzz_targets() {
    cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$1"
}
