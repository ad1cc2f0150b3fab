#!/bin/sh
# ctest-timeout: 480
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
#  6. In the schematic the default layout puts the cards far apart (S1 below
#     the network cards, S2 at the far right, Dorvan Output off the first
#     screen): each is found by scrolling with the wheel and brought near
#     Dorvan Input with the arrow keys; PEQ and Level come from the library.
#     Links dragged point to point, onto views that existed when the
#     schematic opened: S1 channel 1 -> Dorvan Input -> PEQ -> Level ->
#     Dorvan Output -> S2 channel 1. The PEQ copied and pasted (Ctrl+C,
#     Ctrl+V: a second PEQ beside it, no box), the paste undone (Ctrl+Z).
#  7. A double click on the PEQ opens its parameter panel; its EQ Level dial
#     is turned.
#  8. The title bar's save button writes the file again with no message;
#     the file holds the five links, channel 1 to channel 1, and the level.
#     SIGINT: an orderly end; the settings keep the start-up dialog on.
#  9. Started again on the file: the reopened schematic looks as it was
#     wired, and the PEQ's panel shows the level it was given.
# 10. The file compiled apart from the application (morix_project_compile,
#     with the shipped libraries) and its netlist read by a reader of its
#     own (helpers/netlist_records.py): the words of Dorvan Input and Dorvan
#     Output that address the card channels are the cards' buffer ids
#     (input card S1 channel 1: 0; output card S2 channel 1: 8, after the
#     input card's eight), their other channels the empty buffers, and the
#     modules between pass one buffer along each link.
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
project_view() { shoot; [ "$(colours "$SHOT" "$GRID")" -eq 2 ] && box_of "$SHOT" "$GRID" "#$GRID_DOT"; }
click_until 125 110 "$STARTUP" gone "$STARTUP" || fail "New Design Project did not close the start-up dialog"
wait_for 600 project_view || fail "no project view within 60 s of New Design Project"
sleep 0.5
step "project view"

# --- 3. a processor with cards ------------------------------------------------------------------

pv_library_search DORVAN_569_16S
pv_drag_to_options $((CX + 300)) $((CY + 206))
sleep 1
step "option dialog"
# A slot's list opens on its "None" at the first click (its white rows then
# cover the boxes of the slots below; the keys below would choose in a closed
# box too, so the list is looked for); the cards follow in the library's
# order: the 8 Channel Analog Input Card three rows below, the output card four.
choose_card() {
    w=$(visible "$OPTIONS")
    xdotool mousemove --window "$w" 435 "$1" sleep 0.3 click 1 sleep 0.8
    OX=$(xwininfo -id "$w" | awk '/Absolute upper-left X:/ { print $4 }')
    OY=$(xwininfo -id "$w" | awk '/Absolute upper-left Y:/ { print $4 }')
    list_open() { shoot; [ "$(pixel "$SHOT" $((OX + 600)) $((OY + 251)))" = "FFFFFF" ]; }
    wait_for 30 list_open || { step "slot $2 list not open"; fail "slot $2's list did not open at the first click"; }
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
# A loaded machine may take a moment to paint it; a dialog still drawn
# after 5 s is left behind for good.
grid_alone() { shoot; [ "$(colours "$SHOT" "$(region 400 250 560 200)")" -eq 2 ]; }
wait_for 50 grid_alone || { step "option dialog still drawn"; fail "the closed option dialog is still drawn on the canvas"; }
park
sleep 0.5
step "processor with cards"
# The property panel's slot rows: slots 1 and 2 name their cards, slot 3 says None as slot 4 does.
slot_row() { echo "120x16+$((CX + 1135))+$((CY + 426 + 20 * ($1 - 1)))"; }
# Two pictures cut out of screenshots, the same in a region.
crops_same() { [ "$(compare -metric AE "$1[$3]" "$2[$3]" null: 2>&1)" = "0" ]; }
convert "$SHOT" -crop "$(slot_row 3)" +repage "$WORK/slot3.png"
for n in 1 2; do
    convert "$SHOT" -crop "$(slot_row $n)" +repage "$WORK/slot$n.png"
    ! crops_same "$WORK/slot$n.png" "$WORK/slot3.png" "120x16+0+0" || fail "the property panel shows no card in slot $n"
done
convert "$SHOT" -crop "$(slot_row 4)" +repage "$WORK/slot4.png"
crops_same "$WORK/slot4.png" "$WORK/slot3.png" "120x16+0+0" || fail "slots 3 and 4 differ though neither holds a card"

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
cp "$SHOT" "$WORK/before_schematic.xwd"
xdotool mousemove $((CX + 470)) $((CY + 208)) sleep 0.4 click --repeat 2 --delay 120 1
schematic_shown() { shoot; ! same "$SHOT" "$WORK/before_schematic.xwd" "$(region 380 380 330 250)"; }
wait_for 100 schematic_shown || fail "no schematic panel within 10 s of the double click"
sleep 1
step "schematic editor"
xdotool mousemove $((CX + 696)) $((CY + 208)) sleep 0.3 click 1
sleep 2
park
step "schematic maximised"
# The library offers the DSP modules now (its first row, "DSP Modules").
LIBROWS=$(region 240 300 0 45)
convert "$WORK/before_schematic.xwd" -crop "$LIBROWS" +repage "$WORK/library_before.png"
convert "$SHOT" -crop "$LIBROWS" +repage "$WORK/library_after.png"
! crops_same "$WORK/library_before.png" "$WORK/library_after.png" "240x300+0+0" || fail "the library still offers devices in the schematic"


# --- 6. the wiring --------------------------------------------------------------------------------

# The schematic's (0, 0) on the screen while it is not scrolled, and the
# visible part of it (the panel less its scroll bars).
SX=$((CX + 255)); SY=$((CY + 47))
CANVAS=$(region 756 692 255 47)
# Its two scroll bars: they tell where the view is (the regular grid looks
# the same after a scroll by a multiple of its step, and a tooltip may come
# and go over the canvas).
HBAR=$(region 760 12 255 739)
VBAR=$(region 16 696 1010 47)
# Mouse wheel over the canvas (the pointer must stay on it): button 4 up, 5
# down; with "shift" first, the same buttons scroll left and right; a
# burst of 10 turns unless a count follows the button.
wheel() {
    xdotool mousemove $((SX + 380)) $((SY + 400)) sleep 0.2
    if [ "$1" = shift ]; then xdotool keydown shift; shift; fi
    xdotool click --repeat "${2:-10}" --delay 30 "$1" sleep 0.2 keyup shift
    sleep 0.4
}
# Scrolled to one end: until a burst of the wheel moves nothing any more.
# A loaded machine may draw the scrolled view late: the end is only taken
# when neither bar has moved within 3 s of the burst.
scroll_far() {
    for k in 1 2 3 4 5 6 7 8 9 10 11 12; do
        shoot
        cp "$SHOT" "$WORK/before_wheel.xwd"
        wheel "$@"
        wait_for 30 wheel_moved || return 0
    done
    fail "the schematic still scrolls after 120 turns of the wheel"
}
wheel_moved() {
    shoot
    ! same "$SHOT" "$WORK/before_wheel.xwd" "$HBAR" || ! same "$SHOT" "$WORK/before_wheel.xwd" "$VBAR"
}
# The title bar of a module, by its colour, in the visible part: sets BX BY BW BH.
title_box() { shoot; box_of "$SHOT" "$CANVAS" "$1"; }
# A module moved by the arrow keys (10 a press) once a click on its title
# (found by title_box) has selected it: right (negative: left), down (negative: up).
move_module() {
    xdotool mousemove $((BX + BW / 2)) $((BY + BH / 2)) sleep 0.3 click 1 sleep 0.5
    dx=$1; dy=$2
    [ "$dx" -ge 0 ] || xdotool key --repeat $((-dx / 10)) --delay 15 Left
    [ "$dx" -le 0 ] || xdotool key --repeat $((dx / 10)) --delay 15 Right
    [ "$dy" -ge 0 ] || xdotool key --repeat $((-dy / 10)) --delay 15 Up
    [ "$dy" -le 0 ] || xdotool key --repeat $((dy / 10)) --delay 15 Down
    sleep 0.5
}

# The default layout puts the cards far apart (the input card S1 at
# (10, 1440) below the network cards, the output card S2 at (2850, 1580))
# and Dorvan Output at (1400, 80): each is brought near Dorvan Input (240, 80).
scroll_far 5
scroll_far shift 4
step "input card in view"
title_box "#60A060" && [ "$BH" -lt 30 ] || fail "no title of the input card S1 at the schematic's foot"
move_module 110 -1110
# The output card S2, at the far right.
scroll_far shift 5
title_box "#8273FF" && [ "$BH" -lt 30 ] || fail "no title of the output card S2 at the schematic's right"
move_module -2200 -1250
# Dorvan Output: at the top, from the right until its title shows.
scroll_far 4
for k in 1 2 3 4 5 6 7 8; do
    title_box "#505050" && break
    wheel shift 4
done
step "output module in view"
title_box "#505050" && [ "$BH" -lt 30 ] || fail "no title of Dorvan Output at the schematic's top"
move_module -800 0
scroll_far shift 4
park
step "cards and IO modules near"
# PEQ and Level from the library, between the two IO modules.
pv_library_search PEQ
drag $((CX + 90)) $((CY + 69)) $((SX + 360)) $((SY + 250))
sleep 0.5
pv_library_search Level
drag $((CX + 90)) $((CY + 69)) $((SX + 480)) $((SY + 250))
sleep 0.5
xdotool key Escape
park
step "modules placed"
# A link dragged from an output point to an input point (schematic
# coordinates of the two modules' corners, the channel's row on each):
# points sit 38 below a module's top and 10 apart, inputs 8 in from the
# left edge, outputs 88 in from it (the modules are 100 wide).
link() {
    fx=$((SX + $1 + 88)); fy=$((SY + $2 + 38 + 10 * ($3 - 1)))
    tx=$((SX + $4 + 8)); ty=$((SY + $5 + 38 + 10 * ($6 - 1)))
    drag "$fx" "$fy" "$tx" "$ty"
    sleep 0.5
}
link 120 330 1 240 80 1
link 240 80 1 360 250 1
link 360 250 1 480 250 1
link 480 250 1 600 80 1
link 600 80 1 650 330 1
# Nothing selected (a click on the empty canvas, Escape), so that it can be compared later.
xdotool mousemove $((SX + 700)) $((SY + 600)) sleep 0.2 click 1 sleep 0.3 key Escape
park
step "wired"
cp "$SHOT" "$WORK/wired.xwd"

# Ctrl+C and Ctrl+V with the PEQ selected (a click on its title): a second
# PEQ 20 pixels right of and below the first, its title over the first's
# body, and no box (a DSP module is pasted into its schematic). Ctrl+Z takes
# it away again: the schematic as wired.
PEQ_TITLE=$(pixel "$SHOT" $((SX + 410)) $((SY + 252)))
[ "$(pixel "$SHOT" $((SX + 430)) $((SY + 272)))" != "$PEQ_TITLE" ] || fail "the PEQ's body has the colour of its title"
xdotool mousemove $((SX + 410)) $((SY + 256)) sleep 0.3 click 1 sleep 0.5 key ctrl+c sleep 0.3 key ctrl+v
park
pasted() { shoot; [ "$(pixel "$SHOT" $((SX + 430)) $((SY + 272)))" = "$PEQ_TITLE" ]; }
wait_for 30 pasted || { step "PEQ not pasted"; fail "no second PEQ 20 pixels right of and below the first after Ctrl+C, Ctrl+V"; }
step "PEQ pasted"
for box in "Warning Detected" "Application Information"; do
    [ -z "$(visible "$box")" ] || fail "a box '$box' showed at the paste"
done
xdotool key ctrl+z
park
# Antialiased edges drawn again over part of the canvas may come out one step
# lighter or darker than in the whole repaint of the wired screenshot: pixels
# within 2 % of each other count as the same.
as_wired() {
    shoot
    convert "$SHOT" -crop "$CANVAS" +repage "$WORK/canvas_now.png" \
        && convert "$WORK/wired.xwd" -crop "$CANVAS" +repage "$WORK/canvas_wired.png" \
        && [ "$(compare -metric AE -fuzz 2% "$WORK/canvas_now.png" "$WORK/canvas_wired.png" null: 2>&1)" = "0" ]
}
wait_for 30 as_wired || { step "paste not undone"; fail "the schematic is not as wired after Ctrl+Z undid the paste"; }
step "paste undone"

# --- 7. the PEQ's level -----------------------------------------------------------------------------

# A double click on the PEQ's body opens its parameter panel below it; its
# EQ Level dial (band 1) with the value under it.
# The panel's place on the screen differs from what was there before the
# double click (a reopened schematic may show a pixel or two off the wired
# one, which alone differs from the wired screenshot everywhere).
peq_panel() { shoot; ! same "$SHOT" "$WORK/before_peq.xwd" "$(region 420 390 350 317)"; }
open_peq_panel() {
    shoot
    cp "$SHOT" "$WORK/before_peq.xwd"
    for attempt in 1 2 3; do
        xdotool mousemove $((SX + 410 + ${DX:-0})) $((SY + 290 + ${DY:-0})) sleep 0.3 click --repeat 2 --delay 100 1
        wait_for 100 peq_panel && return 0
    done
    return 1
}
open_peq_panel || fail "no parameter panel after three double clicks on the PEQ"
sleep 1
step "PEQ panel"
DIALX=$((CX + 762)); DIALY=$((CY + 475))
EQLEVEL=$(region 90 75 720 453)
cp "$SHOT" "$WORK/peq_before.xwd"
turned() { shoot; ! same "$SHOT" "$WORK/peq_before.xwd" "$EQLEVEL"; }
for attempt in 1 2 3; do
    drag "$DIALX" "$DIALY" "$DIALX" $((DIALY - 5))
    park
    wait_for 20 turned && break
done
turned || fail "the EQ Level dial did not turn"
sleep 0.5
step "PEQ level changed"
cp "$SHOT" "$WORK/peq_after.xwd"

# --- 8. saved, ended, started again on the file ---------------------------------------------------

# Names of the visible windows other than the console's (a message box, a chooser).
other_windows() {
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        n=$(xdotool getwindowname "$w" 2>/dev/null)
        [ -z "$n" ] || [ "$n" = "Morix Console" ] || echo "$n"
    done
}
cmp -s "$SAVED" "$OUT/${SCENARIO}_saved.pjxml" || fail "the file changed before the second save"
rewritten() { ! cmp -s "$SAVED" "$OUT/${SCENARIO}_saved.pjxml"; }
click_until $((CX + 995)) $((CY + 16)) "" rewritten || fail "the save button did not write the file again"
sleep 1.5
step "saved again"
others=$(other_windows)
[ -z "$others" ] || fail "a window after the save: $others"
cp "$SAVED" "$OUT/${SCENARIO}_wired.pjxml"
console_interrupt_app
grep -q 'DISPLAY_STARTUP="TRUE"' "$DATA/Settings.xml" || fail "the start-up dialog is off after the first run"

# The file: the five links, each from channel 1 to channel 1 (the row 40
# below a module's top), and the PEQ's level as the dial left it.
python3 - "$SAVED" >"$WORK/design.txt" <<'PY' || fail "the saved design: $(cat "$WORK/design.txt")"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
schematic = text[text.index("<SCHEMATIC "):text.index("</SCHEMATIC>")]
modules = {}
for m in re.finditer(r'<COMPONENT DEF_ID="\d+" COMP_ID="(\d+)"[^>]* X="(\d+)" Y="(\d+)"[^>]* NAME="([^"]*)"', schematic):
    modules[m.group(1)] = (m.group(4), int(m.group(2)), int(m.group(3)))
links = []
for m in re.finditer(r'<LA_LNK [^>]*SRCID="(\d+)" DSTID="(\d+)" SX="(\d+)" SY="(\d+)" EX="(\d+)" EY="(\d+)"', schematic):
    src, dst = modules[m.group(1)], modules[m.group(2)]
    if int(m.group(4)) != src[2] + 40 or int(m.group(6)) != dst[2] + 40:
        sys.exit("a link not from channel 1 to channel 1: %s" % m.group(0))
    links.append((src[0], dst[0]))
want = [("Analog Audio Card S1", "Dorvan Input"), ("Dorvan Input", "PEQ____0"), ("PEQ____0", "Level__0"),
        ("Level__0", "Dorvan Output"), ("Dorvan Output", "Analog Audio Card S2")]
if sorted(links) != sorted(want):
    sys.exit("links %s" % links)
peq = schematic[schematic.index('NAME="PEQ____0"'):]
peq = peq[:peq.index("</COMPONENT>")]
level = re.search(r'<DSP_V MT="0" C="255" A="0" P="0" V="(-?\d+)"', peq)
if level is None or level.group(1) == "0":
    sys.exit("the PEQ's level is not in the file or still 0")
print(level.group(1))
PY
PEQLEVEL=$(cat "$WORK/design.txt")
echo "PEQ level in the file: $PEQLEVEL"

# Started again on the file (as a double click on it starts the application).
mv "$WORK/app.log" "$WORK/app_first.log"
$TIED "$BIN" "$SAVED" >"$WORK/app.log" 2>&1 &
APP=$!
console_wait_main_window
console_origin
# The tile's black title bar, wherever the canvas shows it: sets BX BY BW BH.
tile_back() { shoot; box_of "$SHOT" "$(region 700 40 260 190)" "#000000" && [ "$BW" -gt 200 ]; }
wait_for 600 tile_back || fail "the processor's tile not back within 60 s of opening the file"
sleep 1
park
step "opened again"
cp "$SHOT" "$WORK/before_schematic.xwd"
reopened() { shoot; ! same "$SHOT" "$WORK/before_schematic.xwd" "$(region 380 380 330 250)"; }
for attempt in 1 2 3; do
    xdotool mousemove $((BX + BW / 2 + 50)) $((BY + BH / 2)) sleep 0.4 click --repeat 2 --delay 120 1
    wait_for 100 reopened && break
done
reopened || fail "no schematic panel after three double clicks on the reopened processor"
sleep 1
# Its maximise button: as far right of the title's middle as at the first opening.
xdotool mousemove $((BX + BW / 2 + 226)) $((BY + BH / 2)) sleep 0.3 click 1
sleep 2
xdotool mousemove $((SX + 700)) $((SY + 600)) sleep 0.2 click 1 sleep 0.3 key Escape
park
sleep 0.5
step "schematic again"
# The maximised panel may sit a few pixels off its first place: the inner
# part of the canvas as wired is looked for at each small shift (the
# schematic is not scrolled either time).
INNER="740x630+$((SX + 8))+$((SY + 52))"
convert "$WORK/wired.xwd" -crop "$INNER" +repage "$WORK/wired_inner.png"
shifted_same() {
    for dy in 0 -1 1 -2 2; do
        for dx in 0 -1 1 -2 2 -3 3 -4 4; do
            convert "$SHOT" -crop "740x630+$((SX + 8 + dx))+$((SY + 52 + dy))" +repage "$WORK/now_inner.png"
            # A few pixels of text may be drawn otherwise at another place
            # (anti-aliasing); the shortest link with its two points is more.
            # An edge or a fill painted again in another piece of a repaint
            # may come out a level lighter or darker: pixels within 2 % of
            # each other count as the same.
            if [ "$(compare -metric AE -fuzz 2% "$WORK/now_inner.png" "$WORK/wired_inner.png" null: 2>&1)" -le 60 ]; then
                DX=$dx; DY=$dy
                return 0
            fi
        done
    done
    return 1
}
shifted_same || fail "the reopened schematic does not look as it was wired"
echo "the schematic shows as wired, shifted by $DX $DY"
open_peq_panel || fail "no parameter panel of the reopened PEQ"
sleep 1
step "PEQ panel again"
convert "$WORK/peq_after.xwd" -crop "$EQLEVEL" +repage "$WORK/level_before.png"
convert "$SHOT" -crop "90x75+$((CX + 720 + DX))+$((CY + 453 + DY))" +repage "$WORK/level_after.png"
# (anti-aliased text again: the same level differs by a few pixels, another by hundreds)
[ "$(compare -metric AE "$WORK/level_before.png" "$WORK/level_after.png" null: 2>&1)" -le 60 ] || fail "the PEQ's level is not back"

console_interrupt_app
step "ended"

# --- 10. the netlist words of the card channels ---------------------------------------------------

COMPILED="$WORK/compiled"
"$(dirname "$SIM")/morix_project_compile" "$SAVED" "$COMPILED" >"$WORK/compile.txt" 2>"$WORK/compile.err" \
    || { cat "$WORK/compile.err" >&2; fail "the saved design did not compile apart"; }
set -- $(cat "$WORK/compile.txt")
[ "$#" -ge 2 ] && [ "$(wc -l <"$WORK/compile.txt")" -eq 1 ] || fail "the saved design compiled for '$*', not one processor"
NETLIST="$COMPILED/$1.netlist.bin"
python3 "$SCENARIO_DIR/helpers/netlist_records.py" "$NETLIST" "$SAVED" "$SCENARIO_DIR/../../resources/BernowDSPComponentConf.xml" \
    >"$WORK/card_words.txt" 2>&1 || fail "the compiled netlist: $(cat "$WORK/card_words.txt")"
cat "$WORK/card_words.txt"
grep -qx "Analog Audio Card S1 channel 1 -> Dorvan Input channel 1: 0" "$WORK/card_words.txt" \
    || fail "Dorvan Input does not read channel 1 of the input card in slot 1 from buffer 0"
grep -qx "Dorvan Output channel 1 -> Analog Audio Card S2 channel 1: 8" "$WORK/card_words.txt" \
    || fail "Dorvan Output does not write channel 1 of the output card in slot 2 to buffer 8"
[ "$(wc -l <"$WORK/card_words.txt")" -eq 2 ] || fail "other card links than the two wired"
cp "$NETLIST" "$OUT/${SCENARIO}_netlist.bin"

scenario_keep_frames
echo "PASS"
