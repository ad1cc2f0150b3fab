#!/usr/bin/env bash
# ThreadSanitizer run of the threaded network code: builds the library and the
# network, proxy, device and panel test binaries (tests/net, tests/protocols/..., tests/proxies, tests/devices,
# tests/panels: the controls take proxy values that workers change; tests/ui/app/threads: the USB
# recovery dialog reads the load state a proxy worker writes; tests/controllogic/modules:
# the IO bridges read proxy values that device threads change, and the UDP and
# TCP blocks queue what their transport threads receive; tests/ui/protocolconfig:
# the 3rd-party test workers hand their results to the screens)
# with ThreadSanitizer in place of AddressSanitizer, in a build folder of their
# own, and runs each binary whole. CI runs it after scripts/test.sh.
#   scripts/test-tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

BUILD_DIR="${MORIX_TSAN_BUILD_DIR:-build-tsan}"
JOBS="${MORIX_TSAN_JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORIX_TSAN=ON -DMORIX_BUILD_TESTS=ON >/dev/null

mapfile -t targets < <(cmake --build "$BUILD_DIR" --target help | grep -oE '^test_(net|protocols|definitions_lua|proxies|devices|panels|controllogic_modules|ui_app_threads|ui_protocolconfig\b)[A-Za-z0-9_]*' | sort -u)
if [ "${#targets[@]}" -eq 0 ]; then
    echo "no network test binaries found"; exit 1
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
export MORIX_TEST=1

# Each test in a process of its own, as ctest runs them (tests that read the
# log exactly must not see lines of another test's timers), several at once.
LIST="$BUILD_DIR/tsan-tests.txt"
: > "$LIST"
for target in "${targets[@]}"; do
    "$BUILD_DIR/tests/$target" --gtest_list_tests \
        | awk -v t="$target" '/^[^ ]/ { suite = $1; next } /^  / { print t " " suite $1 }' >> "$LIST"
done
echo "== $(wc -l < "$LIST") tests of ${#targets[@]} binaries under ThreadSanitizer"

# One test: binary and test name on a line of the list. setarch -R: the
# sanitizer's fixed memory layout needs address randomisation off on kernels
# with many random mmap bits.
cat > "$BUILD_DIR/tsan-run-one.sh" <<'ONE'
#!/usr/bin/env bash
cd "$(dirname "$0")/tests" || exit 1
if ! out="$(timeout 300 setarch "$(uname -m)" -R "./$1" --gtest_filter="$2" --gtest_brief=1 2>&1)"; then
    printf '%s\n' "$out"
    echo "FAILED under ThreadSanitizer: $1 $2"
    exit 1
fi
ONE
chmod +x "$BUILD_DIR/tsan-run-one.sh"

set +e
xvfb-run -a -s "-noreset -screen 0 1920x1080x24" \
    xargs -P "$JOBS" -L 1 "$BUILD_DIR/tsan-run-one.sh" < "$LIST"
status=$?
set -e
[ "$status" -eq 0 ] && echo "ThreadSanitizer run clean"
exit "$status"
