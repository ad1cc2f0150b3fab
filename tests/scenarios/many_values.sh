#!/bin/sh
# ctest-timeout: 400
# Many values: a panel of many controls online at once, and a dial turned
# fast, on the built application against the simulated site
# (scenario_common.sh), with the DSP re-sync interval at 5 s:
#
#  1. The application starts on projects/level_to_meter.pjxml with a 10 x 10
#     matrix mixer added (helpers/many_controls_project.py: 240 controls on
#     its panel); the processor is mapped once dsp1 is found.
#  2. Design mode: the schematic and the mixer's panel opened (over the
#     schematic editor's view).
#  3. Online: the design reaches dsp1; the mixer's controls become available:
#     its panel's first and last inputs and outputs look as in design mode
#     (a blocked control is covered white).
#  4. The gain dial of the mixer's input 1 dragged in 1,000 pointer steps of
#     one pixel in about 10 s, up and down over the dial's range in 21 strokes.
#  5. Judged from dsp1's frame log, with the parameter writes paced as they
#     are (one write of a parameter per 100 ms at most, the values that come
#     meanwhile merged into the newest one): at least 10 Sets of the gain
#     while the dial turns, each a value of the gain's range and grid; on
#     average no closer than the spacing; in the order the pointer moved
#     them (they turn no more often than the pointer did); once the dial
#     rests nothing more is sent; dsp1 holds the last value sent, and the
#     dial shows it (dsp1 set to another value and back, the dial looks as it
#     did).
#  6. Back to design mode (the device's values discarded); SIGINT: an orderly
#     end.
#
# usage: many_values.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'LOG_TO_FILE="TRUE" DSP_PERIODIC_READ="5"'
scenario_start_site

# --- 1. the project with the mixer ---------------------------------------------------------------------

live_write_project
CONTROLS=$(python3 "$SCENARIO_DIR/helpers/many_controls_project.py" "$PROJECT" "$HOME/Many.pjxml" 10) \
    || fail "no project with the mixer"
[ "$CONTROLS" -ge 200 ] || fail "the mixer binds only $CONTROLS controls"
PROJECT="$HOME/Many.pjxml"
live_start_app
wait_secs 60 live_mapped || fail "the processor not mapped within 60 s"
sleep 1
park
step "processor mapped"

# --- 2. the mixer's panel in design mode -------------------------------------------------------------------

cp "$SHOT" "$WORK/project.xwd"
editor() { shoot; ! same "$SHOT" "$WORK/project.xwd" "$(region 500 500 510 40)"; }
double_click_until $((CX + 335)) $((CY + 558)) editor || fail "no schematic editor after three double clicks"
sleep 3
step "schematic"
cp "$SHOT" "$WORK/schematic.xwd"
changed() { shoot; ! same "$SHOT" "$WORK/schematic.xwd" "$(region 1280 700 0 0)"; }
double_click_until $((CX + 453)) $((CY + 226)) changed || fail "no panel after three double clicks on the mixer"
sleep 3
park
step "mixer's panel"
# The panel's visible part, at its top left (the first inputs and outputs)
# and scrolled to its bottom right (the last ones) with the mouse wheel (Shift
# for across): its controls in design mode, as they must look again once
# online with every control available.
PANEL=$(region 370 345 292 66)
cp "$SHOT" "$WORK/design_panel.xwd"
scroll_panel() {
    xdotool mousemove $((CX + 480)) $((CY + 250)) sleep 0.3 click --repeat 40 --delay 30 "$1" \
        sleep 0.3 keydown shift click --repeat 40 --delay 30 "$1" keyup shift
    sleep 1
}
scroll_panel 5
step "mixer's panel, its last inputs and outputs"
park
shoot
cp "$SHOT" "$WORK/design_corner.xwd"
same "$SHOT" "$WORK/design_panel.xwd" "$PANEL" && fail "the mixer's panel did not scroll"

# --- 3. online: every control available ----------------------------------------------------------------

live_go_online
# A region looks the same in two images within 10 % of each colour: the
# edges of the controls' red dots may be drawn a shade apart from one paint
# to the next; a value text, the knob's pointer or the white cover of a
# blocked control differ by far more.
alike() { [ "$(compare -fuzz 10% -metric AE "$1[$3]" "$2[$3]" null: 2>&1)" = "0" ]; }
available() { shoot; alike "$SHOT" "$WORK/$1.xwd" "$PANEL"; }
wait_secs 60 available design_corner || fail "the mixer's last inputs and outputs do not look as in design mode within 60 s of going online"
step "mixer's panel online, its last inputs and outputs"
scroll_panel 4
park
wait_secs 30 available design_panel || fail "the mixer's first inputs and outputs do not look as in design mode online"
step "mixer's panel online"

# --- 4. the dial of input 1's gain turned in 1,000 steps -------------------------------------------------

# Input 1's gain, -100.0 to 12.0 dB in steps of 0.01 dB (raw -10000 to 1200
# in steps of 10); its knob, and the dial with its value text below.
GAIN=/DSP/MatrixM0/14/0/0/0/0
DIALX=$((CX + 443)); DIALY=$((CY + 292))
DIAL=$(region 66 62 420 271)
[ "$(frames_of dsp1 control "Set $GAIN:")" -eq 0 ] || fail "the gain was set before the dial moved"
park
shoot
cp "$SHOT" "$WORK/before_drag.xwd"
# The pointer one pixel a step, 7.5 ms apart (with the time xdotool takes
# for a move, about 10 ms a step): up to 10 above the press, then
# 19 strokes between 10 above and 41 below (the knob's range is about 35
# pixels: the value runs from its maximum to its minimum and back), and up to
# 20 below the press. 21 strokes: the values sent turn at most 20 times.
MOVES=$(python3 - "$DIALX" "$DIALY" <<'PY'
import sys
x, y = int(sys.argv[1]), int(sys.argv[2])
path, at = [], 0
for target in [-10] + [41 if k % 2 == 0 else -10 for k in range(19)] + [20]:
    while at != target and len(path) < 1000:
        at += 1 if target > at else -1
        path.append(at)
assert len(path) == 1000, len(path)
print(" ".join("mousemove %d %d sleep 0.0075" % (x, y + dy) for dy in path))
PY
) || fail "no pointer path"
STROKES=21
FRAMES=$(wc -l <"$SITE/frames.log")
t0=$(date +%s%N)
# shellcheck disable=SC2086
xdotool mousemove "$DIALX" "$DIALY" sleep 0.3 mousedown 1 sleep 0.3 $MOVES
t1=$(date +%s%N)
xdotool sleep 0.3 mouseup 1
echo "1000 pointer steps in $(((t1 - t0) / 1000000)) ms"
park
# The dial rests: no new Set for 3 s.
sets_now() { tail -n +"$((FRAMES + 1))" "$SITE/frames.log" | grep -F " dsp1 control " | grep -cF "Set $GAIN:"; }
n=-1; still=0
end=$(($(date +%s) + 60))
while [ "$still" -lt 3 ]; do
    [ "$(date +%s)" -lt "$end" ] || fail "Sets of the gain still come 60 s after the drag"
    m=$(sets_now)
    if [ "$m" = "$n" ]; then still=$((still + 1)); else still=0; n=$m; fi
    sleep 1
done
# The dial shows what the device holds after a re-sync that came after the
# last Set (one read before it may be applied just after the write ends).
LASTSET=$(grep -nF " dsp1 control " "$SITE/frames.log" | grep -F "Set $GAIN:" | tail -n 1 | cut -d: -f1)
resynced() { tail -n +"$((${LASTSET:-0} + 1))" "$SITE/frames.log" | grep -F " dsp1 control " | grep -qF "Download /Dev/CurrentValue"; }
wait_secs 20 resynced || fail "no re-sync of dsp1's values within 20 s of the last Set"
sleep 2
step "dial turned"
! alike "$SHOT" "$WORK/before_drag.xwd" "$DIAL" || fail "the dial looks as before the drag"

# --- 5. judged from the frame log -------------------------------------------------------------------------

tail -n +"$((FRAMES + 1))" "$SITE/frames.log" | grep -F " dsp1 control " | sed -n "s|^\\([0-9]*\\) .*Set $GAIN:\\(-*[0-9]*\\).*|\\1 \\2|p" >"$WORK/sets"
SENT=$(wc -l <"$WORK/sets")
echo "Sets of the gain: $SENT: $(awk '{ print $2 }' "$WORK/sets" | tr '\n' ' ')"
[ "$SENT" -ge 10 ] || fail "only $SENT Sets of the gain for 1,000 dial steps"
verdict=$(awk -v strokes="$STROKES" '
    { t[NR] = $1; v[NR] = $2 }
    $2 < -10000 || $2 > 1200 || $2 % 10 != 0 { print "value " $2 " is not one of the dial"; exit }
    END {
        turns = 0; dir = 0
        for (k = 2; k <= NR; k++) {
            d = v[k] - v[k - 1]
            if (d == 0) continue
            s = d > 0 ? 1 : -1
            if (dir != 0 && s != dir) turns++
            dir = s
        }
        if (turns > strokes - 1) { print turns " turns in the values sent, the pointer turned " strokes - 1 " times"; exit }
        # The write spacing: one Set per 100 ms at most, on average over the stream.
        if (NR > 1 && (t[NR] - t[1]) < 100 * (NR - 1) * 0.9) { print NR " Sets in " t[NR] - t[1] " ms"; exit }
        print "ok " turns
    }' "$WORK/sets")
case "$verdict" in
    ok*) echo "values in order: ${verdict#ok } turns for $((STROKES - 1)) of the pointer" ;;
    *) fail "$verdict" ;;
esac
LAST=$(tail -n 1 "$WORK/sets" | cut -d' ' -f2)
site_command "value dsp1 $GAIN"
held=$(sed -n "${SITE_COMMANDS}p" "$SITE/answers" | sed 's/.* //')
[ "$held" = "$LAST" ] || fail "dsp1 holds $held, the last value sent is $LAST"
# The dial shows that value: dsp1 set to another value, the dial shows that
# one at the next re-sync; set back to the last value sent, the dial looks as
# it did after the drag. Nothing more is sent meanwhile.
cp "$SHOT" "$WORK/rest.xwd"
OTHER=-9000
[ "$LAST" != "$OTHER" ] || OTHER=-8000
site_command "set dsp1 $GAIN $OTHER"
other_shown() { shoot; ! alike "$SHOT" "$WORK/rest.xwd" "$DIAL"; }
wait_secs 20 other_shown || fail "the dial did not follow dsp1's $OTHER within 20 s"
sleep 1
step "dsp1 set to another value"
site_command "set dsp1 $GAIN $LAST"
last_shown() { shoot; alike "$SHOT" "$WORK/rest.xwd" "$DIAL"; }
wait_secs 20 last_shown || fail "with dsp1 at the last value sent ($LAST) again the dial does not look as after the drag"
step "dsp1 at the last value again"
[ "$(sets_now)" -eq "$SENT" ] || fail "the application sent the gain again while dsp1 was set"

# --- 6. design mode, the end ------------------------------------------------------------------------------

live_back_to_design
console_interrupt_app
scenario_keep_frames
echo "PASS"
