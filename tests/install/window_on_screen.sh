#!/bin/sh
# The main window of the built program on screens of the offscreen platform: at its design
# position on a large screen; on a laptop screen at scale 2, moved so that all of it shows; and a
# second copy started while the first runs opens where both are seen, and once they have ended
# the next copy is the first again. Where the window opened
# comes from the preloaded module given as the second argument.
set -eu
BUILD=$1
REPORT=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/home" "$work/config" "$work/runtime"

fail() { echo "$1" >&2; for said in "$work"/said.*; do echo "$said:"; cat "$said"; done >&2; exit 1; }

screen() { # name width height
    printf '{"screens": [{"name": "%s", "x": 0, "y": 0, "width": %d, "height": %d, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}\n' \
        "$1" "$2" "$3" >"$work/$1.json"
}

start() { # screen scale name [file that ends it]
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
        QT_QPA_PLATFORM="offscreen:configfile=$work/$1.json" QT_SCALE_FACTOR="$2" SONVALE_HOLD_UNTIL="${4:-}" \
        timeout 60 env LD_PRELOAD="$REPORT" "$BUILD/app/sonvale" >"$work/said.$3" 2>"$work/errors.$3"
}

# "left top width height" of what the run reported
place() { sed -n "s/^$2: //p" "$work/said.$1"; }

# The whole window shows on the area.
shows() {
    set -- $(place "$1" window) $(place "$1" area)
    [ $# -eq 8 ] && [ "$1" -ge "$5" ] && [ "$2" -ge "$6" ] && [ $(($1 + $3)) -le $(($5 + $7)) ] &&
        [ $(($2 + $4)) -le $(($6 + $8)) ]
}

screen large 1920 1080
screen laptop 1280 800

at_design_position() { # run name
    start large 1 "$1" || fail "the program did not end well on the large screen"
    set -- $(place "$1" window)
    [ "${1:-} ${2:-}" = "231 116" ] || fail "on a large screen the window is not at its design position"
}

at_design_position large

start laptop 2 first "$work/second-shown" &
first=$!
i=0
while ! grep -q '^window:' "$work/said.first" 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
start laptop 2 second || fail "the second copy did not end well"
touch "$work/second-shown"
wait $first || fail "the first copy did not end well"

shows first || fail "at scale 2 the window runs off the laptop's screen"
shows second || fail "at scale 2 the second copy's window runs off the laptop's screen"
[ "$(place first window)" != "$(place second window)" ] || fail "the second copy opened on top of the first"
at_design_position again
echo "the window shows whole, and a second copy beside the first"
