#!/bin/sh
# Start-up and idle benchmark, under Xvfb and one session bus for every run. For the program and
# for the floor (bench_minimal_window: a Qt window drawing one line of text in a label), in
# interleaved pairs: the time from process start to the first frame drawn (watched through the X
# server's Damage extension by bench_first_frame), and the resident memory half a second later;
# the same with both started in a folder of 100,000 files; then the processor time each uses
# per second while idle. Prints the medians and their ratios.
#   RUNS  pairs per start-up figure (default 15)
#   IDLE  seconds of the idle measurement (default 20)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-"$ROOT/build"}
RUNS=${RUNS:-15}
IDLE=${IDLE:-20}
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
    WORK="$work" dbus-run-session -- sh "$0" --in-session 2>"$work/errors" || { grep -v XDG_RUNTIME "$work/errors" >&2; exit 1; }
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

# Idle: both at once, each on its own window.
(cd "$WORK/empty" && "$FRAME" --idle "$IDLE" "$PROGRAM") >"$WORK/idle.program" &
(cd "$WORK/empty" && "$FRAME" --idle "$IDLE" "$FLOOR") >"$WORK/idle.floor"
wait
p_idle=$(cut -d' ' -f4 "$WORK/idle.program")
f_idle=$(cut -d' ' -f4 "$WORK/idle.floor")
echo "idle over $IDLE s, processor time per second: program $p_idle ms, floor $f_idle ms" \
     "($(echo "$p_idle" | awk '{printf "%.2f", $1 / 10}') % of a core)"
