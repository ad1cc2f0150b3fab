#!/bin/sh
# ctest-timeout: 480
# The processor's own touch-panel page online, on the built application
# against the simulated site (scenario_common.sh), with the DSP re-sync
# interval at 5 s (the smallest the preferences offer):
#
#  1. The application starts on projects/panel_bound.pjxml (the design that
#     project_panel.sh saves: "Main Hall DSP" mapped to dsp1, its
#     controller's "Page 1" with a dial bound to Level's Gain and a button
#     bound to Mute's Mute); the processor is mapped once dsp1 is found.
#  2. Online: the go-online dialog's Ok; the design reaches dsp1.
#  3. The tile's "Associated Vistap(s)" button, "Edit Vistap Design : Hall
#     Panel": the page opens in run mode.
#  4. A drag on the page's dial: dsp1 receives Set frames for the Gain's
#     path, and holds the last value sent.
#  5. A click on the page's button: dsp1 receives a Set of Mute's path to 1.
#  6. "set dsp1 <Gain path> <value>" at the site: the page's dial shows it.
#  7. Back to design mode (the device's values discarded); SIGINT: an
#     orderly end.
#
# usage: online_panel.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"
. "$(dirname "$0")/helpers/panel_page.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'LOG_TO_FILE="TRUE" DSP_PERIODIC_READ="5"'
scenario_start_site

# --- 1. and 2. ----------------------------------------------------------------------------------------

LIVE_PROJECT=panel_bound
live_start_on_project
live_go_online

# --- 3. the page ------------------------------------------------------------------------------------------

pp_open_page "tile buttons"
sleep 2
step "page online"
# The page's dial and button (the page opens right, where the design left it).
DIALX=$((CX + 812)); DIALY=$((CY + 217))
DIAL=$(region 70 70 785 190)
BUTTONX=$((CX + 901)); BUTTONY=$((CY + 211))
GAIN=/DSP/Level__0/12/0/0/0/0
MUTE=/DSP/Mute___0/14/0/0/0/0

# --- 4. the dial sends ---------------------------------------------------------------------------------

[ "$(frames_of dsp1 control "Set $GAIN:")" -eq 0 ] || fail "the Gain was set before the dial moved"
cp "$SHOT" "$WORK/before_drag.xwd"
sets() { [ "$(frames_of dsp1 control "Set $GAIN:")" -gt 0 ]; }
for attempt in 1 2 3; do
    drag "$DIALX" "$DIALY" "$DIALX" $((DIALY - 40))
    wait_secs 5 sets && break
done
sets || fail "no Set of the Gain after three drags on the page's dial"
sleep 2
park
step "dial dragged"
! same "$SHOT" "$WORK/before_drag.xwd" "$DIAL" || fail "the page's dial looks as before the drag"
# The values sent, in order; dsp1 holds the last one.
SENT=$(grep -F " dsp1 control " "$SITE/frames.log" | sed -n "s|.*Set $GAIN:\\(-*[0-9]*\\).*|\\1|p")
echo "Gain values sent: $(echo $SENT)"
LAST=$(echo "$SENT" | tail -n 1)
[ -n "$LAST" ] && [ "$LAST" != "0" ] || fail "the last Gain sent is '$LAST'"
site_command "value dsp1 $GAIN"
held=$(sed -n "${SITE_COMMANDS}p" "$SITE/answers" | sed 's/.* //')
[ "$held" = "$LAST" ] || fail "dsp1 holds $held, the last value sent is $LAST"

# --- 5. the button sends -------------------------------------------------------------------------------

[ "$(frames_of dsp1 control "Set $MUTE:")" -eq 0 ] || fail "the Mute was set before the button was pressed"
muted() { [ "$(frames_of dsp1 control "Set $MUTE:1")" -gt 0 ]; }
click_until "$BUTTONX" "$BUTTONY" "" muted || fail "no Set of the Mute to 1 after pressing the page's button"
sleep 1
park
step "button pressed"
site_command "value dsp1 $MUTE"
[ "${answer##* }" = "1" ] || fail "dsp1 holds Mute ${answer##* }, not 1"

# --- 6. the device changes the Gain: the page's dial follows ---------------------------------------------

cp "$SHOT" "$WORK/after_drag.xwd"
site_command "set dsp1 $GAIN -6000"
dial_moved() { shoot; ! same "$SHOT" "$WORK/after_drag.xwd" "$DIAL"; }
# The re-sync every 5 s + 2 network ticks, and its read.
wait_secs 15 dial_moved || fail "the page's dial did not follow the device's value within 15 s"
sleep 1
step "device value on the dial"

# --- 7. design mode, the end ------------------------------------------------------------------------------

live_back_to_design
console_interrupt_app
scenario_keep_frames
echo "PASS"
