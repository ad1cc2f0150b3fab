#!/usr/bin/env bash
# ThreadSanitizer run of the threaded network code: builds the library and the
# network test binaries (tests/net, tests/protocols/...) with ThreadSanitizer in
# place of AddressSanitizer, in a build folder of their own, and runs each
# binary whole. CI runs it after scripts/test.sh.
#   scripts/test-tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

BUILD_DIR="${MORIX_TSAN_BUILD_DIR:-build-tsan}"
JOBS="${MORIX_TSAN_JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORIX_TSAN=ON -DMORIX_BUILD_TESTS=ON >/dev/null

mapfile -t targets < <(cmake --build "$BUILD_DIR" --target help | grep -oE '^test_(net|protocols|definitions_lua)[A-Za-z0-9_]*' | sort -u)
if [ "${#targets[@]}" -eq 0 ]; then
    echo "no network test binaries found"; exit 1
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
failed=0
for target in "${targets[@]}"; do
    echo "== $target"
    # setarch -R: the sanitizer's fixed memory layout needs address randomisation off
    # on kernels with many random mmap bits.
    if ! (cd "$BUILD_DIR/tests" && MORIX_TEST=1 setarch "$(uname -m)" -R \
            xvfb-run -a -s "-noreset -screen 0 1920x1080x24" "./$target" --gtest_brief=1); then
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "ThreadSanitizer run clean"
exit "$failed"
