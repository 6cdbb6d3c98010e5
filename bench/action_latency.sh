#!/usr/bin/env bash
# How long "sketchveil --action ID" takes from its start to its exit, against the real program
# running on a private X server: N runs (default 20) alternating between two cheap actions
# (pen and cursor), and the median, fastest and slowest in milliseconds. Needs a build
# (scripts/build.sh) and the packages of scripts/packages.txt.
#
#   bench/action_latency.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20}"
exe="${SKETCHVEIL_EXE:-build/default/src/sketchveil}"
. bench/private_x.sh
openbox >/dev/null 2>&1 &
pids+=($!)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
"$exe" >"$work/app.log" 2>&1 &
pids+=($!)
# Ready once it answers.
for _ in $(seq 200); do "$exe" --action show 2>/dev/null && break; sleep 0.1; done
"$exe" --action show || { echo "the program did not come up:"; cat "$work/app.log"; exit 1; }

times=()
for i in $(seq "$runs"); do
    id=pen
    ((i % 2)) && id=cursor
    t0=$(date +%s%N)
    "$exe" --action "$id"
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000)))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" '
    { t[NR] = $1 }
    END {
        median = (n % 2) ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2
        printf "sketchveil --action, start to exit, %d runs: median %.1f ms, fastest %.1f ms, slowest %.1f ms\n",
            n, median / 1000, t[1] / 1000, t[n] / 1000
    }'
