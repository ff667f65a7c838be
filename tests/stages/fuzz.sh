#!/usr/bin/env bash
# The fuzz stage: builds the fuzz targets (the fuzz preset: clang, libFuzzer,
# AddressSanitizer and UBSan), runs each on a fixed count of inputs grown
# from its seed corpus, from a fixed seed so that every run tries the same
# inputs, and replays every crash kept in fuzz/crashes/, each a test of its
# own. scripts/fuzz is the long run that finds new ones. Ends with
# "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.."
source fuzz/targets.sh

# A few seconds each on this machine, run side by side.
declare -A RUNS=([level_text]=300000 [world_file]=120000 [solution]=500000 [solve]=200000)

passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }

if ! fuzz_toolchain_present; then
    echo "SKIP fuzz: clang++-14 or its libFuzzer runtime is missing (packages clang-14 libclang-rt-14-dev)"
    echo "0 passed, 0 failed"
    exit 0
fi

start=$SECONDS
if ! build_fuzz_targets 4; then
    echo "0 passed, 1 failed"
    exit 1
fi
echo "fuzz: built in $((SECONDS - start)) s"

work=build/fuzz/stage
rm -rf "$work"
for target in "${FUZZ_TARGETS[@]}"; do
    mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
    # New inputs go to the first folder, so the seeds kept in git stay as they are.
    timeout 300 "$(fuzz_program "$target")" -runs="${RUNS[$target]}" -seed=1 -max_len="$(fuzz_max_len "$target")" \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" \
        "$work/$target/corpus" "$(fuzz_seeds "$target")" >"$work/$target/log" 2>&1 &
done
for target in "${FUZZ_TARGETS[@]}"; do
    wait -n
done
for target in "${FUZZ_TARGETS[@]}"; do
    log="$work/$target/log"
    ran=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if grep -q '^Done [0-9]* runs' "$log" && [[ -z $(ls -A "$work/$target/artifacts") ]]; then
        pass "$target: $ran inputs"
    else
        fail "$target: stopped after ${ran:-?} inputs; the input is in $work/$target/artifacts/"
        grep -E 'fuzz check failed|ERROR|SUMMARY|runtime error' "$log" | head -5
    fi
done

for target in "${FUZZ_TARGETS[@]}"; do
    for crash in "$(fuzz_crashes "$target")"/*; do
        [[ -f $crash ]] || continue
        if out=$(timeout 60 "$(fuzz_program "$target")" "$crash" 2>&1); then
            pass "$target replays $crash"
        else
            fail "$target replays $crash"
            grep -E 'fuzz check failed|ERROR|SUMMARY|runtime error' <<<"$out" | head -5
        fi
    done
done
echo "fuzz: $((SECONDS - start)) s in all"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
