#!/bin/sh
# A new user's first design on the built application (scenario_common.sh:
# two namespaces, own display, a fresh HOME without any settings: the
# console's first run on this computer), with the simulated site on the
# network:
#
#  1. The first run shows the start-up dialog (it is the newcomer's only way
#     to a project) and writes the settings with it left on.
#  2. "New Design Project": the project view.
#  3. A 16-slot processor found by the library's search and dropped; in its
#     option dialog an 8-channel analog input card in slot 1 and an output
#     card in slot 2; Ok: the dialog leaves nothing drawn behind, and the
#     property panel names both cards at once.
#  4. Saved with the title bar's button (the file chooser): no message; the
#     file holds the two cards in their slots.
#  5. A double click on the processor's title opens its schematic, which
#     fills the project view with its maximise button; the library then
#     offers the DSP modules.
#  6. SIGINT: an orderly end; the settings keep the start-up dialog on.
#
# usage: first_design.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"

scenario_enter "$@"
console_start_display
scenario_start_site
DATA="$HOME/.MorixConsole/MorixConsole"
[ ! -e "$DATA" ] || fail "the data folder exists before the first run"

console_start_app "$BIN"
console_wait_main_window

# --- 1. the start-up dialog on the first run ---------------------------------------------------

STARTUP='Application Startup$'
wait_for 1200 shown "$STARTUP" || fail "no start-up dialog on the first run within 120 s"
sleep 0.5
step "start-up dialog on the first run"
grep -q 'DISPLAY_STARTUP="TRUE"' "$DATA/Settings.xml" 2>/dev/null || fail "the first run's settings turn the start-up dialog off"
console_origin

# --- 2. New Design Project ----------------------------------------------------------------------

GRID=$(region 40 40 262 45)
project_view() { shoot; [ "$(colours "$SHOT" "$GRID")" -eq 2 ] && box_of "$SHOT" "$GRID" "#969696"; }
click_until 125 110 "$STARTUP" gone "$STARTUP" || fail "New Design Project did not close the start-up dialog"
wait_for 600 project_view || fail "no project view within 60 s of New Design Project"
sleep 0.5
step "project view"

# --- 3. a processor with cards ------------------------------------------------------------------

pv_library_search DORVAN_569_16S
OPTIONS='^Device Option Configuration$'
for attempt in 1 2 3; do
    drag $((CX + 90)) $((CY + 69)) $((CX + 300)) $((CY + 206))
    wait_for 100 shown "$OPTIONS" && break
done
shown "$OPTIONS" || fail "no option dialog after dropping the processor"
sleep 1
step "option dialog"
# A slot's list opens on its "None"; the cards follow in the library's
# order: the 8 Channel Analog Input Card three rows below, the output card four.
choose_card() {
    w=$(visible "$OPTIONS")
    xdotool mousemove --window "$w" 435 "$1" sleep 0.3 click 1 sleep 0.8
    step "slot $2 choices"
    n=0
    while [ $n -lt "$3" ]; do xdotool key Down sleep 0.15; n=$((n + 1)); done
    xdotool key Return
    sleep 0.5
}
choose_card 115 1 3
choose_card 140 2 4
step "cards chosen"
pv_option_dialog_ok
# The closed dialog leaves nothing behind, with the pointer still where it
# pressed Ok (a move would have the window repainted anyway): the canvas
# right of the tile is grid alone (two colours), as before the drop.
sleep 1
shoot
[ "$(colours "$SHOT" "$(region 400 250 560 200)")" -eq 2 ] || { step "option dialog still drawn"; fail "the closed option dialog is still drawn on the canvas"; }
park
sleep 0.5
step "processor with cards"
# The property panel's slot rows: slots 1 and 2 name their cards, slot 3 says None as slot 4 does.
slot_row() { echo "120x16+$((CX + 1135))+$((CY + 426 + 20 * ($1 - 1)))"; }
convert "$SHOT" -crop "$(slot_row 3)" +repage "$WORK/slot3.png"
for n in 1 2; do
    convert "$SHOT" -crop "$(slot_row $n)" +repage "$WORK/slot$n.png"
    ! same "$WORK/slot$n.png" "$WORK/slot3.png" "120x16+0+0" || fail "the property panel shows no card in slot $n"
done
convert "$SHOT" -crop "$(slot_row 4)" +repage "$WORK/slot4.png"
same "$WORK/slot4.png" "$WORK/slot3.png" "120x16+0+0" || fail "slots 3 and 4 differ though neither holds a card"

# --- 4. saved, the cards in the file ---------------------------------------------------------------

pv_save_new FirstDesign.pjxml
SAVED="$HOME/FirstDesign.pjxml"
cp "$SAVED" "$OUT/${SCENARIO}_saved.pjxml"
step "saved"
gone '^Warning' || fail "a message after saving the design"
P=/BERNOW/PROJECT/DORVAN_DSP_DEVICE
[ "$(xmllint --xpath "string($P/@CARD_NAME_0)" "$SAVED")" = "CARD_AI8" ] || fail "slot 1 of the saved processor holds no 8-channel input card"
[ "$(xmllint --xpath "string($P/@CARD_NAME_1)" "$SAVED")" = "CARD_AO8" ] || fail "slot 2 of the saved processor holds no 8-channel output card"
[ "$(xmllint --xpath "count($P/@CARD_NAME_2)" "$SAVED")" = "0" ] || fail "the saved processor holds a card in slot 3"

# --- 5. its schematic ------------------------------------------------------------------------------

# A double click on the tile's title opens the processor's schematic in a
# panel at the tile's place; its maximise button fills the project view.
cp "$SHOT" "$WORK/before_schematic.png"
xdotool mousemove $((CX + 470)) $((CY + 208)) sleep 0.4 click --repeat 2 --delay 120 1
schematic_shown() { shoot; ! same "$SHOT" "$WORK/before_schematic.png" "$(region 380 380 330 250)"; }
wait_for 100 schematic_shown || fail "no schematic panel within 10 s of the double click"
sleep 1
step "schematic editor"
xdotool mousemove $((CX + 696)) $((CY + 208)) sleep 0.3 click 1
sleep 2
park
step "schematic maximised"
# The library offers the DSP modules now (its first row, "DSP Modules").
LIBROWS=$(region 240 300 0 45)
convert "$WORK/before_schematic.png" -crop "$LIBROWS" +repage "$WORK/library_before.png"
convert "$SHOT" -crop "$LIBROWS" +repage "$WORK/library_after.png"
! same "$WORK/library_before.png" "$WORK/library_after.png" "240x300+0+0" || fail "the library still offers devices in the schematic"

console_interrupt_app
grep -q 'DISPLAY_STARTUP="TRUE"' "$DATA/Settings.xml" || fail "the start-up dialog is off after the first run"
step "ended"
scenario_keep_frames
echo "PASS"
