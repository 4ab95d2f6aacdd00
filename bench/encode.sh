#!/bin/sh
# Encoder benchmark, in one run: l3enc.exe on every processor, l3enc.exe -mt 1 and the lame
# command line (the floor: the same file, the same settings, 128 kbit/s high quality, each
# showing its progress on standard error), interleaved, medians of RUNS runs; on a 60-second
# and a 10-minute stereo file, with a scaling table for 1, 2, 4, 8 and every thread; a 3-second
# file and a 60-second 24-bit 96 kHz one (which both encoders resample) against lame; and the resident memory on all threads and on a one-hour 24-bit 96 kHz
# stereo file (HOUR=0 leaves that out: the file takes 2 GB); and a batch of 20 sixty-second
# files through the Encode window, against one encoder run after another from this script and
# against lame, ffmpeg and soundconverter on every processor (BATCH_RUNS runs).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-"$ROOT/build"}
RUNS=${RUNS:-11}
LONG_RUNS=${LONG_RUNS:-5}
BATCH_RUNS=${BATCH_RUNS:-3}
HOUR=${HOUR:-1}
L3ENC="$BUILD/tools/l3enc.exe"
ALL=$(nproc)
[ "$ALL" -gt 32 ] && ALL=32

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pink noise, stereo: $1 seconds at $2 Hz in format $3, to $4.
make_wave() {
    gst-launch-1.0 -q audiotestsrc wave=pink-noise samplesperbuffer=$(($2 / 10)) num-buffers=$(($1 * 10)) \
        ! audio/x-raw,format="$3",rate="$2",channels=2 ! wavenc ! filesink location="$4"
}

now_ns() { date +%s%N; }

# One run: appends its milliseconds to the file named first.
measure() {
    into=$1
    shift
    start=$(now_ns)
    "$@" 2>"$work/progress"
    echo $((($(now_ns) - start) / 1000000)) >>"$into"
}

median() { sort -n "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { echo "$1 $2" | awk '{printf "%.2f", $1 / $2}'; }

# $1: label, $2: the wave, $3: runs, then the thread counts of the scaling table.
bench_file() {
    label=$1 wave=$2 runs=$3
    shift 3
    rm -f "$work"/t.* "$work/lame"
    for i in $(seq "$runs"); do
        measure "$work/lame" lame -b 128 -h "$wave" "$work/lame.mp3"
        for threads in "$@"; do
            measure "$work/t.$threads" "$L3ENC" "$wave" "$work/ours.mp3" -br 128000 -hq -mt "$threads"
        done
    done
    floor=$(median "$work/lame")
    echo "$label, $runs runs: lame -b 128 -h $floor ms (the floor)"
    echo "  threads   ms   x lame   x one thread"
    one=$(median "$work/t.1")
    for threads in "$@"; do
        ms=$(median "$work/t.$threads")
        echo "  $threads $ms $(ratio "$floor" "$ms") $(ratio "$one" "$ms")" |
            awk '{printf "  %7s %6s %8s %14s\n", $1, $2, $3, $4}'
    done
}

make_wave 3 44100 S16LE "$work/3s.wav"
make_wave 60 44100 S16LE "$work/60s.wav"
make_wave 600 44100 S16LE "$work/600s.wav"
make_wave 60 96000 S24LE "$work/96k.wav"

bench_file "3 s stereo" "$work/3s.wav" "$RUNS" 1 "$ALL"
bench_file "60 s stereo" "$work/60s.wav" "$RUNS" 1 2 4 8 "$ALL"
bench_file "10 min stereo" "$work/600s.wav" "$LONG_RUNS" 1 2 4 8 "$ALL"
bench_file "60 s 24-bit 96 kHz stereo" "$work/96k.wav" "$RUNS" 1 "$ALL"
/usr/bin/time -f "%M" -o "$work/rss" "$L3ENC" "$work/600s.wav" "$work/ours.mp3" -br 128000 -hq 2>/dev/null
echo "10 min stereo on $ALL threads: l3enc.exe resident memory $(($(cat "$work/rss") / 1024)) MB"

# A batch of 20 sixty-second files: one l3enc.exe run after another on all threads, as Encode
# starts them, from this script and through the Encode window itself (the program on the
# offscreen platform, clicked through by a preloaded module: encode tab, every file, ADD, Encode,
# then closed), against the ways a user has today to encode a folder on every processor: lame
# and ffmpeg under xargs, and soundconverter's batch mode when it is installed.
mkdir "$work/batch"
for i in $(seq 20); do cp "$work/60s.wav" "$work/batch/$i.wav"; done
ours_batch() { for i in $(seq 20); do "$L3ENC" "$work/batch/$i.wav" "$work/batch/$i.ours.mp3" -br 128000 -hq; done; }
lame_batch() { seq 20 | xargs -P "$(nproc)" -I{} lame -b 128 -h "$work/batch/{}.wav" "$work/batch/{}.lame.mp3"; }
ffmpeg_batch() {
    seq 20 | xargs -P "$(nproc)" -I{} ffmpeg -nostdin -y -loglevel error -i "$work/batch/{}.wav" \
        -codec:a libmp3lame -b:a 128k "$work/batch/{}.ffmpeg.mp3"
}
soundconverter_batch() {
    soundconverter -b -f mp3 -m cbr -q 128 -j "$(nproc)" -e overwrite -o "$work/soundconverter" \
        "$work"/batch/*.wav >"$work/soundconverter.log"
}
# A fresh settings folder whose hive sends the output to encdir and opens the encode tab's
# browser at the batch; the tool folder is this build's.
window_batch() {
    rm -rf "$work/config" "$work/encdir"
    mkdir -p "$work/config/sonvale" "$work/encdir"
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n"encdir"="%s/"\n"lastenc"="%s/"\n"locenc"="%s/"\n' \
        "$work/encdir" "$work/batch" "$BUILD/tools" >"$work/config/sonvale/HKEY_LOCAL_MACHINE.reg"
    XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen LD_PRELOAD="$BUILD/bench/libbench_press_encode.so" \
        "$BUILD/app/sonvale" >"$work/window.log"
    [ "$(ls "$work/encdir" | wc -l)" = 20 ] || { cat "$work/window.log" >&2; exit 1; }
}
peers="lame ffmpeg"
if command -v soundconverter >/dev/null; then peers="$peers soundconverter"; fi
rm -f "$work"/batch.*
for i in $(seq "$BATCH_RUNS"); do
    for peer in $peers; do measure "$work/batch.$peer" "${peer}_batch"; done
    measure "$work/batch.ours" ours_batch
    measure "$work/batch.window" window_batch
done
floor=$(median "$work/batch.lame")
ours=$(median "$work/batch.ours")
echo "20 x 60 s stereo, $BATCH_RUNS runs: xargs -P $(nproc) lame $floor ms (the floor), l3enc.exe one after another $ours ms: $(ratio "$floor" "$ours") x"
window=$(median "$work/batch.window")
echo "20 x 60 s stereo, $BATCH_RUNS runs, interleaved: the Encode window $window ms"
echo "  run                                   ms   peer / Encode window"
row() { echo "$1|$2|$3" | awk -F'|' '{printf "  %-34s %6s %8s\n", $1, $2, $3}'; }
row "l3enc.exe one after another" "$ours" "$(ratio "$ours" "$window")"
for peer in $peers; do
    ms=$(median "$work/batch.$peer")
    case $peer in
    soundconverter) label="soundconverter -b -j $(nproc)" ;;
    *) label="xargs -P $(nproc) $peer" ;;
    esac
    row "$label" "$ms" "$(ratio "$ms" "$window")"
done
command -v soundconverter >/dev/null || echo "  (soundconverter is not installed: left out)"
rm -rf "$work/batch" "$work/soundconverter" "$work/encdir"

if [ "$HOUR" = 1 ]; then
    rm -f "$work/3s.wav" "$work/60s.wav" "$work/600s.wav" "$work/96k.wav"
    make_wave 3600 96000 S24LE "$work/hour.wav"
    /usr/bin/time -f "%M" -o "$work/rss" "$L3ENC" "$work/hour.wav" "$work/ours.mp3" -br 128000 -hq 2>/dev/null
    echo "1 hour 24-bit 96 kHz stereo: l3enc.exe resident memory $(($(cat "$work/rss") / 1024)) MB (aim: under 150 MB)"
fi
