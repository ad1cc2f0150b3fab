#!/bin/sh
# A new user's first project on the built application, driven with xdotool
# on the real window, with the simulated site on the network
# (scenario_common.sh: two namespaces, display 1280 x 800, a window manager,
# a fresh HOME):
#
#  1. The start-up dialog (shown on a fresh HOME's first run):
#     "New Design Project".
#  2. The project view: the grid canvas, the title block in its lower right,
#     the library beside it.
#  3. A device dragged from the library onto the canvas: its corner on the
#     grid point at or before where the pointer let go, selected (the red
#     handles around it), its properties shown.
#  4. Moved by (100, 50): the device and its properties follow.
#  5. Ctrl+Z: the device back where it was dropped.
#  6. The online button: online at once (red title bar, the side panels'
#     online face); the question whether to save (Yes) and the file chooser
#     (the project saved as NewUser.pjxml in HOME), then the go-online
#     dialog (or the mapping's warning); Cancel: design mode as before.
#  7. SIGINT: an orderly end; the saved project holds the one device at the
#     place of the drop, not of the move.
#  8. Opened again from the saved file (as a double click on it does: the
#     file as the program's argument): the device where it was saved;
#     moved by (100, 50) again and saved with the title bar's save button,
#     without a question; the file then holds it at the new place and
#     otherwise what it held before.
#  9. Opened once more: the device at the new place; SIGINT leaves the file
#     as it was (nothing is saved that the user did not save). The site's
#     frame log: the devices' information was read, and nothing was loaded
#     onto any device.
#
# A screenshot of every step goes to the output folder ("first_project_*.png").
# Places on the screen come from the console's fixed layout (library and
# property columns 250 wide, the panel's title bar 30 high, the menu bar 24
# high) and from the dialogs' own layouts; results are read from
# screenshots (ImageMagick), window titles (xdotool) and the saved file.
#
# usage: first_project.sh <MorixConsole> <morix_site_sim> <output folder>
# The application starts three times.
# ctest-timeout: 480
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$SCENARIO_DIR/helpers/project_view.sh"

scenario_enter "$@"

console_start_display
scenario_start_site

# The settings a user has who asked for the start-up dialog.
DATA="$HOME/.MorixConsole/MorixConsole"
scenario_write_settings 'DISPLAY_STARTUP="TRUE" LOG_TO_FILE="TRUE"'

console_start_app "$BIN"
console_wait_main_window

# Screen places, image checks, clicks and drags (helpers/project_view.sh).
SHOT="$WORK/shot.xwd"

# --- 1. the start-up dialog -------------------------------------------------------------------

STARTUP='Application Startup$'
wait_for 1200 shown "$STARTUP" || fail "no start-up dialog within 120 s"
sleep 0.5
shoot start_up_dialog
console_origin

# The canvas; the part of it above the title block, where the device goes;
# a corner of it where the grid shows (its top-left pixel no dot).
CANVAS=$(region 775 722 252 33)
DEVICES=$(region 763 520 252 33)
GRID=$(region 40 40 262 45)
project_view() {
    shoot
    [ "$(colours "$SHOT" "$GRID")" -eq 2 ] && [ "$(pixel "$SHOT" $((CX + 262)) $((CY + 45)))" != "$GRID_DOT" ] \
        && box_of "$SHOT" "$GRID" "#$GRID_DOT"
}
# "New Design Project", the first choice (50, 95, 150 x 30 in the dialog).
click_until 125 110 "$STARTUP" gone "$STARTUP" || fail "New Design Project did not close the start-up dialog"
wait_for 600 project_view || fail "no project view within 60 s of New Design Project"

# --- 2. the project view ----------------------------------------------------------------------

sleep 0.5
shoot project_view
# The grid: a dot every 10 pixels; its phase on the screen places the canvas's grid points.
box_of "$SHOT" "$GRID" "#$GRID_DOT" || fail "no grid dots on the canvas"
DOTX=$((BX % 10)); DOTY=$((BY % 10))
[ "$(pixel "$SHOT" $((BX + 10)) $((BY + 10)))" = "$GRID_DOT" ] && [ "$(pixel "$SHOT" $((BX + 5)) $((BY + 5)))" != "$GRID_DOT" ] \
    || fail "the grid dots are not 10 pixels apart"
# The title block: a white block with its texts in the lower right of the canvas.
title_block() { box_of "$SHOT" "$CANVAS" "#FFFFFF" && [ "$BW" -ge 250 ] && [ "$BH" -ge 150 ] || { shoot; false; }; }
wait_for 50 title_block || fail "no title block on the canvas"
convert "$SHOT" "$OUT/${SCENARIO}_project_view_title_block.png"
echo "title block: ${BW}x${BH} at $BX,$BY"
[ $((BX + BW)) -ge $((CX + 950)) ] && [ $((BY + BH)) -ge $((CY + 700)) ] || fail "title block not in the lower right"
[ "$(colours "$SHOT" "${BW}x${BH}+${BX}+${BY}")" -gt 2 ] || fail "the title block has no text"
# The library: the device tree beside the canvas.
LIBRARY=$(region 245 650 0 45)
[ "$(colours "$SHOT" "$LIBRARY")" -gt 2 ] || fail "no library tree"
# The properties below the project's own: nothing yet.
PROPERTIES=$(region 238 300 1036 237)
[ "$(colours "$SHOT" "$PROPERTIES")" -eq 1 ] || fail "properties shown before anything is selected"

# --- 3. a device from the library onto the canvas -----------------------------------------------

# Open "YV/YW Processors" (the second row of the tree) and its "Processors"
# (the third): the first device leaf is the fourth row.
park
shoot
cp "$SHOT" "$WORK/before.xwd"
tree_changed() { park; shoot; ! same "$SHOT" "$WORK/before.xwd" "$LIBRARY"; }
click_until $((CX + 14)) $((CY + 71)) "" tree_changed || fail "the library branch did not open"
cp "$SHOT" "$WORK/before.xwd"
click_until $((CX + 24)) $((CY + 89)) "" tree_changed || fail "the library's sub-branch did not open"
sleep 0.3
shoot library_open

DROPX=$((CX + 600)); DROPY=$((CY + 287))
selected() { shoot; box_of "$SHOT" "$DEVICES" "#FF0000"; }
dropped=""
for attempt in 1 2 3; do
    drag $((CX + 55)) $((CY + 106)) "$DROPX" "$DROPY"
    park
    wait_for 100 selected && { dropped=yes; break; }
done
[ -n "$dropped" ] || fail "no selected device on the canvas after dragging the library leaf"
sleep 0.5
shoot device_dropped
selected || fail "the dropped device lost its selection"
DX=$BX; DY=$BY; DW=$BW; DH=$BH
echo "dropped: ${DW}x${DH} at $DX,$DY (pointer let go at $DROPX,$DROPY)"
# On the grid, at the grid point at or before where the pointer let go.
[ $(((DX - DOTX) % 10)) -eq 0 ] && [ $(((DY - DOTY) % 10)) -eq 0 ] || fail "device at $DX,$DY is off the grid"
[ "$DX" -le "$DROPX" ] && [ $((DROPX - DX)) -lt 10 ] && [ "$DY" -le "$DROPY" ] && [ $((DROPY - DY)) -lt 10 ] \
    || fail "device at $DX,$DY, dropped at $DROPX,$DROPY"
[ "$DW" -ge 40 ] && [ "$DH" -ge 40 ] || fail "device ${DW}x${DH}"
# Its title bar (black), by which it is found again when no longer selected.
box_of "$SHOT" "$DEVICES" "#000000" || fail "the device has no title bar"
BAR="${BW}x${BH}+${BX}+${BY}"
# Its properties shown.
[ "$(colours "$SHOT" "$PROPERTIES")" -gt 5 ] || fail "no properties shown for the dropped device"
cp "$SHOT" "$WORK/dropped.xwd"

# --- 4. moved ---------------------------------------------------------------------------------

moved() { selected && [ "$BX" -eq $((DX + 100)) ] && [ "$BY" -eq $((DY + 50)) ]; }
GRABX=$((DX + DW * 3 / 4)); GRABY=$((DY + DH * 2 / 3))
for attempt in 1 2 3; do
    drag "$GRABX" "$GRABY" $((GRABX + 100)) $((GRABY + 50))
    park
    wait_for 50 moved && break
    selected && [ "$BX" -eq "$DX" ] && [ "$BY" -eq "$DY" ] || fail "the device moved to $BX,$BY, not by 100,50 from $DX,$DY"
done
moved || fail "the device did not move"
sleep 0.3
shoot device_moved
moved || fail "the moved device went elsewhere"
[ "$BW" -eq "$DW" ] && [ "$BH" -eq "$DH" ] || fail "the moved device is ${BW}x${BH}, not ${DW}x${DH}"
# The position group of the properties (X and Y) changed with it.
! same "$SHOT" "$WORK/dropped.xwd" "$(region 238 100 1036 185)" || fail "the properties did not follow the move"

# --- 5. Ctrl+Z --------------------------------------------------------------------------------

bar_at() { shoot; box_of "$SHOT" "$DEVICES" "#000000" && [ "${BW}x${BH}+${BX}+${BY}" = "$1" ]; }
box_of "$SHOT" "$DEVICES" "#000000" || fail "the moved device has no title bar"
MOVEDBAR="${BW}x${BH}+${BX}+${BY}"
undone=""
for attempt in 1 2 3; do
    xdotool key ctrl+z
    wait_for 50 bar_at "$BAR" && { undone=yes; break; }
    bar_at "$MOVEDBAR" || fail "Ctrl+Z left the device's title bar at ${BW}x${BH}+${BX}+${BY}"
done
[ -n "$undone" ] || fail "Ctrl+Z did not take the device back"
sleep 0.3
shoot move_undone
bar_at "$BAR" || fail "the device went elsewhere after Ctrl+Z"

# --- 6. online, and back with Cancel ----------------------------------------------------------

MODE=$(region 138 28 252 3)
cp "$SHOT" "$WORK/design.xwd"
online_face() {
    shoot
    [ "$(pixel "$SHOT" $((CX + 262)) $((CY + 5)))" = "FF0000" ] && ! same "$SHOT" "$WORK/design.xwd" "$LIBRARY"
}
# The online button in the middle of the panel's title bar: online at once;
# the project is new, so the question whether to save it first follows.
QUESTION='^Please Select$'
went_online() { online_face || shown "$QUESTION"; }
pv_online_button_until went_online || fail "the online button did not take the project online"
wait_for 100 online_face || fail "the project panel did not turn to online mode (title bar $(pixel "$SHOT" $((CX + 262)) $((CY + 5))))"
shoot online

# Yes, at 146, 127 of the box.
wait_for 100 shown "$QUESTION" || fail "no question whether to save before going online"
shoot save_question
click_until 146 127 "$QUESTION" gone "$QUESTION" || fail "Yes did not close the question"
# The chooser opens in HOME.
pv_chooser_save NewUser.pjxml file_chooser

# Then the go-online dialog, or the mapping's warning.
DIALOG='^Load Design to Device\(s\)$'
WARNING='^Warning Detected\.$'
either() { shown "$DIALOG" || shown "$WARNING"; }
wait_for 300 either || fail "neither the go-online dialog nor the mapping's warning within 30 s"
sleep 0.5
if shown "$DIALOG"; then
    shoot go_online_dialog
    # Cancel: (900 - 4 + 70) / 2, 490 - 44, 70 x 30 in the dialog.
    click_until 518 461 "$DIALOG" gone "$DIALOG" || fail "Cancel did not close the go-online dialog"
else
    # Either of its buttons leads back to design mode.
    shoot mapping_warning
    for attempt in 1 2 3; do
        xdotool key Return
        wait_for 30 gone "$WARNING" && break
        xdotool key Escape
        wait_for 30 gone "$WARNING" && break
    done
    gone "$WARNING" || fail "the mapping's warning stayed"
fi

design_face() { shoot; same "$SHOT" "$WORK/design.xwd" "$MODE" && same "$SHOT" "$WORK/design.xwd" "$LIBRARY"; }
wait_for 50 design_face || fail "not back in design mode"
sleep 0.3
shoot back_in_design
design_face || fail "design mode left again"
bar_at "$BAR" || fail "the device is elsewhere after going back to design mode"
[ -z "$(visible "$DIALOG")" ] && [ -z "$(visible "$QUESTION")" ] || fail "a dialog is still open"

# --- 7. the end, and what was saved -----------------------------------------------------------

console_interrupt_app

SAVED="$HOME/NewUser.pjxml"
[ -f "$SAVED" ] || fail "no $SAVED"
xmllint --noout "$SAVED" || fail "the saved project is not well-formed"
[ "$(xmllint --xpath 'count(/BERNOW/PROJECT/*[@COMP_ID])' "$SAVED")" = "1" ] || fail "the saved project has not one device"
X=$(xmllint --xpath 'string(/BERNOW/PROJECT/*[@COMP_ID]/@X)' "$SAVED")
Y=$(xmllint --xpath 'string(/BERNOW/PROJECT/*[@COMP_ID]/@Y)' "$SAVED")
W=$(xmllint --xpath 'string(/BERNOW/PROJECT/*[@COMP_ID]/@WIDTH)' "$SAVED")
H=$(xmllint --xpath 'string(/BERNOW/PROJECT/*[@COMP_ID]/@HEIGHT)' "$SAVED")
echo "saved: ${W}x${H} at $X,$Y"
[ "$W" = "$DW" ] && [ "$H" = "$DH" ] || fail "saved size ${W}x${H}, shown ${DW}x${DH}"
# The canvas's origin is a grid point within 10 pixels above and left of
# its first visible pixel (the view is not scrolled): the device saved at
# the place of the drop, not of the move.
[ $((X % 10)) -eq 0 ] && [ $((Y % 10)) -eq 0 ] || fail "saved at $X,$Y, off the grid"
ORIGINX=$((DX - X)); ORIGINY=$((DY - Y))
[ $(((ORIGINX - DOTX) % 10)) -eq 0 ] && [ $(((ORIGINY - DOTY) % 10)) -eq 0 ] \
    && [ "$ORIGINX" -le $((CX + 252)) ] && [ "$ORIGINX" -gt $((CX + 242)) ] \
    && [ "$ORIGINY" -le $((CY + 33)) ] && [ "$ORIGINY" -gt $((CY + 23)) ] \
    || fail "saved at $X,$Y: not where it was dropped (shown at $DX,$DY)"
step "saved and ended"

# --- 8. opened again from the saved file, moved and saved ----------------------------------------

cp "$SAVED" "$WORK/first_save.pjxml"
# Kept apart: the window's geometry lands in X and Y.
SX=$X; SY=$Y
# The application on the saved file, as a double click on it starts it:
# the project view with the device's title bar at $1.
reopen() {
    mv "$WORK/app.log" "$WORK/app_before_$2.log"
    STEP="$2"
    # The pointer away from the save button it was left on: the new window's
    # tooltip there ("Save Project", black text) reaches into the canvas
    # region where the title bar is looked for.
    park
    $TIED "$BIN" "$SAVED" >"$WORK/app.log" 2>&1 &
    APP=$!
    console_wait_main_window
    console_origin
    DEVICES=$(region 763 520 252 33)
    wait_for 600 bar_at "$1" || fail "the device's title bar not at $1 within 60 s of opening $SAVED"
    sleep 0.5
    step "$2"
}
reopen "$BAR" "opened from the file"
park
GRABX=$((DX + DW * 3 / 4)); GRABY=$((DY + DH * 2 / 3))
for attempt in 1 2 3; do
    drag "$GRABX" "$GRABY" $((GRABX + 100)) $((GRABY + 50))
    park
    wait_for 50 bar_at "$MOVEDBAR" && break
done
bar_at "$MOVEDBAR" || fail "the reopened device did not move by 100,50 (title bar at ${BW}x${BH}+${BX}+${BY})"
step "reopened device moved"
# The save button of the panel's title bar (the disk beside the close cross).
saved_moved() {
    [ "$(xmllint --xpath 'string(/BERNOW/PROJECT/*[@COMP_ID]/@X)' "$SAVED" 2>/dev/null)" = "$((SX + 100))" ] \
        && [ "$(xmllint --xpath 'string(/BERNOW/PROJECT/*[@COMP_ID]/@Y)' "$SAVED" 2>/dev/null)" = "$((SY + 50))" ]
}
click_until $((CX + 995)) $((CY + 16)) "" saved_moved || { cp "$SAVED" "$OUT/${SCENARIO}_not_saved.pjxml"; fail "the save button did not save the moved device"; }
sleep 0.5
step "saved with the save button"
[ -z "$(visible "$QUESTION")" ] && [ -z "$(visible "$CHOOSER")" ] || fail "saving a project that has its file asked again"
xmllint --noout "$SAVED" || fail "the project saved again is not well-formed"
# Apart from the device's place the file holds what it held.
sed "s/ X=\"$SX\" Y=\"$SY\"/ X=\"$((SX + 100))\" Y=\"$((SY + 50))\"/" "$WORK/first_save.pjxml" >"$WORK/expected.pjxml"
if ! cmp -s "$WORK/expected.pjxml" "$SAVED"; then
    diff "$WORK/expected.pjxml" "$SAVED" | head -n 20 >&2
    fail "the project saved again differs from the first save by more than the device's place"
fi
console_interrupt_app

# --- 9. opened once more: where it was saved; nothing saved unasked --------------------------------

cp "$SAVED" "$WORK/second_save.pjxml"
reopen "$MOVEDBAR" "opened again at the new place"
console_interrupt_app
cmp -s "$WORK/second_save.pjxml" "$SAVED" || fail "the project file changed though the user saved nothing"
step "ended without saving"

# The site's view: the application found the devices (their information
# read) and, the go-online dialog cancelled, loaded nothing onto any of them.
[ "$(frames_of dsp1 control DevInfo)" -ge 1 ] || fail "the application never read the site's devices"
PUSHED=$(grep -E " (control|update) \\\\x1B(Upload|UploadFile|ProjectGroup|DeleteFile) " "$SITE/frames.log" | head -n 3)
[ -z "$PUSHED" ] || fail "a cancelled go-online sent data to a device: $PUSHED"
scenario_keep_frames
echo "PASS"
