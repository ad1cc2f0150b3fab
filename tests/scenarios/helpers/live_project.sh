# Sourced by the scenarios on live values (after scenario_common.sh and
# project_view.sh): the application started on projects/level_to_meter.pjxml
# (the processor "Main Hall DSP" mapped to dsp1, Level -> RMS meter, the
# processor at the canvas's top left), online with it, its Level panel open,
# and back to design mode.
#
#     scenario_start_site
#     live_start_on_project          # DSP1, PROJECT, APP; the processor mapped
#                                    # (or live_write_project, then live_start_app)
#     live_go_online                 # the design pushed to dsp1, the panel online
#     live_open_level_panel          # the schematic, then the Level panel (GAIN, DIALX, DIALY, DIAL)
#     live_back_to_design            # Discard the device's values: design mode

# Waits up to $1 seconds for a condition (a command line), as long as the
# application runs (the checks on screenshots take long: counted in time).
wait_secs() {
    end=$(($(date +%s) + $1)); shift
    while ! "$@"; do
        [ "$(date +%s)" -lt "$end" ] || return 1
        kill -0 "$APP" 2>/dev/null || fail "the application ended"
        sleep 0.2
    done
}

# A double click the framework may take for two clicks on a loaded machine:
# tried three times, each time waiting up to 25 s for the condition.
double_click_until() {
    x=$1; y=$2; shift 2
    for attempt in 1 2 3; do
        xdotool mousemove "$x" "$y" sleep 0.4 click --repeat 2 --delay 100 1
        wait_secs 25 "$@" && return 0
    done
    return 1
}

# A mapped processor's body is plain (an unmapped one's dimmed with a
# gradient): a column of it between the input labels and the first bar.
# The processor's black name bar first: the start-up screen is plain too.
live_mapped() {
    shoot
    [ "$(pixel "$SHOT" $((CX + 300)) $((CY + 38)))" = "000000" ] \
        && [ "$(colours "$SHOT" "$(region 1 500 335 108)")" -le 3 ]
}

# The project (projects/$LIVE_PROJECT.pjxml, level_to_meter by default)
# mapped to dsp1's id (its MAC's 48 bits) in HOME. Sets DSP1, PROJECT.
live_write_project() {
    site_command "dump"
    mac=$(sed -n 's/^dsp1\.mac=//p' "$SITE/state.txt")
    [ -n "$mac" ] || fail "no MAC of dsp1 in the site's state"
    DSP1=$(printf '%d' "0x$(echo "$mac" | tr -d ':-')")
    PROJECT="$HOME/Live.pjxml"
    sed "s/ MAPPED_DEVICE_ID=\"[0-9]*\"/ MAPPED_DEVICE_ID=\"$DSP1\"/" "$SCENARIO_DIR/projects/${LIVE_PROJECT:-level_to_meter}.pjxml" >"$PROJECT"
    [ "$(xmllint --xpath 'string(//DORVAN_DSP_DEVICE/@MAPPED_DEVICE_ID)' "$PROJECT")" = "$DSP1" ] || fail "the project is not mapped to dsp1"
}

# The application on the project file, as a double click on the file starts it. Sets APP, CX, CY.
live_start_app() {
    $TIED "$BIN" "$PROJECT" >"$WORK/app.log" 2>&1 &
    APP=$!
    console_wait_main_window
    console_origin
}

live_start_on_project() {
    live_write_project
    live_start_app
    wait_secs 60 live_mapped || fail "the processor not mapped within 60 s"
    sleep 1
    park
    step "processor mapped"
}

live_go_online() {
    uploads=$(grep -cE " dsp1 (control|update) \\\\x1B(Upload|UploadFile) " "$SITE/frames.log")
    # A project changed since it was opened is saved first (Yes).
    pv_open_go_online_dialog
    step "go-online dialog"
    pv_go_online_ok
    pushed() { [ "$(grep -cE " dsp1 (control|update) \\\\x1B(Upload|UploadFile) " "$SITE/frames.log")" -gt "$uploads" ]; }
    wait_secs 60 pushed || fail "no upload to dsp1 within 60 s of going online"
    online() { shoot; pv_online_bar; }
    wait_secs 30 online || fail "the project panel not online"
    sleep 3
    step "online"
}

live_open_level_panel() {
    # The schematic editor opens over the project panel.
    cp "$SHOT" "$WORK/project.xwd"
    editor() { shoot; ! same "$SHOT" "$WORK/project.xwd" "$(region 500 500 510 40)"; }
    # Low on the processor's body, below where the editor opens (a second try
    # must not land on a module of the opened schematic).
    double_click_until $((CX + 335)) $((CY + 558)) editor || fail "no schematic editor after three double clicks"
    sleep 3
    step "schematic"
    cp "$SHOT" "$WORK/schematic.xwd"
    changed() { shoot; ! same "$SHOT" "$WORK/schematic.xwd" "$(region 1280 700 0 0)"; }
    # The Level module's body, below its title.
    double_click_until $((CX + 440)) $((CY + 350)) changed || fail "no parameter panel after three double clicks on Level"
    sleep 3
    step "Level's panel"
    GAIN=/DSP/Level__0/12/0/0/0/0
    # The Gain dial of the Level panel (the newest panel, on top), and its value text below it.
    DIALX=$((CX + 443)); DIALY=$((CY + 369))
    DIAL=$(region 80 60 403 345)
}

live_back_to_design() {
    QUESTION='^Please Select$'
    pv_online_button_until shown "$QUESTION" || fail "going back to design mode asked nothing"
    sleep 0.5
    step "keep the device's values?"
    design_mode() { shoot; ! pv_online_bar; }
    # Discard (the middle one of three buttons): the project keeps the design's values.
    click_until 189 140 "$QUESTION" design_mode || fail "Discard did not return to design mode"
    sleep 1
    step "design mode again"
}
