#!/bin/sh
# ctest-timeout: 400
# A saved project opened at start-up, before its processor answers on the
# network, on the built application against the simulated site
# (scenario_common.sh: two namespaces, own display, fresh HOME without a
# devices list, so the application has never seen dsp1):
#
#  1. dsp1 is stopped; the application starts on projects/level_to_meter.pjxml
#     (a processor "Main Hall DSP" mapped to dsp1's id, Level -> RMS meter):
#     the project view shows the processor, not mapped (its status line in
#     the unmapped colour), while the other devices answer.
#  2. dsp1 comes back: the processor is mapped to it by itself (no unmapped
#     status line any more).
#  3. The title bar's online button, the go-online dialog's Ok: the design is
#     pushed to dsp1 (its frame log shows the upload of the design).
#  4. The online button again: design mode. SIGINT: an orderly end; the
#     project file still maps the processor to dsp1.
#
# usage: opened_before_devices.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"
. "$(dirname "$0")/helpers/live_project.sh"

scenario_enter "$@"
console_start_display
scenario_write_settings 'LOG_TO_FILE="TRUE"'
scenario_start_site
site_command "kill dsp1"
live_write_project
live_start_app

# --- 1. opened, dsp1 silent ------------------------------------------------------------------------

CANVAS=$(region 763 520 252 33)
# An unmapped processor's body is dimmed with a gradient from top to bottom;
# a mapped one's is plain. STRIP: a column of the body between the input
# labels and the first bar (the file places the processor at the canvas's
# top left).
STRIP=$(region 1 500 335 108)
opened() { shoot; box_of "$SHOT" "$CANVAS" "#000000"; }
strip_colours() { colours "$SHOT" "$STRIP"; }
wait_secs 60 opened || fail "no project view with the processor within 60 s"
# Long enough for the other devices to be found (discovery.sh: within 10 s).
sleep 12
park
step "opened while dsp1 is silent"
[ "$(strip_colours)" -gt 20 ] || fail "the processor shows mapped while dsp1 is silent ($(strip_colours) colours)"
[ "$(frames_of dsp1 control DevInfo)" -eq 0 ] || fail "dsp1 was read while stopped"

# --- 2. dsp1 answers: mapped -------------------------------------------------------------------------

site_command "revive dsp1"
wait_secs 30 live_mapped || fail "the processor not mapped within 30 s of dsp1's return ($(strip_colours) colours)"
sleep 1
step "dsp1 back, processor mapped"

# --- 3. online: the design reaches dsp1 --------------------------------------------------------------

live_go_online

# --- 4. design mode again, the end ---------------------------------------------------------------------

live_back_to_design
console_interrupt_app
[ "$(xmllint --xpath 'string(//DORVAN_DSP_DEVICE/@MAPPED_DEVICE_ID)' "$PROJECT")" = "$DSP1" ] || fail "the project file lost the processor's mapping"
step "ended"
scenario_keep_frames
echo "PASS"
