#!/bin/sh
# Installs the build under a fresh prefix and checks what a user gets: the program in bin, the
# two tools together in a folder of their own, the desktop entry naming both, and its icon.
set -eu
BUILD=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$BUILD" --prefix "$prefix" >/dev/null

fail() { echo "$1" >&2; exit 1; }
for program in bin/sonvale libexec/sonvale/l3enc.exe libexec/sonvale/winplay3.exe; do
    [ -x "$prefix/$program" ] || fail "not installed as a program: $program"
done
[ "$(ls "$prefix/libexec/sonvale")" = "$(printf 'l3enc.exe\nwinplay3.exe')" ] ||
    fail "the tools' folder holds more than the tools: $(ls "$prefix/libexec/sonvale")"
entry="$prefix/share/applications/sonvale.desktop"
grep -qx 'Exec=sonvale' "$entry" || fail "the desktop entry does not start sonvale"
grep -qx 'Icon=sonvale' "$entry" || fail "the desktop entry names no icon"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/sonvale.svg" || fail "no icon installed"

# The installed tools run from there (no build tree needed).
status=0
"$prefix/libexec/sonvale/l3enc.exe" 2>"$prefix/said" || status=$?
[ "$status" -eq 2 ] && grep -q '^l3enc.exe: usage:' "$prefix/said" || fail "the installed l3enc.exe does not run"
echo "installed layout as expected"
