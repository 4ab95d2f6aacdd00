#!/bin/sh
# Installs the build under a fresh prefix and checks what a user gets: the program in bin, the
# two tools together in a folder of their own, the desktop entry, its icon as drawn and at three
# sizes, the software-centre description, every manual page; that the installed tools run, the
# encoder with its window's, tags' and resampler's modules; and that the uninstall steps of the
# README take all of it away again.
set -eu
BUILD=$1
SOURCE=$2
id=org.example.sonvale
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$BUILD" --prefix "$prefix" >/dev/null

fail() { echo "$1" >&2; exit 1; }
for program in bin/sonvale libexec/sonvale/l3enc.exe libexec/sonvale/winplay3.exe; do
    [ -x "$prefix/$program" ] || fail "not installed as a program: $program"
done
[ "$(ls "$prefix/libexec/sonvale")" = "$(printf 'l3enc.exe\nwinplay3.exe')" ] ||
    fail "the tools' folder holds more than the tools: $(ls "$prefix/libexec/sonvale")"
entry="$prefix/share/applications/$id.desktop"
grep -qx 'Exec=sonvale %F' "$entry" || fail "the desktop entry does not start sonvale with its files"
grep -qx "Icon=$id" "$entry" || fail "the desktop entry names no icon"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "no icon installed"
for size in 48 128 256; do
    png="$prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
    [ -f "$png" ] || fail "no $size px icon installed"
    # A PNG's width and height are the big-endian numbers after its signature and chunk head.
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] ||
        fail "the $size px icon is not $size by $size"
done
grep -q "<id>$id</id>" "$prefix/share/metainfo/$id.metainfo.xml" || fail "no metainfo installed"
for page in "$SOURCE"/docs/man/*.1; do
    [ -f "$prefix/share/man/man1/${page##*/}" ] || fail "manual page not installed: ${page##*/}"
done
[ -f "$prefix/share/man/man1/sonvale.1" ] || fail "no sonvale.1 installed"

# The installed tools run from there (no build tree needed).
status=0
"$prefix/libexec/sonvale/l3enc.exe" 2>"$prefix/said" || status=$?
[ "$status" -eq 2 ] && grep -q '^l3enc.exe: usage:' "$prefix/said" || fail "the installed l3enc.exe does not run"
rm "$prefix/said"
# And the installed encoder finds its window's module where a display is named (one that cannot
# be reached, so the module falls back to the offscreen platform and the progress to the terminal),
# for a run long enough to want its window: four minutes on one thread at high quality.
gst-launch-1.0 -q audiotestsrc samplesperbuffer=4410 num-buffers=2400 ! wavenc ! filesink location="$prefix/in.wav"
DISPLAY=:65000 QT_QPA_PLATFORM='xcb;offscreen' "$prefix/libexec/sonvale/l3enc.exe" "$prefix/in.wav" "$prefix/out.mp3" \
    -mt 1 -hq 2>"$prefix/said" || fail "the installed l3enc.exe does not encode: $(cat "$prefix/said")"
[ "$(grep -c ' %$' "$prefix/said")" -ge 2 ] || fail "the encoder did not want its window: $(cat "$prefix/said")"
! grep 'no progress window' "$prefix/said" >&2 || fail "the installed l3enc.exe does not find its window's module"
rm "$prefix/in.wav" "$prefix/out.mp3" "$prefix/said"
# And its tags' and its resampler's modules, for a tagged input it resamples on its threads: six
# seconds at 96 kHz with a title.
gst-launch-1.0 -q audiotestsrc samplesperbuffer=9600 num-buffers=60 ! audio/x-raw,rate=96000,channels=2 ! \
    taginject tags=title=Installed ! wavenc ! filesink location="$prefix/in.wav"
"$prefix/libexec/sonvale/l3enc.exe" "$prefix/in.wav" "$prefix/out.mp3" -mt 2 2>"$prefix/said" ||
    fail "the installed l3enc.exe does not find its modules: $(cat "$prefix/said")"
[ "$(head -c 3 "$prefix/out.mp3")" = ID3 ] || fail "the installed l3enc.exe did not copy the input's tag"
rm "$prefix/in.wav" "$prefix/out.mp3" "$prefix/said"

# Uninstalling as the README says leaves only folders.
xargs rm <"$BUILD/install_manifest.txt"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "left after the uninstall: $left"
echo "installed layout as expected"
