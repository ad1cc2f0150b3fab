#!/usr/bin/env bash
# Builds the benchmark programs under bench/ in Release and runs each. Every
# program prints, besides the framework's table, the ratio of each measured
# operation to its named baseline. Not part of CI.
#   scripts/bench.sh [extra Google Benchmark arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

BUILD_DIR="${MORIX_BENCH_BUILD_DIR:-build-bench}"
JOBS="${MORIX_BENCH_JOBS:-3}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORIX_BUILD_TESTS=OFF -DMORIX_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

for program in "$BUILD_DIR"/bench/bench_*; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    "$program" "$@"
done
