#!/usr/bin/env bash
# Installs what is needed, builds the application and starts it
# (under a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

BUILD_DIR="${MORIX_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target MorixConsole

if [ -n "${DISPLAY:-}" ]; then
  exec "$BUILD_DIR/MorixConsole" "$@"
else
  exec xvfb-run -a -s "-noreset -screen 0 1920x1080x24" "$BUILD_DIR/MorixConsole" "$@"
fi
