#!/bin/sh
# Starts the real program under Xvfb (no window manager) and saves screenshots of the main
# window, the Options dialog and the About box into the given folder (default docs/).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-$ROOT/docs}"
OUT=$(cd "${1:-$ROOT/docs}" && pwd)
PROGRAM=${SONVALE:-"$ROOT/build/app/sonvale"}

work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A fresh settings hive and a small folder to browse, so the pictures show a first start.
mkdir -p "$work/config" "$work/Music"
for name in "01 Morning.mp3" "02 Harbour Lights.mp3" "03 Night Drive.mp3" "notes.txt"; do
    : >"$work/Music/$name"
done
cd "$work/Music"
XDG_CONFIG_HOME="$work/config" "$PROGRAM" >"$work/app.log" 2>&1 &
app=$!

window_of() {
    for _ in $(seq 100); do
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

xdotool windowfocus --sync "$main" key alt+c
shoot "$(window_of Options)" options-dialog.png
xdotool windowunmap "$(window_of Options)"

xdotool windowfocus --sync "$main" key alt+h Return
about=$(window_of About)
shoot "$about" about-box.png
xdotool windowfocus --sync "$about" key Return

# File > Exit ends the program, which stores the folder it was in.
sleep 0.3
xdotool windowfocus --sync "$main" key alt+x
wait "$app"
grep -q '"last"=' "$work/config/sonvale/HKEY_LOCAL_MACHINE.reg" || {
    echo "the program ended without storing its last folder" >&2
    exit 1
}
