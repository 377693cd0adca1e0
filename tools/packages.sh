#!/usr/bin/env bash
# The Debian packages of each set-up, and install_missing PACKAGE..., which
# installs with apt-get those of the list that are not installed yet, through
# sudo when not root. Sourced by the set-up, sanitizer and fuzz scripts.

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
  # The JPEG decoder's own time for a photo, which bench_photo_face measures the game against.
  libjpeg-turbo-progs
  xvfb xauth xdotool imagemagick python3 tesseract-ocr
  dbus dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # The game's sounds played into a null sink of the test's own and recorded.
  pulseaudio pulseaudio-utils
  desktop-file-utils appstream xdg-utils libfile-mimeinfo-perl
  # Building the Debian package: dpkg-checkbuilddeps also asks for the
  # build-essential set, which a minimal system lacks.
  build-essential dpkg-dev debhelper fakeroot lintian
)

install_missing() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing these Debian packages with apt-get: ${missing[*]}"
  if ! $sudo apt-get update -qq ||
     ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "Installing the packages failed (apt-get's message is above). Check that this is" >&2
    echo "Debian 12 with its 'main' component in the apt sources and a working network," >&2
    echo "then run the same command again." >&2
    return 1
  fi
}
