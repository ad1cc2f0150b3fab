#!/bin/sh
# What a closed window covered is painted again at once, on the built
# application with the simulated site on the network (scenario_common.sh):
# nothing else happens on the display after a window closes, and the
# application's window must still show what lies under it as before.
#
#  1. The project view (the start-up dialog's "New Design Project").
#  2. The project information dialog (the property panel's Document Details
#     button) over the canvas, closed with Escape: the canvas as before.
#  3. The canvas's pop-up menu (a right click on it), closed with Escape:
#     the canvas as before. 2. and 3. twice.
#  4. A device dragged from the library onto the canvas: where the drag
#     image was at the drop, beside the device, the canvas as before.
#
# The key that closes a window stays pressed until the canvas is judged, and
# the pointer stays where it let go of a drag: any new event reaching the
# application makes it handle whatever waited before it, which would hide a
# window that is not painted again on its own. Each check waits up to 3 s;
# the failure at the end names every step whose window was not painted again.
# Screenshots of every step go to the output folder ("repaint_*.png").
#
# usage: repaint.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$SCENARIO_DIR/helpers/project_view.sh"

scenario_enter "$@"

console_start_display
scenario_start_site
scenario_write_settings 'DISPLAY_STARTUP="TRUE" LOG_TO_FILE="TRUE"'

console_start_app "$BIN"
console_wait_main_window
SHOT="$WORK/shot.xwd"

# --- 1. the project view -------------------------------------------------------------------------

pv_new_project
CANVAS=$(region 775 722 252 33)
DEVICES=$(region 763 520 252 33)
step "project view"

# The top-level windows the display shows (the application's, the window
# manager's frames, a menu's).
windows_shown() {
    for w in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        xwininfo -id "$w" | grep -q 'Map State: IsViewable' && echo "$w"
    done | wc -l
}
# The canvas's region as it was before (in $WORK/before.xwd).
canvas_as_before() { shot; same "$SHOT" "$WORK/before.xwd" "$1"; }

# What was not painted again: the steps, for the failure at the end (the
# other checks still run, each from the display as the last one left it).
NOT_PAINTED=""
not_painted() { NOT_PAINTED="$NOT_PAINTED${NOT_PAINTED:+, }'$STEP'"; echo "not painted again: $STEP"; }

# A window opened over the canvas ($2: a command; $3: the condition that it
# shows) and closed with Escape held down: the canvas as before within 3 s.
close_with_escape() {
    what=$1
    park
    sleep 0.5
    shot
    cp "$SHOT" "$WORK/before.xwd"
    eval "$2"
    wait_for 50 eval "$3" || fail "no $what"
    sleep 0.5
    step "$what open"
    same "$SHOT" "$WORK/before.xwd" "$CANVAS" && fail "the $what does not cover the canvas"
    xdotool keydown Escape
    wait_for 30 eval "! ( $3 )" || fail "Escape did not close the $what"
    wait_for 30 canvas_as_before "$CANVAS"
    painted=$?
    step "$what closed"
    [ $painted -eq 0 ] || not_painted
    xdotool keyup Escape
}

# --- 2. and 3. a dialog and a pop-up menu, twice -------------------------------------------------

INFO='^Project Information$'
for round in 1 2; do
    close_with_escape "project information dialog $round" \
        'xdotool mousemove $((CX + 1196)) $((CY + 158)) sleep 0.3 click 1' 'shown "$INFO"'
    park
    sleep 0.3
    BASE=$(windows_shown)
    close_with_escape "canvas pop-up menu $round" \
        'xdotool mousemove $((CX + 400)) $((CY + 200)) sleep 0.3 click 3 sleep 0.3; park' \
        '[ "$(windows_shown)" -gt "$BASE" ]'
done

# --- 4. a drag image -----------------------------------------------------------------------------

# Open "YV/YW Processors" (the second row of the tree) and its "Processors"
# (the third): the first device leaf is the fourth row.
LIBRARY=$(region 245 650 0 45)
park
shot
cp "$SHOT" "$WORK/tree.xwd"
tree_changed() { park; shot; ! same "$SHOT" "$WORK/tree.xwd" "$LIBRARY"; }
click_until $((CX + 14)) $((CY + 71)) "" tree_changed || fail "the library branch did not open"
cp "$SHOT" "$WORK/tree.xwd"
click_until $((CX + 24)) $((CY + 89)) "" tree_changed || fail "the library's sub-branch did not open"
sleep 0.3
park
sleep 0.3
shot
cp "$SHOT" "$WORK/before.xwd"

# The drag by hand (as drag does), with a screenshot before letting go: the
# drag image's box is what changed on the canvas.
FROMX=$((CX + 55)); FROMY=$((CY + 106))
DROPX=$((CX + 600)); DROPY=$((CY + 287))
xdotool mousemove "$FROMX" "$FROMY" sleep 0.3 mousedown 1 sleep 0.2
s=1
while [ $s -le 8 ]; do
    xdotool mousemove $((FROMX + (DROPX - FROMX) * s / 8)) $((FROMY + (DROPY - FROMY) * s / 8)) sleep 0.1
    s=$((s + 1))
done
sleep 0.5
step "dragging"
changed=$(convert "$WORK/before.xwd" "$SHOT" -compose difference -composite -crop "$CANVAS" +repage -threshold 0 -format %@ info:)
xdotool mouseup 1
set -- $(echo "$changed" | tr 'x+' '  ')
[ $# -eq 4 ] && [ "$1" -gt 0 ] && [ "$2" -gt 0 ] || fail "no drag image on the canvas"
# The crop's offset is that of the canvas region.
set -- $(echo "$changed $CANVAS" | tr 'x+' '  ')
IW=$1; IH=$2; IX=$(($3 + $7)); IY=$(($4 + $8))
echo "drag image: ${IW}x${IH} at $IX,$IY"

selected() { shot; box_of "$SHOT" "$DEVICES" "#FF0000"; }
wait_for 100 selected || fail "no selected device on the canvas after the drop"
DX=$BX; DY=$BY
echo "dropped device at $DX,$DY"
# The drag image's part left of the device and its part above it (2 pixels
# off the device's selection handles).
[ $((DX - 2)) -gt "$IX" ] && [ $((DY - 2)) -gt "$IY" ] || fail "the drag image lies within the device's place"
LEFT="$((DX - 2 - IX))x${IH}+${IX}+${IY}"
ABOVE="${IW}x$((DY - 2 - IY))+${IX}+${IY}"
wait_for 30 eval 'canvas_as_before "$LEFT" && same "$SHOT" "$WORK/before.xwd" "$ABOVE"'
painted=$?
step "device dropped"
[ $painted -eq 0 ] || not_painted

[ -z "$NOT_PAINTED" ] || fail "what a closed window covered was not painted again within 3 s at: $NOT_PAINTED"

console_interrupt_app
echo "PASS"
