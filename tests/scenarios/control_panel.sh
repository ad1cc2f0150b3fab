#!/bin/sh
# ctest-timeout: 480
# A CAN control panel of a processor designed in a new user's hands, on the
# built application (scenario_common.sh: two namespaces, own display, fresh
# HOME; the site only gives the application its network):
#
#  1. The application starts on projects/level_to_meter.pjxml (the processor
#     "Main Hall DSP" with the CAN option, Level -> RMS meter).
#  2. The tile's "CAN Bus Controller" button (the canvas scrolled down to the
#     tile's foot): the CAN controller's editor opens below the project
#     panel's title bar, the library beside it lists the panel control
#     components.
#  3. "New Panel", the CAN panel dialog's Ok with its proposals (4 buttons
#     and a knob, bus id 0): the page shows its four buttons and its knob,
#     all unbound (pink).
#  4. A double click on the processor's body opens its schematic, moved right
#     by its title bar so that the knob shows beside it; a double click on the
#     Level module opens its parameter panel.
#  5. The Gain dial Ctrl-dragged from that panel onto the knob: the knob is
#     bound (green); selected, the property panel names the Gain and lists
#     the binding (the processor, Level, channel) in its control list.
#  6. Saved with the title bar's save button: the file's CAN page holds the
#     knob bound to Level's Gain (the module's name and id, parameter 0, the
#     current family's DSP type).
#  7. Opened again from the file, the CAN Bus Controller button: the page is
#     back with its knob bound.
#
# usage: control_panel.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site

# --- 1. the processor's project ------------------------------------------------------------------

live_start_on_project
# A point of the tile's black name bar (the tile at the canvas's top left).
TX=$((CX + 450)); TY=$((CY + 39))

# --- 2. the CAN controller from the tile's button ------------------------------------------------

# An unbound control: its pink tint (30 %) over the grey canvas.
UNBOUND=AE9B9E
# The library's tree of panel control components: its root's text,
# "Panel Control Components", is far wider than the devices' root "Devices".
panel_library() { box_of "$SHOT" "$(region 220 16 12 46)" "#262626" && [ "$BW" -gt 150 ]; }
# The knob of the CAN page (100 x 100 at 140, 20 of the page) in a colour.
KNOBX=$((CX + 585)); KNOBY=$((CY + 87))
knob_is() { shoot; [ "$(pixel "$SHOT" "$KNOBX" "$KNOBY")" = "$1" ]; }
# Bound: tinted green (mixed with the selection's orange while selected).
knob_green() { shoot; [ "$(convert "$SHOT" -crop "1x1+$KNOBX+$KNOBY" +repage -format '%[fx:g-b>0.2?1:0]' info:)" = 1 ]; }
open_can_editor() {
    pv_open_can_editor "tile buttons"
    sleep 1
}
open_can_editor
step "CAN controller"

# --- 3. a new page ----------------------------------------------------------------------------------

DIALOG='^Rename Page$'
click_until $((CX + 305)) $((CY + 69)) "" shown "$DIALOG" || fail "New Panel opened no CAN panel dialog"
sleep 1
step "CAN panel dialog"
# Its Ok (the framework's window place is off by the frame: found as measured).
w=$(visible "$DIALOG")
eval "$(xdotool getwindowgeometry --shell "$w")"
click_until $((X + 174)) $((Y + HEIGHT - 46)) "" gone "$DIALOG" || fail "Ok did not close the CAN panel dialog"
wait_for 50 knob_is "$UNBOUND" || fail "the new page shows no unbound knob"
park
sleep 1
step "new page"
# Its four buttons too, unbound.
for y in 87 147 207 267; do
    [ "$(pixel "$SHOT" $((CX + 480)) $((CY + y)))" = "$UNBOUND" ] || fail "no unbound button at page row $y"
done
# The library offers the panel control components (the page's editor has the focus).
shoot
panel_library || fail "the library does not offer the panel control components beside the CAN page"

# --- 4. the schematic and the Level panel ----------------------------------------------------------

cp "$SHOT" "$WORK/page.xwd"
# The schematic editor opens where the CAN editor is, over its New Panel button.
schematic() { shoot; [ "$(pixel "$SHOT" $((CX + 305)) $((CY + 69)))" != "$(pixel "$WORK/page.xwd" $((CX + 305)) $((CY + 69)))" ]; }
# The tile's body left of its buttons (the canvas may have scrolled to its end: found from the foot).
double_click_until $((FOOTX - 89)) $((FOOTY - 40)) schematic || fail "no schematic editor after three double clicks on the processor"
sleep 1
step "schematic"
# Moved right by its title bar (clamped at the project panel's right edge): the knob shows again.
moved() { knob_is "$UNBOUND"; }
for attempt in 1 2 3; do
    drag $((CX + 450)) $((CY + 41)) $((CX + 780)) $((CY + 41))
    park
    wait_for 30 moved && break
done
moved || fail "the schematic editor did not move off the knob"
step "schematic moved"
cp "$SHOT" "$WORK/schematic.xwd"
level_panel() { shoot; [ "$(pixel "$SHOT" $((CX + 700)) $((CY + 385)))" != "$(pixel "$WORK/schematic.xwd" $((CX + 700)) $((CY + 385)))" ]; }
double_click_until $((CX + 770)) $((CY + 357)) level_panel || fail "no parameter panel after three double clicks on Level"
sleep 1
park
step "Level's panel"

# --- 5. the Gain dragged onto the knob ---------------------------------------------------------------

# The Gain dial, Ctrl held: a drag of the control's view, not a turn.
for attempt in 1 2 3; do
    xdotool keydown ctrl
    drag $((CX + 772)) $((CY + 367)) $((CX + 585)) $((CY + 127))
    xdotool keyup ctrl
    park
    wait_for 30 knob_green && break
done
knob_green || fail "the knob is not bound after three drags of the Gain dial onto it"
step "Gain dropped on the knob"
# Selected with a click: the property panel names the bound parameter.
xdotool mousemove "$KNOBX" "$KNOBY" sleep 0.3 click 1
sleep 1
park
sleep 1
step "knob selected"
# Its control list: one grey row naming the processor, Level and its channel.
listed() { shoot; box_of "$SHOT" "$(region 180 20 1045 487)" "#9A9A9A" && [ "$BW" -ge 170 ] && [ "$BH" -ge 18 ]; }
wait_for 30 listed || fail "the property panel's control list shows no entry for the knob"

# --- 6. saved ------------------------------------------------------------------------------------------

BEFORE=$(md5sum <"$PROJECT")
saved() { [ "$(md5sum <"$PROJECT")" != "$BEFORE" ]; }
click_until $((CX + 995)) $((CY + 16)) "" saved || fail "the save button did not write the project"
sleep 1
step "saved"
cp "$PROJECT" "$OUT/${SCENARIO}_saved.pjxml"
xmllint --noout "$PROJECT" || fail "the saved project is not well-formed"
PAGE='//DORVAN_DSP_DEVICE/CAN_CONTROLLER/CAN_PANEL'
[ "$(xmllint --xpath "count($PAGE)" "$PROJECT")" = "1" ] || fail "the saved CAN controller has not one page"
[ "$(xmllint --xpath "string($PAGE/@RESOURCE)" "$PROJECT")" = "CAN_S4K1_xml" ] || fail "the saved page is not made from the 4 buttons and knob template"
KNOB="$PAGE/COMPONENT[@DEF_ID='113005']"
[ "$(xmllint --xpath "count($KNOB/DSP_CONTROL)" "$PROJECT")" = "1" ] || fail "the saved knob is not bound to one parameter"
LEVEL_ID=$(xmllint --xpath "string(//SCHEMATIC//COMPONENT[@NAME='Level__0']/@COMP_ID)" "$PROJECT")
for check in "MN=Level__0" "MID=$LEVEL_ID" "P=0" "DSP_TYPE=1"; do
    [ "$(xmllint --xpath "string($KNOB/DSP_CONTROL/@${check%%=*})" "$PROJECT")" = "${check#*=}" ] \
        || fail "the saved knob's binding has not $check"
done
[ "$(xmllint --xpath "count($PAGE/COMPONENT[@DEF_ID='113004']/DSP_CONTROL)" "$PROJECT")" = "0" ] \
    || fail "a button of the saved page is bound"
console_interrupt_app

# --- 7. opened again ----------------------------------------------------------------------------------

pv_reopen "$PROJECT"
step "opened again"
open_can_editor
wait_for 50 knob_green || fail "the reopened page does not show its knob bound"
step "CAN page again"
[ "$(pixel "$SHOT" $((CX + 480)) $((CY + 87)))" = "$UNBOUND" ] || fail "the reopened page's first button is not unbound"
console_interrupt_app
echo "PASS"
