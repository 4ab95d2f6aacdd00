#!/bin/sh
# A first start of an installed copy, with fresh settings and a fresh home: the program shows
# its own tools' folder in Edit1, and PLAY hands the player the list at once, with no visit to
# Options; nothing of that is written into the user's settings. A person's clicks come from the
# preloaded module given as the second argument.
set -eu
BUILD=$1
PRESS=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "$1" >&2; cat "$work/said" "$work/errors" >&2; exit 1; }
cmake --install "$BUILD" --prefix "$work/prefix" >/dev/null
tools="$work/prefix/libexec/sonvale/"
mkdir "$work/home" "$work/config" "$work/music"
gst-launch-1.0 -q audiotestsrc num-buffers=20 ! lamemp3enc ! filesink location="$work/music/tone.mp3"
cd "$work/music"
tone="$(pwd -P)/tone.mp3"

env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
    SONVALE_AUDIO_SINK="fakesink sync=false" SONVALE_PLAYER_QUIT_AT_END=1 \
    timeout 60 env LD_PRELOAD="$PRESS" "$work/prefix/bin/sonvale" >"$work/said" 2>"$work/errors" ||
    fail "the program did not end well"

# The player was started in its own session and writes on after the program has ended.
i=0
while ! grep -qx 'end of list' "$work/said" && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done

grep -qx "Edit1: $tools" "$work/said" || fail "Edit1 does not show the installed tools' folder $tools"
grep -qx 'Options: hidden' "$work/said" || fail "PLAY opened Options"
grep -qx 'List: 0' "$work/said" || fail "the list was not handed to the player"
printf '%s\r\n' "$tone" | cmp -s - "$tools/list.m3u" || fail "the hand-off list is not the one item"
grep -qx "playing 1: $tone" "$work/said" && grep -qx 'end of list' "$work/said" ||
    fail "the installed player did not play the list"
! grep -q '"loc' "$work/config/sonvale/HKEY_LOCAL_MACHINE.reg" || fail "the tools' folder was stored"
echo "the installed copy finds its own tools"
