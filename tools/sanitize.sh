#!/usr/bin/env bash
# Builds the tests with the address and undefined-behaviour sanitizers in
# ./build-sanitize and runs them; exits non-zero on any failure or report.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/packages.sh"
install_missing "${play_packages[@]}" "${test_packages[@]}"
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug \
      -DCARTAPAREIL_SANITIZE=ON -DCARTAPAREIL_BENCH=OFF >/dev/null
cmake --build "$root/build-sanitize" -j"$(nproc)"
cd "$root/build-sanitize"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The system's font and display libraries keep caches for the whole run;
# leaks are not what this build looks for.
export ASAN_OPTIONS=detect_leaks=0
ctest --output-on-failure -j"$(nproc)" -E "e2e_real_window|installed_desktop"
