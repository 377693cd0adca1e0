#!/usr/bin/env bash
# Sets up, builds and launches the game on its sample decks.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/setup.sh"
exec "$root/build/bin/cartapareil"
