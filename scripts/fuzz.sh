#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang into build-fuzz/ and runs each
# for a given time, one after the other, at low priority.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]     (default 300 s; all harnesses)
#
# Each harness's corpus grows in build-fuzz/corpus/<harness>/, seeded from
# fuzz/corpus/<harness>/ and fuzz/regressions/<harness>/; inputs that crash
# are kept in build-fuzz/findings/<harness>/. Mend the fault, then save the
# input under fuzz/regressions/<harness>/ so that ./test replays it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/scripts/setup.sh"
# The fuzz build needs clang and its libFuzzer runtime besides what ./test needs.
TAVO_PACKAGES="$TAVO_PACKAGES clang libclang-rt-dev"
tavo_setup

seconds="${1:-300}"
[ $# -gt 0 ] && shift
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(stream icon chr_font config variables work_files)

# Seeds that live elsewhere in the tree, beside each harness's own.
extra_seeds() {
    case "$1" in
    stream) echo "$here/tests/terminal/ansi_art $here/data/help" ;;
    chr_font) echo "$here/data/fonts" ;;
    esac
}

build="$here/build-fuzz"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTAVO_FUZZ=ON
fi
cmake --build "$build" -j 2 --target "${harnesses[@]/%/_fuzzer}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
summary=""
for h in "${harnesses[@]}"; do
    corpus="$build/corpus/$h"
    findings="$build/findings/$h"
    log="$build/logs/$h.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    dict=()
    [ -f "$here/fuzz/$h.dict" ] && dict=("-dict=$here/fuzz/$h.dict")
    seeds=("$here/fuzz/corpus/$h")
    [ -d "$here/fuzz/regressions/$h" ] && seeds+=("$here/fuzz/regressions/$h")
    # shellcheck disable=SC2207
    seeds+=($(extra_seeds "$h"))
    echo "fuzzing $h for $seconds s (log: $log)"
    status=0
    nice -n 10 "$build/fuzz/${h}_fuzzer" "${dict[@]}" -max_total_time="$seconds" -timeout=60 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
    runs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -1 || true)
    [ -z "$runs" ] && runs="stopped ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?') runs)"
    # Slow units are kept too, but only these are faults.
    found=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    summary+="$h: $runs, exit $status, $found fault input(s) in $findings"$'\n'
done
printf '%s' "$summary"
