#!/bin/sh
# Start-up benchmark: the time from process start until the main window is mapped, and the
# resident memory once it is, for the program and for a minimal Qt Widgets window, in one run
# under Xvfb. Prints the medians of RUNS starts of each and their ratio.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-"$ROOT/build"}
RUNS=${RUNS:-15}

work=$(mktemp -d)
display=:$((190 + $$ % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY="$display" XDG_CONFIG_HOME="$work/config"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

now_ms() { date +%s%3N; }

# One start: prints "milliseconds-to-map resident-kB".
measure() {
    program=$1 title=$2
    start=$(now_ms)
    "$program" >/dev/null 2>&1 &
    pid=$!
    until xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; do :; done
    mapped=$(now_ms)
    sleep 0.5
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$((mapped - start)) $rss"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for i in $(seq "$RUNS"); do
    measure "$BUILD/app/sonvale" "Olven Sonvale v1.2" >>"$work/program"
    measure "$BUILD/bench/bench_minimal_window" "Minimal window" >>"$work/floor"
done

program_ms=$(cut -d' ' -f1 "$work/program" | median)
floor_ms=$(cut -d' ' -f1 "$work/floor" | median)
program_kb=$(cut -d' ' -f2 "$work/program" | median)
floor_kb=$(cut -d' ' -f2 "$work/floor" | median)
echo "start to mapped window: program $program_ms ms, floor $floor_ms ms, ratio $(echo "$program_ms $floor_ms" | awk '{printf "%.2f", $1 / $2}')"
echo "resident memory:        program $program_kb kB, floor $floor_kb kB, ratio $(echo "$program_kb $floor_kb" | awk '{printf "%.2f", $1 / $2}')"
