#!/usr/bin/env bash
# Builds the Google Benchmark programs under bench/ in Release and runs each;
# every program ends with the ratios of its cases to their baselines. Not part
# of CI (CI only builds them, with the tests).
#   scripts/bench.sh [benchmark filter regex]
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${MORIX_BENCH_BUILD_DIR:-build-bench}"
JOBS="${MORIX_BENCH_JOBS:-3}"
FILTER="${1:-.}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORIX_BUILD_TESTS=OFF -DMORIX_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target morix_benchmarks

for program in "$BUILD_DIR"/bench/bench_*; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    "$program" --benchmark_filter="$FILTER"
done
