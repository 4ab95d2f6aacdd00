#!/bin/sh
# Sets up and starts the program. Without a display it runs under Xvfb and saves a screenshot.
set -eu
. "$(dirname "$0")/setup.sh"

if [ -n "${DISPLAY:-}" ]; then
    exec "$BUILD/app/sonvale"
fi
echo "No display: starting the program under Xvfb and saving a screenshot instead."
"$ROOT/scripts/screenshots.sh" "$BUILD/screenshot"
echo "Screenshot saved as $BUILD/screenshot/main-window.png"
