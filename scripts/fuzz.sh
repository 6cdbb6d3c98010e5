#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset "fuzz", clang) and runs each one for a while on a copy
# of its seed corpus, so the corpus under fuzz/corpus never grows by itself.
#
#   scripts/fuzz.sh [seconds-per-harness] [harness...]     default: 20 seconds, every harness
#
# Prints the executions and crashes of each harness; exits non-zero when any input crashed,
# hung or ran out of memory. Such inputs are kept in build/fuzz/artifacts/<harness>/; replay one
# with build/fuzz/fuzz/<harness> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
shift || true
harnesses=("$@")
((${#harnesses[@]})) || harnesses=(settings_fuzz hotkey_fuzz color_fuzz geometry_fuzz remote_command_fuzz)
jobs="${JOBS:-2}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzzers -j "$jobs" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=0
printf '%-16s %12s %10s %8s\n' harness executions exec/s crashes
for h in "${harnesses[@]}"; do
    exe="build/fuzz/fuzz/$h"
    artifacts="build/fuzz/artifacts/$h"
    mkdir -p "$artifacts" "$work/$h"
    cp -r "fuzz/corpus/$h/." "$work/$h/"
    dict=()
    [ -f "fuzz/$h.dict" ] && dict=(-dict="fuzz/$h.dict")
    status=0
    # -timeout: one input running longer than this counts as a hang.
    "$exe" "$work/$h" "${dict[@]}" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" >"$work/$h.log" 2>&1 || status=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$work/$h.log" | tail -1)"
    [ -n "$runs" ] || runs="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$work/$h.log" | tail -1)"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *\([0-9]*\).*/\1/p' "$work/$h.log" | tail -1)"
    # libFuzzer stops at the first crash, hang or memory blow-up and names the input it kept.
    sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$work/$h.log" >"$work/$h.new"
    crashes="$(wc -l <"$work/$h.new")"
    printf '%-16s %12s %10s %8s\n' "$h" "${runs:-?}" "${rate:-?}" "$crashes"
    if ((status != 0 || crashes != 0)); then
        failed=1
        echo "---- $h exited with $status; last lines of its log:"
        tail -n 40 "$work/$h.log"
        sed 's/^/kept: /' "$work/$h.new"
    fi
done
exit "$failed"
