#!/bin/sh
# The desktop entry and the software-centre description as a desktop and a software centre read
# them: both valid, and naming one another and the same id.
set -eu
SOURCE=$1
BUILD=$2
id=org.example.sonvale
entry="$SOURCE/data/$id.desktop"
metainfo="$BUILD/data/$id.metainfo.xml"
fail() { echo "$1" >&2; exit 1; }

said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"
said=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli: $said"
! printf '%s\n' "$said" | grep -q '^[EW]:' || fail "appstreamcli: $said"

grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo launches no $id.desktop"
grep -qx "Icon=$id" "$entry" || fail "the desktop entry's icon is not $id"
# A file manager hands the files to open on the command line, and offers the program for the
# kinds it names; the software centre names the same kinds.
grep -qx 'Exec=sonvale %F' "$entry" || fail "the desktop entry does not hand its files to sonvale"
entry_types=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d' | sort)
for type in audio/mpeg audio/x-wav audio/midi video/x-msvideo audio/x-mpegurl audio/x-scpls; do
    printf '%s\n' "$entry_types" | grep -qx "$type" || fail "the desktop entry does not offer sonvale for $type"
done
metainfo_types=$(sed -n 's|.*<mediatype>\([^<]*\)</mediatype>.*|\1|p' "$metainfo" | sort)
[ "$entry_types" = "$metainfo_types" ] ||
    fail "the desktop entry's types ($entry_types) are not the metainfo's ($metainfo_types)"
version=$("$BUILD/app/sonvale" --version | cut -d' ' -f2)
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
# Each screenshot is one of the README's pictures.
for picture in $(sed -n 's|.*<image>.*/docs/\([^<]*\)</image>.*|\1|p' "$metainfo"); do
    [ -f "$SOURCE/docs/$picture" ] || fail "no docs/$picture for the screenshot"
    grep -q "(docs/$picture)" "$SOURCE/README.md" || fail "the README does not show docs/$picture"
done
echo "desktop entry and metainfo valid"
