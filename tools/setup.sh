#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian 12, then
# configures and builds the project in ./build. Sourced by play.sh and test.sh.
# With setup_for=play (play.sh sets it), only what playing needs is installed
# and only the program folder is built: the program, its sample decks and
# themes; the tests, benchmarks and fuzz targets wait for test.sh.
set -euo pipefail

# What building and playing the game need.
play_packages=(
  g++ cmake make
  qt6-base-dev libgl-dev qt6-translations-l10n
  fonts-comic-neue fonts-liberation fonts-liberation2 fonts-dejavu-core
  fonts-crosextra-carlito fonts-crosextra-caladea
  # Cards read aloud: Qt TextToSpeech (whose CMake files need the QML
  # integration headers, which Debian 12 does not pull in), its plugin for
  # speech-dispatcher, and the service with the espeak-ng voices.
  qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin
  speech-dispatcher speech-dispatcher-espeak-ng
  # The game's own sounds when it is played by ear: Qt Multimedia.
  qt6-multimedia-dev
)
# What the tests and benchmarks need besides.
test_packages=(
  pkg-config libxcb1-dev libbenchmark-dev qt6-base-private-dev
  xvfb xdotool imagemagick python3 tesseract-ocr
  dbus dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  desktop-file-utils appstream xdg-utils libfile-mimeinfo-perl
  dpkg-dev debhelper fakeroot lintian
)

source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${setup_for:-}" = play ]; then
  install_missing "${play_packages[@]}"
  targets=(--target cartapareil_program)
else
  install_missing "${play_packages[@]}" "${test_packages[@]}"
  targets=()
fi

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" "${targets[@]}"
