#!/bin/sh
# ctest-timeout: 400
# A processor that goes away while online and comes back, on the built
# application against the simulated site (scenario_common.sh):
#
#  1. The application on projects/level_to_meter.pjxml (helpers/live_project.sh),
#     online, the design pushed to dsp1, the Level panel open (its Gain 0.0 dB).
#  2. dsp1 stops ("kill dsp1"): the dial shows it offline (blocked, greyed).
#  3. Its Gain is changed at the device meanwhile (front panel), and dsp1 comes
#     back ("revive dsp1"): the application reads its values again and the
#     dial shows the device's Gain; the device keeps it.
#  4. Back to design mode (the device's values discarded).
#  5. The dial edits the design's value (nothing is sent); online again (the
#     project saved first): the netlist pushed carries the design's edited value.
#     Design mode; SIGINT: an orderly end.
#
# usage: offline_again.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site

# --- 1. online with the Level panel --------------------------------------------------------------------

live_start_on_project
live_go_online
live_open_level_panel
park
shoot
cp "$SHOT" "$WORK/live.xwd"

# --- 2. dsp1 goes away -------------------------------------------------------------------------------------

site_command "kill dsp1"
offline() { shoot; ! same "$SHOT" "$WORK/live.xwd" "$DIAL"; }
wait_secs 30 offline || fail "the dial shows no change within 30 s of dsp1 going away"
sleep 5
step "dsp1 gone"
cp "$SHOT" "$WORK/offline.xwd"

# --- 3. changed at the device, back: re-read -------------------------------------------------------------

site_command "set dsp1 $GAIN -3000"
FRAMES=$(wc -l <"$SITE/frames.log")
site_command "revive dsp1"
reread() { tail -n +"$((FRAMES + 1))" "$SITE/frames.log" | grep -F " dsp1 control " | grep -qF "Download /Dev/CurrentValue"; }
wait_secs 60 reread || fail "dsp1's values not read within 60 s of its return"
back() { shoot; ! same "$SHOT" "$WORK/live.xwd" "$DIAL" && ! same "$SHOT" "$WORK/offline.xwd" "$DIAL"; }
wait_secs 30 back || fail "the dial shows no new value within 30 s of the read"
sleep 3
step "dsp1 back, values read"
site_command "value dsp1 $GAIN"
held=$(sed -n "${SITE_COMMANDS}p" "$SITE/answers" | sed 's/.* //')
[ "$held" = "-3000" ] || fail "dsp1 holds $held after its return, -3000 was set at it"

# --- 4. design mode, the end ------------------------------------------------------------------------------

live_back_to_design

# --- 5. offline the dial edits the design; online again the push sends it --------------------------------

cp "$SHOT" "$WORK/design.xwd"
for attempt in 1 2 3; do
    drag "$DIALX" "$DIALY" "$DIALX" $((DIALY - 40))
    park
    sleep 1
    shoot
    ! same "$SHOT" "$WORK/design.xwd" "$DIAL" && break
done
! same "$SHOT" "$WORK/design.xwd" "$DIAL" || fail "the dial did not move in design mode"
step "design value edited"
[ "$(frames_of dsp1 control "Set $GAIN:")" -eq 0 ] || fail "a design-mode edit was sent to dsp1"
# The project changed: going online asks to save it first (Yes).
pv_open_go_online_dialog
step "go-online dialog again"
uploads=$(grep -cE " dsp1 (control|update) \\\\x1B(Upload|UploadFile) " "$SITE/frames.log")
pv_go_online_ok
pushed() { [ "$(grep -cE " dsp1 (control|update) \\\\x1B(Upload|UploadFile) " "$SITE/frames.log")" -gt "$uploads" ]; }
wait_secs 60 pushed || fail "no second push to dsp1 within 60 s"
online() { shoot; pv_online_bar; }
wait_secs 30 online || fail "the project panel not online again"
sleep 3
step "online again"
# The design's value, as the project was saved before going online, is the
# one the second push's netlist carries; the first push carried another.
DESIGN=$(xmllint --xpath 'string(//COMPONENT[@NAME="Level__0"]/PRESET/DSP_V/@V)' "$PROJECT")
VALUES=$(python3 "$SCENARIO_DIR/helpers/netlist_values.py" "$SITE/frames.log" dsp1 "$GAIN")
echo "Gain in the netlists pushed: $(echo $VALUES); in the saved design: $DESIGN"
[ -n "$DESIGN" ] || fail "no Gain of Level in the saved project"
[ "$(echo "$VALUES" | tail -n 1)" = "$DESIGN" ] || fail "the second push sent Gain $(echo "$VALUES" | tail -n 1), the design holds $DESIGN"
[ "$(echo "$VALUES" | head -n 1)" != "$DESIGN" ] || fail "the design's Gain did not change in design mode"
live_back_to_design
console_interrupt_app
scenario_keep_frames
echo "PASS"
