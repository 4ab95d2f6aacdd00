#!/bin/sh
# Installs the Debian packages that are missing and builds the program and its tests in build/.
# Sourced by run.sh and test.sh.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build"

PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config qt6-base-dev libgl-dev
  libgtest-dev libbenchmark-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav timgm6mb-soundfont
  libmp3lame-dev libsndfile1-dev libtag1-dev libsoxr-dev lame ffmpeg
  libfontconfig-dev gstreamer1.0-tools libxcb1-dev libxcb-damage0-dev dbus-daemon dbus-bin
  xvfb xauth x11-utils xdotool imagemagick fonts-liberation fonts-comic-neue fonts-noto-core fonts-noto-cjk
  gstreamer1.0-x mpg123 mp3val groff man-db scdoc appstream desktop-file-utils librsvg2-bin
  at-spi2-core libatspi2.0-dev"

missing=""
for package in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing="$missing $package"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing:$missing"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
    else
        echo "These packages are missing; install them with:"
        echo "  sudo apt-get install$missing"
        exit 1
    fi
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONVALE_WERROR=ON >/dev/null
cmake --build "$BUILD" --parallel
