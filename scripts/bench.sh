#!/usr/bin/env bash
# Builds the Google Benchmark programs under bench/ in Release and runs each;
# every program prints its timings and the ratios to its baselines. Not part
# of CI; nothing is asserted.
#   scripts/bench.sh [benchmark arguments, e.g. --benchmark_filter=Packed]
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${MORIX_BENCH_BUILD_DIR:-build-bench}"
JOBS="${MORIX_BENCH_JOBS:-3}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORIX_SANITIZE=OFF \
      -DMORIX_BUILD_TESTS=OFF -DMORIX_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

found=0
for program in "$BUILD_DIR"/bench/bench_*; do
    [ -x "$program" ] || continue
    found=1
    echo "== $(basename "$program")"
    "$program" "$@"
done
if [ "$found" -eq 0 ]; then
    echo "no benchmark programs found" >&2
    exit 1
fi
