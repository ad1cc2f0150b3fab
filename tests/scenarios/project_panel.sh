#!/bin/sh
# ctest-timeout: 720
# A page of the processor's own touch-panel design (its embedded controller,
# "Hall Panel", brought in with the processor's design file) bound to the
# processor's modules in a user's hands, on the built application
# (scenario_common.sh):
#
#  1. The application starts on projects/panel_page.pjxml (the processor
#     "Main Hall DSP": Level -> RMS meter and a Mute module; its controller's
#     page "Page 1" holds an unbound dial and an unbound toggle button).
#  2. The tile's "Associated Vistap(s)" button, its menu's "Edit Vistap
#     Design : Hall Panel": the page's editor opens below the project panel's
#     title bar, the library beside it lists the panel control components.
#  3. A double click on the processor's body opens its schematic, moved right
#     by its title bar so that the page's controls show beside it.
#  4. Level's panel: its Gain dial Ctrl-dragged onto the page's dial; Mute's
#     panel: its button Ctrl-dragged onto the page's toggle button. Each is
#     shown bound (tinted green) and, selected, the property panel lists
#     its binding.
#  5. Saved with the title bar's save button: the file's page holds the dial
#     bound to Level's Gain and the button to Mute's Mute (module name and
#     id, parameter 0, the current family's DSP type).
#  6. Opened again from the file, the same menu entry: both controls are
#     back bound.
#
# usage: project_panel.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"
. "$(dirname "$0")/helpers/panel_page.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site

# --- 1. the processor's project ------------------------------------------------------------------

LIVE_PROJECT=panel_page
live_start_on_project

# --- 2. the controller's page from the tile -------------------------------------------------------

pp_open_page "tile buttons"
step "page editor"
# Moved right by its title bar (clamped at the project panel's right edge),
# out of the place where the schematic opens.
page_moved() { shoot; pp_title_bar_at 900 && ! pp_title_bar_at 450; }
for attempt in 1 2 3; do
    page_moved && break
    # Dragged again only while its title bar is still where it opened.
    pp_title_bar_at 450 || continue
    drag $((CX + 450)) $((CY + 41)) $((CX + 780)) $((CY + 41))
    park
    wait_for 30 page_moved && break
done
page_moved || fail "the page editor did not move right"
step "page moved"
cp "$SHOT" "$WORK/page.xwd"
schematic() { shoot; pp_title_bar_at 450; }
double_click_until $((FOOTX - 89)) $((FOOTY - 40)) schematic || fail "no schematic editor after three double clicks on the processor"
sleep 1
step "schematic"
cp "$SHOT" "$WORK/schematic.xwd"
level_panel() { shoot; ! same "$SHOT" "$WORK/schematic.xwd" "$(region 900 700 0 0)"; }
double_click_until $((CX + 440)) $((CY + 357)) level_panel || fail "no parameter panel after three double clicks on Level"
sleep 1
park
step "Level's panel"

# --- 4. the Gain and the Mute dragged onto the page ------------------------------------------------

# The page's canvas right of its page list (it shows the empty page's hint so far).
PAGE=$(region 230 340 760 100)
cp "$SHOT" "$WORK/empty_page.xwd"
page_changed() { shoot; ! same "$SHOT" "$WORK/empty_page.xwd" "$PAGE"; }
# The Gain dial, Ctrl held: a drag of the control's view, not a turn.
for attempt in 1 2 3; do
    xdotool keydown ctrl
    drag $((CX + 442)) $((CY + 367)) $((CX + 800)) $((CY + 200))
    xdotool keyup ctrl
    park
    wait_for 30 page_changed && break
done
page_changed || fail "the page is unchanged after three drags of the Gain dial onto it"
sleep 1
step "Gain dropped on the page"
cp "$SHOT" "$WORK/gain_page.xwd"
mute_panel() { shoot; ! same "$SHOT" "$WORK/gain_page.xwd" "$(region 420 500 250 30)"; }
double_click_until $((CX + 450)) $((CY + 242)) mute_panel || fail "no parameter panel after three double clicks on Mute"
sleep 1
park
step "Mute's panel"
cp "$SHOT" "$WORK/mute_panel.xwd"
button_dropped() { shoot; ! same "$SHOT" "$WORK/mute_panel.xwd" "$(region 120 100 860 150)"; }
# Its button, Ctrl held, beside the dial.
for attempt in 1 2 3; do
    xdotool keydown ctrl
    drag $((CX + 452)) $((CY + 321)) $((CX + 880)) $((CY + 200))
    xdotool keyup ctrl
    park
    wait_for 30 button_dropped && break
done
button_dropped || fail "the page is unchanged after three drags of the Mute button onto it"
sleep 1
step "Mute dropped on the page"
# Selected (as dropped), the button's property panel lists its binding: one
# grey row of its control list (the last row of the panel, whose height
# depends on the control) naming the processor, Mute and its channel.
listed_at() { shoot; box_of "$SHOT" "$(region 180 20 1045 "$1")" "#9A9A9A" && [ "$BW" -ge 170 ] && [ "$BH" -ge 18 ]; }
wait_for 30 listed_at 690 || fail "the property panel's control list shows no entry for the button"
# The dial selected with a click: its entry (Level) is listed.
click_until $((CX + 820)) $((CY + 210)) "" listed_at 646 || fail "the dial's binding is not listed when it is selected"
step "dial selected"
# Nothing selected: the page as it is saved.
xdotool mousemove $((CX + 900)) $((CY + 380)) sleep 0.3 click 1
park
sleep 1
step "page bound"
cp "$SHOT" "$WORK/page_bound.xwd"

# --- 5. saved ------------------------------------------------------------------------------------------

BEFORE=$(md5sum <"$PROJECT")
saved() { [ "$(md5sum <"$PROJECT")" != "$BEFORE" ]; }
click_until $((CX + 995)) $((CY + 16)) "" saved || fail "the save button did not write the project"
sleep 1
step "saved"
cp "$PROJECT" "$OUT/${SCENARIO}_saved.pjxml"
xmllint --noout "$PROJECT" || fail "the saved project is not well-formed"
PAGE='//DORVAN_DSP_DEVICE/DORVAN_CONTROL_DEVICE/DORVAN_PANEL'
[ "$(xmllint --xpath "count($PAGE)" "$PROJECT")" = "1" ] || fail "the saved controller has not one page"
[ "$(xmllint --xpath "count($PAGE/COMPONENT)" "$PROJECT")" = "2" ] || fail "the saved page has not two controls"
MUTE_ID=$(xmllint --xpath "string(//SCHEMATIC//COMPONENT[@NAME='Mute___0']/@COMP_ID)" "$PROJECT")
LEVEL_ID=$(xmllint --xpath "string(//SCHEMATIC//COMPONENT[@NAME='Level__0']/@COMP_ID)" "$PROJECT")
# The dial (112000) bound to Level's Gain, the toggle button (112005) to Mute's Mute.
for control in "112000 Level__0 $LEVEL_ID" "112005 Mute___0 $MUTE_ID"; do
    set -- $control
    C="$PAGE/COMPONENT[@DEF_ID='$1']"
    [ "$(xmllint --xpath "count($C/DSP_CONTROL)" "$PROJECT")" = "1" ] || fail "the saved control $1 is not bound to one parameter"
    for check in "MN=$2" "MID=$3" "MT=0" "P=0" "DSP_TYPE=1"; do
        [ "$(xmllint --xpath "string($C/DSP_CONTROL/@${check%%=*})" "$PROJECT")" = "${check#*=}" ] \
            || fail "the saved control $1's binding has not $check"
    done
done
console_interrupt_app

# --- 6. opened again ----------------------------------------------------------------------------------

pv_reopen "$PROJECT"
step "opened again"
pp_open_page
sleep 1
park
# The page where it was left, its dial and button as saved: each far closer
# to the saved page than to the empty one (the dial by its frame and value
# text; its knob is drawn a little larger after a load than after the drop).
differ() { compare -metric AE "$1[$3]" "$2[$3]" null: 2>&1; }
looks_saved() {
    [ "$(($(differ "$SHOT" "$WORK/page_bound.xwd" "$1") * 3))" -lt "$(differ "$WORK/empty_page.xwd" "$WORK/page_bound.xwd" "$1")" ]
}
DIAL_FOOT=$(region 60 24 792 231)
BUTTON=$(region 60 30 872 197)
back() { shoot; looks_saved "$DIAL_FOOT" && looks_saved "$BUTTON"; }
wait_for 50 back || fail "the reopened page does not show the dial and button as saved"
step "page again"
console_interrupt_app
echo "PASS"
