#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time. Not part of CI.
#   scripts/fuzz.sh [seconds per target, default 300]
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET="${1:-300}"
BUILD_DIR="${MORIX_FUZZ_BUILD_DIR:-build-fuzz}"
JOBS="${MORIX_FUZZ_JOBS:-3}"

CC=clang CXX=clang++ cmake -S fuzz -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Inputs longer than the default for targets that read whole XML elements,
# documents, archives or long binary values.
declare -A MAX_LEN=(
  [fuzz_cache_files]=40000
  [fuzz_compilable_module_xml]=8192
  [fuzz_card_device_xml]=8192
  [fuzz_container_xml]=8192
  [fuzz_control_xml]=8192
  [fuzz_definition_library]=4096
  [fuzz_device_ids]=4096
  [fuzz_dorvan_codec]=4096
  [fuzz_dorvan_preset_table]=4096
  [fuzz_dorvan_service]=4096
  [fuzz_dorvan_tcp_framing]=2048
  [fuzz_generic_protocol]=8192
  [fuzz_generic_tcp_framing]=4096
  [fuzz_halvorin_frames]=8192
  [fuzz_halvorin_pc_panel]=8192
  [fuzz_lua_driver_container]=8192
  [fuzz_lua_driver_file]=8192
  [fuzz_module_preset_xml]=4096
  [fuzz_module_parameter_file]=8192
  [fuzz_netlist]=20000
  [fuzz_parameter_ids]=4096
  [fuzz_presets]=8192
  [fuzz_project_file]=16384
  [fuzz_tcp_stream_framing]=8192
  [fuzz_udp_framing]=8192
  [fuzz_wiring_xml]=8192
  [fuzz_xml]=8192
  [fuzz_zip]=8192
)

# Every fuzz program the build made (one per target in fuzz/CMakeLists.txt).
TARGETS=()
for program in "$BUILD_DIR"/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] && TARGETS+=("$(basename "$program")")
done

for target in "${TARGETS[@]}"; do
    corpus="$BUILD_DIR/corpus/$target"
    mkdir -p "$corpus"
    echo "== $target for $SECONDS_PER_TARGET s"
    "$BUILD_DIR/$target" -max_total_time="$SECONDS_PER_TARGET" -max_len="${MAX_LEN[$target]:-512}" -timeout=20 \
        -artifact_prefix="$BUILD_DIR/$target-" "$corpus" $( [ -d "fuzz/seeds/$target" ] && echo "fuzz/seeds/$target" )
done
echo "fuzzing finished without findings"
