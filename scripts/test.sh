#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test through ctest in parallel
# (the fuzz targets over their seeds among them).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ci-steps.sh
ci_step "install packages" bash scripts/install-deps.sh

BUILD_DIR="${MORIX_TEST_BUILD_DIR:-build-tests}"
JOBS="$(nproc)"
# The benchmark sources are compiled (so they keep compiling) but not linked or run here.
ci_step "sanitizer build: configure" \
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORIX_SANITIZE=ON -DMORIX_BUILD_TESTS=ON \
          -DMORIX_BUILD_BENCH=ON -DMORIX_BENCH_COMPILE_ONLY=ON >/dev/null
ci_step "sanitizer build: compile and link" cmake --build "$BUILD_DIR" -j "$JOBS"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$BUILD_DIR"
# The scenarios (each an application and a simulated site on a display of its
# own, mostly waiting on the window) may run beside the unit tests, half as many
# at once as the machine has cores (two at least); ctest runs one test more than
# the cores, as a scenario leaves most of its core idle.
SCENARIO_SLOTS=$((JOBS / 2 > 2 ? JOBS / 2 : 2))
cat > ctest-resources.json <<RESOURCES
{ "version": { "major": 1, "minor": 0 },
  "local": [ { "scenario": [ { "id": "displays", "slots": $SCENARIO_SLOTS } ] } ] }
RESOURCES
ci_step "sanitizer build: ctest" \
    xvfb-run -a -s "-noreset -screen 0 1920x1080x24" ctest --output-on-failure -j "$((JOBS + 1))" --timeout 300 \
        --resource-spec-file "$PWD/ctest-resources.json"
