#!/bin/sh
# ctest-timeout: 700
# The project's schedule in a new user's hands, on the built application
# (scenario_common.sh: two namespaces, own display, fresh HOME; the site only
# gives the application its network):
#
#  1. A new design project; the current-family processor found by the
#     library's search and dropped on the canvas; its option dialog closed
#     with Ok (it takes the scheduler and controller roles).
#  2. Two presets made through the tile's popup ("Copy Device Values to
#     Preset ..." / "Create New Preset ...", the dialog's Ok).
#  3. The tile's "Project Scheduler" button (the canvas scrolled down to the
#     tile's foot, where its option buttons stack): the schedule editor
#     opens below the project panel's title bar, the library beside it
#     lists the two presets.
#  4. Preset 2 dragged from the library onto the schedule: a row.
#  5. The day and the hour of the row changed by three with the keyboard.
#  6. Saved with the title bar's save button into a new file; the file holds
#     the entry (SCHEDULER / SCHEDULE_OBJECT with PRESET_ID, DATETIME,
#     END_DATE, TYPE) at the day and hour set.
#  7. Opened again from the file: the popup's "Edit Project Scheduler
#     Configuration" shows the row again.
#
# usage: schedule.sh <MorixConsole> <morix_site_sim> <output folder>
set -u
. "$(dirname "$0")/scenario_common.sh"
. "$(dirname "$0")/helpers/project_view.sh"

scenario_enter "$@"
console_start_display
scenario_start_site
scenario_write_settings 'DISPLAY_STARTUP="TRUE" LOG_TO_FILE="TRUE"'
console_start_app "$BIN"
console_wait_main_window

# --- 1. a new project with the processor ------------------------------------------------------

pv_new_project
step "project view"
pv_drop_processor

# The tile's popup menu, opened on the tile's title bar; items from the pointer.
popup() { popup_at "$TX" "$TY" || fail "no popup menu on the tile"; }

# --- 2. two presets ---------------------------------------------------------------------------

NEWPRESET='^Create New Preset$'
for made in 1 2; do
    # "Copy Device Values to Preset ..." (65 below the pointer) opens its
    # submenu; "Create New Preset ..." is its last item, below the named ones.
    STEP="preset submenu $made"
    submenu_last_item_until "$TX" "$TY" 65 shown "$NEWPRESET" || fail "no new-preset dialog for preset $made"
    # Its face painted (its light grey body) before the step's screenshot.
    dialog_painted() {
        w=$(visible "$NEWPRESET") && [ -n "$w" ] || return 1
        eval "$(xdotool getwindowgeometry --shell "$w")"
        shoot; [ "$(pixel "$SHOT" $((X + 20)) $((Y + 30)))" = "D3D3D3" ]
    }
    wait_for 50 dialog_painted || fail "the new-preset dialog for preset $made is not painted"
    step "new preset $made"
    new_preset_ok "$NEWPRESET" || fail "Ok did not make preset $made"
done
park
sleep 0.5

# --- 3. the scheduler from the tile's button ------------------------------------------------

# The buttons at the tile's foot, the canvas scrolled down to them: the
# controller lowest, the scheduler above it, the CAN bus controller above that.
tile_foot_into_view || fail "the tile's foot did not come into view"
step "tile buttons"
echo "tile foot: $FOOTX,$FOOTY"
# The editor's title bar (grey #A9A9A9) just below the project panel's.
editor_shown() { shoot; [ "$(pixel "$SHOT" $((CX + 600)) $((CY + 41)))" = "A9A9A9" ]; }
click_until "$FOOTX" $((FOOTY - 42)) "" editor_shown || fail "the Project Scheduler button opened no schedule editor"
park
sleep 0.5
step "schedule editor"
# The library: the presets' tree with both presets (rows at 69 and 85).
[ "$(colours "$SHOT" "$(region 200 14 20 63)")" -gt 2 ] && [ "$(colours "$SHOT" "$(region 200 14 20 79)")" -gt 2 ] \
    || fail "the library does not list the two presets beside the schedule editor"

# --- 4. a preset onto the schedule --------------------------------------------------------------

# Maximised first (its title bar's maximise button), so that every column shows.
xdotool mousemove $((CX + 656)) $((CY + 41)) sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
sleep 1
maximised() { shoot; [ "$(pixel "$SHOT" $((CX + 900)) $((CY + 41)))" = "A9A9A9" ]; }
wait_for 30 maximised || fail "the schedule editor did not maximise"
row_shown() { shoot; [ "$(colours "$SHOT" "$(region 30 16 258 158)")" -gt 2 ]; }
# The new row starts at the time of the drop, between T0 and T1.
T0=$(date +%s)
for attempt in 1 2 3; do
    drag $((CX + 43)) $((CY + 85)) $((CX + 500)) $((CY + 300))
    park
    wait_for 50 row_shown && break
done
row_shown || fail "no schedule row after dropping the preset"
step "preset dropped"

# --- 5. day and hour ----------------------------------------------------------------------------

T1=$(date +%s)
# Three days and three hours away from the drop's, back or forth as they fit
# the lists; the day and hour expected for a drop at either end of [T0, T1]
# (the drop may fall on either side of an hour's turn).
DKEY=Down; HKEY=Down
[ "$(date -d "@$T0" +%-d)" -gt 15 ] && DKEY=Up
[ "$(date -d "@$T0" +%-H)" -gt 11 ] && HKEY=Up
moved() { if [ "$1" = Up ]; then echo $(($2 - 3)); else echo $(($2 + 3)); fi; }
EXPECTED=""
for t in "$T0" "$T1"; do
    EXPECTED="$EXPECTED $(moved $DKEY "$(date -d "@$t" +%-d)")/$(moved $HKEY "$(date -d "@$t" +%-H)")"
done
# A combo of the row (x on the screen) moved by three with the keyboard: a
# click opens its list, which is closed again (Escape until no menu shows)
# so that the keys go to the combo itself; tried again while the combo's
# face has not changed.
combo_keys() {
    face=$(region 28 11 $(($1 - CX - 25)) 160)
    shoot; cp "$SHOT" "$WORK/combo_before.xwd"
    for attempt in 1 2 3; do
        xdotool mousemove "$1" $((CY + 165)) sleep 0.3 click 1
        wait_for 30 shown '^menu$' || continue
        sleep 0.3
        close_menus || continue
        xdotool key "$2" sleep 0.3 key "$2" sleep 0.3 key "$2"
        sleep 0.5
        park; shoot
        same "$SHOT" "$WORK/combo_before.xwd" "$face" || return 0
    done
    return 1
}
combo_keys $((CX + 684)) "$DKEY" || fail "the day did not change"
combo_keys $((CX + 744)) "$HKEY" || fail "the hour did not change"
park
step "day and hour set"

# --- 6. saved -------------------------------------------------------------------------------------

pv_save_new Schedule.pjxml
SAVED="$HOME/Schedule.pjxml"
sleep 1
step "saved"
cp "$SAVED" "$OUT/${SCENARIO}_saved.pjxml"
xmllint --noout "$SAVED" || fail "the saved project is not well-formed"
E='/BERNOW/PROJECT//SCHEDULER/SCHEDULE_OBJECT'
[ "$(xmllint --xpath "count($E)" "$SAVED")" = "1" ] || fail "the saved project has not one schedule entry"
PRESET=$(xmllint --xpath "string($E/@PRESET_ID)" "$SAVED")
START=$(xmllint --xpath "string($E/@DATETIME)" "$SAVED")
TYPE=$(xmllint --xpath "string($E/@TYPE)" "$SAVED")
END=$(xmllint --xpath "string($E/@END_DATE)" "$SAVED")
echo "saved entry: preset $PRESET start $START end $END type $TYPE"
[ "$PRESET" = "1" ] || fail "the entry recalls preset id $PRESET, not the second preset (1)"
[ "$TYPE" = "0" ] && [ -n "$END" ] || fail "the entry's type $TYPE, end '$END'"
case " $EXPECTED " in
    *" $(date -d "@$((START / 1000))" +%-d/%-H) "*) ;;
    *) fail "the entry starts $(date -d "@$((START / 1000))"), not on the day/hour of$EXPECTED" ;;
esac
console_interrupt_app

# --- 7. opened again ----------------------------------------------------------------------------------

pv_reopen "$SAVED"
step "opened again"
# The popup's first item, "Edit Project Scheduler Configuration".
opened=""
for attempt in 1 2 3; do
    # A slow editor may show only now: no second popup over it.
    editor_shown && { opened=yes; break; }
    popup
    menu_item 1 && wait_for 100 editor_shown && { opened=yes; break; }
done
[ -n "$opened" ] || fail "no schedule editor in the reopened project"
park
sleep 0.5
step "schedule again"
# It opens maximised, as it was saved, with the entry's row.
wait_for 30 row_shown || fail "the reopened schedule shows no row"
console_interrupt_app
echo "PASS"
