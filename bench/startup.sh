#!/bin/sh
# Start-up and idle benchmark, under Xvfb and one session bus for every run. For the program and
# for the floor (bench_minimal_window: a Qt window drawing one line of text in a label), in
# interleaved pairs: the time from process start to the first frame drawn (watched through the X
# server's Damage extension by bench_first_frame), and the resident memory half a second later;
# the same with both started in a folder of 100,000 files; then the processor time each uses
# per second while idle, its own and the X server's over the same seconds, one at a time in
# interleaved pairs; the floor for that scrolls a strip of the banner's size as the banner does
# (bench_minimal_window --banner). Prints the medians and their ratios.
#   RUNS       pairs per start-up figure (default 15)
#   IDLE       seconds of each idle measurement (default 10)
#   IDLE_RUNS  pairs of idle measurements (default 3)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-"$ROOT/build"}
RUNS=${RUNS:-15}
IDLE=${IDLE:-10}
IDLE_RUNS=${IDLE_RUNS:-3}
PROGRAM="$BUILD/app/sonvale"
FLOOR="$BUILD/bench/bench_minimal_window"
FRAME="$BUILD/bench/bench_first_frame"

if [ "${1:-}" != "--in-session" ]; then
    work=$(mktemp -d)
    # Xvfb picks a free display and tells its number once it takes connections.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
    WORK="$work" XVFB_PID=$xvfb dbus-run-session -- sh "$0" --in-session 2>"$work/errors" || { grep -v XDG_RUNTIME "$work/errors" >&2; exit 1; }
    exit
fi

export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$WORK/empty" "$WORK/big"
mkdir -m 700 "$WORK/runtime"
(cd "$WORK/big" && seq -f "track %06g.mp3" 100000 | xargs -d '\n' touch)

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { echo "$1 $2" | awk '{printf "%.2f", $1 / $2}'; }

# Pairs in one run, the one that goes first alternating; each line "milliseconds resident-kB".
pairs() {
    folder=$1 out=$2
    for i in $(seq "$RUNS"); do
        if [ $((i % 2)) -eq 0 ]; then
            (cd "$folder" && "$FRAME" "$PROGRAM") >>"$out.program"
            (cd "$folder" && "$FRAME" "$FLOOR") >>"$out.floor"
        else
            (cd "$folder" && "$FRAME" "$FLOOR") >>"$out.floor"
            (cd "$folder" && "$FRAME" "$PROGRAM") >>"$out.program"
        fi
    done
}

report() {
    label=$1 out=$2
    p_ms=$(cut -d' ' -f1 "$out.program" | median)
    f_ms=$(cut -d' ' -f1 "$out.floor" | median)
    p_kb=$(cut -d' ' -f2 "$out.program" | median)
    f_kb=$(cut -d' ' -f2 "$out.floor" | median)
    echo "$label, first frame:    program $p_ms ms, floor $f_ms ms, ratio $(ratio "$p_ms" "$f_ms")"
    p_cpu=$(cut -d' ' -f3 "$out.program" | median)
    f_cpu=$(cut -d' ' -f3 "$out.floor" | median)
    echo "$label, resident memory: program $p_kb kB, floor $f_kb kB, ratio $(ratio "$p_kb" "$f_kb")"
    echo "$label, processor time to the first frame: program $p_cpu ms, floor $f_cpu ms"
}

pairs "$WORK/empty" "$WORK/start"
report "start in an empty folder (median of $RUNS pairs)" "$WORK/start"
pairs "$WORK/big" "$WORK/big-start"
report "start in a folder of 100,000 files (median of $RUNS pairs)" "$WORK/big-start"

# Idle: one at a time, so that the X server's time is the one window's; each line ends
# "own-ms server-ms" per second.
idle() { (cd "$WORK/empty" && "$FRAME" --idle "$IDLE" --server "$XVFB_PID" "$@") | cut -d' ' -f4,5; }
for i in $(seq "$IDLE_RUNS"); do
    if [ $((i % 2)) -eq 0 ]; then
        idle "$PROGRAM" >>"$WORK/idle.program"
        idle "$FLOOR" --banner >>"$WORK/idle.floor"
    else
        idle "$FLOOR" --banner >>"$WORK/idle.floor"
        idle "$PROGRAM" >>"$WORK/idle.program"
    fi
done
for side in program floor; do
    awk '{print $1 + $2}' "$WORK/idle.$side" >"$WORK/idle.$side.total"
done
p_own=$(cut -d' ' -f1 "$WORK/idle.program" | median)
p_x=$(cut -d' ' -f2 "$WORK/idle.program" | median)
p_idle=$(median <"$WORK/idle.program.total")
f_own=$(cut -d' ' -f1 "$WORK/idle.floor" | median)
f_x=$(cut -d' ' -f2 "$WORK/idle.floor" | median)
f_idle=$(median <"$WORK/idle.floor.total")
echo "idle, processor time per second (median of $IDLE_RUNS pairs of $IDLE s): program $p_own ms + X server $p_x ms" \
     "= $p_idle ms, floor $f_own ms + X server $f_x ms = $f_idle ms, ratio $(ratio "$p_idle" "$f_idle")"
