#!/bin/sh
# ctest-timeout: 400
# A project preset made in design mode and recalled online, on the built
# application against the simulated site (scenario_common.sh):
#
#  1. The application starts on projects/level_to_meter.pjxml (the processor
#     "Main Hall DSP" mapped to dsp1); the title bar says "No Preset Defined".
#  2. Design mode: the Level panel opened (schematic, then Level); the Gain
#     dial selected (Ctrl+click) and its popup's "Save Module Parameters to
#     Preset ..." submenu: "Create New Preset ...", the new-preset dialog,
#     named "Evening", Ok.
#  3. Online: the go-online dialog's Ok; the design reaches dsp1.
#  4. The title bar's preset list: "(1) - Evening" recalled; the message that
#     it was applied, Ok; dsp1 got the preset's recall, and the bar beside the
#     list says "Active Preset :" (no longer "No Active Preset :").
#  5. Back to design mode; SIGINT: an orderly end.
#
# usage: active_preset.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site

# --- 1. and 2. --------------------------------------------------------------------------------------

live_start_on_project
live_open_level_panel
park
xdotool mousemove "$DIALX" "$DIALY" sleep 0.3 keydown ctrl sleep 0.1 click 1 sleep 0.1 keyup ctrl
sleep 1
shoot "dial selected"
NEWPRESET='^Create New Preset$'
# The popup's first item opens the submenu of presets; its last item, below
# the (named) presets and a separator, is "Create New Preset ...".
new_preset_dialog() {
    for attempt in 1 2 3; do
        shown "$NEWPRESET" && return 0
        popup_at "$DIALX" "$DIALY" || continue
        rightmost_menu || continue
        n0=$(menu_count)
        xdotool mousemove $((MX + 60)) $((MY + 11)) sleep 0.4 mousemove $((MX + 120)) $((MY + 11))
        wait_for 30 test_more_menus "$n0" || { close_menus; continue; }
        sleep 0.5
        [ "$attempt" -gt 1 ] || shoot "preset submenu"
        rightmost_menu || { close_menus; continue; }
        xdotool mousemove $((MX + 20)) $((MY + 11)) sleep 0.3 \
            mousemove $((MX + 20)) $((MY + MHEIGHT - 12)) sleep 0.3 \
            mousemove $((MX + 40)) $((MY + MHEIGHT - 12)) sleep 0.4 mousedown 1 sleep 0.1 mouseup 1
        wait_for 100 shown "$NEWPRESET" && return 0
        close_menus
    done
    shown "$NEWPRESET"
}
test_more_menus() { [ "$(menu_count)" -gt "$1" ]; }
new_preset_dialog || fail "no new-preset dialog from the dial's popup"
sleep 1
step "new-preset dialog"
PW=$(visible "$NEWPRESET")
eval "$(xdotool getwindowgeometry --shell "$PW")"
# The name field (at 125 in the dialog, the width of its column), then Return.
xdotool mousemove --window "$PW" $((WIDTH / 2)) 135 sleep 0.3 click 1 sleep 0.3 type --delay 60 "Evening"
sleep 0.5
step "preset named"
xdotool key Return
wait_for 100 gone "$NEWPRESET" || fail "Return did not close the new-preset dialog"
sleep 1
park
step "preset made"
# The text beside the list ("No Active Preset :", cut to what the bar's width leaves).
ACTIVE=$(region 40 20 700 6)

# --- 3. online -------------------------------------------------------------------------------------

live_go_online
# Online, the bar is pink: the text's picture is taken again.
cp "$SHOT" "$WORK/no_active.xwd"

# --- 4. the preset recalled from the title bar's list --------------------------------------------------

INFO='^Application Information$'
recalls=$(frames_of dsp1 control "Set /Dev/CurrentPreset:")
for attempt in 1 2 3; do
    shown "$INFO" && break
    close_menus
    # The list in the title bar (a press held a moment: a quick click is not taken).
    xdotool mousemove $((CX + 805)) $((CY + 16)) sleep 0.3 mousedown 1 sleep 0.2 mouseup 1
    wait_for 30 shown '^menu$' || continue
    sleep 0.5
    [ "$attempt" -gt 1 ] || shoot "preset list"
    # Its second row (rows 19 high): "(1) - Evening".
    rightmost_menu || continue
    xdotool mousemove $((MX + 60)) $((MY + 28)) sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
    wait_for 100 shown "$INFO"
done
shown "$INFO" || fail "choosing \"(1) - Evening\" showed no message"
sleep 0.5
step "preset applied"
[ "$(frames_of dsp1 control "Set /Dev/CurrentPreset:")" -gt "$recalls" ] || fail "dsp1 was not told to recall the preset"
grep -F " dsp1 control " "$SITE/frames.log" | grep -F "Set /Dev/CurrentPreset:" | tail -n 1
xdotool key Return
wait_for 100 gone "$INFO" || fail "Return did not close the message"
sleep 1
park
step "active preset"
! same "$SHOT" "$WORK/no_active.xwd" "$ACTIVE" || fail "after the recall the bar still says \"No Active Preset :\""

# --- 5. -------------------------------------------------------------------------------------------

live_back_to_design
console_interrupt_app
scenario_keep_frames
echo "PASS"
