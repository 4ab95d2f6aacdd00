#!/bin/sh
# Encoder benchmark: our l3enc.exe against the lame command line on the same 60-second stereo
# WAVE file at the same settings (128 kbit/s, high quality), RUNS times each, interleaved, in one
# run, both showing their progress on standard error. Prints the medians and l3enc.exe's speed
# as a share of lame's.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-"$ROOT/build"}
RUNS=${RUNS:-11}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 60 s of pink noise, 16-bit stereo at 44.1 kHz: 6000 buffers of 441 frames.
gst-launch-1.0 -q audiotestsrc wave=pink-noise samplesperbuffer=441 num-buffers=6000 \
    ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! wavenc ! filesink location="$work/in.wav"

now_ns() { date +%s%N; }

# One run: prints its milliseconds.
measure() {
    start=$(now_ns)
    "$@" 2>"$work/progress"
    echo $((($(now_ns) - start) / 1000000))
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for i in $(seq "$RUNS"); do
    measure "$BUILD/tools/l3enc.exe" "$work/in.wav" "$work/ours.mp3" -br 128000 -hq >>"$work/ours"
    measure lame -b 128 -h "$work/in.wav" "$work/lame.mp3" >>"$work/floor"
done

ours=$(median <"$work/ours")
floor=$(median <"$work/floor")
echo "encode 60 s stereo at 128 kbit/s, high quality: l3enc.exe $ours ms, lame $floor ms," \
    "speed $(echo "$floor $ours" | awk '{printf "%.2f", $1 / $2}') x lame's" \
    "(output $(stat -c %s "$work/ours.mp3") and $(stat -c %s "$work/lame.mp3") bytes)"
