#!/usr/bin/env bash
# Builds and runs the long-session soak (bench/soak.cpp) on the offscreen platform and prints its
# figures: strokes drawn, final stroke counts, resident memory every 1,000 strokes, elapsed time.
#
#   scripts/soak.sh [strokes]               default 20000
#   scripts/soak.sh --valgrind [strokes]    under valgrind memcheck, default 2000 strokes; also
#                                           prints the leak summary and fails on definite leaks
#                                           or memory errors
#   scripts/soak.sh --x11 [strokes]         on a private X server without a compositing manager,
#                                           the canvases shaped to their ink and the drags made
#                                           with the server's pointer (XTEST); fails on any X
#                                           error or lost drag and prints the server's memory
#                                           before and after
set -euo pipefail
cd "$(dirname "$0")/.."

valgrind=0
x11=0
if [ "${1:-}" = "--valgrind" ]; then
    valgrind=1
    shift
elif [ "${1:-}" = "--x11" ]; then
    x11=1
    shift
fi
strokes="${1:-$((valgrind ? 2000 : 20000))}"
build=build/rel-dev
jobs="${JOBS:-2}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target soak -j "$jobs" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config"

if ((x11)); then
    Xvfb -displayfd 5 -screen 0 3200x1080x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
    server=$!
    trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
    rss() { awk '/VmRSS/ {print $2}' "/proc/$server/status"; }
    echo "X server resident memory at start: $(rss) KiB"
    status=0
    DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb \
        "$build/bench/soak" --shaped "$strokes" 2>"$work/stderr" || status=$?
    echo "X server resident memory at the end: $(rss) KiB"
    errors=$(grep -c "XCB error" "$work/stderr" || true)
    echo "X errors: $errors"
    if ((errors > 0)); then
        grep "XCB error" "$work/stderr" | head -20
        status=1
    fi
    exit "$status"
fi

if ((valgrind == 0)); then
    exec "$build/bench/soak" "$strokes"
fi

# Definite leaks and memory errors fail the run; "possibly lost" blocks are Qt's own caches,
# reachable through interior pointers, and are only reported.
status=0
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --error-exitcode=3 --num-callers=30 --log-file="$work/valgrind.log" \
    "$build/bench/soak" "$strokes" || status=$?
sed -n '/HEAP SUMMARY/,$p' "$work/valgrind.log" | sed 's/^==[0-9]*== //'
if ((status != 0)); then
    echo "valgrind: exit status $status; definite leaks and errors:"
    grep -A30 -E 'definitely lost in|Invalid|uninitialised|Mismatched' "$work/valgrind.log" | head -200
fi
exit "$status"
