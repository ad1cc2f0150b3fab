// The automatic route of a link view between two module views placed by the
// test. Expected lanes follow the routing arithmetic: ends truncated to tens,
// lanes searched in steps of 10 from their first candidate.
#include "LinkFixture.h"

using namespace viewtest;

namespace
{
    // Adds nothing to LinkFixture; in googletest the fixture's name is also the suite's, so
    // deriving from it gives these tests a suite of their own.
    class XGUILinkRouting : public LinkFixture
    {
    };

    // First candidates of the lane searches.
    int firstOutputLane (int from) { return (from + 1) / 10 * 10 + 10; }
    // Not an exact mirror of the output side, because the division truncates downwards in both for
    // positive positions: 220 gives 221 / 10 * 10 + 10 = 230, ten further on, while 480 gives 479
    // / 10 * 10 - 10 = 460, twenty back. The result lies 11 to 20 below the argument here, and 2
    // to 11 above it for outputs.
    int firstInputLane (int from) { return (from - 1) / 10 * 10 - 10; }
}

// Takes one link through a chain of states, each step relying on the one before: level, moved
// down, bent by hand, level again, down again. The link view and its model are compared along the
// way, since the view has to write each new route through to the model.
TEST_F (XGUILinkRouting, a_level_link_to_the_right_is_straight_bends_when_moved_and_keeps_its_bend_while_level)
{
    // Same y, same height and one point each, so the two ends come out level and the route needs
    // no corner.
    auto& a = module ("a", "", "p", 100, 100, 100, 80);
    auto& b = module ("b", "p", "", 400, 100, 100, 80);
    auto& av = viewOf (a);
    auto& bv = viewOf (b);
    auto* l = wire (a, 0, b, 0);
    ASSERT_NE (l, nullptr);

    // The source view stays put in this test, so its end is read once; the destination's end has
    // to be read again after each move.
    const auto s = outputEnd (av, 0);
    EXPECT_EQ (routeOf (*l), (Route { 1, s, inputEnd (bv, 0), {} }));
    EXPECT_EQ (routeOf (*l->XgetLinkModel()), routeOf (*l));
    EXPECT_TRUE (l->XisRouteFixed());

    // Down: two corners at the first free output lane.
    moveView (bv, 400, 150);
    auto e = inputEnd (bv, 0);
    // The search starts 20 to the right of the output end. With the end at x 200 that is
    // firstOutputLane (220) = 230.
    const int lane = firstOutputLane (s.x + 20);
    EXPECT_EQ (routeOf (*l), (Route { 2, s, e, { { lane, s.y }, { lane, e.y } } }));
    EXPECT_EQ (routeOf (*l->XgetLinkModel()), routeOf (*l));

    // The user puts the vertical run elsewhere; fresh routing would not.
    canvas.selection.clear();
    // The link has to be selected before the drag, and the drag runs from begin to end around the
    // resize call. The 70 is a multiple of ten, so the moved run still lies on the lane grid.
    canvas.XguiLinkSelectRequestHandler (l);
    l->XtriggerContainerSelect();
    l->XbeginMove();
    l->XmoveResizeBy (70, 0, 0, 0, true);
    l->XendMove();
    const int moved = lane + 70;
    // Both corners share the vertical run, so they move sideways together while their heights stay
    // with the two ends.
    EXPECT_EQ (routeOf (*l), (Route { 2, s, e, { { moved, s.y }, { moved, e.y } } }));

    // Level again: straight; down again: the kept route comes back.
    moveView (bv, 400, 100);
    EXPECT_EQ (routeOf (*l), (Route { 1, s, inputEnd (bv, 0), {} }));
    // The x changes here as well as the height, which shows that the kept lane depends neither on
    // the old destination position nor on a new search: that would give lane, not moved.
    moveView (bv, 420, 230);
    e = inputEnd (bv, 0);
    EXPECT_EQ (routeOf (*l), (Route { 2, s, e, { { moved, s.y }, { moved, e.y } } }));
    EXPECT_EQ (routeOf (*l->XgetLinkModel()), routeOf (*l));
    EXPECT_TRUE (errors().empty());
}

// With the destination on the left the route leaves the source to the right, passes above or below
// the source view on a horizontal lane and comes down a second vertical lane left of the
// destination. The rows vary the side and where the horizontal lane lies relative to the ends,
// because the second lane is computed differently in the two cases.
TEST_F (XGUILinkRouting, a_destination_left_of_the_source_is_reached_over_or_under_the_source)
{
    // The number of letters in inputs matters as well as the position: it enters the arithmetic of
    // the second lane when the horizontal lane lies between the ends.
    struct Row
    {
        const char* name;
        int dx, dy;           // destination view position
        const char* inputs;   // destination inputs
        bool above;
        bool between;         // the horizontal lane lies between the two ends
    };
    // The source stays at y 450 with height 80, so its lanes are 440 above and 540 below. A
    // destination near the source's height has its input end on the same side of that lane as the
    // source end, which makes between false.
    const Row rows[] = {
        { "far above: lane above, between the ends", 100, 20, "p", true, true },
        { "a little above: lane above the source, outside the ends", 60, 425, "pp", true, false },
        { "far below: lane below, between the ends", 100, 620, "p", false, true },
        { "a little below: lane below the source, outside the ends", 60, 470, "pp", false, false },
        { "at the left edge: a negative lane becomes 0", 5, 20, "ppp", true, true },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ++n;
        // Numbered names keep the modules of the rows apart, since the end of a row drops the
        // views and not the modules.
        auto& a = module ("a" + std::to_string (n), "", "p", 500, 450, 100, 80);
        auto& b = module ("b" + std::to_string (n), row.inputs, "", row.dx, row.dy, 100, 80);
        auto& av = viewOf (a);
        auto& bv = viewOf (b);
        auto* l = wire (a, 0, b, 0);
        ASSERT_NE (l, nullptr);

        const auto s = outputEnd (av, 0), e = inputEnd (bv, 0);
        // The same value as firstOutputLane (s.x + 20), written out: an end at x 600 gives (621 /
        // 10 + 1) * 10 = 630.
        const int first = ((s.x + 21) / 10 + 1) * 10;
        // Ten clear of the source view's edge, then cut to tens: (450 - 10) gives 440 above, (450
        // + 80 + 10) gives 540 below.
        const int y = row.above ? (av.XgetComponentY() - 10) / 10 * 10
                                : (av.XgetComponentY() + av.XgetComponentHeight() + 10) / 10 * 10;
        const int inputs = (int) std::strlen (row.inputs);
        // Between the ends, the lane keeps ten per input clear of the view: x 100 with one input
        // gives 90. Outside them it keeps a single ten: x 60 gives 50 even with two inputs. At x 5
        // with three inputs, -25 / 10 * 10 is -20, and jmax turns that into 0.
        const int second = juce::jmax (0, row.between ? (bv.XgetComponentX() - inputs * 10) / 10 * 10
                                                      : (bv.XgetComponentX() - 10) / 10 * 10);
        // Guards the table itself: if the layout of the points changed so that a row no longer
        // produced the case it names, the row stops here instead of checking the wrong formula.
        ASSERT_EQ (y > juce::jmin (s.y, e.y) && y < juce::jmax (s.y, e.y), row.between);
        EXPECT_EQ (routeOf (*l), (Route { 3, s, e, { { first, s.y }, { first, y }, { second, y }, { second, e.y } } }));
        EXPECT_EQ (routeOf (*l->XgetLinkModel()), routeOf (*l));
        // Dropping both views takes the link off the canvas too, so the next row, whose source
        // stands in the same place, does not meet this row's lanes.
        dropView (av);
        dropView (bv);
    }
    EXPECT_TRUE (errors().empty());
}

// The link starts at an input point of the first module, so both ends are input ends and the
// vertical run goes to the left of the source. Two corners then suffice, although the destination
// lies on the left.
TEST_F (XGUILinkRouting, an_in_out_source_left_of_its_destination_side_takes_two_corners)
{
    auto& a = module ("a", "P", "", 500, 300, 100, 80);
    auto& b = module ("b", "p", "", 100, 100, 100, 80);
    auto& av = viewOf (a);
    auto& bv = viewOf (b);
    // Built on the source's input point directly instead of through wire, which the other tests
    // use for links that start at an output.
    auto* model = a.XgetInputPoint (0)->XcreateNewInputAndOutputSourceLink (a.XgetComponentID(), 0, b.XgetComponentID(), 0);
    ASSERT_NE (model, nullptr);
    auto* l = viewOfLink (*model);
    ASSERT_NE (l, nullptr);
    EXPECT_EQ (l->XgetSourceKind(), 1);

    const auto s = inputEnd (av, 0), e = inputEnd (bv, 0);
    // Precondition for the expected lane: the search starts from the source end because that end
    // is not left of the destination's.
    ASSERT_GE (s.x, e.x);
    // The search starts 20 left of the source end, so the lane lands 31 to 40 left of it: an end
    // at x 500 gives firstInputLane (480) = 460.
    const int x = firstInputLane (s.x - 20);
    EXPECT_EQ (routeOf (*l), (Route { 2, s, e, { { x, s.y }, { x, e.y } } }));
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUILinkRouting, neighbouring_outputs_take_lanes_ten_apart)
{
    auto& a = module ("a", "", "pp", 100, 100, 100, 80);
    auto& b = module ("b", "pp", "", 400, 300, 100, 80);
    auto& av = viewOf (a);
    // Called for its effect: the view has to exist before the link is wired to it.
    viewOf (b);
    auto* first = wire (a, 0, b, 0);
    auto* second = wire (a, 1, b, 1);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    // Computed from output 0 for both links. The second search meets the first link's lane as
    // taken and moves on by one step of 10.
    const int lane = firstOutputLane (outputEnd (av, 0).x + 20);
    EXPECT_EQ (first->XgetCorner (0).x, lane);
    EXPECT_EQ (second->XgetCorner (0).x, lane + 10);
    EXPECT_EQ (second->XgetCorner (1).x, lane + 10);
}

TEST_F (XGUILinkRouting, after_thirty_two_taken_lanes_the_next_one_is_used_untested)
{
    // 34 outputs; 33 of them go to one tall view (its inputs take the lanes
    // of their arriving links as well), the last to another view.
    const std::string outputs (34, 'p'), inputs (33, 'p');
    // The tall views leave room for 34 and 33 points, and the gap between them leaves room for the
    // lanes: with an output end at x 120 the first lane is 150 and the last one 470, still left of
    // the destinations at 700.
    auto& a = module ("a", "", outputs, 20, 20, 100, 400);
    auto& b = module ("b", inputs, "", 700, 100, 100, 400);
    auto& c = module ("c", "p", "", 700, 600, 100, 60);
    auto& av = viewOf (a);
    viewOf (b);
    viewOf (c);
    const int lane = firstOutputLane (outputEnd (av, 0).x + 20);
    // The order of wiring matters, because each link must find exactly the lanes of its
    // predecessors taken. Link 32 already passes 32 taken candidates and gets lane + 320, which is
    // still free at that point.
    for (int i = 0; i < 33; ++i)
    {
        auto* l = wire (a, i, b, i);
        ASSERT_NE (l, nullptr);
        ASSERT_EQ (l->XgetCorner (0).x, lane + 10 * i) << i;
    }
    // 32 taken candidates, then the 33rd without a test: link 32's lane again.
    auto* last = wire (a, 33, c, 0);
    ASSERT_NE (last, nullptr);
    // Candidates lane to lane + 310 are the 32 that were tested and found taken; lane + 320
    // follows without a test. A search without that limit would have gone on to lane + 330.
    EXPECT_EQ (last->XgetCorner (0).x, lane + 320);
}

// Drops both views of a routed link and builds them again, so that the model is the only place the
// route can come from.
TEST_F (XGUILinkRouting, a_route_held_by_the_model_is_drawn_again_when_the_views_are_made_again)
{
    auto& a = module ("a", "", "p", 100, 100, 100, 80);
    auto& b = module ("b", "p", "", 20, 400, 100, 80);
    auto* av = &viewOf (a);
    auto* bv = &viewOf (b);
    auto* l = wire (a, 0, b, 0);
    ASSERT_NE (l, nullptr);
    // Route and path are copied as values, because the link view goes away with the module views
    // and l must not be used after that.
    const auto before = routeOf (*l);
    const auto path = l->XgetRoutePath();
    // Four corners make a useful route to lose: the destination at x 20 lies left of the source,
    // so neither a straight line nor a single lane could pass for it.
    ASSERT_EQ (before.kind, 3);

    dropView (*av);
    dropView (*bv);
    EXPECT_TRUE (canvas.linkViews.isEmpty());
    av = &viewOf (a);
    bv = &viewOf (b);
    // Reconnecting comes before the point's refresh, and the link view is looked up only after
    // both; its address need not be the old one.
    EXPECT_TRUE (av->XreConnectGUIComponentLinks());
    EXPECT_TRUE (bv->XreConnectGUIComponentLinks());
    // The editor hands the link views of the points to the canvas.
    auto* point = av->XgetOutputPointView (0);
    point->XrefreshFromModel();
    ASSERT_EQ (point->XgetOutputLinks().size(), 1);
    auto* again = point->XgetOutputLinks()[0];
    EXPECT_TRUE (canvas.linkViews.contains (again));
    again->XrefreshDisplay();
    EXPECT_EQ (routeOf (*again), before);
    EXPECT_EQ (again->XgetRoutePath().toString(), path.toString());
    EXPECT_TRUE (errors().empty());
}

// Checks rules that must hold for whatever route comes up, instead of exact lanes: shape,
// non-negative x, agreement with the model and the drawn path. At the end the routes are taken
// through their XML attributes and through a complete rebuild of the views.
TEST_F (XGUILinkRouting, random_placements_and_moves_keep_every_route_sound_and_reloadable)
{
    auto& a = module ("a", "pp", "pp", 300, 300, 100, 80);
    auto& b = module ("b", "pp", "pp", 600, 200, 100, 80);
    auto& c = module ("c", "pp", "", 100, 100, 100, 80);
    std::vector<XGUIConnectivityComponent*> placed { &viewOf (a), &viewOf (b), &viewOf (c) };
    // Output 0 of a feeds two inputs of b, so the mix includes two links that share a start point.
    // The order of this list is also the order in which routes are compared at the end.
    const std::vector<XLink*> models { link (a, 0, b, 0), link (a, 1, c, 0), link (b, 0, c, 1), link (a, 0, b, 1) };
    // Looks the views up from the models at each call, so the same function still works after the
    // views have been dropped and made again.
    const auto linkViews = [&] {
        std::vector<XGUILink*> result;
        for (auto* m : models)
            result.push_back (viewOfLink (*m));
        return result;
    };
    // An ASSERT inside this lambda returns from the lambda alone; the test body goes on with its
    // next step. The step's text goes into the trace so that a failure can be placed.
    const auto check = [&] (const std::string& when) {
        for (auto* l : linkViews())
        {
            SCOPED_TRACE (when);
            ASSERT_NE (l, nullptr);
            const auto r = routeOf (*l);
            ASSERT_TRUE (r.corners.size() % 2 == 0 && r.corners.size() <= 6);
            // Each pair of corners adds one to the kind: none is 1, two are 2, four are 3 and six
            // are 4.
            EXPECT_EQ (r.kind, r.corners.empty() ? 1 : (int) r.corners.size() / 2 + 1);
            std::vector<juce::Point<int>> points { r.start };
            points.insert (points.end(), r.corners.begin(), r.corners.end());
            points.push_back (r.end);
            // Start and end are part of the list, so the first and the last segment are checked
            // too. An even corner count gives an odd number of segments, which makes the last one
            // horizontal again, like the first.
            for (size_t i = 0; i + 1 < points.size(); ++i)
            {
                // Horizontal first, then alternately vertical and horizontal.
                if (i % 2 == 0)
                    EXPECT_EQ (points[i].y, points[i + 1].y) << i;
                else
                    EXPECT_EQ (points[i].x, points[i + 1].x) << i;
            }
            for (auto p : points)
                EXPECT_GE (p.x, 0);
            EXPECT_EQ (routeOf (*l->XgetLinkModel()), r);
            // The line drawn is the route with its corners rounded, as the framework rounds them.
            juce::Path polyline;
            polyline.startNewSubPath (points.front().toFloat());
            for (size_t i = 1; i < points.size(); ++i)
                polyline.lineTo (points[i].toFloat());
            const auto rounded = polyline.createPathWithRoundedCorners (10.0f);
            EXPECT_EQ (l->XgetRoutePath().toString(), rounded.toString());
            EXPECT_EQ (l->XgetRoutePath().getBounds(), rounded.getBounds());
        }
    };

    // A fixed seed gives the same sequence in each run, so the step named in a failure can be
    // reached again. Adding or removing a nextInt call shifts what follows it.
    juce::Random random (135);
    for (int step = 0; step < 150; ++step)
    {
        auto* view = placed[(size_t) random.nextInt (3)];
        moveView (*view, random.nextInt (800), random.nextInt (560));
        check ("after moving a view, step " + std::to_string (step));
        if (step % 3 != 0)
            continue;
        // A corner of some link dragged by the user.
        auto* l = linkViews()[(size_t) random.nextInt ((int) models.size())];
        // A straight link has no corner to take hold of; the step then ends without a drag.
        if (l->XgetCornerCount() == 0)
            continue;
        const int corner = random.nextInt (l->XgetCornerCount());
        int dx = (random.nextInt (21) - 10) * 10, dy = (random.nextInt (21) - 10) * 10;
        // Limits the drag to the left so that no corner could pass x 0, which check demands. With
        // corners at 30 and 80 and dx -100, the first raises dx to -30 and the second leaves it
        // there. The vertical distance is not limited.
        for (int i = 0; i < l->XgetCornerCount(); ++i)
            dx = juce::jmax (dx, -l->XgetCorner (i).x);
        canvas.selection.clear();
        l->XsetSelected (false);
        // A rectangle from a corner to itself is empty, and expanded (1) makes it two by two
        // around that corner. The link is deselected just before, so that a selection left from an
        // earlier drag does not move along.
        l->XselectIfInRectangle (juce::Rectangle<int> (l->XgetCorner (corner), l->XgetCorner (corner)).expanded (1), true);
        l->XbeginMove();
        l->XmoveResizeBy (dx, dy, 0, 0, true);
        l->XendMove();
        check ("after dragging corner " + std::to_string (corner) + ", step " + std::to_string (step));
    }

    // The models read back from their attributes hold the same routes.
    for (auto* m : models)
    {
        juce::MemoryOutputStream out;
        ASSERT_TRUE (m->XwriteXMLAttributes (out, 0, false));
        // The stream holds attributes alone, so they are wrapped in an element before the parser
        // can read them.
        auto element = juce::parseXML ("<LNK" + out.toString() + "/>");
        ASSERT_NE (element, nullptr);
        std::unique_ptr<XLink> copy (dynamic_cast<XLink*> (XBaseObject::XcreateObject (m->XgetObjectID(), nullptr)));
        ASSERT_TRUE (copy->XloadXMLAttribute (*element));
        EXPECT_EQ (routeOf (*copy), routeOf (*m));
    }

    // Views made again from the models draw the same routes.
    std::vector<Route> before;
    // Has to be read before the views are dropped, since these link views do not outlive them.
    for (auto* l : linkViews())
        before.push_back (routeOf (*l));
    for (auto* v : placed)
        dropView (*v);
    // The old pointers in placed are dead after the loop above and are replaced together.
    placed = { &viewOf (a), &viewOf (b), &viewOf (c) };
    for (auto* v : placed)
    {
        EXPECT_TRUE (v->XreConnectGUIComponentLinks());
        for (auto* p : v->XgetOutputPointViews())
            p->XrefreshFromModel();
    }
    // A second pass on purpose: a link joins two views, so its display is refreshed after the loop
    // above has reconnected all three.
    for (auto* v : placed)
        refreshLinksOf (*v);
    std::vector<Route> after;
    for (auto* l : linkViews())
    {
        ASSERT_NE (l, nullptr);
        after.push_back (routeOf (*l));
    }
    EXPECT_EQ (after, before);
    EXPECT_TRUE (errors().empty());
}

// XbuildRoundedRoute is called without an object, so the test needs neither fixture nor canvas.
// The framework's own rounding serves as the reference, compared exactly and not within a
// tolerance.
TEST (XGUILinkRoundedRoute, is_the_frameworks_rounding_of_the_polyline_element_for_element)
{
    using P = juce::Point<float>;
    struct Case
    {
        const char* what;
        std::vector<P> points;
        float radius;
    };
    // Beyond ordinary routes the table holds the shapes where rounding has to give way: segments
    // of 15 and 6 against a radius of 10, a segment of length zero, and a radius of 0. With a
    // single point there is no segment at all.
    const std::vector<Case> cases {
        { "one point", { { 5, 5 } }, 10.0f },
        { "straight", { { 10, 20 }, { 300, 20 } }, 10.0f },
        { "two corners", { { 10, 20 }, { 120, 20 }, { 120, 300 }, { 400, 300 } }, 10.0f },
        { "six corners, back and up",
          { { 500, 200 }, { 520, 200 }, { 520, 60 }, { 80, 60 }, { 80, 400 }, { 40, 400 }, { 40, 420 }, { 20, 420 } },
          10.0f },
        { "segments shorter than two radii", { { 0, 0 }, { 15, 0 }, { 15, 6 }, { 40, 6 }, { 40, 19 } }, 10.0f },
        { "a corner on the point before it", { { 0, 0 }, { 50, 0 }, { 50, 0 }, { 50, 80 }, { 90, 80 } }, 10.0f },
        { "slanted segments", { { 0, 0 }, { 37.5f, 12.25f }, { 60, 70 }, { 13, 71 } }, 10.0f },
        { "negative coordinates", { { -30, -40 }, { -30, 50 }, { 70, 50 } }, 10.0f },
        { "no radius", { { 0, 0 }, { 50, 0 }, { 50, 50 } }, 0.0f },
    };
    // Built into a path already holding another route, as a link view builds its next one.
    juce::Path built;
    // The rectangle lies far outside the cases, so elements or bounds left over from it would
    // show. From the second case on, the path holds the previous case's route instead.
    built.addRectangle (1000.0f, 1000.0f, 5.0f, 5.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Path polyline;
        polyline.startNewSubPath (c.points.front());
        for (size_t i = 1; i < c.points.size(); ++i)
            polyline.lineTo (c.points[i]);
        const auto expected = polyline.createPathWithRoundedCorners (c.radius);
        XGUILink::XbuildRoundedRoute (built, c.points.data(), (int) c.points.size(), c.radius);
        EXPECT_TRUE (built == expected) << built.toString() << "\n" << expected.toString();
        // Compared apart from the elements, since a path could hold the right elements and still
        // report bounds that take in its former content.
        EXPECT_EQ (built.getBounds(), expected.getBounds());
    }
}

TEST_F (XGUILinkRouting, a_link_on_the_canvas_lies_above_the_views_added_after_it)
{
    auto& a = module ("a", "", "p", 100, 100, 100, 80);
    auto& b = module ("b", "p", "", 400, 100, 100, 80);
    viewOf (a);
    viewOf (b);
    auto* l = wire (a, 0, b, 0);
    ASSERT_NE (l, nullptr);
    ASSERT_TRUE (canvas.linkLayer.XholdsLink (*l));

    // A view added later, lying under the wire, still goes below it.
    auto& c = module ("c", "p", "p", 250, 90, 100, 80);
    auto& cv = viewOf (c);
    auto& parent = canvas.editorComponent;
    // Among JUCE siblings a higher child index is further to the front.
    EXPECT_GT (parent.getIndexOfChildComponent (&canvas.linkLayer), parent.getIndexOfChildComponent (&cv));
    // Both ends are at the same height here, so the start's y also holds for the middle of the
    // wire.
    const juce::Point<int> onWire ((l->XgetStart().x + l->XgetEnd().x) / 2, l->XgetStart().y);
    EXPECT_EQ (parent.getComponentAt (onWire), &canvas.linkLayer);
    EXPECT_EQ (linkUnder (onWire), l);
    // Beside the wire, the view gets the pointer.
    EXPECT_EQ (parent.getComponentAt (onWire + juce::Point<int> (0, 20)), &cv);
}

TEST_F (XGUILinkRouting, a_route_the_model_is_given_behind_the_view_is_shown_as_given_whichever_part_differs)
{
    // An undo gives the model a route of its own; the next refresh shows it
    // exactly, whichever single part of it differs from the route the view wrote.
    struct Row
    {
        const char* name;
        void (*change) (XLink::XRoute&);
    };
    // The changes are applied as they stand, even where they leave a segment slanted, as moving
    // both middle corners sideways does; the view must not straighten them. The row for kind and
    // count turns the route into a proper two-corner one and leaves entries 2 and 3 behind, which
    // bendCount = 2 puts out of use.
    const Row rows[] = {
        { "the start's x", [] (XLink::XRoute& r) { r.startX -= 10; } },
        { "the start's y", [] (XLink::XRoute& r) { r.startY += 10; } },
        { "the end's x", [] (XLink::XRoute& r) { r.endX += 10; } },
        { "the end's y", [] (XLink::XRoute& r) { r.endY -= 10; } },
        { "a middle corner's x", [] (XLink::XRoute& r) { r.bendX[1] += 20; r.bendX[2] += 20; } },
        { "a middle corner's y", [] (XLink::XRoute& r) { r.bendY[1] -= 30; r.bendY[2] -= 30; } },
        { "the last corner's x", [] (XLink::XRoute& r) { r.bendX[3] -= 10; } },
        { "the kind and count", [] (XLink::XRoute& r) { r.routingKind = 2; r.bendCount = 2; r.bendX[1] = r.bendX[0]; r.bendY[1] = r.endY; } },
        { "whether it has bends", [] (XLink::XRoute& r) { r.hasBends = ! r.hasBends; } },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ++n;
        auto& a = module ("a" + std::to_string (n), "", "p", 500, 300, 100, 80);
        auto& b = module ("b" + std::to_string (n), "p", "", 100, 100, 100, 80);
        auto& av = viewOf (a);
        auto& bv = viewOf (b);
        auto* l = wire (a, 0, b, 0);
        ASSERT_NE (l, nullptr);
        auto* model = l->XgetLinkModel();
        // The rows write to bend entries 1 to 3, so the route has to start with four corners.
        ASSERT_EQ (l->XgetRouteKind(), 3);
        // A refresh with nothing moved keeps the route.
        const auto shown = routeOf (*l);
        l->XrefreshDisplay();
        ASSERT_EQ (routeOf (*l), shown);

        // Works on a copy and hands it to the model, so the view learns of the change at its next
        // refresh.
        auto given = model->XgetRoute();
        row.change (given);
        model->XsetRoute (given);
        Route expected { given.routingKind, { given.startX, given.startY }, { given.endX, given.endY }, {} };
        for (int i = 0; i < given.bendCount; ++i)
            expected.corners.push_back ({ given.bendX[i], given.bendY[i] });
        l->XrefreshDisplay();
        EXPECT_EQ (routeOf (*l), expected);
        // Whether the view treats its route as fixed comes from the model's hasBends, also when
        // that flag is the one thing changed.
        EXPECT_EQ (l->XisRouteFixed(), given.hasBends);
        // And kept while the views stay where they are.
        l->XrefreshDisplay();
        EXPECT_EQ (routeOf (*l), expected);
        EXPECT_EQ (routeOf (*model), expected);
        dropView (av);
        dropView (bv);
    }
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUILinkRouting, a_straight_link_refreshed_once_both_its_views_moved_ends_as_routed_between_the_new_ends)
{
    // An editor moves every selected view and then refreshes each link once:
    // a straight link whose two views moved together is level again, though
    // its ends are taken one after the other. A route not fixed (as an undo
    // may give one) is routed afresh when the first end leaves the other's
    // height, and is fixed from then on.
    struct Row
    {
        const char* name;
        juce::Point<int> moveA, moveB;
        bool fixedBefore;
        int kindAfter;
        bool fixedAfter;
    };
    // The two unfixed rows with both views moved differ in height: moving down makes the first end
    // leave the other's level, so the link is routed and becomes fixed although it ends up
    // straight; moving right changes no height, so it stays unfixed.
    const Row rows[] = {
        { "both down and right", { 30, 40 }, { 30, 40 }, true, 1, true },
        { "both up and left", { -50, -30 }, { -50, -30 }, true, 1, true },
        { "both to the right", { 60, 0 }, { 60, 0 }, true, 1, true },
        { "the destination alone to the right", { 0, 0 }, { 100, 0 }, true, 1, true },
        { "not fixed, both down", { 20, 50 }, { 20, 50 }, false, 1, true },
        { "not fixed, both to the right", { 40, 0 }, { 40, 0 }, false, 1, false },
        { "not fixed, the source alone down", { 0, 50 }, { 0, 0 }, false, 2, true },
        { "the destination alone down", { 0, 0 }, { 0, 50 }, true, 2, true },
        { "the source alone up", { 0, -50 }, { 0, 0 }, true, 2, true },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ++n;
        auto& a = module ("a" + std::to_string (n), "", "p", 100, 200, 100, 80);
        auto& b = module ("b" + std::to_string (n), "p", "", 400, 200, 100, 80);
        auto& av = viewOf (a);
        auto& bv = viewOf (b);
        auto* l = wire (a, 0, b, 0);
        ASSERT_NE (l, nullptr);
        auto* model = l->XgetLinkModel();
        ASSERT_EQ (l->XgetRouteKind(), 1);
        if (! row.fixedBefore)
        {
            auto given = model->XgetRoute();
            given.hasBends = false;
            model->XsetRoute (given);
            l->XrefreshDisplay();
            ASSERT_FALSE (l->XisRouteFixed());
        }

        // Positions are set directly instead of through moveView, so that the single refresh
        // afterwards sees both moves at once.
        av.XsetComponentPosition (100 + row.moveA.x, 200 + row.moveA.y);
        bv.XsetComponentPosition (400 + row.moveB.x, 200 + row.moveB.y);
        l->XrefreshDisplay();

        const auto s = outputEnd (av, 0), e = inputEnd (bv, 0);
        Route expected { row.kindAfter, s, e, {} };
        if (row.kindAfter == 2)
        {
            // Searched from the source's new end, so a moved source moves the expected lane with
            // it.
            const int lane = firstOutputLane (s.x + 20);
            expected.corners = { { lane, s.y }, { lane, e.y } };
        }
        EXPECT_EQ (routeOf (*l), expected);
        EXPECT_EQ (l->XisRouteFixed(), row.fixedAfter);
        EXPECT_EQ (routeOf (*model), expected);
        EXPECT_EQ (model->XhasBends(), row.fixedAfter);
        // Drawn as the route with its corners rounded.
        juce::Path polyline;
        polyline.startNewSubPath (s.toFloat());
        for (auto c : expected.corners)
            polyline.lineTo (c.toFloat());
        polyline.lineTo (e.toFloat());
        EXPECT_EQ (l->XgetRoutePath().toString(), polyline.createPathWithRoundedCorners (10.0f).toString());
        // Measured on the polyline with its sharp corners, which contains the rounded one, then
        // grown by 6 on each side. A line from (200, 240) to (400, 240) gives x 194 to 406 and y
        // 234 to 246.
        EXPECT_EQ (l->XgetDrawnBounds(), polyline.getBounds().getSmallestIntegerContainer().expanded (6));
        dropView (av);
        dropView (bv);
    }
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUILinkRouting, a_route_of_four_or_six_corners_keeps_its_corners_when_its_views_move_and_pins_its_first_and_last_to_the_ends)
{
    // The source moves, the destination moves, or both move before the link
    // is refreshed once: the corners stay where they were but for the
    // heights of the first and the last, which follow their ends.
    struct Row
    {
        const char* name;
        juce::Point<int> moveA, moveB;
        bool sixCorners;
    };
    const Row rows[] = {
        { "four corners, the source", { 30, 40 }, { 0, 0 }, false },
        { "four corners, the destination", { 0, 0 }, { -40, 30 }, false },
        { "four corners, both together", { 20, -30 }, { 20, -30 }, false },
        { "six corners, the source", { -20, 20 }, { 0, 0 }, true },
        { "six corners, the destination", { 0, 0 }, { 10, 50 }, true },
        { "six corners, both together", { -30, -20 }, { -30, -20 }, true },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ++n;
        auto& a = module ("a" + std::to_string (n), "", "p", 500, 450, 100, 80);
        auto& b = module ("b" + std::to_string (n), "p", "", 100, 20, 100, 80);
        auto& av = viewOf (a);
        auto& bv = viewOf (b);
        auto* l = wire (a, 0, b, 0);
        ASSERT_NE (l, nullptr);
        auto* model = l->XgetLinkModel();
        // The destination stands far up and to the left, which gives the four corners that the
        // six-corner rows build on.
        ASSERT_EQ (l->XgetRouteKind(), 3);
        if (row.sixCorners)
        {
            // A detour in the last vertical run, as a segment drag puts it
            // in (an undo gives it back to the model).
            auto given = model->XgetRoute();
            // The last vertical run now stops at height 200, goes 40 to the left and continues to
            // the end's height. With the run at x 90 the new corners are (90, 200), (50, 200) and
            // (50, endY). Kind 4 and count 6 have to be set together to match them.
            const int second = given.bendX[3];
            given.bendY[3] = 200;
            given.bendX[4] = second - 40;
            given.bendY[4] = 200;
            given.bendX[5] = second - 40;
            given.bendY[5] = given.endY;
            given.routingKind = 4;
            given.bendCount = 6;
            model->XsetRoute (given);
            l->XrefreshDisplay();
            ASSERT_EQ (l->XgetRouteKind(), 4);
        }
        const auto before = routeOf (*l);

        av.XsetComponentPosition (500 + row.moveA.x, 450 + row.moveA.y);
        bv.XsetComponentPosition (100 + row.moveB.x, 20 + row.moveB.y);
        l->XrefreshDisplay();

        const auto s = outputEnd (av, 0), e = inputEnd (bv, 0);
        // The x of each corner is expected unchanged, even when both views move sideways; a route
        // that travelled with its views or was searched again would differ.
        auto expected = before;
        expected.start = s;
        expected.end = e;
        expected.corners.front().y = s.y;
        expected.corners.back().y = e.y;
        EXPECT_EQ (routeOf (*l), expected);
        EXPECT_EQ (routeOf (*model), expected);
        juce::Path polyline;
        polyline.startNewSubPath (s.toFloat());
        for (auto c : expected.corners)
            polyline.lineTo (c.toFloat());
        polyline.lineTo (e.toFloat());
        EXPECT_EQ (l->XgetRoutePath().toString(), polyline.createPathWithRoundedCorners (10.0f).toString());
        EXPECT_EQ (l->XgetDrawnBounds(), polyline.getBounds().getSmallestIntegerContainer().expanded (6));
        dropView (av);
        dropView (bv);
    }
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUILinkRouting, a_link_attached_again_and_refreshed_shows_the_route_the_model_was_given_meanwhile)
{
    // As an editor attaches the link views of its points again and then
    // refreshes them from their models.
    auto& a = module ("a", "", "pp", 100, 100, 100, 80);
    auto& b = module ("b", "pp", "", 400, 100, 100, 80);
    auto& av = viewOf (a);
    auto& bv = viewOf (b);
    // Uses point 1 at both ends, so that a reconnection that fell back to index 0 would be
    // noticed.
    auto* l = wire (a, 1, b, 1);
    ASSERT_NE (l, nullptr);
    auto* model = l->XgetLinkModel();
    ASSERT_EQ (bv.XgetInputPointView (1)->XgetInputLink(), l);

    bv.XdisconnectInputPoint (1, l);
    ASSERT_EQ (bv.XgetInputPointView (1)->XgetInputLink(), nullptr);
    auto given = model->XgetRoute();
    given.routingKind = 2;
    given.bendCount = 2;
    given.bendX[0] = given.bendX[1] = 300;
    given.bendY[0] = given.startY;
    // Set before endY is raised in the next line, so both end up at the same height: an endY of
    // 150 makes them 160 each, and the last segment stays level.
    given.bendY[1] = given.endY + 10;
    given.endY += 10;
    model->XsetRoute (given);

    // The link has to find its own input again from its indices and leave input 0 empty.
    EXPECT_TRUE (l->XreConnectGUILinks());
    EXPECT_EQ (l->XgetSourceIndex(), 1);
    EXPECT_EQ (l->XgetDestinationIndex(), 1);
    EXPECT_EQ (l->XgetSourceView(), &av);
    EXPECT_EQ (l->XgetDestinationView(), &bv);
    EXPECT_EQ (bv.XgetInputPointView (1)->XgetInputLink(), l);
    EXPECT_EQ (bv.XgetInputPointView (0)->XgetInputLink(), nullptr);
    l->XrefreshFromModel();
    // The end is expected 10 below the view's actual input point: a refresh from the model shows
    // the given route and does not pull it back to the views.
    const Route expected { 2, { given.startX, given.startY }, { given.endX, given.endY },
                           { { 300, given.startY }, { 300, given.endY } } };
    EXPECT_EQ (routeOf (*l), expected);
    EXPECT_EQ (routeOf (*model), expected);
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUILinkRouting, a_link_whose_module_view_is_put_under_another_editor_places_its_thumbs_on_that_one)
{
    auto& a = module ("a", "", "p", 100, 100, 100, 80);
    auto& b = module ("b", "p", "", 400, 200, 100, 80);
    auto& av = viewOf (a);
    viewOf (b);
    auto* l = wire (a, 0, b, 0);
    ASSERT_NE (l, nullptr);
    // Two corners, hence the two thumbs asked for below.
    ASSERT_EQ (l->XgetCornerCount(), 2);
    // The link has found its editor: the canvas above the source view.
    l->XrefreshDisplay();

    // The point views stay where they are; one level further up the
    // editor is another one, then the first again.
    FakeViewCanvas other;
    // Going back to the canvas last also leaves the view under an editor that outlives other,
    // which is destroyed at the end of this test.
    for (auto* editor : { &other, &canvas })
    {
        SCOPED_TRACE (editor == &other ? "under the other editor" : "back under the first");
        av.XsetParent (editor);
        l->XsetSelected (true);
        ASSERT_NE (l->XgetThumb (0), nullptr);
        EXPECT_EQ (l->XgetThumb (0)->getParentComponent(), &editor->editorComponent);
        EXPECT_EQ (l->XgetThumb (1)->getParentComponent(), &editor->editorComponent);
        // Deselecting removes the thumbs, so the next pass has to make new ones and choose their
        // parent again.
        l->XsetSelected (false);
        EXPECT_EQ (l->XgetThumb (0), nullptr);
    }
    EXPECT_TRUE (errors().empty());
}
