#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined-
# behaviour sanitizers) in ./build-fuzz and runs each one on its seed corpus
# for a bounded time. Exits non-zero on a crash, a leak, a timeout or a broken
# property; the input that did it is left in build-fuzz/fuzz/findings/.
#
#   tools/fuzz.sh            fuzz each target for FUZZ_SECONDS (default 25)
#   tools/fuzz.sh --smoke    build, then run each target over its corpus once
#
# FUZZ_TARGETS="fuzz_ini_read ..." runs only those targets; FUZZ_RUNS=N runs
# each for N executions instead of a time (a long run: FUZZ_RUNS=10000000).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-fuzz}"
seconds="${FUZZ_SECONDS:-25}"
runs="${FUZZ_RUNS:-}"
only="${FUZZ_TARGETS:-}"
for name in $only; do
  [ -f "$root/fuzz/$name.cpp" ] || { echo "no fuzz target $name in fuzz/" >&2; exit 2; }
done

packages=(clang libfuzzer-14-dev)
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
install_missing "${packages[@]}"

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DCARTAPAREIL_FUZZ=ON \
      -DCARTAPAREIL_TESTS=OFF -DCARTAPAREIL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target cartapareil_fuzz_targets

# Allocation and free stacks of a report are kept 8 calls deep instead of 30:
# recording them is a fifth of the time of the settings targets, which
# allocate a string at every step. Every check stays; run the saved input
# again with malloc_context_size=30 for deeper stacks.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0:malloc_context_size=8"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
findings="$build/fuzz/findings"
mkdir -p "$findings"
status=0
for source in "$root"/fuzz/fuzz_*.cpp; do
  name="$(basename "$source" .cpp)"
  if [ -n "$only" ] && [[ " $only " != *" $name "* ]]; then
    continue
  fi
  corpus="$root/fuzz/corpus/$name"
  target="$build/fuzz/$name"
  if [ "$mode" = "--smoke" ]; then
    echo "== $name: seed corpus"
    "$target" -timeout=10 -rss_limit_mb=2048 "$corpus"/* >"$findings/$name.log" 2>&1 \
      || { status=1; tail -n 40 "$findings/$name.log"; }
    continue
  fi
  if [ -n "$runs" ]; then
    echo "== $name: $runs runs"
    bound=(-runs="$runs")
  else
    echo "== $name: ${seconds} s"
    bound=(-max_total_time="$seconds")
  fi
  # New inputs go to a scratch copy of the corpus, so the repository's seeds
  # stay as they are.
  work="$build/fuzz/corpus-$name"
  mkdir -p "$work"
  if ! "$target" "${bound[@]}" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/$name-" -print_final_stats=1 \
        "$work" "$corpus" >"$findings/$name.log" 2>&1; then
    status=1
    tail -n 60 "$findings/$name.log"
  else
    grep -E "^stat::number_of_executed_units" "$findings/$name.log" || true
  fi
done
exit $status
