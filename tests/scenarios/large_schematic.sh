#!/bin/sh
# ctest-timeout: 600
# A large schematic as a user works with it, on the built application
# (scenario_common.sh: own namespace and a 1920 x 1200 display, fresh HOME;
# no devices, no network: the console is told to edit offline):
#
#  1. projects/level_to_meter.pjxml with its processor's schematic grown by
#     the product's own code (morix_grow_schematic): 5,000 two-channel Gain
#     modules of the shipped DSP library in 100 columns and 50 rows from
#     (130, 150), 125 across and 90 down, each input fed by its left and its
#     upper neighbour (10,000 links more; the first column and row from
#     Dorvan Input).
#  2. Opened from the start-up dialog's "Open Design Project" and its file
#     chooser; the processor's schematic opened with a double click on its
#     tile and maximised: the title bars of a 10 x 10 block of modules show
#     where the model puts them, with many modules and links on the canvas.
#  3. Scrolled with the wheel, down and (with Shift) right: the scroll bar
#     moved and the canvas shows other modules; scrolled back, it looks as
#     it did.
#  4. Saved as opened (the title bar's save button): the reference. The
#     10 x 10 block caught by a rubber band from the empty canvas and dragged
#     by a title bar 40 right and 20 down: it shows moved; saved: exactly
#     those 100 modules are 40, 20 further, every link is still there and
#     nothing else changed but link routes and the canvas size. Ctrl+Z right
#     after that save (the title bar's button keeps no keyboard focus), saved:
#     the file is the reference again (but for the canvas size). The block is
#     selected again by the undo: the right arrow key moves it a grid step,
#     saved: those 100 modules 10 further right; Ctrl+Z, saved: back. The
#     block copied and pasted (Ctrl+C, Ctrl+V): its copies show 20, 20
#     further, saved: 100 modules more there with the 180 links among them;
#     Ctrl+Z, saved: the reference again.
#  5. The schematic panel and the project closed with their close buttons,
#     the application ended with SIGINT: an orderly end. No window but the
#     console's at any step.
#
# The times from each request to what it shows on the display go into the
# log ("time: ..."), never judged; each includes the polls that look for it
# (a screenshot and its reads, some tenths of a second). Screenshots of every
# step go to the output folder ("large_schematic_*.png"), the saved files
# too ("large_schematic_*.pjxml").
#
# usage: large_schematic.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"

scenario_enter "$@"
# A display on which the maximised schematic shows a block of 10 x 10 modules.
CONSOLE_SCREEN_WIDTH=1920
CONSOLE_SCREEN_HEIGHT=1200
console_start_display
scenario_write_settings 'DISPLAY_STARTUP="TRUE" LOG_TO_FILE="TRUE"'

COLUMNS=100
ROWS=50
LEFT=130
TOP=150
ACROSS=125
DOWN=90

# Milliseconds on the clock; a time since $1 for the log.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
log_time() { echo "time: $1: $(($(now_ms) - $2)) ms"; }
# No window shows but the console's own (no message box, no chooser left open).
no_box() {
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        n=$(xdotool getwindowname "$w" 2>/dev/null)
        [ -z "$n" ] || [ "$n" = "Morix Console" ] || fail "a window '$n' shows"
    done
}

# --- 1. the project ------------------------------------------------------------------------------

PROJECT="$HOME/Large.pjxml"
T0=$(now_ms)
GROWN=$("$(dirname "$SIM")/morix_grow_schematic" "$SCENARIO_DIR/projects/level_to_meter.pjxml" "$PROJECT" \
    "$COLUMNS" "$ROWS" "$LEFT" "$TOP" "$ACROSS" "$DOWN" 2>"$WORK/grow.err") || fail "no large project: $(cat "$WORK/grow.err")"
log_time "project made" "$T0"
set -- $GROWN
[ "$1" -eq $((COLUMNS * ROWS)) ] && [ "$2" -eq $((2 * COLUMNS * ROWS)) ] || fail "the project holds $1 modules and $2 links more"
FIRST_ID=$3
echo "grown: $GROWN"

console_start_app "$BIN"
console_wait_main_window

# --- 2. opened, the schematic shown --------------------------------------------------------------

# Without a network interface (none but loopback here) the console asks
# whether to edit offline: Yes, as a user without a network answers.
STARTUP='Application Startup$'
OFFLINE='^Please Select$'
wait_for 1200 eval 'shown "$STARTUP" || shown "$OFFLINE"' || fail "no start-up dialog within 120 s"
if shown "$OFFLINE"; then
    sleep 0.5
    step "offline question"
    click_until 192 127 "$OFFLINE" shown "$STARTUP" || fail "Yes to offline editing gave no start-up dialog"
fi
sleep 0.5
console_origin
step "start-up dialog"
CHOOSER='^Please select the project file to open\.$'
click_until 125 185 "$STARTUP" shown "$CHOOSER" || fail "Open Design Project gave no file chooser"
sleep 0.5
pv_chooser_open "$PROJECT" "project file chosen"
T0=$CHOSEN_MS
NAMEBAR=$(region 200 10 260 36)
opened() { shoot; box_of "$SHOT" "$NAMEBAR" "#000000"; }
wait_for 1200 opened || fail "no processor in the project view within 120 s of opening the file"
log_time "project opened" "$T0"
sleep 1
park
step "project opened"
no_box

# The project view's canvas right of the processor, where the schematic
# will show: its ground and its dots only.
PANEL_RIGHT=$((WIDTH - 250))
[ "$(colours "$SHOT" "$(region 600 600 $((PANEL_RIGHT - 620)) 100)")" -eq 2 ] || fail "the project view's canvas is not empty right of the processor"
cp "$SHOT" "$WORK/project.xwd"

# The schematic's (0, 0) on the screen once its panel is maximised and not
# scrolled, and the canvas's visible part; a module's title bar (#555555,
# 100 x 16 from its corner) over its body in the canvas's ground colour;
# links in two shades of dark blue.
SX=$((CX + 255)); SY=$((CY + 47))
echo "console at $CX,$CY; the schematic's corner at $SX,$SY"
CANVAS="$((PANEL_RIGHT - CX - 255 - 20))x1040+$SX+$SY"
TITLE=555555
LINK1=46468C
LINK2=23238C
# A module of the grid by column and row: its corner on the screen (MX MY).
module_at() { MX=$((SX + LEFT + $1 * ACROSS)); MY=$((SY + TOP + $2 * DOWN)); }
# How many pixels of a region of a dump have each colour given (RRGGBB): the counts on one line.
count_colours() {
    "$SCENARIO_PYTHON" -B -I -S -c '
import importlib.util, sys
spec = importlib.util.spec_from_file_location("screen", sys.argv[1])
screen = importlib.util.module_from_spec(spec)
spec.loader.exec_module(screen)
dump = screen.Dump(sys.argv[2])
x, y, w, h = dump.region(sys.argv[3])
counts = dict.fromkeys((int(c, 16) for c in sys.argv[4:]), 0)
for r in range(y, y + h):
    for v in dump.values(x, r, w):
        if v in counts:
            counts[v] += 1
print(" ".join(str(counts[int(c, 16)]) for c in sys.argv[4:]))
' "$SCENARIO_DIR/helpers/screen.py" "$@"
}
# The title bar of the grid's module at column $1, row $2, shifted by $3 $4
# pixels: a column of it 20 in from its left (links crossing it take a row
# or two; the text starts further in).
title_at() {
    module_at "$1" "$2"
    for y in 3 5 8 12; do
        [ "$(pixel "$SHOT" $((MX + 20 + ${3:-0})) $((MY + y + ${4:-0})))" = "$TITLE" ] && return 0
    done
    return 1
}
# The canvas shows at least as many title and link pixels as 50 modules and 50 links make.
many_drawn() {
    set -- $(count_colours "$SHOT" "$CANVAS" "$TITLE" "$LINK1" "$LINK2")
    TITLES=$1; LINKS=$(($2 + $3))
    [ "$TITLES" -gt $((50 * 1000)) ] && [ "$LINKS" -gt $((50 * 20)) ]
}
# The block of 10 x 10 at the grid's corner drawn where the model puts it
# (its four corner modules' title bars), with many modules and links.
grid_drawn() {
    shoot
    for c in "0 0" "9 0" "0 9" "9 9"; do
        title_at $c || return 1
    done
    many_drawn
}

# --- 2. the schematic ------------------------------------------------------------------------------

# A double click low on the processor's body opens its schematic in a panel
# at the tile's place; its maximise button (right in its title bar) fills
# the project view with it.
editor() { shoot; ! same "$SHOT" "$WORK/project.xwd" "$(region 500 500 510 40)"; }
T0=$(now_ms)
for attempt in 1 2 3; do
    xdotool mousemove $((CX + 335)) $((CY + 558)) sleep 0.4 click --repeat 2 --delay 100 1
    wait_for 600 editor && break
done
editor || fail "no schematic panel after three double clicks on the processor"
log_time "schematic panel shown" "$T0"
sleep 1
step "schematic panel"
no_box
T0=$(now_ms)
click_until 656 84 "" grid_drawn || fail "the maximised schematic does not show the grid's modules and links"
log_time "schematic maximised and drawn" "$T0"
park
sleep 1
step "schematic maximised"
grid_drawn || fail "the grid's modules and links are not drawn"
echo "drawn: $TITLES title pixels, $LINKS link pixels"
cp "$SHOT" "$WORK/maximised.xwd"

# --- 3. scrolled -----------------------------------------------------------------------------------

# The vertical scroll bar at the panel's right tells where the view is.
VBAR="16x1000+$((PANEL_RIGHT - 22))+$((SY + 20))"
wheel() {
    xdotool mousemove $((SX + 700)) $((SY + 60)) sleep 0.2
    if [ "$1" = shift ]; then xdotool keydown shift; shift; fi
    xdotool click --repeat "$2" --delay 30 "$1" sleep 0.1 keyup shift
}
scrolled() {
    shoot
    ! same "$SHOT" "$WORK/maximised.xwd" "$VBAR" && ! same "$SHOT" "$WORK/maximised.xwd" "$CANVAS" && many_drawn
}
T0=$(now_ms)
wheel 5 10
wait_for 300 scrolled || fail "ten turns of the wheel did not scroll the schematic to other modules"
log_time "scrolled down (10 turns of the wheel)" "$T0"
sleep 0.5
step "scrolled down"
cp "$SHOT" "$WORK/down.xwd"
across() { shoot; ! same "$SHOT" "$WORK/down.xwd" "$CANVAS" && many_drawn; }
T0=$(now_ms)
wheel shift 5 10
wait_for 300 across || fail "ten turns of the wheel with Shift did not scroll the schematic across"
log_time "scrolled right (10 turns with Shift)" "$T0"
sleep 0.5
step "scrolled right"
# Back to the top left: the view as it was maximised.
T0=$(now_ms)
wheel 4 40
wheel shift 4 40
park
# Antialiased edges drawn again in another piece of a repaint may come out
# a level lighter or darker: pixels within 2 % of each other count as the same.
alike() { [ "$(compare -metric AE -fuzz 2% "$1[$3]" "$2[$3]" null: 2>&1)" = "0" ]; }
back() { shoot; alike "$SHOT" "$WORK/maximised.xwd" "$CANVAS"; }
wait_for 300 back || fail "scrolled back to the top left, the schematic does not look as before"
log_time "scrolled back (80 turns)" "$T0"
step "scrolled back"
no_box

# --- 4. a block of 100 modules dragged -------------------------------------------------------------

# The title bar's save button; the file must change.
save_button() {
    cp "$PROJECT" "$WORK/before_save.pjxml"
    rewritten() { ! cmp -s "$PROJECT" "$WORK/before_save.pjxml"; }
    T0=$(now_ms)
    click_until $((WIDTH - 285)) $((CY + 16)) "" rewritten || fail "the save button did not write the file ($1)"
    log_time "saved ($1)" "$T0"
    sleep 1
    park
    no_box
    cp "$PROJECT" "$WORK/$1.pjxml"
    cp "$PROJECT" "$OUT/${SCENARIO}_$1.pjxml"
}
# The reference: the file as the application writes the schematic it opened.
# (The grown file has neither the views' sizes nor the links' paths, which
# the views give the model when the editor makes them.)
save_button opened
step "saved as opened"

# The rubber band from the empty canvas above left of the block's first
# module to below right of its last: down and right, so that only the
# modules wholly inside are taken. Its corners are taken where the
# canvas's ground shows (no link passes there).
shoot
ground() { p=$(pixel "$SHOT" "$1" "$2"); [ "$p" = 8C8C8C ] || [ "$p" = "$GRID_DOT" ]; }
module_at 0 0
BX0=""
for d in 4 6 8 2 10; do
    ground $((MX - d)) $((MY - d)) && { BX0=$((MX - d)); BY0=$((MY - d)); break; }
done
[ -n "$BX0" ] || fail "no empty canvas above left of the block"
module_at 9 9
BX1=$((MX + 100 + 10)); BY1=$((MY + 70 + 8))
xdotool mousemove "$BX0" "$BY0" sleep 0.3 mousedown 1 sleep 0.2
s=1
while [ $s -le 10 ]; do
    xdotool mousemove $((BX0 + (BX1 - BX0) * s / 10)) $((BY0 + (BY1 - BY0) * s / 10)) sleep 0.05
    s=$((s + 1))
done
sleep 0.3
step "rubber band"
BAND_TIME=$(now_ms)
xdotool mouseup 1
# Selected views show red handles at their corners.
selected() { shoot; set -- $(count_colours "$SHOT" "$CANVAS" FF0000); [ "$1" -gt 0 ]; }
wait_for 300 selected || fail "no module selected by the rubber band"
log_time "rubber band released to selection drawn" "$BAND_TIME"
sleep 0.5
park
step "block selected"
cp "$SHOT" "$WORK/selected.xwd"

# The block dragged by the title bar of one of its inner modules, 40 right
# and 20 down: at a point of the title bar with no link within 3 pixels (the
# links lie over the modules, and a press that near one takes the link).
DX=40; DY=20
FX=""
for c in "4 4" "5 5" "3 3" "6 6" "4 5" "5 4" "3 6" "6 3" "2 2" "7 7"; do
    module_at $c
    for x in 10 90 11 89; do
        for y in 5 4 6 7 8; do
            set -- $(count_colours "$SHOT" "7x7+$((MX + x - 3))+$((MY + y - 3))" "$TITLE")
            [ "$1" -eq 49 ] && { FX=$((MX + x)); FY=$((MY + y)); break 3; }
        done
    done
done
[ -n "$FX" ] || fail "no title bar inside the block free of links"
xdotool mousemove "$FX" "$FY" sleep 0.3 mousedown 1 sleep 0.2
s=1
while [ $s -le 8 ]; do
    xdotool mousemove $((FX + DX * s / 8)) $((FY + DY * s / 8)) sleep 0.1
    s=$((s + 1))
done
xdotool sleep 0.3
T0=$(now_ms)
xdotool mouseup 1
moved() {
    shoot
    for c in "0 0" "9 0" "0 9" "9 9" "4 4"; do
        title_at $c $DX $DY || return 1
    done
    # Where the first module was, the canvas; the row below the block stays.
    ! title_at 0 0 && title_at 0 10 && title_at 9 10
}
# Drawn in about a second in a Release build; the sanitizer build of the
# tests takes 12 to 27 s for this paint (the links' strokes), more on a busy
# machine, so the wait is long: the time is logged, not judged.
wait_for 900 moved || fail "the block does not show 40, 20 further on the canvas within 90 s"
log_time "block released, drawn at the new place" "$T0"
park
sleep 0.5
step "block dragged"
save_button dragged
step "saved dragged"

# The two files: exactly the block's 100 modules 40, 20 further, every
# other module where it was, every link of the reference still there, and
# nothing else in the file changed but the moved views' link paths.
cat >"$WORK/judge.py" <<'PY'
import re, sys
def read(path):
    text = open(path, encoding="utf-8").read()
    schematic = text[text.index("<SCHEMATIC "):text.index("</SCHEMATIC>")]
    places = {int(m.group(1)): (int(m.group(2)), int(m.group(3)))
              for m in re.finditer(r'<COMPONENT DEF_ID="\d+" COMP_ID="(\d+)"[^>]* X="(-?\d+)" Y="(-?\d+)"', schematic)}
    links = []
    for m in re.finditer(r'<(?:LA|PA)_LNK ([^>]*)>', schematic):
        a = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1)))
        links.append((a["SRCID"], a.get("SRCIDX", "0"), a["DSTID"], a.get("DSTIDX", "0")))
    size = re.search(r'<SCHEMATIC [^>]*CONTAINER_WIDTH="(\d+)" CONTAINER_HEIGHT="(\d+)"', text)
    # The file less the places and paths that a move changes, and the
    # schematic's canvas size.
    rest = re.sub(r' (X|Y|SX|SY|EX|EY|P\d+X|P\d+Y|T)="-?\d+"', "", text)
    rest = rest.replace(size.group(0), "")
    return places, links, rest, (int(size.group(1)), int(size.group(2)))
# Run as a program: the opened file and another judged; imported: read().
if __name__ == "__main__":
    before, links0, rest0, size0 = read(sys.argv[1])
    after, links1, rest1, size1 = read(sys.argv[2])
    # The canvas keeps a margin right of and below its furthest view: it may
    # grow once the views' own sizes count (the grown file's modules had none),
    # never shrink.
    if size1[0] < size0[0] or size1[1] < size0[1]:
        sys.exit("the canvas shrank from %s to %s" % (size0, size1))
    first, columns, dx, dy = (int(v) for v in sys.argv[3:7])
    block = {first + row * columns + column for row in range(10) for column in range(10)}
    if sorted(links0) != sorted(links1) or len(set(links1)) != len(links1):
        sys.exit("links: %d before, %d after, %d different" % (len(links0), len(links1), len(set(links0) ^ set(links1))))
    if set(before) != set(after):
        sys.exit("modules: %d before, %d after" % (len(before), len(after)))
    wrong = [(i, before[i], after[i]) for i in before
             if after[i] != ((before[i][0] + dx, before[i][1] + dy) if i in block else before[i])]
    if wrong:
        sys.exit("%d modules not where they should be, e.g. %s" % (len(wrong), wrong[:5]))
    if rest0 != rest1:
        a, b = rest0.splitlines(), rest1.splitlines()
        diff = [(x, y) for x, y in zip(a, b) if x != y][:3]
        sys.exit("the files differ in more than places and paths: %s" % diff)
    print("%d modules, %d links; %d moved by %d, %d; canvas %d x %d" % (len(after), len(links1), len(block), dx, dy, size1[0], size1[1]))
PY
judge_files() {
    python3 "$WORK/judge.py" "$WORK/opened.pjxml" "$WORK/$1.pjxml" "$FIRST_ID" "$COLUMNS" "$2" "$3" >"$WORK/judged.txt" 2>&1 \
        || fail "the file saved $1: $(cat "$WORK/judged.txt")"
    echo "saved $1: $(cat "$WORK/judged.txt")"
}
judge_files dragged $((DX * 1)) $((DY * 1))
[ "$(grep -c '<LA_LNK' "$WORK/dragged.pjxml")" -ge $((2 * COLUMNS * ROWS)) ] || fail "fewer links in the file than the grid's"

# Undone with Ctrl+Z right after that save, as a user undoes a change: the
# save button keeps no keyboard focus, the key reaches the schematic's canvas
# (which took it with the drag's release). Saved again.
T0=$(now_ms)
xdotool key ctrl+z
undone() { shoot; for c in "0 0" "9 9"; do title_at $c || return 1; done; }
wait_for 300 undone || fail "Ctrl+Z right after the save did not put the block back on the canvas"
log_time "undo drawn" "$T0"
sleep 0.5
park
step "drag undone"
save_button undone
step "saved undone"
judge_files undone 0 0
# Back as a whole: the file is the reference but for the canvas size.
python3 - "$WORK/opened.pjxml" "$WORK/undone.pjxml" <<'PY' || fail "the file saved after the undo differs from the reference"
import re, sys
def text(path):
    return re.sub(r'(<SCHEMATIC [^>]*)CONTAINER_WIDTH="\d+" CONTAINER_HEIGHT="\d+"', r"\1", open(path, encoding="utf-8").read(), count=1)
sys.exit(0 if text(sys.argv[1]) == text(sys.argv[2]) else 1)
PY
cmp -s "$WORK/opened.pjxml" "$WORK/undone.pjxml" && echo "the file after the undo is the reference byte for byte" \
    || echo "the file after the undo is the reference but for the canvas size"

# The undo selected the block again (its corners' red handles show): one
# press of the right arrow key moves it a grid step (10) with no new rubber
# band; saved, then undone with Ctrl+Z and saved again.
selected || fail "the undo left the block unselected"
T0=$(now_ms)
xdotool key Right
# A title bar 10 further right: a column 5 right of its old end is in it,
# one 3 in from its old start is not (title_at looks 20 in).
arrowed() { shoot; for c in "0 0" "9 0" "0 9" "9 9"; do title_at $c 85 0 && ! title_at $c -17 0 || return 1; done; }
back_left() { shoot; for c in "0 0" "9 9"; do title_at $c -17 0 && ! title_at $c 85 0 || return 1; done; }
wait_for 300 arrowed || fail "the right arrow key did not move the selected block a grid step"
log_time "arrow key's move drawn" "$T0"
sleep 0.5
park
step "block moved with the arrow key"
save_button arrowed
judge_files arrowed 10 0
T0=$(now_ms)
xdotool key ctrl+z
wait_for 300 back_left || fail "Ctrl+Z did not undo the arrow key's move"
log_time "arrow key's move undone, drawn" "$T0"
sleep 0.5
park
step "arrow move undone"
save_button arrow_undone
judge_files arrow_undone 0 0

# The block copied and pasted with Ctrl+C and Ctrl+V: the copies show 20, 20
# further (the first paste's step for a block that is neither one column
# nor one row); saved: 100 modules more at exactly those places, the 180
# links among them copied, everything else as it was. Ctrl+Z takes them
# away again; saved: the reference again.
T0=$(now_ms)
xdotool key ctrl+c sleep 0.3 key ctrl+v
pasted() { shoot; for c in "0 0" "9 0" "0 9" "9 9"; do title_at $c 20 20 || return 1; done; title_at 0 0 -17 0; }
wait_for 900 pasted || fail "Ctrl+C and Ctrl+V gave no copies of the block 20, 20 further within 90 s"
log_time "block copied and pasted, drawn" "$T0"
sleep 0.5
park
step "block pasted"
save_button pasted
cat >"$WORK/judge_paste.py" <<'PY'
import collections, importlib.util, sys
spec = importlib.util.spec_from_file_location("judge", sys.argv[1])
judge = importlib.util.module_from_spec(spec)
spec.loader.exec_module(judge)
before, links0, rest0, size0 = judge.read(sys.argv[2])
after, links1, rest1, size1 = judge.read(sys.argv[3])
first, columns, dx, dy = (int(v) for v in sys.argv[4:8])
block = [first + row * columns + column for row in range(10) for column in range(10)]
new = set(after) - set(before)
if set(before) - set(after) or len(new) != len(block):
    sys.exit("modules: %d before, %d after, %d new" % (len(before), len(after), len(new)))
moved = [i for i in before if after[i] != before[i]]
if moved:
    sys.exit("%d modules of the reference moved, e.g. %s" % (len(moved), moved[:5]))
want = collections.Counter((before[i][0] + dx, before[i][1] + dy) for i in block)
if collections.Counter(after[i] for i in new) != want:
    sys.exit("the new modules are not at the block's places %d, %d further" % (dx, dy))
inside = {str(i) for i in block}
copied = collections.Counter(links1) - collections.Counter(links0)
if collections.Counter(links0) - collections.Counter(links1):
    sys.exit("links of the reference gone")
among = sum(1 for l in links0 if l[0] in inside and l[2] in inside)
ends = {str(i) for i in new}
if sum(copied.values()) != among or any(l[0] not in ends or l[2] not in ends for l in copied):
    sys.exit("%d links more, %d expected among the copies" % (sum(copied.values()), among))
print("%d modules, %d links; %d copies %d, %d further with %d links among them" % (len(after), len(links1), len(new), dx, dy, among))
PY
python3 "$WORK/judge_paste.py" "$WORK/judge.py" "$WORK/opened.pjxml" "$WORK/pasted.pjxml" "$FIRST_ID" "$COLUMNS" 20 20 \
    >"$WORK/judged.txt" 2>&1 || fail "the file saved after the paste: $(cat "$WORK/judged.txt")"
echo "saved pasted: $(cat "$WORK/judged.txt")"
T0=$(now_ms)
xdotool key ctrl+z
unpasted() { shoot; for c in "0 0" "9 9"; do ! title_at $c 20 20 || return 1; done; title_at 0 0 -17 0; }
wait_for 900 unpasted || fail "Ctrl+Z did not take the pasted copies away within 90 s"
log_time "paste undone, drawn" "$T0"
sleep 0.5
park
step "paste undone"
save_button paste_undone
judge_files paste_undone 0 0

# --- 5. closed, the end -----------------------------------------------------------------------------

# The schematic panel's close button (right in its title bar), then the
# project panel's (above it): nothing changed since the save, so no question.
T0=$(now_ms)
cp "$SHOT" "$WORK/before_close.xwd"
closed() { shoot; ! same "$SHOT" "$WORK/before_close.xwd" "$CANVAS" && ! title_at 0 0; }
click_until $((PANEL_RIGHT - 13)) $((SY - 8)) "" closed || fail "the schematic panel did not close"
log_time "schematic closed" "$T0"
sleep 0.5
park
step "schematic closed"
no_box
# The project panel's close button, at the right of its title bar: the
# project view goes (nothing to save, no question).
cp "$SHOT" "$WORK/before_close.xwd"
BAR=$(region $((PANEL_RIGHT - 300)) 28 250 0)
project_closed() { shoot; ! same "$SHOT" "$WORK/before_close.xwd" "$BAR"; }
T0=$(now_ms)
click_until $((PANEL_RIGHT - 13)) $((CY + 12)) "" project_closed || fail "the project did not close"
log_time "project closed" "$T0"
sleep 1
park
step "project closed"
no_box
console_interrupt_app
step "ended"
cmp -s "$PROJECT" "$WORK/undone.pjxml" || fail "the project file changed after the last save"
echo "PASS"
