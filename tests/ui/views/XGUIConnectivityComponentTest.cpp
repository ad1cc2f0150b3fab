#include "ConnectivityFixture.h"
#include "ui/views/XGUIDSPIO.h"

using namespace viewtest;

namespace
{
    using XGUIConnectivity = ConnectivityFixture;

    std::vector<XGUIIO*> pointsOf (const XGUIConnectivityComponent::XPointViews& points)
    {
        return { points.begin(), points.end() };
    }

    // A place inside the point's box where no point lies over it.
    juce::Point<int> uncoveredPlaceOf (XGUIConnectivityComponent& view, XGUIIO& point)
    {
        const auto box = point.XgetPointBounds();
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (view.XgetPointViewAt (x, y) == &point)
                    return { x, y };
        ADD_FAILURE() << "point " << point.XgetPointNumber() << " lies under others everywhere";
        return box.getCentre();
    }

    bool sameHeldPicture (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    // The areas a component was asked to paint again, through its cached image.
    struct RepaintedAreas : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            all = true;
            return true;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.push_back (area);
            return true;
        }
        void releaseResources() override {}
        bool all = false;
        std::vector<juce::Rectangle<int>> areas;
    };

    // The model's points drawn as physical audio points (a stroked shape and a letter).
    void drawPointsAsPhysical (FakeCompilableModule& m)
    {
        for (int i = 0; i < m.XgetNumberOfInputs(); ++i)
            m.XgetInputPoint (i)->XsetViewTypeID (501113);
        for (int i = 0; i < m.XgetNumberOfOutputs(); ++i)
            m.XgetOutputPoint (i)->XsetViewTypeID (501113);
    }
}

// A view paints its points itself, over its children; the framework finds a
// point at its place, and the view then makes it a child, which paints
// nothing of its own. Rows and columns over each other (layout 5), points
// with smoothed edges and letters: the picture with any one point attached
// is the picture with none, and a move hides them all.
TEST_F (XGUIConnectivity, the_view_paints_its_points_the_same_whether_the_framework_holds_one_or_not)
{
    auto& m = module ("m", "ppp", "ppp", 0, 0, 100, 80);
    drawPointsAsPhysical (m);
    auto& view = viewOf (m, 5, 5);
    ASSERT_NE (dynamic_cast<XGUIDSPPhysicalIO*> (view.XgetInputPointView (0)), nullptr);
    const auto picture = [&view] { return view.createComponentSnapshot (view.getLocalBounds()); };
    const auto painted = picture();
    EXPECT_EQ (view.getNumChildComponents(), 0);

    // The picture has each point where its box is: the output column 1's
    // letter, the input row 2's shape.
    for (auto* point : { view.XgetOutputPointView (1), view.XgetInputPointView (2) })
    {
        const auto box = point->XgetPointBounds().withSize (15, 10);
        bool drawn = false;
        for (int y = box.getY(); y < box.getBottom() && ! drawn; ++y)
            for (int x = box.getX(); x < box.getRight() && ! drawn; ++x)
                drawn = painted.getPixelAt (x, y).getAlpha() > 0;
        EXPECT_TRUE (drawn) << point->XgetPointNumber();
    }

    for (auto* side : { &view.XgetInputPointViews(), &view.XgetOutputPointViews() })
        for (auto* point : *side)
        {
            SCOPED_TRACE (juce::String (point->XgetBehaviour()) + " " + juce::String (point->XgetPointNumber()));
            const auto at = uncoveredPlaceOf (view, *point);
            ASSERT_EQ (view.getComponentAt (at), point);
            EXPECT_TRUE (point->XisAttached());
            EXPECT_EQ (point->getBounds(), point->XgetPointBounds());
            EXPECT_TRUE (sameHeldPicture (picture(), painted));
        }

    view.XbeginMove();
    const auto moving = picture();
    EXPECT_FALSE (sameHeldPicture (moving, painted));
    // Where the output columns begin (3, 16, 29 along the top) only the name
    // bar they lay over, as it is beside them.
    for (int x : { 5, 18, 31 })
        EXPECT_EQ (moving.getPixelAt (x, 4), painted.getPixelAt (60, 4)) << x;
    view.XendMove();
    EXPECT_TRUE (sameHeldPicture (picture(), painted));
}

// The framework keeps the point it found a child of its view while it is
// in use; the next point it finds lets go of those no longer in use. A
// point's view taken off the canvas lets go of its points; a deleted point
// is forgotten.
TEST_F (XGUIConnectivity, a_point_found_is_attached_until_another_is_found_after_it_is_no_longer_in_use)
{
    auto& a = viewOf (module ("a", "pp", "p", 0, 0));
    auto& b = viewOf (module ("b", "p", "p", 200, 0));
    auto* a0 = a.XgetInputPointView (0);
    auto* a1 = a.XgetInputPointView (1);
    auto* b0 = b.XgetInputPointView (0);
    const auto find = [] (XGUIConnectivityComponent& view, XGUIIO* point) {
        return view.getComponentAt (uncoveredPlaceOf (view, *point));
    };
    const auto attached = [&] {
        std::vector<XGUIIO*> held;
        for (auto* p : { a0, a1, a.XgetOutputPointView (0), b0, b.XgetOutputPointView (0) })
            if (p->XisAttached())
                held.push_back (p);
        // The list the points keep says the same.
        const auto& listed = XGUIIO::XgetAttachedPoints();
        EXPECT_EQ (std::vector<XGUIIO*> (listed.begin(), listed.end()), held);
        return held;
    };
    EXPECT_EQ (attached(), std::vector<XGUIIO*>());

    EXPECT_EQ (find (a, a0), a0);
    EXPECT_EQ (attached(), std::vector<XGUIIO*> { a0 });
    EXPECT_TRUE (a0->isVisible());
    EXPECT_EQ (find (a, a0), a0);   // again: nothing changes
    EXPECT_EQ (attached(), std::vector<XGUIIO*> { a0 });
    EXPECT_EQ (find (a, a1), a1);
    EXPECT_EQ (attached(), std::vector<XGUIIO*> { a1 });
    EXPECT_FALSE (a0->isVisible());
    EXPECT_EQ (a0->getParentComponent(), nullptr);
    EXPECT_EQ (find (b, b0), b0);
    EXPECT_EQ (attached(), std::vector<XGUIIO*> { b0 });

    // The view's box outside its points finds the view and keeps the point.
    EXPECT_EQ (a.getComponentAt (juce::Point<int> (50, 70)), &a);
    EXPECT_EQ (attached(), std::vector<XGUIIO*> { b0 });

    // Taken off the canvas: its points are let go.
    b.XremoveFromCanvas();
    EXPECT_EQ (attached(), std::vector<XGUIIO*>());

    // A deleted attached point (its view made anew) is forgotten: finding
    // another touches it no more.
    EXPECT_EQ (find (b, b0), b0);
    b.XobjectInitialize();
    EXPECT_EQ (b.getNumChildComponents(), 0);
    EXPECT_TRUE (XGUIIO::XgetAttachedPoints().isEmpty());
    EXPECT_EQ (find (a, a0), a0);
    EXPECT_EQ (find (a, a1), a1);
    EXPECT_EQ (a0->getParentComponent(), nullptr);
}

// A held point that is no child repaints through its view, in its own box:
// a drawn point selected, placed elsewhere by the layout, let go of a link.
TEST_F (XGUIConnectivity, a_point_only_painted_asks_its_view_to_repaint_its_box)
{
    auto& m = module ("m", "pp", "p", 0, 0, 100, 80);
    drawPointsAsPhysical (m);
    auto& view = viewOf (m);
    // Shown: a component that is not repaints nothing.
    canvas.editorComponent.setBounds (0, 0, 300, 200);
    morixtest::TestWindow window { 300, 200 };
    window.add (canvas.editorComponent);
    auto* in1 = view.XgetInputPointView (1);
    ASSERT_FALSE (in1->XisAttached());
    auto* areas = new RepaintedAreas;
    view.setCachedComponentImage (areas);   // the view owns it
    areas->all = false;

    in1->XsetSelected (true);
    EXPECT_EQ (areas->areas, std::vector<juce::Rectangle<int>> { in1->XgetPointBounds() });
    EXPECT_FALSE (areas->all);

    // Moved by the layout: where it was and where it is.
    areas->areas.clear();
    const auto before = in1->XgetPointBounds();
    in1->XsetPointPosition (40, 50);
    EXPECT_EQ (areas->areas, (std::vector<juce::Rectangle<int>> { before, juce::Rectangle<int> (40, 50, 15, 10) }));
    EXPECT_FALSE (in1->XisAttached());

    // Attached, it repaints itself: the same box reaches the view.
    ASSERT_EQ (view.getComponentAt (uncoveredPlaceOf (view, *in1)), in1);
    areas->areas.clear();
    in1->XsetSelected (false);
    EXPECT_EQ (areas->areas, std::vector<juce::Rectangle<int>> { in1->XgetPointBounds() });
    view.setCachedComponentImage (nullptr);
    window.removeChildComponent (&canvas.editorComponent);
}

// The layout codes of both sides and the point styles, on a 200 x 150 view
// with three points a side (edge offset 3, first-point offset 35).
TEST_F (XGUIConnectivity, layout_codes_and_point_styles_place_and_size_the_points)
{
    struct Row
    {
        const char* name;
        bool inputs;
        int layout, style;
        juce::Rectangle<int> first;   // bounds of point 0 in the view
        juce::Point<int> second;      // position of point 1
    };
    const Row rows[] = {
        { "inputs 1: row along the top", true, 1, 0, { 3, 35, 15, 10 }, { 13, 35 } },
        { "inputs 2: row along the bottom", true, 2, 0, { 3, 105, 15, 10 }, { 13, 105 } },
        { "inputs 3: column on the left", true, 3, 0, { 3, 35, 15, 10 }, { 3, 45 } },
        { "inputs 4: column on the right", true, 4, 0, { 182, 35, 15, 10 }, { 182, 45 } },
        { "inputs 5: full-width rows", true, 5, 0, { 0, 35, 190, 12 }, { 0, 45 } },
        { "outputs 1", false, 1, 0, { 3, 35, 15, 10 }, { 13, 35 } },
        { "outputs 2", false, 2, 0, { 3, 105, 15, 10 }, { 13, 105 } },
        { "outputs 3", false, 3, 0, { 3, 35, 15, 10 }, { 3, 45 } },
        { "outputs 4", false, 4, 0, { 182, 35, 15, 10 }, { 182, 45 } },
        { "outputs 5: full-height columns", false, 5, 0, { 3, 0, 12, 140 }, { 13, 0 } },
        { "style 1: 12 x 20, 13 apart", true, 3, 1, { 3, 35, 12, 20 }, { 3, 48 } },
        { "style 2: 20 x 12, 13 apart", true, 3, 2, { 3, 35, 20, 12 }, { 3, 48 } },
        { "style 3: grid, 13 apart", true, 3, 3, { 3, 35, 15, 10 }, { 3, 48 } },
        { "style 1 on a right column", false, 4, 1, { 185, 35, 12, 20 }, { 185, 48 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& m = module (row.name, "ppp", "ppp", 10, 20, 200, 150);
        auto& view = viewOf (m, row.inputs ? row.layout : 0, row.inputs ? 0 : row.layout, row.style);
        const auto& shown = row.inputs ? view.XgetInputPointViews() : view.XgetOutputPointViews();
        const auto& other = row.inputs ? view.XgetOutputPointViews() : view.XgetInputPointViews();
        ASSERT_EQ (shown.size(), 3);
        EXPECT_TRUE (other.isEmpty());   // layout 0: none
        EXPECT_EQ (shown[0]->XgetPointBounds(), row.first);
        EXPECT_EQ (shown[1]->XgetPointBounds(), juce::Rectangle<int> (row.second.x, row.second.y, row.first.getWidth(), row.first.getHeight()));
        // The point keeps what it was given (anchors of links are read from it).
        EXPECT_EQ (juce::Rectangle<int> (shown[1]->XgetPointX(), shown[1]->XgetPointY(), shown[1]->XgetPointWidth(),
                                         shown[1]->XgetPointHeight()),
                   shown[1]->XgetPointBounds());
        // Looked for at its place, the point is found there, a child of the
        // view with its bounds.
        for (auto* point : { shown[0], shown[1] })
        {
            EXPECT_EQ (view.getComponentAt (point->XgetPointBounds().getCentre()), point);
            EXPECT_EQ (point->getParentComponent(), &view);
            EXPECT_EQ (point->getBounds(), point->XgetPointBounds());
        }
        EXPECT_EQ (view.XgetPointStep(), row.style == 0 ? 10 : 13);
    }
}

TEST_F (XGUIConnectivity, two_hundred_fifty_six_inputs_in_a_column_set_the_minimum_height_and_layout_zero_shows_none)
{
    auto& m = module ("big", std::string (256, 'p'), "", 0, 0, 100, 80);
    auto view = std::make_unique<ModuleView> (&m);
    view->xextraHeight = 7;
    view->XsetParent (&canvas);
    view->XobjectInitialize();

    // 35 + 257 x 10 = 2605, rounded up to 2610, plus the extra height.
    EXPECT_EQ (view->XgetMinimumHeight(), 2610 + 7);
    EXPECT_EQ (view->XgetMinimumWidth(), 10);
    EXPECT_EQ (view->XgetNumberOfInputs(), 256);
    ASSERT_EQ (view->XgetInputPointViews().size(), 256);
    for (int i = 0; i < 256; ++i)
    {
        ASSERT_NE (view->XgetInputPointView (i), nullptr) << i;
        EXPECT_EQ (view->XgetInputPointView (i)->XgetIOModel(), m.XgetInputPoint (i));
    }
    EXPECT_EQ (m.XgetComponentHeight(), 2617);   // the model's height raised to the minimum

    // A row of 256 along the top: 3 + 257 x 13 = 3344 wide, rounded up.
    auto& row = module ("row", std::string (256, 'p'), "", 0, 0, 100, 80);
    auto& rowView = viewOf (row, 1, 4, 1);
    EXPECT_EQ (rowView.XgetMinimumWidth(), 3350);

    auto& hidden = module ("hidden", std::string (5, 'p'), "pp");
    auto& hiddenView = viewOf (hidden, 0, 4);
    EXPECT_TRUE (hiddenView.XgetInputPointViews().isEmpty());
    EXPECT_EQ (hiddenView.XgetNumberOfInputs(), 0);
    EXPECT_EQ (hiddenView.XgetNumberOfOutputs(), 2);
    EXPECT_EQ (hiddenView.XgetMinimumHeight(), 70);   // 35 + 3 x 10 from the outputs
}

TEST_F (XGUIConnectivity, anchors_of_the_points_on_the_canvas_and_bad_indices)
{
    auto& m = module ("m", "ppp", "ppp", 40, 60, 200, 150);
    auto& view = viewOf (m);
    int x = 0, y = 0;

    ASSERT_TRUE (view.XgetInputPointContainerPosition (1, x, y));
    EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (40 + 3, 60 + 45 + 10));
    ASSERT_TRUE (view.XgetOutputPointContainerPosition (1, x, y));
    EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (40 + 182 + 15 + 8, 60 + 45 + 10));
    ASSERT_TRUE (view.XgetInputPointContainerStartPosition (2, x, y));
    EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (43, 60 + 55));
    ASSERT_TRUE (view.XgetOutputPointContainerStartPosition (0, x, y));
    EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (40 + 182, 60 + 35));

    struct Row { std::function<bool (int)> get; const char* text; };
    const Row rows[] = {
        { [&] (int i) { return view.XgetInputPointContainerPosition (i, x, y); },
          "XGUIConnectivityComponent::XgetInputPointContainerPosition: Error getting input Point index:" },
        { [&] (int i) { return view.XgetOutputPointContainerPosition (i, x, y); },
          "XGUIConnectivityComponent::XgetOutputPointContainerPosition: Error getting Output Point index:" },
        { [&] (int i) { return view.XgetInputPointContainerStartPosition (i, x, y); },
          "XGUIConnectivityComponent::XgetInputPointContainerStartPosition: Error getting input Point index:" },
        { [&] (int i) { return view.XgetOutputPointContainerStartPosition (i, x, y); },
          "XGUIConnectivityComponent::XgetOutputPointContainerStartPosition: Error getting Output Point index:" },
    };
    for (const auto& row : rows)
        for (int index : { 3, -1 })
        {
            SCOPED_TRACE (row.text);
            log.clear();
            x = y = 77;
            EXPECT_FALSE (row.get (index));
            EXPECT_EQ (errors(), std::vector<std::string> { row.text + std::to_string (index) });
            EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (77, 77));
        }
}

// A point made for a connectable view takes its size and its place from the
// view's layout: whatever made it, no point stays without its bounds.
TEST_F (XGUIConnectivity, every_point_view_gets_its_bounds_from_the_layout_however_it_was_made)
{
    const auto expectPlaced = [] (XGUIConnectivityComponent& view, const char* when) {
        for (auto* side : { &view.XgetInputPointViews(), &view.XgetOutputPointViews() })
            for (auto* point : *side)
            {
                ASSERT_NE (point, nullptr) << when;
                EXPECT_EQ (point->XgetPointBounds(), juce::Rectangle<int> (point->XgetPointX(), point->XgetPointY(),
                                                                           point->XgetPointWidth(), point->XgetPointHeight()))
                    << when << ", point " << point->XgetPointNumber();
                EXPECT_FALSE (point->XgetPointBounds().isEmpty()) << when;
            }
    };
    struct Row { int inputLayout, outputLayout, style; juce::Rectangle<int> firstInput, firstOutput; };
    const Row rows[] = {
        { 3, 4, 0, { 3, 35, 15, 10 }, { 82, 35, 15, 10 } },
        { 3, 4, 1, { 3, 35, 12, 20 }, { 85, 35, 12, 20 } },
        { 1, 2, 2, { 3, 35, 20, 12 }, { 3, 33, 20, 12 } },
        { 5, 5, 0, { 0, 35, 90, 12 }, { 3, 0, 12, 70 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.inputLayout) + " " + juce::String (row.outputLayout) + " " + juce::String (row.style));
        auto& m = module ("m" + std::to_string (&row - rows), "pp", "pp");
        auto& view = viewOf (m, row.inputLayout, row.outputLayout, row.style);
        expectPlaced (view, "made");
        EXPECT_EQ (view.XgetInputPointView (0)->XgetPointBounds(), row.firstInput);
        EXPECT_EQ (view.XgetOutputPointView (0)->XgetPointBounds(), row.firstOutput);

        // Made again over bounds that do not change: no resize lays them out,
        // the refresh does.
        view.XobjectInitialize();
        view.XrefreshFromModel();
        expectPlaced (view, "made again");
        EXPECT_EQ (view.XgetInputPointView (0)->XgetPointBounds(), row.firstInput);

        // A point the model gains.
        m.XbuildPoints ("p", "");
        view.XobtainDataFromModel();
        ASSERT_EQ (view.XgetInputPointViews().size(), 3);
        expectPlaced (view, "added");
    }

    // With a layout that places nothing, the points keep their place and
    // still take their size.
    auto& odd = module ("odd", "pp", "p");
    auto& view = viewOf (odd, 6, 4);
    expectPlaced (view, "layout 6");
    EXPECT_EQ (view.XgetInputPointView (1)->XgetPointBounds(), juce::Rectangle<int> (0, 0, 15, 10));

    // A point on its own takes its size when initialised.
    XGUIIO loose (nullptr);
    loose.XobjectInitialize();
    EXPECT_EQ (loose.getBounds(), juce::Rectangle<int> (0, 0, 15, 10));
}

TEST_F (XGUIConnectivity, a_refresh_keeps_the_point_views_of_an_unchanged_model)
{
    auto& source = module ("source", "", "pp", 300, 0);
    auto& m = module ("m", "pppp", "pp");
    auto& sourceView = viewOf (source);
    auto& view = viewOf (m);
    link (source, 0, m, 2);
    const auto inputs = pointsOf (view.XgetInputPointViews());
    const auto outputs = pointsOf (view.XgetOutputPointViews());
    auto* linkView = view.XgetInputPointView (2)->XgetInputLink();
    ASSERT_NE (linkView, nullptr);
    canvas.clear();

    view.XobtainDataFromModel();
    view.XrefreshFromModel();
    m.sendSynchronousChangeMessage();   // what a model change does

    EXPECT_EQ (pointsOf (view.XgetInputPointViews()), inputs);
    EXPECT_EQ (pointsOf (view.XgetOutputPointViews()), outputs);
    EXPECT_EQ (view.XgetInputPointView (2)->XgetInputLink(), linkView);
    EXPECT_EQ (sourceView.XgetOutputPointView (0)->XgetOutputLinks(), juce::Array<XGUILink*> { linkView });
    EXPECT_TRUE (canvas.callsOf (24).empty());
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUIConnectivity, removing_the_middle_of_five_points_retires_one_view_and_keeps_four)
{
    auto& source = module ("source", "", "p", 300, 0);
    auto& m = module ("m", "ppppp", "");
    auto& sourceView = viewOf (source);
    auto& view = viewOf (m);
    link (source, 0, m, 3);
    const auto before = pointsOf (view.XgetInputPointViews());
    auto* linkView = before[3]->XgetInputLink();
    ASSERT_NE (linkView, nullptr);
    canvas.clear();

    m.removePoint (true, 2);
    view.XobtainDataFromModel();

    EXPECT_EQ (pointsOf (view.XgetInputPointViews()), (std::vector<XGUIIO*> { before[0], before[1], before[3], before[4] }));
    const auto removed = canvas.callsOf (24);
    ASSERT_EQ (removed.size(), 1u);
    EXPECT_EQ (removed[0].view, before[2]);
    EXPECT_EQ (view.XgetNumberOfInputs(), 4);
    // The kept view moved up and keeps its link, which follows the renumbered end.
    EXPECT_EQ (before[3]->XgetPointBounds().getPosition(), juce::Point<int> (3, 55));
    EXPECT_EQ (before[3]->XgetInputLink(), linkView);
    EXPECT_EQ (sourceView.XgetOutputPointView (0)->XgetOutputLinks(), juce::Array<XGUILink*> { linkView });
    EXPECT_EQ (linkView->XgetDestinationIndex(), 2);
    int x = 0, y = 0;
    view.XgetInputPointContainerPosition (2, x, y);
    EXPECT_EQ (linkView->XgetEnd(), juce::Point<int> (x / 10 * 10, y / 10 * 10));
    EXPECT_TRUE (errors().empty());

    // A point added at the end gets a new view; the others stay.
    m.XbuildPoints ("p", "");
    view.XobtainDataFromModel();
    ASSERT_EQ (view.XgetInputPointViews().size(), 5);
    EXPECT_EQ (pointsOf (view.XgetInputPointViews()).front(), before[0]);
    EXPECT_EQ (view.XgetInputPointView (4)->XgetIOModel(), m.XgetInputPoint (4));
}

TEST_F (XGUIConnectivity, a_missing_model_point_stops_the_rebuild_with_its_line)
{
    auto& m = module ("m", "ppp", "p");
    auto& view = viewOf (m);
    m.removePoint (true, 1, true);
    log.clear();

    view.XobtainDataFromModel();

    EXPECT_EQ (errors(), (std::vector<std::string> { "XGUIConnectivityComponent::xreConstructIOPoints: Datamodel array has nullpot",
                                                     "XGUIConnectivityComponent::XobtainDataFromModel: Error reconstructing input array" }));
}

TEST_F (XGUIConnectivity, grid_lookups_find_points_only_in_the_grid_style)
{
    auto& m = module ("grid", "pppp", "pppp", 0, 0, 200, 150);
    auto& grid = viewOf (m, 3, 1, 3);
    // Output columns from x = 3, 12 wide, 13 apart; input rows from y = 35, 13 apart.
    EXPECT_EQ (grid.XgetOutputPointAtX (3), grid.XgetOutputPointView (0));
    EXPECT_EQ (grid.XgetOutputPointAtX (14), grid.XgetOutputPointView (0));
    EXPECT_EQ (grid.XgetOutputPointAtX (15), nullptr);   // the gap between columns
    EXPECT_EQ (grid.XgetOutputPointAtX (16), grid.XgetOutputPointView (1));
    EXPECT_EQ (grid.XgetOutputPointAtX (3 + 3 * 13 + 5), grid.XgetOutputPointView (3));
    EXPECT_EQ (grid.XgetOutputPointAtX (3 + 4 * 13), nullptr);
    EXPECT_EQ (grid.XgetOutputPointAtX (2), nullptr);
    EXPECT_EQ (grid.XgetInputPointAtY (35), grid.XgetInputPointView (0));
    EXPECT_EQ (grid.XgetInputPointAtY (47), grid.XgetInputPointView (0));
    EXPECT_EQ (grid.XgetInputPointAtY (48), grid.XgetInputPointView (1));
    EXPECT_EQ (grid.XgetInputPointAtY (34), nullptr);
    EXPECT_EQ (grid.XgetInputPointAtY (35 + 4 * 13), nullptr);

    auto& plain = viewOf (module ("plain", "pppp", "pppp", 0, 0, 200, 150), 3, 1, 1);
    EXPECT_EQ (plain.XgetOutputPointAtX (3), nullptr);
    EXPECT_EQ (plain.XgetInputPointAtY (35), nullptr);
}

TEST_F (XGUIConnectivity, selection_and_moves_reach_the_point_views)
{
    auto& m = module ("m", "pp", "p", 100, 100, 100, 80);
    auto& view = viewOf (m);
    auto* in0 = view.XgetInputPointView (0);
    auto* in1 = view.XgetInputPointView (1);
    auto* out0 = view.XgetOutputPointView (0);
    canvas.clear();

    view.XsetSelected (true);
    std::vector<XGUIComponent*> reported;
    for (auto& c : canvas.callsOf (11))
        reported.push_back (c.view);
    EXPECT_EQ (reported, (std::vector<XGUIComponent*> { in0, in1, out0 }));
    view.XsetSelected (true);   // no change: nothing more
    EXPECT_EQ (canvas.callsOf (11).size(), 3u);
    view.XsetSelected (false);
    EXPECT_EQ (canvas.callsOf (9).size(), 3u);

    // A rectangle round the whole box: every point and the box.
    canvas.clear();
    EXPECT_TRUE (view.XselectIfInRectangle ({ 90, 90, 120, 100 }, true));
    EXPECT_EQ (canvas.callsOf (11).size(), 3u);
    EXPECT_EQ (canvas.callsOf (7).size(), 1u);
    // Round input 1 only (canvas 103..118, 145..155).
    canvas.clear();
    EXPECT_TRUE (view.XselectIfInRectangle ({ 101, 143, 20, 14 }, true));
    ASSERT_EQ (canvas.callsOf (11).size(), 1u);
    EXPECT_EQ (canvas.callsOf (11)[0].view, in1);
    EXPECT_TRUE (canvas.callsOf (7).empty());
    canvas.clear();
    EXPECT_FALSE (view.XselectIfInRectangle ({ 500, 500, 10, 10 }, false));

    // Hidden while moving: the pointer finds neither the point it had
    // attached (in0) nor one only painted (out0), and none is attached.
    const auto centre = [] (XGUIIO* point) { return point->XgetPointBounds().getCentre(); };
    ASSERT_EQ (view.getComponentAt (centre (in0)), in0);
    view.XbeginMove();
    EXPECT_TRUE (view.XarePointsHidden());
    EXPECT_FALSE (in0->isVisible());
    EXPECT_EQ (view.getComponentAt (centre (in0)), &view);
    EXPECT_EQ (view.getComponentAt (centre (out0)), &view);
    EXPECT_FALSE (out0->XisAttached());
    view.XendMove();
    EXPECT_FALSE (view.XarePointsHidden());
    EXPECT_TRUE (in0->isVisible());
    EXPECT_EQ (view.getComponentAt (centre (in0)), in0);
    EXPECT_EQ (view.getComponentAt (centre (out0)), out0);
    EXPECT_TRUE (out0->isVisible());

    view.XsetDisplayMode (1, false);
    EXPECT_FALSE (in1->XisEditable());
    EXPECT_EQ (out0->XgetDisplayMode(), 1);

    canvas.clear();
    view.XremoveFromCanvas();
    EXPECT_EQ (canvas.callsOf (24).size(), 3u);
    EXPECT_EQ (out0->getParentComponent(), nullptr);
    view.XrefreshFromModel();
    EXPECT_EQ (view.getComponentAt (centre (in0)), in0);
    EXPECT_EQ (in0->getParentComponent(), &view);
}

TEST_F (XGUIConnectivity, a_refresh_shows_hidden_and_taken_off_points_and_a_new_initialisation_keeps_only_its_points)
{
    auto& m = module ("m", "pp", "p", 100, 100, 100, 80);
    auto& view = viewOf (m);
    auto* in0 = view.XgetInputPointView (0);
    auto* out0 = view.XgetOutputPointView (0);

    const auto childrenOf = [&view] {
        std::vector<juce::Component*> children;
        for (int i = 0; i < view.getNumChildComponents(); ++i)
            children.push_back (view.getChildComponent (i));
        return children;
    };
    const auto centre = [] (XGUIIO* point) { return point->XgetPointBounds().getCentre(); };

    // Hidden by a move that was not ended, taken off the view: a refresh
    // shows each point on the view again, in its place, where the pointer
    // finds it (and only the one it found last stays a child).
    ASSERT_EQ (view.getComponentAt (centre (out0)), out0);
    view.XbeginMove();
    view.removeChildComponent (out0);
    view.XrefreshFromModel();
    EXPECT_FALSE (view.XarePointsHidden());
    for (auto* point : { in0, view.XgetInputPointView (1), out0 })
    {
        EXPECT_EQ (view.getComponentAt (centre (point)), point);
        EXPECT_TRUE (point->isVisible());
        EXPECT_EQ (point->getParentComponent(), &view);
        EXPECT_EQ (childrenOf(), std::vector<juce::Component*> { point });
    }
    EXPECT_EQ (out0->getBounds(), juce::Rectangle<int> (82, 35, 15, 10));
    view.XendMove();

    // Initialised again: the old point views are gone from the view, the new
    // ones are held by it, found at their places and report to it.
    view.XobjectInitialize();
    view.XrefreshFromModel();
    ASSERT_EQ (view.XgetInputPointViews().size(), 2);
    ASSERT_EQ (view.XgetOutputPointViews().size(), 1);
    EXPECT_EQ (childrenOf(), std::vector<juce::Component*>());
    for (auto* point : { view.XgetInputPointView (0), view.XgetInputPointView (1), view.XgetOutputPointView (0) })
    {
        EXPECT_EQ (point->XgetHolder(), &view);
        EXPECT_EQ (view.getComponentAt (centre (point)), point);
        EXPECT_EQ (childrenOf(), std::vector<juce::Component*> { point });
    }
    canvas.clear();
    view.XgetOutputPointView (0)->XtriggerContainerNotify();
    ASSERT_EQ (canvas.callsOf (3).size(), 1u);
    EXPECT_EQ (canvas.callsOf (3)[0].view, &view);
}

TEST_F (XGUIConnectivity, point_reports_reach_the_canvases_last_added_first)
{
    auto& m = module ("m", "p", "p");
    auto& view = viewOf (m);
    FakeViewCanvas second;
    view.XaddComponentListener (&second);
    auto* point = view.XgetInputPointView (0);
    std::vector<std::string> order;
    canvas.onCall = [&] (const Call& c) { order.push_back ("first " + c.name); };
    second.onCall = [&] (const Call& c) { order.push_back ("second " + c.name); };

    point->XtriggerContainerSelect();
    EXPECT_EQ (order, (std::vector<std::string> { "second XguiNotifyHandler", "first XguiNotifyHandler",
                                                  "second XguiIOSelectRequestHandler", "first XguiIOSelectRequestHandler",
                                                  "second XguiPropertyRefreshHandler", "first XguiPropertyRefreshHandler" }));
    EXPECT_EQ (second.callsOf (10)[0].view, point);
    EXPECT_EQ (second.callsOf (3)[0].view, &view);

    struct Row { std::function<void()> run; std::vector<int> operations; };
    XGUIComponent* found = nullptr;
    const Row rows[] = {
        { [&] { point->XtriggerContainerToggleSelect(); }, { 3, 12, 4 } },
        { [&] { point->XtriggerContainerNotify(); }, { 3 } },
        { [&] { point->XtriggerContainerMultipleSelect(); }, { 11 } },
        { [&] { point->XtriggerContainerPropertyRefresh(); }, { 4 } },
        { [&] { point->XtriggerContainerDeSelect(); }, { 3, 9, 4 } },
        { [&] { view.XguiIOLinkRemovedHandler (point); }, { 25 } },
        { [&] { view.XguiIODanteConnectionHandler (point, 4, 5); }, { 26 } },   // with (4, 5)
        { [&] { view.XguiIODanteLocateHandler (point, 6, 7, found); }, { 27 } },
    };
    for (const auto& row : rows)
    {
        second.clear();
        row.run();
        EXPECT_EQ (second.operations(), row.operations);
    }
    canvas.locatedPoint = point;
    view.XguiIODanteLocateHandler (point, 6, 7, found);
    EXPECT_EQ (found, point);
    view.XremoveComponentListener (&second);
}

// The view reads its model as a component with points for as long as the
// model lives, and never once it is gone: a rebuild, a new initialisation and
// a loop check of a view whose module was deleted leave the deleted memory
// alone (the sanitizer build would stop on any read of it). A view over a
// model without points has none to read.
TEST_F (XGUIConnectivity, the_model_with_points_is_read_while_it_lives_and_never_after)
{
    auto& kept = module ("kept", "pp", "p", 300, 0);
    auto& gone = module ("gone", "pp", "p");
    auto& keptView = viewOf (kept);
    auto& goneView = viewOf (gone);
    EXPECT_EQ (keptView.XgetConnectivityModel(), &kept);
    EXPECT_EQ (goneView.XgetConnectivityModel(), &gone);

    auto& children = schematic.document.children;
    children.erase (std::find (children.begin(), children.end(), &gone));
    gone.XdisconnectAll();
    delete &gone;

    EXPECT_EQ (goneView.XgetConnectivityModel(), nullptr);
    EXPECT_EQ (goneView.XgetDataModel(), nullptr);
    EXPECT_EQ (keptView.XgetConnectivityModel(), &kept);
    // Without a model the rebuild keeps the point views it has.
    goneView.XobtainDataFromModel();
    EXPECT_EQ (goneView.XgetInputPointViews().size(), 2);
    EXPECT_EQ (goneView.XgetOutputPointViews().size(), 1);
    EXPECT_TRUE (goneView.XcheckFeedbackLoop (&keptView, false, 17));
    // A new initialisation counts no points on a model that is gone.
    goneView.XobjectInitialize();
    EXPECT_TRUE (goneView.XgetInputPointViews().isEmpty());
    EXPECT_TRUE (goneView.XgetOutputPointViews().isEmpty());
    EXPECT_EQ (goneView.XgetNumberOfInputs(), 0);
    // The module that lives is still read: its points are rebuilt from it.
    auto* secondInput = keptView.XgetInputPointView (1);
    kept.removePoint (true, 0);
    keptView.XobtainDataFromModel();
    EXPECT_EQ (pointsOf (keptView.XgetInputPointViews()), std::vector<XGUIIO*> { secondInput });

    // The document is a named component without points.
    XGUIModuleConnectivityComponent overDocument (&schematic.document);
    EXPECT_EQ (overDocument.XgetConnectivityModel(), nullptr);
    overDocument.XobjectInitialize();
    EXPECT_TRUE (overDocument.XgetInputPointViews().isEmpty());
}
