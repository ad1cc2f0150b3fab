#!/bin/sh
# Loads that fail, on the built application against the simulated site
# (scenario_common.sh: two namespaces, own display, fresh HOME), with the
# site's first processor [dsp1] alone on the network (the others killed
# before the application starts, so that its tile is the only one):
#
#  1. Its tile selected, the network view's popup "New Project": a project
#     holding the processor, mapped to it. Online; the new project saved
#     (the question, the file chooser); the go-online dialog's Ok.
#  2. Three loads, each meeting one fault the site brings about at the
#     device: the netlist stored wrongly (its read-back differs), a file
#     delete refused, the current-value download refused. Each ends within
#     30 s with the warning; the application's log names the device, its
#     address and the step that failed; the project is back in design mode.
#  3. The fault gone, the load goes through: the project online, the
#     device holds the design (its netlist block), no warning.
#  4. SIGINT: an orderly end.
#
# ctest-timeout: 420
# usage: push_failures.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"

scenario_enter "$@"
console_start_display
DATA="$HOME/.MorixConsole/MorixConsole"
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site
for key in dsp2 amp wallio hv panel; do
    site_command "kill $key"
done
console_start_app "$BIN"
console_wait_main_window
console_origin
LOG="$DATA/DorvanSystem.log"
ROW=$((CY + 119))

# --- 1. the processor's tile, a project of it --------------------------------------------------

# The screen x of the middle of the first green run at least 100 wide on the tiles' row.
green_tile() {
    shot
    TX=$(convert "$SHOT" -crop "1280x1+0+$ROW" +repage txt:- 2>/dev/null | awk -F'[,:]' '
        BEGIN { start = -1 }
        /^[0-9]/ { if ($0 ~ /#008000/) { if (start < 0) start = $1; n++ }
                   else { if (n >= 100 && found == "") found = start + int(n / 2); start = -1; n = 0 } }
        END { if (n >= 100 && found == "") found = start + int(n / 2); print found }')
    [ -n "$TX" ]
}
wait_for 150 green_tile || fail "no online tile of the processor within 15 s"
step "processor online"

# The project view with the processor on its canvas (the device's black
# name box above the title block).
GRID=$(region 40 40 262 45)
DEVICES=$(region 763 520 252 33)
project_view() { shoot; [ "$(colours "$SHOT" "$GRID")" -ge 2 ] && box_of "$SHOT" "$DEVICES" "#000000"; }
# Selected with a click; the popup on the view's empty part below the tiles;
# its first item. Tried again only while the network view still shows the
# tile (a second try on the project's canvas would choose its popup's item).
made=""
for attempt in 1 2 3; do
    xdotool mousemove "$TX" "$ROW" sleep 0.3 click 1 sleep 0.5
    xdotool mousemove $((CX + 640)) $((CY + 600)) sleep 0.3 click 3 sleep 0.8
    [ $attempt -eq 1 ] && step "network view popup"
    xdotool key Down sleep 0.3 key Return
    wait_for 300 project_view && { made=yes; break; }
    green_tile || break
    xdotool key Escape
done
[ -n "$made" ] || fail "no project view with the processor from the popup's New Project"
sleep 0.5
step "project of the processor"

LIBRARY=$(region 245 650 0 45)
MODE=$(region 138 28 252 3)
cp "$SHOT" "$WORK/design.xwd"
online_face() { shoot; [ "$(pixel "$SHOT" $((CX + 262)) $((CY + 5)))" = "FF0000" ]; }
design_face() { shoot; same "$SHOT" "$WORK/design.xwd" "$MODE"; }

DIALOG='^Load Design to Device\(s\)$'
WARNING='^Warning Detected\.$'
QUESTION='^Please Select$'
CHOOSER='^Please select the project file to save to\.$'

# The online button, the saving of a new project, the go-online dialog's Ok.
go_online() {
    went_online() { online_face || shown "$QUESTION"; }
    pv_online_button_until went_online || fail "the online button did not take the project online"
    wait_for 100 online_face || fail "the project panel did not turn to online mode"
    if wait_for 30 shown "$QUESTION"; then
        step "save question"
        click_until 146 127 "$QUESTION" gone "$QUESTION" || fail "Yes did not close the question"
        pv_chooser_save Pushes.pjxml
        cp "$HOME/Pushes.pjxml" "$OUT/${SCENARIO}_saved.pjxml"
    fi
    wait_for 300 shown "$DIALOG" || fail "no go-online dialog within 30 s"
    sleep 0.5
    step "go-online dialog $1"
    # Ok: (900 - 4 - 210) / 2, 490 - 44, 70 x 30 in the dialog.
    pv_go_online_ok
    PUSHED=$(date +%s)
}

# A load that meets the fault: the warning within 30 s, the log's line naming
# the device, its address and the step; the project back in design mode.
failed_load() {
    fault=$1; reason=$2
    before=$(grep -c "the load failed on" "$LOG" 2>/dev/null || true)
    go_online "($fault)"
    wait_for 300 shown "$WARNING" || fail "no warning within 30 s of a load meeting $fault"
    [ $(($(date +%s) - PUSHED)) -le 30 ] || fail "the failed load took $(($(date +%s) - PUSHED)) s to end"
    sleep 0.5
    step "load failed ($fault)"
    line=$(grep "the load failed on" "$LOG" | tail -n 1)
    [ "$(grep -c "the load failed on" "$LOG")" -gt "$before" ] || fail "no log line of the failed load ($fault)"
    echo "$line"
    echo "$line" | grep -qF "Main Hall DSP (10.77.0.11): " || fail "the failure does not name the device and its address: $line"
    echo "$line" | grep -qF "$reason" || fail "the failure does not name the step ('$reason'): $line"
    for attempt in 1 2 3; do
        xdotool key Return
        wait_for 30 gone "$WARNING" && break
    done
    gone "$WARNING" || fail "the warning stayed"
    wait_for 50 design_face || fail "not back in design mode after the failed load ($fault)"
    sleep 0.3
    step "design mode after $fault"
}

# --- 2. three faults -------------------------------------------------------------------------------

# The netlist first: the device is empty, so the load surely sends it; a
# damaged netlist on the device makes the next loads send it again as well.
site_command "damage-next dsp1 /Dev/Netlist 40"
failed_load "a netlist stored wrongly" "Netlist verification error"
site_command "fail-next dsp1 5 DeleteFile"
failed_load "a refused file delete" "error deleting"
site_command "fail-next dsp1 5 Download /Dev/CurrentValue"
failed_load "a refused current-value download" "error reading back current value"

# --- 3. the fault gone: online ------------------------------------------------------------------------

go_online "(no fault)"
sleep 5
shown "$WARNING" && { step "warning after the load without a fault"; fail "a warning after the load without a fault"; }
online_face || fail "the project is not online after the load without a fault"
[ "$(grep -c "the load failed on" "$LOG")" -eq 3 ] || fail "a load failed without a fault: $(grep "the load failed on" "$LOG" | tail -n 1)"
site_command "dump"
grep -q "^dsp1.block/Dev/Netlist=" "$SITE/state.txt" || fail "the device holds no netlist after the load"
step "online without a fault"

scenario_keep_frames
console_interrupt_app
step "ended"
echo "PASS"
