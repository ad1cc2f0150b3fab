#!/usr/bin/env bash
# Builds the benchmark programs under bench/ (Release) and runs each briefly
# (each benchmark three times in a row, by default);
# each prints its ratio to its named baseline. Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

BUILD_DIR="${MORIX_BENCH_BUILD_DIR:-build-bench}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORIX_BUILD_TESTS=OFF -DMORIX_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j "${MORIX_BENCH_JOBS:-$(nproc)}"

run() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-noreset -screen 0 1920x1080x24" "$@"; fi
}

status=0
for src in bench/*.cpp; do
  name="$(basename "$src" .cpp)"
  [ "$name" = "BenchRatio" ] && continue
  echo "== $name"
  run "$BUILD_DIR/bench/$name" --benchmark_min_time=0.2 || status=1
done
exit $status
