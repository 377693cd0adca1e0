#!/usr/bin/env bash
# Sets up, builds and launches the game on its sample decks. Only the program
# folder is built, so the first window comes without waiting for the tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
setup_for=play
source "$root/tools/setup.sh"
exec "$root/build/bin/cartapareil"
