#!/bin/sh
# A system-wide install used by an ordinary user: root installs into a prefix only root may
# write, and a user of the test's own, with a fresh home and no XDG folders set, starts the
# installed program. Through its window (clicked by the module given as the second argument)
# that user PLAYs an MP3 file, which the installed player gets in a list in the user's own
# cache folder; Encodes a WAVE file, whose MP3 lands in the user's music folder; and saves the
# list under a typed name, which lands in the folder the window browses.
set -eu
BUILD=$1
MODULE=$2
[ "$(id -u)" -eq 0 ] || { echo "skipped: making a user and a root-owned prefix needs root"; exit 77; }

umask 022
# Below /tmp, which every user may reach; the checkout may be in a folder the user may not enter.
work=$(mktemp -d /tmp/sonvale-user.XXXXXX)
chmod 755 "$work"
user="svtest$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')"
# The user's player runs in a session of its own and may still be ending: userdel refuses a user
# with a running process, so the account goes once they have ended, or by force after 10 s.
cleanup() {
    i=0
    while pgrep -u "$user" >/dev/null 2>&1 && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    userdel --force --remove "$user" 2>/dev/null || true
    ! id "$user" >/dev/null 2>&1 || echo "the user $user could not be removed" >&2
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() { echo "$1" >&2; cat "$work/said" "$work/errors" >&2; exit 1; }
cmake --install "$BUILD" --prefix "$work/prefix" >/dev/null
cp "$MODULE" "$work/use.so"
chmod 644 "$work/use.so"
tools="$work/prefix/libexec/sonvale"
useradd --create-home --home-dir "$work/home" --shell /bin/sh "$user"
home="$work/home"
# A fresh environment, but for the sanitizer build's settings, whose suppressions are copied
# where the user can read them.
sanitizers=""
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    value=$(printenv "$name" || true)
    [ -n "$value" ] || continue
    suppressions=$(printf '%s' "$value" | tr ':' '\n' | sed -n 's/^suppressions=//p')
    if [ -n "$suppressions" ]; then
        cp "$suppressions" "$work/$name.supp"
        chmod 644 "$work/$name.supp"
        value=$(printf '%s' "$value" | sed "s#\\(^\\|:\\)suppressions=[^:]*#\\1suppressions=$work/$name.supp#")
    fi
    sanitizers="$sanitizers $name=$value"
done
# shellcheck disable=SC2086 # each setting is one word
as_user() { runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 $sanitizers "$@"; }

as_user mkdir "$home/Music" "$home/in"
as_user gst-launch-1.0 -q audiotestsrc num-buffers=20 ! lamemp3enc ! filesink location="$home/in/tone.mp3"
as_user gst-launch-1.0 -q audiotestsrc num-buffers=20 ! wavenc ! filesink location="$home/in/tone.wav"

cd "$home/in"
as_user QT_QPA_PLATFORM=offscreen SONVALE_AUDIO_SINK="fakesink sync=false" SONVALE_PLAYER_QUIT_AT_END=1 \
    timeout 90 env LD_PRELOAD="$work/use.so" "$work/prefix/bin/sonvale" >"$work/said" 2>"$work/errors" ||
    fail "the program did not end well"

# The player was started in its own session and writes on after the program has ended.
i=0
while ! grep -qx 'end of list' "$work/said" && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done

! grep '^box:' "$work/said" >&2 || fail "the user met a message box"
grep -qx 'PLAY: list 0' "$work/said" || fail "PLAY did not hand the list to the player"
! [ -e "$tools/list.m3u" ] || fail "the hand-off list was written into the tools' folder"
printf '%s\r\n' "$home/in/tone.mp3" | cmp -s - "$home/.cache/sonvale/list.m3u" ||
    fail "the hand-off list in the user's cache folder is not the one item"
[ "$(stat -c '%U %a' "$home/.cache/sonvale")" = "$user 700" ] || fail "the user's cache folder is open to others"
grep -qx "playing 1: $home/in/tone.mp3" "$work/said" && grep -qx 'end of list' "$work/said" ||
    fail "the installed player did not play the list"

grep -qx 'Encode: list 0' "$work/said" || fail "Encode did not take the list"
[ -s "$home/Music/tone.mp3" ] && [ "$(stat -c %U "$home/Music/tone.mp3")" = "$user" ] ||
    fail "the MP3 is not in the user's music folder"

grep -qx "dialog in: $home/in" "$work/said" || fail "the save dialog did not open in the browsed folder"
printf '%s\r\n' "$home/in/tone.wav" | cmp -s - "$home/in/typed list.m3e" ||
    fail "the list saved under a typed name is not in the browsed folder"
echo "an ordinary user plays, encodes and saves a list with a system-wide install"
