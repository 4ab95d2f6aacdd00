#!/bin/sh
# Formats every C++ source and header that git tracks, in place, by .clang-format (written for
# Debian 12's clang-format 14; another version lays some lines out differently). With --check it
# changes nothing and fails, naming the files, when any is not formatted; scripts/test.sh runs it
# so. Build trees and fuzz inputs are not tracked, so they are never read.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

command -v clang-format >/dev/null || { echo "clang-format is missing: sudo apt-get install clang-format"; exit 1; }
# A broken .clang-format says so here, rather than as every file unformatted.
clang-format --dump-config >/dev/null
# Outside a checkout, or in one git will not read, stop here: an empty list would pass.
git rev-parse --show-toplevel >/dev/null

if [ "${1:-}" != --check ]; then
    git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format -i
    exit 0
fi

unformatted=$(git ls-files -z -- '*.cpp' '*.h' |
    xargs -0 -r -n 1 -P 4 sh -c 'clang-format --dry-run -Werror "$1" 2>/dev/null || echo "$1"' sh | sort)
if [ -n "$unformatted" ]; then
    echo "Not formatted by .clang-format ($(clang-format --version)):"
    echo "$unformatted" | sed 's/^/  /'
    echo "sh scripts/format.sh formats them; clang-format --dry-run FILE shows where."
    exit 1
fi
echo "Every tracked C++ file is formatted."
