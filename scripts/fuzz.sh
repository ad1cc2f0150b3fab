#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer, one instrumented library for all of them) in a
# build folder of their own, then either
#   scripts/fuzz.sh [seconds per target, default 300] [target ...]
#       fuzzes every target (or only those named, which are then the only
#       ones built) for the time given, each from its seeds and the corpus it
#       grew before, and closes with one line that says per target how many
#       inputs ran and whether anything was found; MORIX_FUZZ_OPTIONS adds
#       libFuzzer options to every run (for instance
#       "-rss_limit_mb=512 -malloc_limit_mb=64");
#   scripts/fuzz.sh --seeds
#       runs every target once over each of its seed files and nothing else:
#       any crash, leak, sanitizer report or timeout, a target that does not
#       build or a target without seeds fails the run. (CI replays the same
#       seeds in the test build instead, without libFuzzer: FuzzSeeds.* ctest
#       entries, cmake/FuzzSeeds.cmake.)
# Either way the exit status is non-zero when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."
# Some targets show windows (the protocol builder's page): without a display
# of their own the framework would take whatever display ":0" is.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

MODE=fuzz
SECONDS_PER_TARGET=300
ONLY=()
case "${1:-}" in
    --seeds) MODE=seeds ;;
    "") ;;
    *[!0-9]*) echo "usage: scripts/fuzz.sh [seconds per target] [target ...] | --seeds" >&2; exit 2 ;;
    *) SECONDS_PER_TARGET="$1"; shift; ONLY=("$@") ;;
esac
read -r -a EXTRA_OPTIONS <<< "${MORIX_FUZZ_OPTIONS:-}"
bash scripts/install-deps.sh

BUILD_DIR="${MORIX_FUZZ_BUILD_DIR:-build-fuzz}"
JOBS="${MORIX_FUZZ_JOBS:-3}"

CC=clang CXX=clang++ cmake -S fuzz -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# A target that does not build keeps none of the others from building or running.
BUILD_STATUS=0
cmake --build "$BUILD_DIR" -j "$JOBS" ${ONLY[@]+--target "${ONLY[@]}"} -- -k 0 || BUILD_STATUS=$?

# Leaks count as findings; a report stops the program with a non-zero status.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Every target of fuzz/CMakeLists.txt with its longest input: "name max_len" a line.
mapfile -t TARGETS < "$BUILD_DIR/fuzz_targets.txt"
if [ "${#ONLY[@]}" -gt 0 ]; then
    listed=("${TARGETS[@]}")
    TARGETS=()
    for name in "${ONLY[@]}"; do
        line="$(printf '%s\n' "${listed[@]}" | grep -m1 "^$name " || true)"
        if [ -z "$line" ]; then
            echo "no fuzz target $name in $BUILD_DIR/fuzz_targets.txt"; exit 2
        fi
        TARGETS+=("$line")
    done
fi
if [ "${#TARGETS[@]}" -eq 0 ]; then
    echo "no fuzz targets listed in $BUILD_DIR/fuzz_targets.txt"; exit 1
fi
LOGS="$BUILD_DIR/logs"
mkdir -p "$LOGS"

SUMMARY=()
FAILED=0
joined() { local IFS=';'; echo "${SUMMARY[*]}" | sed 's/;/; /g'; }
# Whether the target's program is up to date with its sources: a dry run of
# its build has no step left but the check of the source globs (and of the
# configuration).
built() {
    [ -x "$BUILD_DIR/$1" ] || return 1
    [ "$BUILD_STATUS" -eq 0 ] && return 0
    ! ninja -C "$BUILD_DIR" -n "$1" 2>/dev/null | grep -v -e "Re-checking globbed directories" -e "Re-running CMake" | grep -q '^\['
}

if [ "$MODE" = seeds ]; then
    for line in "${TARGETS[@]}"; do
        read -r target _ <<< "$line"
        if ! built "$target"; then
            SUMMARY+=("$target did not build")
            FAILED=1
            continue
        fi
        mapfile -t seeds < <(find "fuzz/seeds/$target" -maxdepth 1 -type f 2>/dev/null | sort)
        if [ "${#seeds[@]}" -eq 0 ]; then
            echo "== $target: no seeds under fuzz/seeds/$target"
            SUMMARY+=("$target: no seeds")
            FAILED=1
            continue
        fi
        # Seed files named on the command line are run once each, whole; a
        # program that hangs (even while reporting) is stopped after 5 minutes.
        if timeout -k 10 300 "$BUILD_DIR/$target" -timeout=20 "${seeds[@]}" > "$LOGS/$target-seeds.log" 2>&1; then
            SUMMARY+=("$target ${#seeds[@]} ok")
        else
            echo "== $target failed on its seeds:"
            tail -n 60 "$LOGS/$target-seeds.log"
            SUMMARY+=("$target FAILED")
            FAILED=1
        fi
    done
    echo "fuzz seeds (seed files run): $(joined)"
    exit "$FAILED"
fi

for line in "${TARGETS[@]}"; do
    read -r target max_len <<< "$line"
    if ! built "$target"; then
        SUMMARY+=("$target did not build")
        FAILED=1
        continue
    fi
    corpus="$BUILD_DIR/corpus/$target"
    mkdir -p "$corpus"
    echo "== $target for $SECONDS_PER_TARGET s"
    log="$LOGS/$target.log"
    status=0
    "$BUILD_DIR/$target" -max_total_time="$SECONDS_PER_TARGET" -max_len="$max_len" -timeout=20 \
        -artifact_prefix="$BUILD_DIR/$target-" -print_final_stats=1 ${EXTRA_OPTIONS[@]+"${EXTRA_OPTIONS[@]}"} "$corpus" \
        $( [ -d "fuzz/seeds/$target" ] && echo "fuzz/seeds/$target" ) 2>&1 | tee "$log" || status=$?
    # Inputs run: libFuzzer's final count, or its last status line when it stopped early.
    runs="$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)"
    [ -n "$runs" ] || runs="$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -n 1)"
    if [ "$status" -eq 0 ]; then
        SUMMARY+=("$target ${runs:-0} inputs, nothing found")
    else
        artifact="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
        SUMMARY+=("$target ${runs:-0} inputs, FOUND ${artifact:-a failure (see $log)}")
        FAILED=1
    fi
done
echo "fuzzing summary ($SECONDS_PER_TARGET s a target): $(joined)"
exit "$FAILED"
