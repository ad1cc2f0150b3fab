#!/bin/sh
# ctest-timeout: 400
# A design too large for its processor, compiled as a user compiles it: by
# going online, on the built application against the simulated site
# (scenario_common.sh):
#
#  1. projects/level_to_meter.pjxml mapped to dsp1 (helpers/live_project.sh),
#     its processor's schematic grown by the product's own code
#     (morix_grow_schematic) to 5,000 Gain modules more in 100 columns and 50
#     rows, each fed by its left and upper neighbour; the application started
#     on it: the processor shows mapped.
#  2. The online button: the compile finds the design above the recommended
#     MIPS and asks whether to go on ("Please Select"); No (Escape): a
#     warning ("Warning Detected.") says the design exceeds the device's
#     limits; Ok: no go-online dialog, the project stays in design mode and
#     nothing was sent to dsp1.
#  3. The online button again, Yes (Return) to the question: a warning on the
#     design's memory, Ok, then the warning that the design exceeds the
#     device's limits, Ok: again no go-online dialog, design mode, nothing
#     sent. SIGINT: an orderly end.
#
# The time from the online button to the question goes into the log
# ("time: ..."), never judged. Screenshots of every step go to the output
# folder, the application's log too.
#
# usage: large_compile.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site

now_ms() { echo $(($(date +%s%N) / 1000000)); }
log_time() { echo "time: $1: $(($(now_ms) - $2)) ms"; }

# --- 1. the grown project, mapped ----------------------------------------------------------------------

live_write_project
GROWN=$("$(dirname "$SIM")/morix_grow_schematic" "$PROJECT" "$HOME/Large.pjxml" 100 50 130 150 125 90 2>"$WORK/grow.err") \
    || fail "no large project: $(cat "$WORK/grow.err")"
set -- $GROWN
[ "$1" -eq 5000 ] && [ "$2" -eq 10000 ] || fail "the project holds $1 modules and $2 links more"
PROJECT="$HOME/Large.pjxml"
live_start_app
wait_secs 180 live_mapped || fail "the processor not mapped within 180 s"
sleep 1
park
step "processor mapped"

QUESTION='^Please Select$'
WARNING='^Warning Detected\.$'
GO_ONLINE='^Load Design to Device\(s\)$'
uploads() { grep -cE " dsp1 (control|update) \\\\x1B(Upload|UploadFile) " "$SITE/frames.log"; }
UPLOADS=$(uploads)

# A box answered with a key (Return: its first button, Escape: its last),
# given the focus first; waits for the condition (the rest) after it.
# A box closed while the next opens may still be listed for a moment: the
# one answered last (ANSWERED) is never taken for the next.
ANSWERED=none
box_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$ANSWERED" | tail -n 1; }
answer() {
    box=$1; key=$2; shift 2
    for attempt in 1 2 3; do
        w=$(box_window "$box")
        [ -n "$w" ] || break
        xdotool windowfocus --sync "$w" 2>/dev/null
        xdotool key --window "$w" "$key" 2>/dev/null || xdotool key "$key"
        wait_for 100 "$@" && { ANSWERED=$w; return 0; }
    done
    "$@"
}
# No box, no go-online dialog, the project view in design mode, nothing sent.
as_before() {
    sleep 2
    shown "$GO_ONLINE" && fail "the go-online dialog shows ($1)"
    shown "$QUESTION" && fail "a question still shows ($1)"
    shown "$WARNING" && fail "a warning still shows ($1)"
    shoot
    pv_online_bar && fail "the project view shows online ($1)"
    [ "$(uploads)" -eq "$UPLOADS" ] || fail "a design was sent to dsp1 ($1)"
    return 0
}

# --- 2. online: the question, No --------------------------------------------------------------------------

T0=$(now_ms)
pv_online_button_until shown "$QUESTION" || fail "the online button asked nothing"
log_time "online button to the question" "$T0"
sleep 0.5
step "too many MIPS: go on?"
warned() { shown "$WARNING" && gone "$QUESTION"; }
answer "$QUESTION" Escape warned || fail "No to the question gave no warning"
sleep 0.5
step "No: the design exceeds the device"
answer "$WARNING" Return gone "$WARNING" || fail "the warning did not close"
as_before "after No"
step "design mode after No"

# --- 3. online again: Yes, the memory warning, the failure --------------------------------------------------

T0=$(now_ms)
pv_online_button_until shown "$QUESTION" || fail "the online button asked nothing the second time"
log_time "online button to the question (again)" "$T0"
sleep 0.5
step "go on? again"
answer "$QUESTION" Return warned || fail "Yes to the question gave no warning"
sleep 0.5
step "Yes: the memory warning"
# The memory warning, then the compile's failure: two warnings one after the other.
second() { [ -n "$(xdotool search --onlyvisible --name "$WARNING" 2>/dev/null | grep -vx "$w")" ]; }
answer "$WARNING" Return second || fail "no second warning after the memory warning"
sleep 0.5
step "the design exceeds the device"
answer "$WARNING" Return gone "$WARNING" || fail "the second warning did not close"
as_before "after Yes"
step "design mode after Yes"

console_interrupt_app
step "ended"
cp "$HOME/.MorixConsole/MorixConsole/DorvanSystem.log" "$OUT/${SCENARIO}_application.log" 2>/dev/null || true
echo "PASS"
