# Sourced by the scenarios on the processor's own touch-panel page (after
# scenario_common.sh, project_view.sh and live_project.sh): the application
# on projects/panel_page.pjxml, whose processor (its tile at the canvas's top
# left) carries the controller "Hall Panel" with the page "Page 1".
#
#     pp_open_page [STEP]     # the tile's "Associated Vistap(s)" button, then
#                             # "Edit Vistap Design : Hall Panel": the page's editor

# A child panel's title bar at X, just below the project panel's, in the last
# screenshot: grey in design mode (dark while it has the focus), light or full
# red online.
pp_title_bar_at() {
    case "$(pixel "$SHOT" $((CX + $1)) $((CY + 41)))" in
        A9A9A9 | 555555 | FE7F7F | FF0000) return 0 ;;
    esac
    return 1
}
# The page's editor shows (where a child panel opens first, or moved right
# as the scenarios leave it, which its layout keeps).
pp_page_shown() { shoot; pp_title_bar_at 560 || pp_title_bar_at 900; }

pp_open_page() {
    # A point of the tile's black name bar (the tile at the canvas's top left).
    TX=$((CX + 450)); TY=$((CY + 39))
    tile_foot_into_view || fail "the tile's foot did not come into view"
    [ -z "${1:-}" ] || step "$1"
    # The Vistap button sits on top of the tile's stack: controller, scheduler,
    # CAN bus controller, then it (each 20 high, the lowest 32 above the foot).
    for attempt in 1 2 3; do
        click_until "$FOOTX" $((FOOTY - 82)) "" shown '^menu$' || fail "the Associated Vistap(s) button opened no menu"
        sleep 0.5
        step "Vistap menu"
        menu_item 1 || fail "no menu to choose from"
        wait_for 100 pp_page_shown && break
    done
    pp_page_shown || fail "Edit Vistap Design opened no page editor"
    park
}
