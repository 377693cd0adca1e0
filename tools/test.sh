#!/usr/bin/env bash
# Sets up, builds and runs every test; exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/setup.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)"
# With clang at hand, the fuzz targets are built too and run over their seeds.
if command -v clang++ >/dev/null 2>&1; then
  bash "$root/tools/fuzz.sh" --smoke
fi
