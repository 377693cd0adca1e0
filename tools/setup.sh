#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian 12, then
# configures and builds the project in ./build. Sourced by play.sh and test.sh.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  libbenchmark-dev
  fonts-comic-neue fonts-liberation fonts-liberation2 fonts-dejavu-core
  fonts-crosextra-carlito fonts-crosextra-caladea
  xvfb xdotool imagemagick python3 tesseract-ocr
  dbus dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  desktop-file-utils appstream
  dpkg-dev debhelper fakeroot lintian
)

source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
install_missing "${packages[@]}"

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)"
