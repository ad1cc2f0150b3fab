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
# own, and runs each binary whole (cut into shards). CI runs it after scripts/test.sh.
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
# The displays offer no shared-memory images here. With them, the framework
# draws a window into a System V shared-memory segment, which can be attached
# where the stack of a finished thread was; ThreadSanitizer is not told that
# the attach replaced that memory, so the first paint into the segment was
# reported as racing with the dead thread's last read of its own stack (seen
# in the device set-up widget tests, two runs in three). Without the extension
# the framework draws into ordinary memory, the same pixels.
export MORIX_XVFB_OPTIONS="-extension MIT-SHM"

# A process per binary (a large binary cut into a few shards), the longest
# first, two or more at once: starting an instrumented binary costs more than
# most tests take, and the widget binaries start a display each time too. A
# race report always fails the run. A unit that fails without one is run again
# as before a suite per process, each failing suite then a test per process
# (tests that read the log exactly must not see lines of another test's
# timers): the suites of the failed tests when the process ended normally,
# every suite of the binary when it did not (a crash or a time-out leaves the
# tests after it unrun). Before any run again, the failed run's whole output
# goes into the log and into a file of its own (below).
LIST="$BUILD_DIR/tsan-tests.txt"
UNITS="$BUILD_DIR/tsan-units.txt"
: > "$LIST"
for target in "${targets[@]}"; do
    "$BUILD_DIR/tests/$target" --gtest_list_tests \
        | awk -v t="$target" '/^[^ ]/ { suite = $1; next } /^  / { print t " " suite $1 }' >> "$LIST"
done
# Shards: a binary's tests (gtest's own sharding, every test in exactly one
# shard) in pieces of about MORIX_TSAN_SHARD_TESTS, so that no one process
# holds the run's end alone. Heaviest first: the widget binaries' tests cost
# several times a network test's.
SHARD_TESTS="${MORIX_TSAN_SHARD_TESTS:-120}"
awk -v per="$SHARD_TESTS" '
    { n[$1]++ }
    END {
        for (b in n) {
            w = n[b] * (b ~ /^test_(ui_|panels_fixed_ui)/ ? 4 : 1)
            shards = int((w + per - 1) / per); if (shards < 1) shards = 1
            for (i = 0; i < shards; i++) printf "%d %s %d %d\n", w / shards, b, i, shards
        }
    }' "$LIST" | sort -k1,1nr -k2,2 -k3,3n | cut -d' ' -f2- > "$UNITS"
echo "== $(wc -l < "$LIST") tests of ${#targets[@]} binaries in $(wc -l < "$UNITS") processes under ThreadSanitizer"

# One unit: binary, shard index and shard count on a line of the list.
# setarch -R: the sanitizer's fixed memory layout needs address randomisation
# off on kernels with many random mmap bits.
# The whole output of every run that fails (a unit, a suite apart, a test
# alone) is printed, with the tests that failed named, and kept in a file
# under tsan-failures/ of the build folder before anything is run again: a
# unit whose suites then pass alone leaves its first failure on record.
FAILURES="$BUILD_DIR/tsan-failures"
rm -rf "$FAILURES"
mkdir -p "$FAILURES"
cat > "$BUILD_DIR/tsan-run-one.sh" <<'ONE'
#!/usr/bin/env bash
here="$(cd "$(dirname "$0")" && pwd)"
list="$here/tsan-tests.txt"
failures="$here/tsan-failures"
cd "$here/tests" || exit 1
# Widget tests type through real windows: each process of the ui binaries and
# of the fixed panel's page tests gets a display of its own, as under ctest,
# so their windows never take each other's keyboard focus.
run() {
    case "$1" in
        test_ui_*|test_panels_fixed_ui) timeout 900 sh "$MORIX_OWN_DISPLAY" setarch "$(uname -m)" -R "./$@" 2>&1 ;;
        *) timeout 900 setarch "$(uname -m)" -R "./$@" 2>&1 ;;
    esac
}
# The tests a run's output names as failed; for a run that ended before its
# summary (a crash, a time-out), the test that had started last and not ended.
failed_tests() {
    local named
    named="$(printf '%s\n' "$1" | sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' | sort -u | tr '\n' ' ')"
    if ! printf '%s\n' "$1" | grep -qE '^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran'; then
        named="$named$(printf '%s\n' "$1" | awk '/^\[ RUN      \] / { t = $4 } /^\[       OK \] |^\[  FAILED  \] / { t = "" } END { if (t != "") print "(running: " t ")" }')"
    fi
    printf '%s' "${named% }"
}
# keep <name> <status> <output>: the run's output into tsan-failures/<name>.log
# (the name's spaces and slashes made _) and into the log, whole (under a
# lock, so that units running beside it do not cut into it), between two
# lines that name the run, how it ended and the tests that failed.
keep() {
    local name="${1//[ \/]/_}" status="$2" out="$3" file how tests
    file="$failures/$name.log"
    printf '%s\n' "$out" > "$file"
    case "$status" in
        124) how="timed out after 900 s" ;;
        *) how="exit status $status$([ "$status" -gt 128 ] && echo " (signal $((status - 128)))")" ;;
    esac
    tests="$(failed_tests "$out")"
    {
        echo "==== $1: $how; failed: ${tests:-no test named}; output kept in $file"
        cat "$file"
        echo "==== end of $1"
    } | flock "$failures/.log-lock" cat
}
# A suite per process; when that fails without a race report, its tests one by one.
run_suite() {
    local binary="$1" suite="$2" out status=0 ran=0 test one code
    out="$(run "$binary" --gtest_filter="$suite.*" --gtest_brief=1)" && return 0
    code=$?
    keep "$binary $suite" "$code" "$out"
    if printf '%s\n' "$out" | grep -q "ThreadSanitizer"; then
        echo "FAILED under ThreadSanitizer: $binary $suite"
        return 1
    fi
    echo "-- $binary $suite failed as a whole without a race report; its tests one by one:"
    while read -r b test; do
        [ "$b" = "$binary" ] && [ "${test%.*}" = "$suite" ] || continue
        ran=$((ran + 1))
        one="$(run "$binary" --gtest_filter="$test" --gtest_brief=1)"
        code=$?
        if [ "$code" -ne 0 ]; then
            keep "$binary $test" "$code" "$one"
            echo "FAILED under ThreadSanitizer: $binary $test"
            status=1
        fi
    done < "$list"
    if [ "$ran" -eq 0 ]; then
        echo "FAILED under ThreadSanitizer: $binary $suite (no test of the suite found to run alone)"
        return 1
    fi
    return "$status"
}
binary="$1" shard="$2" shards="$3"
unit="$binary shard $((shard + 1)) of $shards"
out="$(GTEST_SHARD_INDEX="$shard" GTEST_TOTAL_SHARDS="$shards" run "$binary")" && exit 0
keep "$unit" "$?" "$out"
if printf '%s\n' "$out" | grep -q "ThreadSanitizer"; then
    echo "FAILED under ThreadSanitizer: $binary (shard $((shard + 1)) of $shards)"
    exit 1
fi
if printf '%s\n' "$out" | grep -qE '^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran'; then
    suites="$(printf '%s\n' "$out" | sed -n 's/^\[  FAILED  \] \([^ .]*\)\.[^ ]*.*/\1/p' | sort -u)"
else
    suites="$(awk -v b="$binary" '$1 == b { sub(/\.[^.]*$/, "", $2); print $2 }' "$list" | sort -u)"
fi
if [ -z "$suites" ]; then
    echo "FAILED under ThreadSanitizer: $binary (shard $((shard + 1)) of $shards; no failed suite named)"
    exit 1
fi
echo "-- $binary (shard $((shard + 1)) of $shards) failed without a race report; its suites apart:" $suites
status=0
for suite in $suites; do
    run_suite "$binary" "$suite" || status=1
done
[ "$status" -ne 0 ] || echo "-- $unit passed when run again; its failed run is kept in $failures"
exit "$status"
ONE
chmod +x "$BUILD_DIR/tsan-run-one.sh"

status=0
ci_step "ThreadSanitizer tests" xvfb-run -a -s "-noreset -screen 0 1920x1080x24 $MORIX_XVFB_OPTIONS" \
    xargs -P "$JOBS" -L 1 "$BUILD_DIR/tsan-run-one.sh" < "$UNITS" || status=$?
kept="$(find "$FAILURES" -name '*.log' | sort)"
if [ -n "$kept" ]; then
    echo "== outputs of the runs that failed, the ones that passed when run again among them, in $FAILURES:"
    printf '%s\n' "$kept" | sed "s|^$FAILURES/|   |"
fi
[ "$status" -eq 0 ] && echo "ThreadSanitizer run clean"
exit "$status"
