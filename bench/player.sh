#!/bin/sh
# The player's benchmark, under Xvfb and one session bus, each figure beside its floor from the
# same run, the two interleaved (the one that goes first alternating), medians of RUNS pairs:
#  - memory: the resident memory the player gains per track over 1,000 short tracks (sampled as
#    it says "playing 101" and "playing 1101"), beside a bare playbin loop playing the same list
#    through the same sink (bench_playbin_loop);
#  - the time from start to the window's first frame with a list of 100,000 entries, beside the
#    same with 10 entries;
#  - the processor time per second while playing with 100,000 entries, beside 10 entries: both
#    lists begin with the same ten tracks of 2 s, so each run goes from entry to entry the same
#    way; from the scheduler's nanosecond count of the player's threads, from 2.5 s after its
#    start over PLAY seconds.
#   RUNS  pairs per figure (default 5)
#   PLAY  seconds of each processor-time measurement (default 15, at most 17)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-"$ROOT/build"}
RUNS=${RUNS:-5}
PLAY=${PLAY:-15}
PLAYER="$BUILD/tools/winplay3.exe"
LOOP="$BUILD/bench/bench_playbin_loop"
FRAME="$BUILD/bench/bench_first_frame"

if [ "${1:-}" != "--in-session" ]; then
    work=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
    WORK="$work" dbus-run-session -- sh "$0" --in-session 2>"$work/errors" || { grep -v XDG_RUNTIME "$work/errors" >&2; exit 1; }
    exit
fi

export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
export SONVALE_AUDIO_SINK="fakesink sync=true"
mkdir -p "$WORK/tracks"
mkdir -m 700 "$WORK/runtime"

# 1,101 tracks of 20 ms, and ten of 2 s that begin both lists of the processor-time runs.
gst-launch-1.0 -q audiotestsrc num-buffers=1 samplesperbuffer=160 ! audio/x-raw,rate=8000,channels=1 \
    ! wavenc ! filesink location="$WORK/short.wav"
gst-launch-1.0 -q audiotestsrc num-buffers=2 samplesperbuffer=8000 ! audio/x-raw,rate=8000,channels=1 \
    ! wavenc ! filesink location="$WORK/two.wav"
for i in $(seq -w 1101); do cp "$WORK/short.wav" "$WORK/tracks/t$i.wav"; done
for i in $(seq -w 10); do cp "$WORK/two.wav" "$WORK/tracks/two$i.wav"; done
ls -d "$WORK"/tracks/t* | sed "s/$/\r/" >"$WORK/short.m3u"
ls -d "$WORK"/tracks/two* | sed "s/$/\r/" >"$WORK/10.m3u"
{ cat "$WORK/10.m3u"; i=0; while [ $i -lt 91 ]; do cat "$WORK/short.m3u"; i=$((i + 1)); done \
    | head -n 99990; } >"$WORK/100000.m3u"

# The player says each step on standard output; the frame watcher's figures go there too.
printf '#!/bin/sh\nexec "$@" >/dev/null\n' >"$WORK/quiet"
chmod +x "$WORK/quiet"

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { echo "$1 $2" | awk '{printf "%.2f", $1 / $2}'; }
resident() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
# Each thread's nanoseconds on a processor, "tid ns" a line.
onProcessor() {
    for task in /proc/"$1"/task/*; do
        echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat" 2>/dev/null)"
    done
}

# One run of a program over the short tracks: the kB it gained per track from track 101 to 1101.
growth() {
    rm -f "$WORK/said"
    mkfifo "$WORK/said"
    SONVALE_PLAYER_QUIT_AT_END=1 "$@" "$WORK/short.m3u" >"$WORK/said" 2>/dev/null &
    pid=$!
    at101=0 at1101=0
    while read -r line; do
        case $line in
        "playing 101: "*) at101=$(resident $pid) ;;
        "playing 1101: "*) at1101=$(resident $pid) ;;
        esac
    done <"$WORK/said"
    wait $pid
    echo "$at101 $at1101" | awk '{printf "%.2f\n", ($2 - $1) / 1000}'
}

# One run of the player on a list: its processor time per second (ms) while playing the first
# ten entries.
playing() {
    "$PLAYER" "$1" >/dev/null 2>&1 &
    pid=$!
    sleep 2.5
    onProcessor $pid >"$WORK/before"
    sleep "$PLAY"
    onProcessor $pid >"$WORK/after"
    kill $pid
    wait $pid || true
    # A thread started in between counts whole; the streaming threads come from a pool and are
    # kept, so one that ended in between (its last stretch not counted) is rare.
    awk -v s="$PLAY" 'NR == FNR {before[$1] = $2; next} {sum += $2 - ($1 in before ? before[$1] : 0)}
                      END {printf "%.3f\n", sum / 1e6 / s}' "$WORK/before" "$WORK/after"
}

# Alternating pairs of two commands, each line of output into $out.a and $out.b.
pairs() {
    out=$1 a=$2 b=$3
    for i in $(seq "$RUNS"); do
        if [ $((i % 2)) -eq 0 ]; then
            eval "$a" >>"$out.a"
            eval "$b" >>"$out.b"
        else
            eval "$b" >>"$out.b"
            eval "$a" >>"$out.a"
        fi
    done
}

pairs "$WORK/memory" 'growth "$PLAYER"' 'growth "$LOOP"'
p=$(median <"$WORK/memory.a")
f=$(median <"$WORK/memory.b")
echo "memory gained per track over 1,000 tracks: player $p kB, bare playbin loop $f kB (median of $RUNS pairs)"

pairs "$WORK/frame" '"$FRAME" "$WORK/quiet" "$PLAYER" "$WORK/100000.m3u"' '"$FRAME" "$WORK/quiet" "$PLAYER" "$WORK/10.m3u"'
big=$(cut -d' ' -f1 "$WORK/frame.a" | median)
small=$(cut -d' ' -f1 "$WORK/frame.b" | median)
echo "first frame: 100,000 entries $big ms, 10 entries $small ms, ratio $(ratio "$big" "$small") (median of $RUNS pairs)"

pairs "$WORK/play" 'playing "$WORK/100000.m3u"' 'playing "$WORK/10.m3u"'
big=$(median <"$WORK/play.a")
small=$(median <"$WORK/play.b")
echo "processor time per second while playing: 100,000 entries $big ms, 10 entries $small ms," \
     "ratio $(ratio "$big" "$small") (median of $RUNS pairs over $PLAY s)"
