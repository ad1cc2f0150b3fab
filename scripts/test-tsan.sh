#!/usr/bin/env bash
# ThreadSanitizer run of the threaded network code: builds the library and the
# network, proxy, device and panel test binaries (tests/net, tests/protocols/..., tests/proxies, tests/devices,
# tests/panels: the controls take proxy values that workers change; tests/ui/app/threads: the USB
# recovery dialog reads the load state a proxy worker writes; tests/ui/editors/threads: the
# project view hears of a physical device's deletion on the deleting thread; tests/ui/setup and tests/ui/setup/threads: the
# setup tabs read and write the proxy records that workers rewrite; tests/controllogic/modules:
# the IO bridges read proxy values that device threads change, and the UDP and
# TCP blocks queue what their transport threads receive; tests/ui/protocolconfig:
# the 3rd-party test workers hand their results to the screens)
# with ThreadSanitizer in place of AddressSanitizer, in a build folder of their
# own, and runs each binary whole. CI runs it after scripts/test.sh.
#   scripts/test-tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ci-steps.sh
ci_step "install packages" bash scripts/install-deps.sh

BUILD_DIR="${MORIX_TSAN_BUILD_DIR:-build-tsan}"
JOBS="${MORIX_TSAN_JOBS:-$(nproc)}"
ci_step "ThreadSanitizer build: configure" \
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORIX_TSAN=ON -DMORIX_BUILD_TESTS=ON >/dev/null

mapfile -t targets < <(cmake --build "$BUILD_DIR" --target help | grep -oE '^test_(net|protocols|definitions_lua|proxies|devices|panels|controllogic_modules|ui_app_threads|ui_editors_threads|ui_setup|ui_protocolconfig\b)[A-Za-z0-9_]*' | sort -u)
if [ "${#targets[@]}" -eq 0 ]; then
    echo "no network test binaries found"; exit 1
fi
ci_step "ThreadSanitizer build: compile and link" cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
export MORIX_OWN_DISPLAY="$PWD/tests/support/own-display.sh"
export MORIX_TEST=1

# A process per test suite, several at once: starting an instrumented binary
# costs more than most tests take. A suite that fails without a race report is
# run again a test per process (tests that read the log exactly must not see
# lines of another test's timers); a race report always fails the run.
LIST="$BUILD_DIR/tsan-tests.txt"
SUITES="$BUILD_DIR/tsan-suites.txt"
: > "$LIST"
for target in "${targets[@]}"; do
    "$BUILD_DIR/tests/$target" --gtest_list_tests \
        | awk -v t="$target" '/^[^ ]/ { suite = $1; next } /^  / { print t " " suite $1 }' >> "$LIST"
done
awk '{ sub(/\.[^.]*$/, "", $2); print $1 " " $2 }' "$LIST" | sort -u > "$SUITES"
echo "== $(wc -l < "$LIST") tests in $(wc -l < "$SUITES") suites of ${#targets[@]} binaries under ThreadSanitizer"

# One suite: binary and suite name on a line of the list. setarch -R: the
# sanitizer's fixed memory layout needs address randomisation off on kernels
# with many random mmap bits.
cat > "$BUILD_DIR/tsan-run-one.sh" <<'ONE'
#!/usr/bin/env bash
here="$(cd "$(dirname "$0")" && pwd)"
list="$here/tsan-tests.txt"
cd "$here/tests" || exit 1
# Widget tests type through real windows: the suites of the ui binaries and
# the fixed panel's page tests each get a display of their own, as under ctest,
# so their windows never take each other's keyboard focus.
run() {
    case "$1" in
        test_ui_*|test_panels_fixed_ui) timeout 900 sh "$MORIX_OWN_DISPLAY" setarch "$(uname -m)" -R "./$1" --gtest_filter="$2" --gtest_brief=1 2>&1 ;;
        *) timeout 900 setarch "$(uname -m)" -R "./$1" --gtest_filter="$2" --gtest_brief=1 2>&1 ;;
    esac
}
if out="$(run "$1" "$2.*")"; then
    exit 0
fi
if printf '%s\n' "$out" | grep -q "ThreadSanitizer"; then
    printf '%s\n' "$out"
    echo "FAILED under ThreadSanitizer: $1 $2"
    exit 1
fi
echo "-- $1 $2 failed as a whole without a race report; its tests one by one:"
status=0
ran=0
while read -r binary test; do
    [ "$binary" = "$1" ] || continue
    case "$test" in "$2".*) ;; *) continue ;; esac
    [ "${test%.*}" = "$2" ] || continue
    ran=$((ran + 1))
    if ! one="$(run "$binary" "$test")"; then
        printf '%s\n' "$one"
        echo "FAILED under ThreadSanitizer: $binary $test"
        status=1
    fi
done < "$list"
if [ "$ran" -eq 0 ]; then
    printf '%s\n' "$out"
    echo "FAILED under ThreadSanitizer: $1 $2 (no test of the suite found to run alone)"
    exit 1
fi
exit "$status"
ONE
chmod +x "$BUILD_DIR/tsan-run-one.sh"

status=0
ci_step "ThreadSanitizer tests" xvfb-run -a -s "-noreset -screen 0 1920x1080x24" \
    xargs -P "$JOBS" -L 1 "$BUILD_DIR/tsan-run-one.sh" < "$SUITES" || status=$?
[ "$status" -eq 0 ] && echo "ThreadSanitizer run clean"
exit "$status"
