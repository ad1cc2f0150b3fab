#!/bin/sh
# ctest-timeout: 400
# A user who switched the start-up menu off, on the built application against
# the simulated site (scenario_common.sh: two namespaces, own display, fresh
# HOME):
#
#  1. The settings hold the start-up menu off: the application starts in the
#     network view, with no start-up dialog, and the site's devices show as
#     tiles.
#  2. A right click on the network view's background, "Open Project..." of
#     its popup (chosen with the keyboard: the first item is greyed without a
#     selection, the project items follow the clock sync and the remote
#     search): the project file chooser. The saved project's path typed: the
#     project view shows its processor.
#  3. SIGINT: an orderly end; the project file is as it was.
#
# usage: start_menu_off.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'DISPLAY_STARTUP="FALSE" LOG_TO_FILE="TRUE"'
scenario_start_site
live_write_project
cp "$PROJECT" "$WORK/project_before.pjxml"
console_start_app "$BIN"
console_wait_main_window
console_origin

# --- 1. the network view, no start-up menu -------------------------------------------------------

STARTUP='Application Startup$'
# The tiles' green bodies along the network view's first row.
TILEROW=$(region 1000 40 0 90)
tiles_shown() { shoot; box_of "$SHOT" "$TILEROW" "#008000" && [ "$BW" -gt 150 ]; }
wait_secs 60 tiles_shown || fail "no device tiles in the network view within 60 s"
shown "$STARTUP" && fail "the start-up dialog showed although it is switched off"
park
step "network view without the start-up menu"

# --- 2. the popup's Open Project... ----------------------------------------------------------------

CHOOSER='^Please select the project file to open\.$'
open_chooser() {
    for attempt in 1 2 3; do
        xdotool mousemove $((CX + 640)) $((CY + 500)) sleep 0.3 click 3 sleep 0.8
        step "network view popup ($attempt)"
        xdotool key Down sleep 0.15 key Down sleep 0.15 key Down sleep 0.15 key Down sleep 0.3 key Return
        wait_for 50 shown "$CHOOSER" && return 0
        xdotool key Escape
    done
    return 1
}
open_chooser || fail "the network view's popup gave no project file chooser"
sleep 0.5
step "project file chooser"
pv_chooser_open "$PROJECT"
# The project view: its canvas tile (ground and dots only) right of the
# processor, where the network view has its plain grey, and the processor's
# black name bar at the canvas's top left.
GRID=$(region 40 40 700 300)
NAMEBAR=$(region 200 10 260 36)
opened() { shoot; [ "$(colours "$SHOT" "$GRID")" -eq 2 ] && box_of "$SHOT" "$GRID" "#$GRID_DOT" && box_of "$SHOT" "$NAMEBAR" "#000000"; }
wait_secs 60 opened || fail "no project view with the processor within 60 s of opening the file"
sleep 1
park
step "project opened from the network view"

# --- 3. the end ---------------------------------------------------------------------------------------

console_interrupt_app
cmp -s "$PROJECT" "$WORK/project_before.pjxml" || fail "opening the project changed its file"
step "ended"
scenario_keep_frames
echo "PASS"
