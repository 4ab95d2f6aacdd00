#!/bin/sh
# Sets up, builds, checks the code's format and runs every test; needs no display.
set -eu
. "$(dirname "$0")/setup.sh"

# Unformatted code fails the run before any test starts.
sh "$ROOT/scripts/format.sh" --check

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD" --output-on-failure --parallel "$(nproc)" --timeout 300

# Every test again under the sanitizers, and the fuzz targets.
sh "$ROOT/scripts/sanitize.sh"
