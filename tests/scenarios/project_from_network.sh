#!/bin/sh
# A project made from devices found on the network, on the built application
# against the simulated site (scenario_common.sh: two namespaces, own
# display, fresh HOME). Only a current-family processor [dsp1] and the
# older-family processor [hv] answer (the other devices are stopped before
# the application starts), so the network view shows their two tiles:
#
#  1. Both tiles online in the network view.
#  2. A click on the first tile and a Ctrl+click on the second: both selected.
#  3. A right click on the view's background: the popup with "Create New
#     Project from Selected Device(s)" enabled; chosen (the first item).
#  4. The project view: two devices on the canvas.
#  5. Saved with the title bar's save button (a new project: the file
#     chooser, NetworkProject.pjxml in HOME).
#  6. SIGINT: an orderly end. The file holds the two devices, each named as
#     its device is, mapped to that device's id; the processor of the older
#     family is there too (there is no other way for it into a design).
#
# usage: project_from_network.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"

scenario_enter "$@"
console_start_display
DATA="$HOME/.MorixConsole/MorixConsole"
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site
for key in dsp2 amp wallio panel; do
    site_command "kill $key"
done
site_command "dump"
console_start_app "$BIN"
console_wait_main_window
console_origin

# --- 1. the two tiles ----------------------------------------------------------------------------

# The tiles' bodies on their first row: online green (#008000), each run of
# at least 100 pixels a tile; TILEX holds the middle of each, left to right.
ROW=$((CY + 119))
tiles() {
    shot
    TILEX=$(convert "$SHOT" -crop "1280x1+0+$ROW" +repage txt:- 2>/dev/null | awk -F'[,:]' '
        /^[0-9]/ { g = ($0 ~ /#008000/); x = $1;
                   if (g && !run) { run = 1; start = x }
                   if (!g && run) { run = 0; if (x - start >= 100) printf "%d ", (start + x) / 2 } }
        END { if (run && x - start >= 100) printf "%d ", (start + x) / 2 }')
    set -- $TILEX
    NTILES=$#
}
two_tiles() { tiles; [ "$NTILES" -eq 2 ]; }
wait_for 200 two_tiles || fail "not two online tiles within 20 s (tiles at '$TILEX')"
sleep 1
step "two devices online"
set -- $TILEX
T1=$1; T2=$2

# --- 2. both selected ------------------------------------------------------------------------------

cp "$SHOT" "$WORK/unselected.xwd"
TILEROW=$(region 1000 100 0 60)
xdotool mousemove "$T1" "$ROW" sleep 0.3 click 1
sleep 0.5
xdotool mousemove "$T2" "$ROW" sleep 0.3 keydown ctrl sleep 0.2 click 1 sleep 0.2 keyup ctrl
sleep 0.5
park
step "both tiles selected"
! same "$SHOT" "$WORK/unselected.xwd" "$TILEROW" || fail "the tiles look the same after selecting them"

# --- 3. the popup of the view's background ---------------------------------------------------------

MENUX=$((CX + 500)); MENUY=$((CY + 500))
xdotool mousemove "$MENUX" "$MENUY" sleep 0.3 click 3
sleep 1
step "network view popup"
# The menu: a box of its own by the pointer (the framework may open it above).
! same "$SHOT" "$WORK/unselected.xwd" "400x300+$((MENUX - 50))+$((MENUY - 150))" || fail "no popup menu by the pointer"
# Its first item: "Create New Project from Selected Device(s)".
xdotool key Down sleep 0.3 key Return

# --- 4. the project view with the two devices -----------------------------------------------------

DEVICES=$(region 763 520 252 33)
GRID=$(region 40 40 262 45)
project_view() { shoot; [ "$(colours "$SHOT" "$GRID")" -ge 2 ] && box_of "$SHOT" "$DEVICES" "#000000"; }
wait_for 300 project_view || fail "no project view with devices within 30 s of choosing the item"
sleep 1
step "project from the network"

# --- 5. saved -----------------------------------------------------------------------------------

SAVED="$HOME/NetworkProject.pjxml"
CHOOSER='^Please select the project file to save to\.$'
click_until $((CX + 995)) $((CY + 16)) "" shown "$CHOOSER" || fail "the save button did not ask for the file"
typed=""
for attempt in 1 2 3; do
    w=$(visible "$CHOOSER")
    [ -n "$w" ] || break
    xdotool mousemove --window "$w" 300 437 sleep 0.3 click 1 sleep 0.3 key ctrl+a type --delay 20 NetworkProject.pjxml
    sleep 0.3
    shoot file_chooser
    xdotool key Return
    wait_for 30 gone "$CHOOSER" && { typed=yes; break; }
    w=$(visible "$CHOOSER")
    [ -n "$w" ] && xdotool mousemove --window "$w" 545 475 sleep 0.3 click 1
    wait_for 30 gone "$CHOOSER" && { typed=yes; break; }
done
[ -n "$typed" ] || fail "the file chooser did not save"
wait_for 100 test -s "$SAVED" || fail "no $SAVED after the save"
sleep 0.5
step "saved"

# --- 6. the end, and the devices in the file ------------------------------------------------------

console_interrupt_app
xmllint --noout "$SAVED" || fail "the saved project is not well-formed"
[ "$(xmllint --xpath 'count(/BERNOW/PROJECT/*[@COMP_ID])' "$SAVED")" = "2" ] || fail "the project has not two devices"
DEVICEFILE="$DATA/Devices.xml"
for key in dsp1 hv; do
    name=$(sed -n "s/^$key\.name=//p" "$SITE/state.txt")
    mac=$(sed -n "s/^$key\.mac=//p" "$SITE/state.txt")
    [ -n "$name" ] || fail "no name of $key in the site's state"
    mapped=$(xmllint --xpath "string(/BERNOW/PROJECT/*[@NAME='$name']/@MAPPED_DEVICE_ID)" "$SAVED")
    [ -n "$mapped" ] && [ "$mapped" != "0" ] || fail "$key ($name) not in the project, or not mapped"
    # The id it is mapped to is the device's own (its MAC's 48 bits).
    want=$(printf '%d' "0x$(echo "$mac" | tr -d ':-')")
    [ "$mapped" = "$want" ] || fail "$key mapped to $mapped, the device's id is $want ($mac)"
done
# Side by side on the canvas, neither hiding the other.
box() {
    for a in X Y WIDTH HEIGHT; do
        v=$(xmllint --xpath "string(/BERNOW/PROJECT/*[@COMP_ID][$1]/@$a)" "$SAVED" 2>/dev/null)
        printf '%s ' "${v:-0}"
    done
}
set -- $(box 1) $(box 2)
echo "devices at $1,$2 ${3}x$4 and $5,$6 ${7}x$8"
[ $(($1 + $3)) -le "$5" ] || [ $(($5 + $7)) -le "$1" ] || [ $(($2 + $4)) -le "$6" ] || [ $(($6 + $8)) -le "$2" ] \
    || fail "the two devices lie on top of each other"
step "ended"
scenario_keep_frames
echo "PASS"
