#!/bin/sh
# Unfinished work is kept, on the built application against the simulated
# site (scenario_common.sh: two namespaces, own display, fresh HOME):
#
#  1. A new design project; a processor from the library (its option dialog's
#     Ok), its schematic opened and maximised.
#  2. Two Level modules from the library's Signals, the first's output
#     linked to the second's input; the link back, which would close a loop,
#     is refused with the system's warning. Saved (the file chooser): no
#     message; one link in the file.
#  3. The loop written into the file (as a file from elsewhere may hold it),
#     the file opened (as its argument). The title bar's save: the check's
#     message with Ok and Cancel; Cancel leaves the file as it was (and no
#     error follows), Ok writes it as it stands (both modules, both links).
#  4. Opened again: the project view; the file unchanged by opening and
#     ending.
#
# usage: unfinished_work.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"

scenario_enter "$@"
console_start_display
scenario_start_site
DATA="$HOME/.MorixConsole/MorixConsole"
scenario_write_settings 'DISPLAY_STARTUP="TRUE" LOG_TO_FILE="TRUE"'
console_start_app "$BIN"
console_wait_main_window

# --- 1. a processor and its schematic ---------------------------------------------------------------

pv_new_project
pv_library_search DORVAN_569_16S
pv_drag_to_options $((CX + 300)) $((CY + 206))
pv_option_dialog_ok
park
sleep 1
shoot
cp "$SHOT" "$WORK/before_schematic.xwd"
xdotool mousemove $((CX + 470)) $((CY + 208)) sleep 0.4 click --repeat 2 --delay 120 1
schematic_shown() { shoot; ! same "$SHOT" "$WORK/before_schematic.xwd" "$(region 380 380 330 250)"; }
wait_for 100 schematic_shown || fail "no schematic panel within 10 s of the double click"
xdotool mousemove $((CX + 696)) $((CY + 208)) sleep 0.3 click 1
sleep 2
park
step "schematic"

# --- 2. two Level modules, linked ---------------------------------------------------------------

# Signals, the library's first branch: opened by a click on its arrow.
xdotool mousemove $((CX + 14)) $((CY + 71)) sleep 0.3 click 1
sleep 1
park
# Level__0, the branch's first leaf, dropped twice on the empty right half.
drag $((CX + 52)) $((CY + 87)) $((CX + 650)) $((CY + 200))
sleep 1
drag $((CX + 52)) $((CY + 87)) $((CX + 650)) $((CY + 450))
sleep 1
park
step "two modules"
# The first module's output (its right edge, 37 below its top) to the second's input.
drag $((CX + 735)) $((CY + 234)) $((CX + 651)) $((CY + 484))
sleep 1
park
step "linked"
# The way back would close a loop: refused at once, with the system's warning.
WARNING='^Warning Detected\.$'
drag $((CX + 735)) $((CY + 484)) $((CX + 651)) $((CY + 234))
wait_for 50 shown "$WARNING" || fail "a link closing a loop was not refused"
step "loop refused"
for attempt in 1 2 3; do
    xdotool key Return
    wait_for 30 gone "$WARNING" && break
done
gone "$WARNING" || fail "the loop's warning stayed"
pv_save_new Unfinished.pjxml
SAVED="$HOME/Unfinished.pjxml"
gone "$WARNING" || fail "a warning on saving a design without fault"
step "saved"
console_interrupt_app
links() { grep -c "<LA_LNK " "$SAVED"; }
[ "$(links)" = "1" ] || fail "the saved design holds $(links) links, not the one made"

# --- 3. a loop in the file, the save's check ----------------------------------------------------

# A loop the editor refuses can still come with a file (an older program's,
# another computer's): the second module's output back to the first's input.
python3 - "$SAVED" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
second = re.search(r'<COMPONENT DEF_ID="5" COMP_ID="(\d+)"[^>]*NAME="Level__1"', text)
first = re.search(r'<COMPONENT DEF_ID="5" COMP_ID="(\d+)"[^>]*NAME="Level__0"', text)
out = '<LA_OUT DEF_ID="280000" GT="1" IO="1"></LA_OUT>'
at = text.index(out, second.end())
link = ('<LA_OUT DEF_ID="280000" GT="1" IO="1">\n<LA_LNK DEF_ID="290000" SRCID="%s" DSTID="%s" SX="490" SY="440" '
        'EX="390" EY="190" T="0"></LA_LNK></LA_OUT>' % (second.group(1), first.group(1)))
open(path, "w", encoding="utf-8").write(text[:at] + link + text[at + len(out):])
PY
[ "$(links)" = "2" ] || fail "the loop was not written into the file"
cp "$SAVED" "$OUT/${SCENARIO}_with_loop.pjxml"

reopen() {
    mv "$WORK/app.log" "$WORK/app_before_$1.log"
    $TIED "$BIN" "$SAVED" >"$WORK/app.log" 2>&1 &
    APP=$!
    console_wait_main_window
    console_origin
    GRID=$(region 40 40 262 45)
    wait_for 600 pv_grid || fail "no project view within 60 s of opening $SAVED"
    sleep 1
    step "$1"
}
pv_grid() { shoot; [ "$(colours "$SHOT" "$GRID")" -ge 2 ] && box_of "$SHOT" "$GRID" "#$GRID_DOT"; }
reopen "opened with the loop"
mtime() { stat -c %Y "$SAVED"; }
BEFORE=$(mtime)
sleep 1.2
# The title bar's save button: the check's message, with Ok and Cancel.
click_until $((CX + 995)) $((CY + 16)) "" shown "$WARNING" || fail "no message from the check when saving a design with a loop"
sleep 0.5
step "the check's message"
# Cancel keeps the file as it was.
w=$(visible "$WARNING")
xdotool key --window "$w" Escape
wait_for 50 gone "$WARNING" || fail "Escape left the check's message open"
sleep 1
# Declined by the user: no error about saving follows.
gone "$WARNING" || { step "after the cancel"; fail "a warning after the save was cancelled"; }
[ "$(mtime)" = "$BEFORE" ] || fail "the file was written although the save was cancelled"
# Ok writes it as it stands.
click_until $((CX + 995)) $((CY + 16)) "" shown "$WARNING" || fail "no message from the check at the second save"
# Ok: the left of the box's two buttons (130, 112 in the box).
step "the check's message again"
click_until 130 112 "$WARNING" gone "$WARNING" || fail "Ok left the check's message open"
written() { [ "$(mtime)" != "$BEFORE" ]; }
wait_for 50 written || fail "Ok on the check's message did not write the file"
step "saved as it stands"
console_interrupt_app
xmllint --noout "$SAVED" || fail "the file written with the loop is not well-formed"
[ "$(links)" = "2" ] || fail "the file written with the loop holds $(links) links"
[ "$(grep -c 'NAME="Level__' "$SAVED")" = "2" ] || fail "the file written with the loop lost a module"

# --- 4. opened again ------------------------------------------------------------------------------

reopen "opened again"
console_interrupt_app
[ "$(links)" = "2" ] || fail "opening and ending changed the file"
echo "PASS"
