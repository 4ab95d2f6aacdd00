#!/bin/sh
# Starts the real program under Xvfb (no window manager) and saves screenshots of the main
# window, the Options dialog and the About box into the given folder (default docs/), then of
# each step of the README's walk-through: MP3 files handed to the player, MIDI and WAVE files
# played in the program, and WAVE files encoded. The sample files are short tones made here, in
# a folder of their own in the music folder (~/Music/Sonvale samples), which is removed again;
# the settings start fresh in a temporary folder. Nothing needs a sound card.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-$ROOT/docs}"
OUT=$(cd "${1:-$ROOT/docs}" && pwd)
PROGRAM=${SONVALE:-"$ROOT/build/app/sonvale"}
TOOLS=$(cd "${SONVALE_TOOLS:-"$ROOT/build/tools"}" && pwd -P)

work=$(cd "$(mktemp -d)" && pwd -P)
samples="$HOME/Music/Sonvale samples"
if [ -e "$samples" ]; then
    echo "$samples is there already; move it away first" >&2
    exit 1
fi
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work" "$samples"; rmdir "$HOME/Music" 2>/dev/null || true' EXIT
export SONVALE_AUDIO_SINK="fakesink sync=true" SONVALE_PLAYER_QUIT_AT_END=1

# A sine tone of the given frequency and seconds, as a 16-bit stereo WAVE file.
tone() {
    gst-launch-1.0 -q audiotestsrc wave=sine freq="$2" num-buffers="$3" samplesperbuffer=44100 \
        ! audio/x-raw,rate=44100,channels=2 ! wavenc ! filesink location="$1"
}

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A fresh settings hive and a small folder to browse, so the pictures show a first start: three
# MP3 files made by our encoder (on no display), a MIDI tune, two WAVE files (one long enough for
# the encoder's window to be seen while every processor encodes it) and a text file that no mode lists. The encoded files go to
# the music folder, here the samples' own.
mkdir -p "$work/config" "$samples"
export XDG_MUSIC_DIR="$samples"
frequency=440
for name in "01 Morning" "02 Harbour Lights" "03 Night Drive"; do
    tone "$work/tone.wav" "$frequency" 3
    env -u DISPLAY -u WAYLAND_DISPLAY "$TOOLS/l3enc.exe" "$work/tone.wav" "$samples/$name.mp3" \
        -br 128000 >/dev/null 2>&1
    frequency=$((frequency + 110))
done
rm "$work/tone.wav"
tone "$samples/Birdsong.wav" 660 2400
tone "$samples/Chime.wav" 880 3
# Format 0, 96 ticks a beat: a piano playing C, E, G and C, two seconds each.
printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\53\0\300\0' >"$samples/Fanfare.mid"
for note in 074 100 103 110; do
    printf '\0\220%b\144\203\0\200%b\0' "\\0$note" "\\0$note" >>"$samples/Fanfare.mid"
done
printf '\0\377\57\0' >>"$samples/Fanfare.mid"
: >"$samples/notes.txt"
cd "$samples"
XDG_CONFIG_HOME="$work/config" "$PROGRAM" >"$work/app.log" 2>&1 &
app=$!

# Waits for a window to show, at most the tenths of a second given (10 s by default).
window_of() {
    for _ in $(seq "${2:-100}"); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && {
            echo "$id"
            return
        }
        sleep 0.1
    done
    echo "no window named '$1'" >&2
    exit 1
}

shoot() {
    sleep 0.5
    import -window "$1" "$OUT/$2"
}

main=$(window_of "Olven Sonvale v1.2")
shoot "$main" main-window.png

# A click at x,y of the window (inside its menu bar, if it has one).
click() {
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
    sleep 0.3
}

# Moves a folder browser as a person does by keyboard: a click on its first entry ("/", at x,y
# of the window) and Return, then each level's name typed and Return.
browse() {
    click "$1" "$2" "$3"
    xdotool windowfocus --sync "$1" key Return
    rest=${4#/}
    while [ -n "$rest" ]; do
        sleep 0.6 # the list's type-ahead starts afresh
        xdotool type --delay 40 "${rest%%/*}"
        xdotool key Return
        case $rest in
        */*) rest=${rest#*/} ;;
        *) rest="" ;;
        esac
    done
}

# In the main window: the file list's first file clicked, Shift+End to the last, then ADD.
add_all_files() {
    click "$main" 200 57
    xdotool windowfocus --sync "$main" key shift+End
    click "$main" 260 166
}

# Waits, at most 30 s, until no window of that name shows.
gone() {
    for _ in $(seq 300); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "the window '$1' stayed open" >&2
    exit 1
}

xdotool windowfocus --sync "$main" key alt+c
options=$(window_of Options)
shoot "$options" options-dialog.png

# The program's own tools are the tool folders until others are stored: CANCEL stores nothing.
click "$options" 390 182
xdotool windowfocus --sync "$main" key alt+h Return
about=$(window_of About)
shoot "$about" about-box.png
xdotool windowfocus --sync "$about" key Return

# MP3 PLAY Mode: the three MP3 files added, then PLAY starts the player on them.
add_all_files
shoot "$main" mp3-list.png
click "$main" 330 166
# While it plays, the player's title names the entry: "Title – winplay3".
shoot "$(window_of ".*winplay3")" player.png
gone ".*winplay3"

# Multi-Media PLAY Mode: the MIDI file, then the WAVE files by the filter box, then PLAY.
click "$main" 190 299
add_all_files
click "$main" 240 38
xdotool key Down Return
sleep 0.3
add_all_files
click "$main" 330 166
sleep 1
shoot "$main" multimedia.png

# MP3 ENCODE Mode: both WAVE files, then Encode; the encoder's window stands in for the hidden
# main window.
click "$main" 335 299
add_all_files
click "$main" 330 166
shoot "$(window_of "l3enc - Birdsong.wav \\(1 of 2\\)")" encoder.png
main=$(window_of "Olven Sonvale v1.2" 600)
if [ ! -s "$samples/Birdson.mp3" ] || [ ! -s "$samples/Chime.mp3" ]; then
    echo "Encode did not make both MP3 files" >&2
    exit 1
fi

# File > Exit ends the program, which stores the folder it was in.
sleep 0.3
xdotool windowfocus --sync "$main" key alt+x
wait "$app"
grep -q '"last"=' "$work/config/sonvale/HKEY_LOCAL_MACHINE.reg" || {
    echo "the program ended without storing its last folder" >&2
    exit 1
}
