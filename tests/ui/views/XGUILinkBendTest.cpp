// Bends of a link view made and moved with the mouse through the window's
// peer, on a canvas in its editing state.
#include "LinkFixture.h"

using namespace viewtest;

namespace
{
    using Corners = std::vector<juce::Point<int>>;

    // The two builders lay out modules whose link has a known route, so the tests can give corners
    // as plain canvas numbers. In these tables the first number of a Route goes with the corner
    // count: 1 with none, 2 with two, 3 with four, 4 with six, and 0 once the link has been
    // cleared. Each builder overwrites `pair`, so a test that builds several links calls
    // dropPair() before the next one.
    class XGUILinkBend : public LinkFixture
    {
    protected:
        // A link with two corners: (200, 140) over a lane at x 230 to (500, 340).
        XGUILink* twoCorners (int n)
        {
            // The number goes into both names, so each link of a table-driven test has modules
            // named apart from those of earlier rows.
            auto& a = module ("a" + std::to_string (n), "", "p", 100, 100, 100, 80);
            auto& b = module ("b" + std::to_string (n), "p", "", 500, 300, 100, 80);
            pair = { &viewOf (a), &viewOf (b) };
            auto* l = wire (a, 0, b, 0);
            // EXPECT rather than ASSERT, since a fatal assertion returns without a value and can't
            // stand in a function that returns a pointer.
            EXPECT_EQ (routeOf (*l), (Route { 2, { 200, 140 }, { 500, 340 }, { { 230, 140 }, { 230, 340 } } }));
            return l;
        }

        // A link with four corners: (600, 490) over the source to (100, 60).
        XGUILink* fourCorners (int n)
        {
            // The source lies right of and below its destination, so the link has to turn back:
            // out to x 630, up to y 440 (10 above the source's top at 450), left to x 70 and in at
            // y 60.
            auto& a = module ("a" + std::to_string (n), "", "p", 500, 450, 100, 80);
            auto& b = module ("b" + std::to_string (n), "ppp", "", 100, 20, 100, 80);
            pair = { &viewOf (a), &viewOf (b) };
            auto* l = wire (a, 0, b, 0);
            EXPECT_EQ (routeOf (*l), (Route { 3, { 600, 490 }, { 100, 60 },
                                              { { 630, 490 }, { 630, 440 }, { 70, 440 }, { 70, 60 } } }));
            return l;
        }

        // Needs a builder to have run first: both pointers are null until then. The rows of a
        // table reuse the same coordinates, so the old pair has to leave the canvas before the
        // next press.
        void dropPair()
        {
            dropView (*pair.first);
            dropView (*pair.second);
        }

        // Gives the indices in rising order, empty when nothing is selected. It stops at the
        // present corner count, so flags kept for higher indices don't show up here.
        static std::vector<int> selectedCorners (const XGUILink& l)
        {
            std::vector<int> result;
            for (int i = 0; i < l.XgetCornerCount(); ++i)
                if (l.XisCornerSelected (i))
                    result.push_back (i);
            return result;
        }

        // Source view first, destination view second, of the link built last.
        std::pair<XGUIConnectivityComponent*, XGUIConnectivityComponent*> pair;
    };
}

TEST_F (XGUILinkBend, a_segment_of_a_straight_link_dragged_down_makes_a_detour_that_goes_when_dragged_back)
{
    auto& a = module ("a", "", "p", 100, 100, 100, 80);
    auto& b = module ("b", "p", "", 500, 100, 100, 80);
    viewOf (a);
    viewOf (b);
    auto* l = wire (a, 0, b, 0);
    ASSERT_EQ (routeOf (*l), (Route { 1, { 200, 140 }, { 500, 140 }, {} }));
    // Cleared after wiring, so that a modified model further down can only come from the drag.
    l->XgetLinkModel()->XsetModified (false);

    // The drag is (40, 30). The line leaves its level at the pressed x 300, runs at y 170 to the
    // pointer's x 340 and returns to y 140, because both ends stay fixed. Corner 2 is the one
    // under the pointer and the one left selected.
    drag ({ 300, 140 }, { 340, 170 });
    const Route detour { 3, { 200, 140 }, { 500, 140 }, { { 300, 140 }, { 300, 170 }, { 340, 170 }, { 340, 140 } } };
    EXPECT_EQ (routeOf (*l), detour);
    EXPECT_EQ (selectedCorners (*l), std::vector<int> { 2 });
    EXPECT_EQ (routeOf (*l->XgetLinkModel()), detour);
    EXPECT_TRUE (l->XgetLinkModel()->XisModified());
    EXPECT_TRUE (l->XisRouteFixed());
    // The thumb of the dragged corner is shown on it.
    ASSERT_NE (l->XgetThumb (2), nullptr);
    EXPECT_TRUE (l->XgetThumb (2)->isVisible());
    // A thumb is 8 by 8 and centred on its corner: 340 - 4 = 336 and 170 - 4 = 166.
    EXPECT_EQ (l->XgetThumb (2)->getBounds(), juce::Rectangle<int> (336, 166, 8, 8));
    EXPECT_FALSE (l->XgetThumb (1)->isVisible());
    EXPECT_FALSE (XGUILink::XisLinkDragActive());

    // The corner's thumb dragged back up: every corner level with the ends.
    drag ({ 340, 170 }, { 340, 140 });
    // With corner 2 at y 140 its partner, corner 1, is at 140 too, so all four lie on the line
    // between the ends and are dropped, together with the thumb of corner 2.
    EXPECT_EQ (routeOf (*l), (Route { 1, { 200, 140 }, { 500, 140 }, {} }));
    EXPECT_EQ (routeOf (*l->XgetLinkModel()), routeOf (*l));
    EXPECT_EQ (l->XgetThumb (2), nullptr);
    EXPECT_FALSE (XGUILink::XisThumbDragActive());
    EXPECT_TRUE (errors().empty());
}

// Each press starts a drag of its own: a link bent, straightened and bent
// again from another point puts the new corners where the new drag goes.
TEST_F (XGUILinkBend, a_link_bent_and_straightened_bends_again_from_each_new_press)
{
    auto& a = module ("a", "", "p", 100, 100, 100, 80);
    auto& b = module ("b", "p", "", 500, 100, 100, 80);
    viewOf (a);
    viewOf (b);
    auto* l = wire (a, 0, b, 0);
    const Route straight { 1, { 200, 140 }, { 500, 140 }, {} };
    ASSERT_EQ (routeOf (*l), straight);
    EXPECT_EQ (l->XgetPressPosition(), juce::Point<int>());   // never pressed

    struct Row
    {
        juce::Point<int> press, to;
    };
    // The first and third rows are the same, which shows that drags in between leave nothing
    // behind. The last goes left and up, so its line doubles back: (420, 140), (420, 100), (380,
    // 100), (380, 140).
    const Row rows[] = { { { 300, 140 }, { 340, 170 } }, { { 260, 140 }, { 310, 190 } }, { { 300, 140 }, { 340, 170 } },
                         { { 420, 140 }, { 380, 100 } } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.press.toString() + " to " + row.to.toString());
        drag (row.press, row.to);
        EXPECT_EQ (routeOf (*l), (Route { 3, { 200, 140 }, { 500, 140 },
                                          { row.press, { row.press.x, row.to.y }, row.to, { row.to.x, 140 } } }));
        EXPECT_EQ (selectedCorners (*l), std::vector<int> { 2 });
        EXPECT_EQ (l->XgetPressPosition(), juce::Point<int>());   // cleared at the release
        ASSERT_NE (l->XgetThumb (2), nullptr);
        EXPECT_EQ (l->XgetThumb (2)->getBounds(), juce::Rectangle<int> (row.to.x - 4, row.to.y - 4, 8, 8));

        // Moves the corner back to the level of the ends only, keeping its x. This also gives the
        // next row a straight link to press on.
        drag (row.to, { row.to.x, 140 });
        EXPECT_EQ (routeOf (*l), straight);
        EXPECT_EQ (routeOf (*l->XgetLinkModel()), straight);
    }
    EXPECT_TRUE (errors().empty());
}

// The pressed segment is split at the press: one part moves with the pointer, the other stays. A
// coordinate along the segment ends up on a multiple of ten, so a press at x 215 puts the new
// corners at x 220 and one at y 465 puts them at 470.
TEST_F (XGUILinkBend, a_drag_on_each_kind_of_segment_inserts_two_corners_where_it_lies)
{
    struct Row
    {
        const char* name;
        bool four;
        // `drag` is an offset from `press`, not a target point.
        juce::Point<int> press, drag;
        Corners corners;
        // Index of the new corner at the moved end of the split. Dragging the last segment from
        // (360, 340) up by 40 gives (230, 300), (360, 300), (360, 340), and (360, 300) has index
        // 2.
        int selected;
    };
    // The presses keep at least 15 pixels from every corner and end; one close to a corner would
    // take hold of that corner instead of splitting the segment.
    const Row rows[] = {
        { "two corners, first segment", false, { 215, 140 }, { 0, 40 },
          { { 220, 140 }, { 220, 180 }, { 230, 180 }, { 230, 340 } }, 1 },
        { "two corners, vertical segment", false, { 230, 240 }, { 40, 0 },
          { { 230, 140 }, { 230, 240 }, { 270, 240 }, { 270, 340 } }, 2 },
        { "two corners, last segment", false, { 360, 340 }, { 0, -40 },
          { { 230, 140 }, { 230, 300 }, { 360, 300 }, { 360, 340 } }, 2 },
        { "four corners, first segment", true, { 615, 490 }, { 0, 30 },
          { { 620, 490 }, { 620, 520 }, { 630, 520 }, { 630, 440 }, { 70, 440 }, { 70, 60 } }, 1 },
        { "four corners, first vertical segment", true, { 630, 465 }, { 30, 0 },
          { { 630, 490 }, { 630, 470 }, { 660, 470 }, { 660, 440 }, { 70, 440 }, { 70, 60 } }, 2 },
        { "four corners, horizontal segment", true, { 360, 440 }, { 0, -30 },
          { { 630, 490 }, { 630, 440 }, { 360, 440 }, { 360, 410 }, { 70, 410 }, { 70, 60 } }, 3 },
        { "four corners, second vertical segment", true, { 70, 250 }, { -30, 0 },
          { { 630, 490 }, { 630, 440 }, { 70, 440 }, { 70, 250 }, { 40, 250 }, { 40, 60 } }, 4 },
        { "four corners, last segment", true, { 85, 60 }, { 0, 30 },
          { { 630, 490 }, { 630, 440 }, { 70, 440 }, { 70, 90 }, { 90, 90 }, { 90, 60 } }, 4 },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* l = row.four ? fourCorners (++n) : twoCorners (++n);
        ASSERT_NE (l, nullptr);
        // Read before the drag, as a bend must leave both ends where they were.
        const auto start = l->XgetStart(), end = l->XgetEnd();
        drag (row.press, row.press + row.drag);
        EXPECT_EQ (routeOf (*l), (Route { row.four ? 4 : 3, start, end, row.corners }));
        EXPECT_EQ (selectedCorners (*l), std::vector<int> { row.selected });
        EXPECT_EQ (routeOf (*l->XgetLinkModel()), routeOf (*l));
        dropPair();
    }
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUILinkBend, six_corners_take_no_more)
{
    auto* l = fourCorners (1);
    // Splits the horizontal segment, leaving (630, 440) to (360, 440) at the old level. The next
    // press, at x 500, lies on that piece, 130 and 140 pixels from its corners.
    drag ({ 360, 440 }, { 360, 410 });
    ASSERT_EQ (l->XgetCornerCount(), 6);
    const auto six = routeOf (*l);
    // The first drag recorded a move start of its own, which would otherwise be counted below.
    canvas.clear();

    // A press on a segment away from the corners, then a long drag.
    drag ({ 500, 440 }, { 520, 480 });
    EXPECT_EQ (routeOf (*l), six);
    EXPECT_TRUE (canvas.callsOf (31).empty());   // no move started
    // No copying cursor over a segment either.
    ASSERT_EQ (linkUnder ({ 500, 440 }), l);
    EXPECT_EQ (canvas.linkLayer.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (XGUILinkBend, a_thumb_shown_again_after_a_deselection_lies_on_its_own_corner_and_drags_it)
{
    auto* l = fourCorners (1);
    // Corner 1 goes from (630, 440) to (650, 410). Corner 0 shares its vertical segment and
    // follows in x, corner 2 shares its horizontal one and follows in y.
    drag (l->XgetCorner (1), l->XgetCorner (1) + juce::Point<int> (20, -30));
    ASSERT_EQ (routeOf (*l), (Route { 3, { 600, 490 }, { 100, 60 }, { { 650, 490 }, { 650, 410 }, { 70, 410 }, { 70, 60 } } }));
    ASSERT_NE (l->XgetThumb (1), nullptr);

    canvas.XguiLinkDeSelectRequestHandler (l);
    ASSERT_FALSE (l->XisSelected());
    for (int i = 0; i < l->XgetCornerCount(); ++i)
        EXPECT_EQ (l->XgetThumb (i), nullptr);
    // With the thumb gone, a press on the corner reaches the link itself again, which the next
    // drag depends on.
    EXPECT_EQ (linkUnder ({ 650, 410 }), l);

    // Another corner taken: its thumb, on it, carries its own number.
    drag ({ 70, 410 }, { 50, 440 });
    ASSERT_EQ (routeOf (*l), (Route { 3, { 600, 490 }, { 100, 60 }, { { 650, 490 }, { 650, 440 }, { 50, 440 }, { 50, 60 } } }));
    auto* thumb = l->XgetThumb (2);
    ASSERT_NE (thumb, nullptr);
    // Thumbs are children of the editor component, not of the link, so they get the mouse before
    // the link's line does.
    EXPECT_EQ (thumb->getParentComponent(), &canvas.editorComponent);
    EXPECT_TRUE (thumb->isVisible());
    EXPECT_EQ (thumb->XgetThumbIndex(), 2);
    EXPECT_EQ (thumb->getBounds(), juce::Rectangle<int> (46, 436, 8, 8));
    EXPECT_TRUE (l->XgetThumb (1) == nullptr || ! l->XgetThumb (1)->isVisible());

    // A press on it goes to the thumb, and the drag moves the corner with its partner.
    ASSERT_EQ (under ({ 50, 440 }), thumb);
    drag ({ 50, 440 }, { 50, 410 });
    EXPECT_EQ (routeOf (*l), (Route { 3, { 600, 490 }, { 100, 60 }, { { 650, 490 }, { 650, 410 }, { 50, 410 }, { 50, 60 } } }));
    EXPECT_EQ (routeOf (*l->XgetLinkModel()), routeOf (*l));
    EXPECT_FALSE (XGUILink::XisThumbDragActive());
    dropPair();
    EXPECT_TRUE (errors().empty());
}

// A link made is initialised without clearing (it starts clear); one
// initialised again is cleared: its route, selection, thumbs and highlight
// gone, its ends' ids and numbers taken from the model once more.
TEST_F (XGUILinkBend, a_link_initialised_a_second_time_starts_over_from_its_model)
{
    auto* l = fourCorners (1);
    drag (l->XgetCorner (1), l->XgetCorner (1) + juce::Point<int> (20, -30));
    ASSERT_NE (l->XgetThumb (1), nullptr);
    l->XsetLoopHighlight (true);
    // Kept here because the link forgets its thumbs when initialised, and the test still has to
    // see that this one was taken off its parent.
    auto* thumb = l->XgetThumb (1);

    l->XobjectInitialize();

    EXPECT_EQ (routeOf (*l), (Route { 0, { 0, 0 }, { 0, 0 }, {} }));
    EXPECT_EQ (l->XgetSourceView(), nullptr);
    EXPECT_EQ (l->XgetDestinationView(), nullptr);
    EXPECT_EQ (l->XgetSourceID(), l->XgetLinkModel()->XgetSourceID());
    EXPECT_EQ (l->XgetDestinationID(), l->XgetLinkModel()->XgetDestinationID());
    // Runs to the maximum, not to XgetCornerCount(): the route is empty now, so a loop over the
    // count would check nothing.
    for (int i = 0; i < XGUILink::XMAX_CORNERS; ++i)
    {
        EXPECT_FALSE (l->XisCornerSelected (i));
        EXPECT_EQ (l->XgetThumb (i), nullptr);
    }
    EXPECT_EQ (thumb->getParentComponent(), nullptr);
    EXPECT_FALSE (l->XisLoopHighlighted());
    EXPECT_FALSE (l->XisTagMode());
    EXPECT_EQ (l->XgetLineColour(), juce::Colour (XGUILink::XLINE_COLOUR));
    // The model's route is untouched: attached again, the link shows it.
    const auto kept = routeOf (*l->XgetLinkModel());
    // Guards the comparison further down, which two empty routes would also pass.
    EXPECT_EQ (kept.corners.size(), 4u);
    // Connecting finds the two views again by the ids; the refresh then brings back the route from
    // the model.
    EXPECT_TRUE (l->XreConnectGUILinks());
    l->XrefreshFromModel();
    EXPECT_EQ (l->XgetSourceView(), pair.first);
    EXPECT_EQ (l->XgetDestinationView(), pair.second);
    EXPECT_EQ (routeOf (*l), kept);
    EXPECT_TRUE (errors().empty());
    dropPair();
}

TEST_F (XGUILinkBend, a_dragged_corner_takes_its_partners_and_the_end_corners_keep_their_y)
{
    struct Row
    {
        int corner;
        juce::Point<int> drag;
        Corners corners;
    };
    // An end corner's y is tied to the link's end: corner 0 dragged by (20, 30) goes from (630,
    // 490) to (650, 490), and only corner 1 follows, in x. An inner corner moves both ways and
    // takes a partner on each side.
    const Row rows[] = {
        { 0, { 20, 30 }, { { 650, 490 }, { 650, 440 }, { 70, 440 }, { 70, 60 } } },
        { 1, { 20, -30 }, { { 650, 490 }, { 650, 410 }, { 70, 410 }, { 70, 60 } } },
        { 2, { -20, 30 }, { { 630, 490 }, { 630, 470 }, { 50, 470 }, { 50, 60 } } },
        { 3, { -20, 30 }, { { 630, 490 }, { 630, 440 }, { 50, 440 }, { 50, 60 } } },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.corner);
        auto* l = fourCorners (++n);
        const auto at = l->XgetCorner (row.corner);
        canvas.clear();
        drag (at, at + row.drag);
        EXPECT_EQ (selectedCorners (*l), std::vector<int> { row.corner });
        EXPECT_EQ (routeOf (*l), (Route { 3, { 600, 490 }, { 100, 60 }, row.corners }));
        EXPECT_EQ (routeOf (*l->XgetLinkModel()), routeOf (*l));
        // Select, move start, one move by the drag, move end.
        const auto moves = canvas.callsOf (33);
        ASSERT_EQ (moves.size(), 1u);
        // The call carries the whole drag, even for an end corner whose y doesn't follow it: row 0
        // records 20, 30.
        EXPECT_EQ (moves[0].values, (std::vector<int> { row.drag.x, row.drag.y, 0, 0 }));
        EXPECT_EQ (canvas.callsOf (31).size(), 1u);
        EXPECT_EQ (canvas.callsOf (32).size(), 1u);
        dropPair();
    }
    EXPECT_TRUE (errors().empty());
}
