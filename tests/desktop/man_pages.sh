#!/bin/sh
# Every manual page in the folder renders as man renders it without a warning, and carries the
# NAME line that apropos and whatis read.
set -eu
folder=$1
fail() { echo "$1" >&2; exit 1; }
found=0
for page in "$folder"/*.1; do
    [ -e "$page" ] || fail "no manual page in $folder"
    found=$((found + 1))
    warnings=$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null) || fail "groff failed on $page: $warnings"
    [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
    name=$(lexgrog "$page") || fail "lexgrog finds no name line in $page"
    case $name in
    *": \""*" - "*) ;;
    *) fail "the name line of $page gives no name and summary: $name" ;;
    esac
done
echo "$found manual pages render cleanly"
