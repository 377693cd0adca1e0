#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian 12, then
# configures and builds the project in ./build. Sourced by play.sh and test.sh.
# With setup_for=play (play.sh sets it), only what playing needs is installed
# and only the program folder is built: the program, its sample decks and
# themes; the tests, benchmarks and fuzz targets wait for test.sh.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Playing configures the program alone: the tests need packages (Qt's private
# headers among them) that a player never installs, and the build folder is
# configured again with them by test.sh.
if [ "${setup_for:-}" = play ]; then
  install_missing "${play_packages[@]}"
  options=(-DCARTAPAREIL_TESTS=OFF -DCARTAPAREIL_BENCH=OFF)
  targets=(--target cartapareil_program)
else
  install_missing "${play_packages[@]}" "${test_packages[@]}"
  options=(-DCARTAPAREIL_TESTS=ON -DCARTAPAREIL_BENCH=ON)
  targets=()
fi

echo "Configuring and building in $root/build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$root/build" -j"$(nproc)" "${targets[@]}"
