#!/bin/sh
# ctest-timeout: 400
# Live values of a processor's module on the built application against the
# simulated site (scenario_common.sh), with the DSP re-sync interval at 5 s
# (the smallest the preferences offer), which is how a dial learns of a value
# changed at the device:
#
#  1. The application starts on projects/level_to_meter.pjxml (the processor
#     "Main Hall DSP" mapped to dsp1, Level -> RMS meter); the processor is
#     mapped once dsp1 is found.
#  2. Online: the go-online dialog's Ok; the design reaches dsp1.
#  3. A double click on the processor opens its schematic; one on the Level
#     module its parameter panel with the Gain dial.
#  4. A drag on the dial: dsp1 receives Set frames for the Gain's path, and
#     the value dsp1 holds is the one the dial shows.
#  5. "set dsp1 <Gain path> <value>" at the site: the dial shows it within the
#     re-sync interval and a read.
#  6. The Level panel closed; a double click on the RMS meter opens its
#     panel: dsp1 gets a "Subscribe" of the meter's path on its update
#     connection, and with the site moving that level ("meter"), three
#     readings of the panel's bars and value, a second and a half apart,
#     all differ; closed, it unsubscribes the path.
#  7. Back to design mode (the device's values discarded); SIGINT: an orderly
#     end.
#
# usage: live_dial.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'LOG_TO_FILE="TRUE" DSP_PERIODIC_READ="5"'
scenario_start_site

# --- 1. to 3. ------------------------------------------------------------------------------------------

live_start_on_project
live_go_online
live_open_level_panel

# --- 4. the dial sends ---------------------------------------------------------------------------------

[ "$(frames_of dsp1 control "Set $GAIN:")" -eq 0 ] || fail "the Gain was set before the dial moved"
cp "$SHOT" "$WORK/before_drag.xwd"
sets() { [ "$(frames_of dsp1 control "Set $GAIN:")" -gt 0 ]; }
for attempt in 1 2 3; do
    drag "$DIALX" "$DIALY" "$DIALX" $((DIALY - 40))
    wait_secs 5 sets && break
done
sets || fail "no Set of the Gain after three drags on the dial"
sleep 2
park
step "dial dragged"
! same "$SHOT" "$WORK/before_drag.xwd" "$DIAL" || fail "the dial looks as before the drag"
# The values sent, in order; dsp1 holds the last one.
SENT=$(grep -F " dsp1 control " "$SITE/frames.log" | sed -n "s|.*Set $GAIN:\\(-*[0-9]*\\).*|\\1|p")
echo "Gain values sent: $(echo $SENT)"
LAST=$(echo "$SENT" | tail -n 1)
[ -n "$LAST" ] && [ "$LAST" != "0" ] || fail "the last Gain sent is '$LAST'"
site_command "value dsp1 $GAIN"
held=$(sed -n "${SITE_COMMANDS}p" "$SITE/answers" | sed 's/.* //')
[ "$held" = "$LAST" ] || fail "dsp1 holds $held, the last value sent is $LAST"

# --- 5. the device changes it: the dial follows ---------------------------------------------------------

cp "$SHOT" "$WORK/after_drag.xwd"
reads=$(frames_of dsp1 control "Download /Dev/CurrentValue")
site_command "set dsp1 $GAIN -6000"
dial_moved() { shoot; ! same "$SHOT" "$WORK/after_drag.xwd" "$DIAL"; }
# The re-sync every 5 + 2 network ticks, and its read.
wait_secs 15 dial_moved || fail "the dial did not follow the device's value within 15 s"
[ "$(frames_of dsp1 control "Download /Dev/CurrentValue")" -gt "$reads" ] || fail "the dial moved without a read of the device's values"
sleep 1
step "device value on the dial"

# --- 6. the meter: subscribed when its panel opens, and it follows the device -------------------------------

# The meter's path: module type 1 (a meter), channel, aux and parameter 0.
METER=/DSP/RMSMtr_0/13/1/0/0/0
site_command "meter dsp1 $METER -60000 0"
[ "$(frames_of dsp1 update "Subscribe")" -eq 0 ] || fail "a meter was subscribed before its panel opened"
# The Level panel closed (its cross) uncovers the meter module.
cp "$SHOT" "$WORK/level_open.xwd"
level_closed() { shoot; ! same "$SHOT" "$WORK/level_open.xwd" "$DIAL"; }
click_until $((CX + 667)) $((CY + 271)) "" level_closed || fail "the Level panel's cross did not close it"
sleep 1
park
shoot
cp "$SHOT" "$WORK/before_meter.xwd"
meter_panel() { shoot; ! same "$SHOT" "$WORK/before_meter.xwd" "$(region 1280 700 0 0)"; }
# The meter module's body, right of Level and below it.
double_click_until $((CX + 610)) $((CY + 385)) meter_panel || fail "no panel after three double clicks on the meter"
sleep 2
step "meter's panel"
subscribed() { grep -aF " dsp1 update " "$SITE/frames.log" | grep -aF "Subscribe" | grep -qaF "$METER:"; }
wait_secs 10 subscribed || fail "opening the meter's panel subscribed nothing at dsp1"
# Readings a second and a half apart, up to eight: three of them differ from
# each other (bars and value below), as the device's level moves. (Two
# readings may meet the same level where the pattern turns, or a repaint
# that came late on a loaded machine.)
METERVIEW=$(region 80 50 405 356)
DISTINCT=0
HELD=""
k=0
while [ $k -lt 8 ] && [ $DISTINCT -lt 3 ]; do
    k=$((k + 1))
    sleep 1.5
    shoot
    cp "$SHOT" "$WORK/meter_$k.xwd"
    # What the device held at that moment, for the message below.
    site_command "value dsp1 $METER"
    HELD="$HELD ${answer##* }"
    new=yes
    n=1
    while [ $n -le $DISTINCT ]; do
        ! same "$WORK/meter_$k.xwd" "$WORK/distinct_$n.xwd" "$METERVIEW" || new=""
        n=$((n + 1))
    done
    if [ -n "$new" ]; then DISTINCT=$((DISTINCT + 1)); cp "$SHOT" "$WORK/distinct_$DISTINCT.xwd"; fi
done
cp "$WORK/meter_$k.xwd" "$WORK/meter_3.xwd"
step "meter moving"
# As many different readings as the device held different levels, up to
# three: a meter whose level only jumps between two values (the device's
# pattern for some meters) can show no third.
HELD_LEVELS=$(printf '%s\n' $HELD | sort -u | grep -c .)
NEEDED=$((HELD_LEVELS < 3 ? HELD_LEVELS : 3))
[ "$HELD_LEVELS" -ge 2 ] || fail "the device's meter did not move (it held:$HELD)"
[ $DISTINCT -ge $NEEDED ] || fail "the meter showed only $DISTINCT different readings in $k (the device held:$HELD)"
# Closed, the panel no longer shows the level: the device is told to stop sending it.
meter_closed() { shoot; ! same "$SHOT" "$WORK/meter_3.xwd" "$(region 300 12 290 266)"; }
click_until $((CX + 667)) $((CY + 271)) "" meter_closed || fail "the meter panel's cross did not close it"
unsubscribed() { grep -aF " dsp1 update " "$SITE/frames.log" | grep -aF "Unsubscribe" | grep -qaF "$METER:"; }
wait_secs 10 unsubscribed || fail "closing the meter's panel left the meter subscribed at dsp1"

# --- 7. design mode, the end ------------------------------------------------------------------------------

live_back_to_design
console_interrupt_app
scenario_keep_frames
echo "PASS"
