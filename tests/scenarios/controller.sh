#!/bin/sh
# ctest-timeout: 700
# The project's controller (its control-logic schematic) in a new user's
# hands, on the built application (scenario_common.sh: two namespaces, own
# display, fresh HOME; the site only gives the application its network):
#
#  1. A new design project; the current-family processor found by the
#     library's search and dropped on the canvas; its option dialog closed
#     with Ok (it takes the scheduler and controller roles).
#  2. The tile's "Project Controller" button (the canvas scrolled down to the
#     tile's foot): the control-logic editor opens below the project panel's
#     title bar, the library beside it lists the control-logic modules.
#  3. The NOT and the AND blocks (NOT____C, AND____C) found by the library's search and dropped
#     on the editor's canvas; the NOT's output dragged onto the AND's first
#     input: a link.
#  4. Saved with the title bar's save button into a new file; the file's
#     control-logic schematic holds the two modules and the link from the
#     NOT to the AND.
#  5. Opened again from the file: the popup's "Edit Project Universal
#     Controller Configuration" shows the two modules and the link again.
#
# usage: controller.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"

scenario_enter "$@"
console_start_display
scenario_start_site
scenario_write_settings 'DISPLAY_STARTUP="TRUE" LOG_TO_FILE="TRUE"'
console_start_app "$BIN"
console_wait_main_window

# --- 1. a new project with the processor ------------------------------------------------------

pv_new_project
step "project view"
pv_drop_processor

# --- 2. the controller from the tile's button -------------------------------------------------

tile_foot_into_view || fail "the tile's foot did not come into view"
step "tile buttons"
# The editor's title bar (grey #A9A9A9) just below the project panel's, right of its title.
# The library then lists the control-logic modules: its root's text,
# "Controller Control Modules", is far wider than that of the presets' tree
# that the schedule editor shows.
editor_shown() {
    shoot
    [ "$(pixel "$SHOT" $((CX + 560)) $((CY + 41)))" = "A9A9A9" ] && box_of "$SHOT" "$(region 220 16 12 46)" "#262626" \
        && [ "$BW" -gt 120 ]
}
click_until "$FOOTX" $((FOOTY - 22)) "" editor_shown || fail "the Project Controller button opened no control-logic editor"
park
sleep 1
step "controller editor"
# The library beside it: the control-logic modules' tree (its root and branches).
[ "$(colours "$SHOT" "$(region 200 120 10 48)")" -gt 2 ] || fail "no control-logic library beside the editor"

# --- 3. two modules and a link ----------------------------------------------------------------

# Maximised first (its title bar's maximise button), so that the canvas is roomy.
xdotool mousemove $((CX + 656)) $((CY + 41)) sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
maximised() { shoot; [ "$(pixel "$SHOT" $((CX + 900)) $((CY + 41)))" = "A9A9A9" ]; }
wait_for 30 maximised || fail "the control-logic editor did not maximise"
park
step "editor maximised"

# A module's name bar (grey #8A8A8A) in a region of the canvas: sets BX BY BW BH.
CANVAS_LEFT=$(region 250 300 260 60)
CANVAS_RIGHT=$(region 250 300 520 60)
module_in() { shoot; box_of "$SHOT" "$1" "#8A8A8A" && [ "$BW" -ge 80 ]; }
# A module found by the library's search (the first result) dropped at X Y (console coordinates).
drop_module() {
    pv_library_search "$1"
    step "search $1"
    for attempt in 1 2 3; do
        drag $((CX + 90)) $((CY + 69)) $((CX + $2)) $((CY + $3))
        park
        wait_for 50 module_in "$4" && return 0
    done
    fail "no module on the canvas after dropping $1"
}
drop_module "NOT____C" 320 150 "$CANVAS_LEFT"
NOTX=$BX; NOTY=$BY; NOTW=$BW
echo "NOT: name bar ${BW}x${BH} at $BX,$BY"
drop_module "AND____C" 580 150 "$CANVAS_RIGHT"
ANDX=$BX; ANDY=$BY
echo "AND: name bar ${BW}x${BH} at $BX,$BY"
pv_library_done
step "modules dropped"

# The link: the NOT's output point (right column, first point 35 below the
# module's top) dragged onto the AND's first input (left column). The name
# bar starts 3 in from the module's sides and 2 below its top.
OUTX=$((NOTX - 3 + NOTW + 6 - 3 - 8)); OUTY=$((NOTY - 2 + 40))
INX=$((ANDX - 3 + 3 + 8)); INY=$((ANDY - 2 + 40))
# Between the two modules, along the points' row: the link, orange (4 wide)
# while selected as it is when just made, dark blue (1 wide) otherwise.
LINK_REGION="$((ANDX - NOTX - NOTW - 20))x12+$((NOTX + NOTW + 10))+$((OUTY - 6))"
# The thin blue line is drawn smoothed over two rows, so its pixels are told
# by their blue standing above their red.
linked() {
    shoot
    if [ "${1:-}" = selected ]; then
        box_of "$SHOT" "$LINK_REGION" "#FFA500" || return 1
    else
        set -- $(convert "$SHOT" -crop "$LINK_REGION" +repage -fx 'b-r>0.15?1:0' -format %@ info: | tr 'x+' '  ')
        [ $# -eq 4 ] && BW=$1 || return 1
    fi
    [ "$BW" -ge $((ANDX - NOTX - NOTW - 20)) ]
}
for attempt in 1 2 3; do
    drag "$OUTX" "$OUTY" "$INX" "$INY"
    park
    wait_for 30 linked selected && break
done
linked selected || fail "no link drawn from the NOT's output to the AND's input"
step "linked"
# A click on the empty canvas: nothing selected, the link dark blue.
click_until $((CX + 450)) $((CY + 450)) "" linked || fail "the link is not shown unselected"

# --- 4. saved ---------------------------------------------------------------------------------

# The name typed as users type it, without the extension: the project file
# gets it, so that the open chooser lists it.
pv_save_new Controller
SAVED="$HOME/Controller.pjxml"
sleep 1
step "saved"
[ -e "$HOME/Controller" ] && fail "the project was written without its extension"
[ -f "$SAVED" ] || fail "no Controller.pjxml written"
cp "$SAVED" "$OUT/${SCENARIO}_saved.pjxml"
xmllint --noout "$SAVED" || fail "the saved project is not well-formed"
S='/BERNOW/PROJECT/CTL_SCHEMATIC'
[ "$(xmllint --xpath "count($S/COMPONENT)" "$SAVED")" = "2" ] || fail "the saved control-logic schematic has not two modules"
[ "$(xmllint --xpath "count($S/COMPONENT//CL_LNK)" "$SAVED")" = "1" ] || fail "the saved control-logic schematic has not one link"
# The link leaves the NOT's output for the AND.
FROM=$(xmllint --xpath "string($S/COMPONENT[@NAME='NOT____C']/CL_OUT/CL_LNK/@DSTID)" "$SAVED")
TO=$(xmllint --xpath "string($S/COMPONENT[@NAME='AND____C']/@COMP_ID)" "$SAVED")
[ -n "$TO" ] && [ "$FROM" = "$TO" ] || fail "the saved link does not go from the NOT to the AND ($FROM, $TO)"
console_interrupt_app

# --- 5. opened again --------------------------------------------------------------------------

pv_reopen "$SAVED"
step "opened again"
# The popup's second item, "Edit Project Universal Controller Configuration".
opened=""
for attempt in 1 2 3; do
    # A slow editor may show only now: no second popup over it.
    editor_shown && { opened=yes; break; }
    popup_at "$TX" "$TY" || fail "no popup menu on the tile"
    step "popup"
    menu_item 2 && wait_for 100 editor_shown && { opened=yes; break; }
done
[ -n "$opened" ] || fail "no control-logic editor in the reopened project"
park
sleep 1
step "controller again"
# It opens maximised, as it was saved, with both modules and the link.
wait_for 30 module_in "$CANVAS_LEFT" && wait_for 30 module_in "$CANVAS_RIGHT" \
    || fail "the reopened control-logic schematic lacks a module"
wait_for 30 linked || fail "the reopened control-logic schematic shows no link"
console_interrupt_app
echo "PASS"
