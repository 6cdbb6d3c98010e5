#!/usr/bin/env bash
# Starts the real program on a private X server, draws one pen stroke of N motion events
# (default 2000) with XTEST, and prints the CPU time per event spent by the program and by the
# X server. Needs a build (scripts/build.sh) and the packages of scripts/packages.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
events="${1:-2000}"
exe="${SKETCHVEIL_EXE:-build/default/src/sketchveil}"
. bench/private_x.sh
openbox >/dev/null 2>&1 &
pids+=($!)
picom --config /dev/null --backend xrender >/dev/null 2>&1 &
pids+=($!)
sleep 1
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" "$exe" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
for _ in $(seq 100); do xwininfo -root -tree 2>/dev/null | grep -q '"Sketchveil ink"' && break; sleep 0.1; done
sleep 0.5

# utime + stime in clock ticks, from /proc/<pid>/stat (fields 14 and 15).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# One xdotool process sends the whole stroke, a handwriting-like wave moving right 1 pixel per
# event (SHAPE=zigzag: a spike of 80 pixels at every event, the worst case for smoothing). A
# 1 ms pause between motions keeps the server from merging them, so every motion reaches the
# program as its own event.
cmd=(mousemove 400 540 mousedown 1)
mapfile -t path < <(awk -v n="$events" -v shape="${SHAPE:-wave}" 'BEGIN {
    for (i = 1; i <= n; i++) {
        s = i % 1200
        if (shape == "zigzag") y = 540 + ((i % 2) ? 40 : -40)
        else y = 540 + 60 * sin(s / 9.0) + 20 * sin(s / 2.3)
        printf "%d %d\n", 400 + s, y
    }
}')
for xy in "${path[@]}"; do
    cmd+=(mousemove ${xy% *} ${xy#* } sleep 0.001)
done
cmd+=(mouseup 1)

app0=$(ticks "$app"); x0=$(ticks "$xvfb")
start=$(date +%s.%N)
xdotool "${cmd[@]}"
sleep 0.5  # let the last repaints finish
end=$(date +%s.%N)
app1=$(ticks "$app"); x1=$(ticks "$xvfb")

awk -v n="$events" -v hz="$hz" -v a=$((app1 - app0)) -v x=$((x1 - x0)) -v s="$start" -v e="$end" 'BEGIN {
    printf "motion events:            %d\n", n
    printf "wall time:                %.2f s\n", e - s
    printf "program CPU per event:    %.1f us\n", a / hz * 1e6 / n
    printf "X server CPU per event:   %.1f us\n", x / hz * 1e6 / n
}'
