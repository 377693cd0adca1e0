#!/usr/bin/env bash
# Start-up of the game against a bare Qt window, under a virtual X server:
# time to a mapped window and resident memory one second later, the two
# programs in turns. Usage: bench/startup.sh [BUILD_DIR] [benchmark options]
# CARTAPAREIL_GAME=/other/build/bin/cartapareil measures another build instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
cmake --build "$build" --target bench_window_startup cartapareil_program >/dev/null
exec xvfb-run -a -s "-screen 0 1280x1024x24 -br" "$build/bench/bench_window_startup" "$@"
