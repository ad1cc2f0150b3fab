// Moving and resizing the selection: the grid, the container's edges, the
// size limits, undo, ghosts and the arrow keys.
#include "EditorFixture.h"
#include "support/RepaintRegion.h"
#include <map>
#include <set>

using namespace editortest;

namespace
{
    class EditorMove : public EditorFixture
    {
    protected:
        // A drag of the selection as the views raise it, delivered by the filter.
        void drag (XGUIComponent* view, int dx, int dy, int dw = 0, int dh = 0)
        {
            editor->XguiMoveStartHandler (view);
            editor->XguiMoveResizeHandler (view, dx, dy, dw, dh);
            deliver();
            editor->XguiMoveEndHandler (view);
        }

        int undoEntries() const { return document->XgetUndoEntryCount(); }
    };

    // Stands for the window: gathers the repaints the canvas asks for into
    // one region, as the window's peer adds them before it paints under it.
    class RegionWindow : public juce::Component
    {
    public:
        explicit RegionWindow (juce::Component& canvas)
        {
            setSize (canvas.getWidth(), canvas.getHeight());
            addAndMakeVisible (canvas);
            setCachedComponentImage (new XRepaintRegionRecorder (*this, region));
            setVisible (true);
            region.clear();
        }
        ~RegionWindow() override
        {
            setCachedComponentImage (nullptr);
            removeAllChildren();
        }

        juce::RectangleList<int> region;
    };
}

TEST_F (EditorMove, a_drag_moves_on_the_grid_by_truncation)
{
    struct Row { int drag; int moved; };
    for (auto row : { Row { 7, 0 }, Row { 17, 10 }, Row { -17, -10 }, Row { 29, 20 } })
    {
        document = std::make_unique<TestDocument>();
        document->XsetContainerSize (1000, 700);
        auto& m = module (300, 300);
        open (false);
        auto* view = viewOf (m);
        editor->XguiComponentSelectRequestHandler (view);
        drag (view, row.drag, row.drag);
        EXPECT_EQ (boundsOf (m), juce::Rectangle<int> (300 + row.moved, 300 + row.moved, 100, 80)) << row.drag;
        EXPECT_EQ (view->getPosition(), juce::Point<int> (300 + row.moved, 300 + row.moved)) << row.drag;
        editor.reset();
    }
}

TEST_F (EditorMove, the_selection_stays_inside_the_container)
{
    struct Row { int x, y, dx, dy; juce::Point<int> expected; };
    const std::vector<Row> rows {
        { 0, 100, -30, 0, { 0, 100 } },          // left edge
        { 20, 100, -50, 0, { 0, 100 } },         // stops at 0
        { 850, 100, 200, 0, { 900, 100 } },      // right edge: 1000 - 100
        { 100, 0, 0, -40, { 100, 0 } },          // top
        { 100, 600, 0, 90, { 100, 620 } },       // bottom: 700 - 80
    };
    for (const auto& row : rows)
    {
        document = std::make_unique<TestDocument>();
        document->XsetContainerSize (1000, 700);
        auto& m = module (row.x, row.y);
        open (false);
        auto* view = viewOf (m);
        editor->XguiComponentSelectRequestHandler (view);
        drag (view, row.dx, row.dy);
        EXPECT_EQ (boundsOf (m).getPosition(), row.expected) << row.x << "," << row.y;
        editor.reset();
    }
}

TEST_F (EditorMove, a_resize_keeps_the_size_limits_and_the_container)
{
    auto& m = module (100, 100, 200, 200);
    open (false);
    auto* view = viewOf (m);
    editor->XguiComponentSelectRequestHandler (view);

    drag (view, 0, 0, 45, 33);
    EXPECT_EQ (boundsOf (m), juce::Rectangle<int> (100, 100, 240, 230));
    // Shrinking stops at the minimum size.
    drag (view, 0, 0, -1000, -1000);
    EXPECT_GE (boundsOf (m).getWidth(), view->XgetMinimumWidth());
    EXPECT_GE (boundsOf (m).getHeight(), view->XgetMinimumHeight());
    // Growing stops at the container's right edge.
    drag (view, 0, 0, 5000, 0);
    EXPECT_LE (boundsOf (m).getRight(), 1000);
}

TEST_F (EditorMove, one_undo_group_per_drag_and_none_for_a_click)
{
    auto& a = module (100, 100);
    auto& b = module (300, 100);
    auto* model = link (a, 0, b, 0);
    open (false);
    document->XclearUndoBuffer();
    auto* va = viewOf (a);
    editor->XguiComponentSelectRequestHandler (va);
    editor->XguiComponentMultipleSelectRequestHandler (viewOf (b));

    // A press and a release: nothing recorded.
    editor->XguiMoveStartHandler (va);
    editor->XguiMoveEndHandler (va);
    EXPECT_EQ (document->XgetUndoEntryCount(), 0);

    // A drag in several steps: one group, one entry per view and one for the
    // link whose ends are selected.
    editor->XguiMoveStartHandler (va);
    for (int step : { 10, 20, 30, 40 })
    {
        editor->XguiMoveResizeHandler (va, step, 0, 0, 0);
        deliver();
    }
    editor->XguiMoveEndHandler (va);
    ASSERT_EQ (document->XgetUndoEntryCount(), 4);
    EXPECT_EQ (document->XgetUndoEntry (0)->action, XUndoableContainer::XUNDO_GROUP_START);
    int links = 0;
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_EQ (document->XgetUndoEntry (i)->action, XUndoableContainer::XUNDO_MODIFIED);
        links += document->XgetUndoEntry (i)->routeOnly ? 1 : 0;   // a link's entry keeps its route
    }
    EXPECT_EQ (links, 1);
    EXPECT_EQ (boundsOf (a).getX(), 140);
    EXPECT_EQ (boundsOf (b).getX(), 340);

    // The link follows, and one undo puts everything back.
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    editor->XundoLastAction();
    deliver();
    EXPECT_EQ (boundsOf (a).getX(), 100);
    EXPECT_EQ (boundsOf (b).getX(), 300);
    EXPECT_EQ (viewOf (a)->getX(), 100);
}

TEST_F (EditorMove, an_undone_drag_leaves_no_moved_values_in_the_property_panel)
{
    // The undo comes from the key or from the canvas menu; both end with the
    // view back in place and still selected, the panel showing where it is.
    constexpr int kXRow = 3, kYRow = 4, kNameRow = 1;
    const auto shown = shownInPanel;
    for (const bool byKey : { true, false })
    {
        document = std::make_unique<TestDocument>();
        document->XsetContainerSize (1000, 700);
        document->XsetName ("Doc");
        auto& m = module (340, 250);
        open();
        auto* view = viewOf (m);
        const auto from = centreOf (*view);
        peermouse::pressDragRelease (*window, from, { from + juce::Point<float> (50.0f, 25.0f), from + juce::Point<float> (105.0f, 55.0f) });
        morixtest::runMessageLoopFor (100);
        ASSERT_EQ (boundsOf (m).getPosition(), juce::Point<int> (440, 300)) << byKey;
        ASSERT_EQ (shown (kXRow), "440") << byKey;
        ASSERT_EQ (shown (kYRow), "300") << byKey;

        if (byKey)
            press (ctrl ('Z'));
        else
            editor->XperformDisplayPopupAction (45);
        morixtest::runMessageLoopFor (50);

        EXPECT_EQ (boundsOf (m).getPosition(), juce::Point<int> (340, 250)) << byKey;
        EXPECT_TRUE (view->XisSelected()) << byKey;
        EXPECT_EQ (view->getBounds().getPosition(), juce::Point<int> (340, 250)) << byKey;
        // The panel shows the module's place after the undo, not the values
        // it had before it.
        EXPECT_EQ (shown (kXRow), "340") << byKey;
        EXPECT_EQ (shown (kYRow), "250") << byKey;

        desktop.reset();
        window.reset();
        editor.reset();
    }
}

// Ctrl+Z of a move selects again the views that were selected when the move
// was made (their thumbs where the views are put back), whatever was
// selected meanwhile; the undo of another edit leaves nothing selected, as
// before; and the block put back moves again with the next press.
TEST_F (EditorMove, an_undone_move_selects_again_the_views_moved)
{
    enum Between { nothing, otherSelected, renamed };
    const struct
    {
        const char* label;
        int presses;
        Between between;
    } rows[] {
        { "one press", 1, nothing },
        { "three presses, three undos", 3, nothing },
        { "another view selected after the press", 1, otherSelected },
        { "a rename after the press", 1, renamed },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        document = std::make_unique<TestDocument>();
        document->XsetContainerSize (1000, 700);
        auto& a = module (100, 100);
        auto& b = module (300, 100);
        auto& other = module (100, 400);
        link (a, 0, b, 0);
        open();
        document->XclearUndoBuffer();
        editor->XguiComponentMultipleSelectRequestHandler (viewOf (a));
        editor->XguiComponentMultipleSelectRequestHandler (viewOf (b));
        std::vector<juce::Rectangle<int>> thumbsAtStart;
        for (auto* m : { &a, &b })
            thumbsAtStart.push_back (viewOf (*m)->XgetThumb (0)->getBounds());

        for (int k = 0; k < row.presses; ++k)
            press (juce::KeyPress (juce::KeyPress::rightKey));
        deliver();
        ASSERT_EQ (boundsOf (a).getX(), 100 + 10 * row.presses);
        if (row.between == otherSelected)
            editor->XguiComponentSelectRequestHandler (viewOf (other));
        if (row.between == renamed)
        {
            editor->XguiComponentSelectRequestHandler (viewOf (other));
            editor->XguiPropertyRefreshHandler (nullptr);
            XObjectPropertyPanel::XgetInstance()->XgetDisplay().XpropertyDataChangedHandler (1, juce::String ("Renamed"));
            press (ctrl ('Z'));
            deliver();
            EXPECT_EQ (editor->XgetSelectedComponents().size(), 0) << "the rename's undo";
        }

        for (int k = row.presses; k-- > 0;)
        {
            press (ctrl ('Z'));
            deliver();
            EXPECT_EQ (boundsOf (a).getX(), 100 + 10 * k);
            EXPECT_EQ (editor->XgetSelectedComponents().size(), 2) << "after the undo back to " << k << " presses";
            EXPECT_TRUE (viewOf (a)->XisSelected());
            EXPECT_TRUE (viewOf (b)->XisSelected());
            EXPECT_FALSE (viewOf (other)->XisSelected());
        }
        for (size_t i = 0; i < 2; ++i)
        {
            auto* thumb = viewOf (i == 0 ? a : b)->XgetThumb (0);
            ASSERT_NE (thumb, nullptr) << i;
            EXPECT_EQ (thumb->getBounds(), thumbsAtStart[i]) << i;
        }

        // Moved again at once; undone, the document has no entry left.
        press (juce::KeyPress (juce::KeyPress::downKey));
        deliver();
        EXPECT_EQ (boundsOf (a).getPosition(), juce::Point<int> (100, 110));
        EXPECT_EQ (boundsOf (b).getPosition(), juce::Point<int> (300, 110));
        EXPECT_EQ (boundsOf (other).getPosition(), juce::Point<int> (100, 400));
        press (ctrl ('Z'));
        deliver();
        EXPECT_EQ (boundsOf (a).getPosition(), juce::Point<int> (100, 100));
        EXPECT_TRUE (document->XisUndoBufferEmpty());

        desktop.reset();
        window.reset();
        editor.reset();
    }
}

TEST_F (EditorMove, the_link_between_moved_views_records_its_entry_when_selected)
{
    auto& a = module (100, 100);
    auto& b = module (300, 100);
    auto* model = link (a, 0, b, 0);
    open (false);
    document->XclearUndoBuffer();
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    editor->XguiComponentSelectRequestHandler (viewOf (a));
    editor->XguiLinkMultipleSelectRequestHandler (lv);
    drag (viewOf (a), 0, 20);
    EXPECT_EQ (document->XgetUndoEntryCount(), 3);
    EXPECT_TRUE (document->XgetUndoEntry (1)->routeOnly);   // the link's entry: its route
}

// A link between two moved views, selected with them (as a rubber band over
// both selects it, every corner in it), ends at their points after each step
// of the drag and after the release, not where the points were: every link
// with a selected view at an end takes its ends again, the selected ones too.
TEST_F (EditorMove, a_selected_link_between_moved_views_keeps_its_ends_at_their_points)
{
    struct Step { int dx, dy, dw, dh; };
    struct Row { const char* what; int firstCorner; std::vector<Step> steps; };
    const std::vector<Row> rows {
        { "straight, down", 0, { { 0, 20, 0, 0 }, { 0, 40, 0, 0 } } },
        { "straight, right and down", 0, { { 30, 10, 0, 0 }, { 60, 40, 0, 0 } } },
        { "bent, back and up", 1, { { -20, 0, 0, 0 }, { -40, -30, 0, 0 } } },
        // A resize on the way: the outputs move with the right edges.
        { "bent, widened, then moved", 1, { { 0, 0, 30, 0 }, { 20, 20, 30, 0 }, { 40, 10, 0, 0 } } },
    };
    for (const auto& row : rows)
    {
        document = std::make_unique<TestDocument>();
        document->XsetContainerSize (1000, 700);
        auto& a = module (200, 200);
        auto& b = module (400, 200 + row.firstCorner * 60);
        auto* model = link (a, 0, b, 0);
        open (false);
        auto* lv = linkViewOf (*model);
        ASSERT_NE (lv, nullptr) << row.what;
        const auto endsAtTheirPoints = [&] (const std::string& when) {
            juce::Point<int> start, end;
            ASSERT_TRUE (lv->XgetPointPlaces (start, end)) << when;
            const auto tens = [] (juce::Point<int> p) { return juce::Point<int> (p.x / 10 * 10, p.y / 10 * 10); };
            EXPECT_EQ (lv->XgetStart(), tens (start)) << when;
            EXPECT_EQ (lv->XgetEnd(), tens (end)) << when;
        };
        endsAtTheirPoints (std::string (row.what) + ", before");

        editor->XguiComponentSelectRequestHandler (viewOf (a));
        editor->XguiComponentMultipleSelectRequestHandler (viewOf (b));
        lv->XselectIfInRectangle ({ 0, 0, 1000, 700 }, true);
        editor->XguiLinkMultipleSelectRequestHandler (lv);
        ASSERT_TRUE (editor->XgetSelectedLinks().contains (lv)) << row.what;

        editor->XguiMoveStartHandler (viewOf (a));
        for (const auto& step : row.steps)
        {
            editor->XguiMoveResizeHandler (viewOf (a), step.dx, step.dy, step.dw, step.dh);
            deliver();
            endsAtTheirPoints (std::string (row.what) + ", step " + std::to_string (step.dx) + "," + std::to_string (step.dy)
                               + "," + std::to_string (step.dw));
        }
        editor->XguiMoveEndHandler (viewOf (a));
        deliver();
        endsAtTheirPoints (std::string (row.what) + ", released");
        const auto route = model->XgetRoute();
        EXPECT_EQ (juce::Point<int> (route.startX, route.startY), lv->XgetStart()) << row.what << ", stored";
        EXPECT_EQ (juce::Point<int> (route.endX, route.endY), lv->XgetEnd()) << row.what << ", stored";
        editor.reset();
    }
}

TEST_F (EditorMove, a_moved_block_asks_the_window_for_one_box_that_covers_every_change)
{
    // A 3 x 3 block, linked right and down, and a neighbour outside it fed
    // by the block (a link leaving the block): everything but the neighbour
    // selected, its points and links with it.
    std::vector<TestModule*> block;
    for (int i = 0; i < 9; ++i)
        block.push_back (&module (40 + (i % 3) * 150, 40 + (i / 3) * 120));
    auto& outside = module (640, 300);
    for (int i = 0; i < 9; ++i)
    {
        if (i % 3 != 2)
            link (*block[(size_t) i], 0, *block[(size_t) i + 1], 0);
        if (i < 6)
            link (*block[(size_t) i], 1, *block[(size_t) i + 3], 1);
    }
    link (*block[8], 0, outside, 0);
    open (false);
    RegionWindow window (*editor);
    for (auto* m : block)
        editor->XguiComponentMultipleSelectRequestHandler (viewOf (*m));
    auto* grabbed = viewOf (*block[4]);

    // The press (which hides the views' thumbs and points), each step of the
    // drag, and its release: the window's region is one rectangle (a piece
    // per view, thumb, point and link, it fell into dozens), and it holds the
    // block where it is.
    const auto blockBox = [&] {
        juce::Rectangle<int> box;
        for (auto* m : block)
            box = box.isEmpty() ? viewOf (*m)->getBounds() : box.getUnion (viewOf (*m)->getBounds());
        return box;
    };
    window.region.clear();
    editor->XguiMoveStartHandler (grabbed);
    EXPECT_EQ (window.region.getNumRectangles(), 1) << "the press";
    EXPECT_TRUE (window.region.containsRectangle (blockBox())) << "the press";
    EXPECT_FALSE (viewOf (*block[0])->XgetThumb (0)->isVisible());
    for (int step = 1; step <= 3; ++step)
    {
        window.region.clear();
        editor->XguiMoveResizeHandler (grabbed, 20 * step, 10 * step, 0, 0);
        deliver();
        EXPECT_EQ (window.region.getNumRectangles(), 1) << "step " << step;
        EXPECT_TRUE (window.region.containsRectangle (blockBox())) << "step " << step;
    }
    window.region.clear();
    editor->XguiMoveEndHandler (grabbed);
    EXPECT_EQ (boundsOf (*block[0]).getPosition(), juce::Point<int> (100, 70));
    EXPECT_EQ (window.region.getNumRectangles(), 1);
    EXPECT_TRUE (window.region.containsRectangle (blockBox()));
    // The window paints; then the models' change messages come back to
    // their views, which repaint themselves: one box again.
    window.region.clear();
    deliver();
    EXPECT_EQ (window.region.getNumRectangles(), 1);
    // The thumbs show at the views' new corners.
    for (auto* m : block)
        EXPECT_EQ (viewOf (*m)->XgetThumb (0)->getPosition(), viewOf (*m)->getPosition());
}

// Ctrl+Z of a drag or an arrow press of a block selects again exactly what
// was selected when the move began: its views, their points but one left
// out, the links among them but one, one link by a single corner; not the
// neighbour nor the links of the block left unselected. And the window's
// region after the undo is one box over the block where it was and where it
// is put back (a piece per view, thumb and link, it fell into some 80).
TEST_F (EditorMove, an_undone_move_selects_again_its_links_and_points_and_repaints_one_box)
{
    const struct
    {
        const char* label;
        bool arrow;
    } rows[] { { "a drag", false }, { "an arrow press", true } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        editor.reset();
        document = std::make_unique<TestDocument>();
        document->XsetContainerSize (1000, 700);
        std::vector<TestModule*> block;
        for (int i = 0; i < 9; ++i)
            block.push_back (&module (40 + (i % 3) * 150, 40 + (i / 3) * 120));
        auto& outside = module (640, 300);
        std::vector<XLink*> across, down;
        for (int i = 0; i < 9; ++i)
        {
            if (i % 3 != 2)
                across.push_back (link (*block[(size_t) i], 0, *block[(size_t) i + 1], 0));
            if (i < 6)
                down.push_back (link (*block[(size_t) i], 1, *block[(size_t) i + 3], 1));
        }
        auto* leaving = link (*block[8], 0, outside, 0);
        open (false);
        RegionWindow window (*editor);
        document->XclearUndoBuffer();

        for (auto* m : block)
            editor->XguiComponentMultipleSelectRequestHandler (viewOf (*m));
        // One point of the block deselected on its own.
        auto* leftOut = viewOf (*block[4])->XgetInputPointView (1);
        ASSERT_NE (leftOut, nullptr);
        editor->XguiIODeSelectRequestHandler (leftOut);
        ASSERT_FALSE (editor->XgetSelectedIOs().contains (leftOut));
        // The links of the block but the first across; the last down by its first corner only.
        for (size_t i = 1; i < across.size(); ++i)
            editor->XguiLinkMultipleSelectRequestHandler (linkViewOf (*across[i]));
        for (size_t i = 0; i + 1 < down.size(); ++i)
            editor->XguiLinkMultipleSelectRequestHandler (linkViewOf (*down[i]));
        auto* byCorner = linkViewOf (*down.back());
        ASSERT_GE (byCorner->XgetCornerCount(), 2);
        const auto corner = byCorner->XgetCorner (0);
        byCorner->XselectIfInRectangle ({ corner.x - 2, corner.y - 2, 4, 4 }, true);
        editor->XguiLinkMultipleSelectRequestHandler (byCorner);

        // What was selected, views by model, links with their corners.
        struct Selected
        {
            std::set<const XBaseObject*> models;
            std::set<const XGUIIO*> points;
            std::map<const XGUILink*, int> links;
            bool operator== (const Selected& o) const { return models == o.models && points == o.points && links == o.links; }
        };
        const auto selected = [&] {
            Selected now;
            for (auto* v : editor->XgetSelectedComponents())
                now.models.insert (v->XgetDataModel());
            for (auto* p : editor->XgetSelectedIOs())
                now.points.insert (p);
            for (auto* l : editor->XgetSelectedLinks())
                now.links[l] = l->XgetSelectedCorners();
            return now;
        };
        const auto before = selected();
        ASSERT_EQ (before.models.size(), 9u);
        ASSERT_EQ (before.links.size(), across.size() - 1 + down.size());
        ASSERT_EQ (before.links.at (byCorner), 1);
        const auto blockBox = [&] {
            juce::Rectangle<int> box;
            for (auto* m : block)
                box = box.isEmpty() ? viewOf (*m)->getBounds() : box.getUnion (viewOf (*m)->getBounds());
            return box;
        };
        const auto boxAtStart = blockBox();

        if (row.arrow)
            editor->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
        else
            drag (viewOf (*block[4]), 40, 20);
        deliver();
        ASSERT_NE (boundsOf (*block[0]).getPosition(), juce::Point<int> (40, 40));
        const auto boxMoved = blockBox();

        window.region.clear();
        editor->keyPressed (ctrl ('Z'));
        deliver();
        EXPECT_EQ (boundsOf (*block[0]).getPosition(), juce::Point<int> (40, 40));
        EXPECT_TRUE (selected() == before);
        EXPECT_FALSE (viewOf (outside)->XisSelected());
        EXPECT_FALSE (linkViewOf (*across.front())->XisSelected());
        EXPECT_FALSE (linkViewOf (*leaving)->XisSelected());
        EXPECT_FALSE (leftOut->XisSelected());
        EXPECT_EQ (byCorner->XgetSelectedCorners(), 1);
        for (auto* m : block)
            EXPECT_EQ (viewOf (*m)->XgetThumb (0)->getPosition(), viewOf (*m)->getPosition());
        EXPECT_EQ (window.region.getNumRectangles(), 1);
        EXPECT_TRUE (window.region.containsRectangle (boxAtStart.getUnion (boxMoved)));

        // The block put back moves again with the next press, without its neighbour.
        editor->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        deliver();
        EXPECT_EQ (boundsOf (*block[0]).getPosition(), juce::Point<int> (40, 50));
        EXPECT_EQ (boundsOf (outside).getPosition(), juce::Point<int> (640, 300));
    }
}

// Ctrl+Z of a paste of a linked block takes the copies away: the window's
// region is one box over where they were (a piece per view, thumb, point and
// link, it fell into dozens), and nothing is left selected.
TEST_F (EditorMove, an_undone_paste_asks_the_window_for_one_box)
{
    std::vector<TestModule*> block;
    for (int i = 0; i < 9; ++i)
        block.push_back (&module (40 + (i % 3) * 150, 40 + (i / 3) * 120));
    for (int i = 0; i < 9; ++i)
    {
        if (i % 3 != 2)
            link (*block[(size_t) i], 0, *block[(size_t) i + 1], 0);
        if (i < 6)
            link (*block[(size_t) i], 1, *block[(size_t) i + 3], 1);
    }
    open (false);
    RegionWindow window (*editor);
    document->XclearUndoBuffer();
    for (auto* m : block)
        editor->XguiComponentMultipleSelectRequestHandler (viewOf (*m));
    const int linksBefore = numLinkViews();
    editor->keyPressed (ctrl ('C'));
    editor->keyPressed (ctrl ('V'));
    deliver();
    ASSERT_EQ (editor->XgetSelectedComponents().size(), 9);
    ASSERT_FALSE (editor->XgetSelectedComponents().contains (viewOf (*block[0])));
    ASSERT_GT (numLinkViews(), linksBefore);
    juce::Rectangle<int> pasted;
    for (auto* view : editor->XgetSelectedComponents())
        pasted = pasted.isEmpty() ? view->getBounds() : pasted.getUnion (view->getBounds());

    window.region.clear();
    editor->keyPressed (ctrl ('Z'));
    deliver();
    EXPECT_EQ (document->XgetChildren().size(), 9);
    EXPECT_EQ (numLinkViews(), linksBefore);
    EXPECT_TRUE (editor->XgetSelectedComponents().isEmpty());
    EXPECT_EQ (window.region.getNumRectangles(), 1);
    EXPECT_TRUE (window.region.containsRectangle (pasted));
}

TEST_F (EditorMove, views_moved_apart_ask_the_window_for_their_points_and_thumbs_at_the_press_and_whole_at_the_release)
{
    // Two views far apart: their box is mostly ground, so the window is
    // asked for each view's own areas, not for the box.
    auto& left = module (40, 40);
    auto& right = module (640, 300);
    open (false);
    RegionWindow window (*editor);
    editor->XguiComponentMultipleSelectRequestHandler (viewOf (left));
    editor->XguiComponentMultipleSelectRequestHandler (viewOf (right));
    ASSERT_EQ (editor->XgetSelectedComponents().size(), 2);
    // The areas the view paints its points in, on the canvas.
    const auto pointAreas = [] (TestModuleView& view) {
        std::vector<juce::Rectangle<int>> areas;
        for (int i = 0; i < view.XgetNumberOfInputs(); ++i)
            areas.push_back (view.XgetInputPointView (i)->XgetPointBounds());
        for (int i = 0; i < view.XgetNumberOfOutputs(); ++i)
            areas.push_back (view.XgetOutputPointView (i)->XgetPointBounds());
        for (auto& area : areas)
            area = (area + view.getPosition()).getIntersection (view.getBounds());
        return areas;
    };
    const juce::Point<int> ground (400, 200);

    // The press hides the points and thumbs: each of their areas is asked for, the ground between is not.
    window.region.clear();
    editor->XguiMoveStartHandler (viewOf (left));
    for (auto* m : { &left, &right })
    {
        auto& view = *viewOf (*m);
        EXPECT_TRUE (view.XarePointsHidden());
        const auto areas = pointAreas (view);
        EXPECT_EQ (areas.size(), 4u);
        for (const auto& area : areas)
            EXPECT_TRUE (window.region.containsRectangle (area)) << "press, point at " << area.toString();
        for (int corner = 0; corner < 4; ++corner)
        {
            EXPECT_FALSE (view.XgetThumb (corner)->isVisible());
            EXPECT_TRUE (window.region.containsRectangle (view.XgetThumb (corner)->getBounds())) << "press, corner " << corner;
        }
    }
    EXPECT_FALSE (window.region.containsPoint (ground)) << "press";

    editor->XguiMoveResizeHandler (viewOf (left), 20, 10, 0, 0);
    deliver();

    // The release shows them again at the new places: each view is asked for whole.
    window.region.clear();
    editor->XguiMoveEndHandler (viewOf (left));
    EXPECT_EQ (boundsOf (left).getPosition(), juce::Point<int> (60, 50));
    for (auto* m : { &left, &right })
    {
        auto& view = *viewOf (*m);
        EXPECT_FALSE (view.XarePointsHidden());
        EXPECT_TRUE (window.region.containsRectangle (view.getBounds())) << "release";
        for (const auto& area : pointAreas (view))
            EXPECT_TRUE (window.region.containsRectangle (area)) << "release, point at " << area.toString();
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_TRUE (view.XgetThumb (corner)->isVisible());
        EXPECT_EQ (view.XgetThumb (0)->getPosition(), view.getPosition());
    }
    EXPECT_FALSE (window.region.containsPoint (ground)) << "release";
}

TEST_F (EditorMove, above_the_ghost_threshold_outlines_move_and_the_views_come_back)
{
    XSystemSettings::XgetSystemSettings().editingSimplifyCount = 5;
    std::vector<TestModule*> modules;
    for (int i = 0; i < 6; ++i)
        modules.push_back (&module (10 + 110 * i, 100));
    open (false);
    for (auto* m : modules)
        editor->XguiComponentMultipleSelectRequestHandler (viewOf (*m));
    auto* first = viewOf (*modules.front());

    editor->XguiMoveStartHandler (first);
    EXPECT_TRUE (editor->XisGhostMode());
    EXPECT_EQ (editor->XgetNumGhosts(), 6);
    EXPECT_FALSE (first->isVisible());
    editor->XguiMoveResizeHandler (first, 0, 50, 0, 0);
    deliver();
    EXPECT_EQ (editor->XgetGhost (0)->XgetY(), 150);
    editor->XguiMoveEndHandler (first);

    EXPECT_FALSE (editor->XisGhostMode());
    EXPECT_EQ (editor->XgetNumGhosts(), 0);
    for (auto* m : modules)
    {
        EXPECT_TRUE (viewOf (*m)->isVisible());
        EXPECT_EQ (boundsOf (*m).getY(), 150);
    }

    // Five views: no ghosts.
    editor->XguiComponentDeSelectRequestHandler (first);
    editor->XguiMoveStartHandler (viewOf (*modules[1]));
    EXPECT_FALSE (editor->XisGhostMode());
    editor->XguiMoveEndHandler (viewOf (*modules[1]));
}

TEST_F (EditorMove, a_drag_through_the_window_moves_the_view_on_the_grid)
{
    auto& m = module (100, 100);
    open();
    auto* view = viewOf (m);
    const auto from = centreOf (*view);
    peermouse::pressDragRelease (*window, from, { from + juce::Point<float> (15.0f, 8.0f), from + juce::Point<float> (37.0f, 24.0f) });
    morixtest::runMessageLoopFor (100);
    EXPECT_EQ (boundsOf (m).getPosition(), juce::Point<int> (130, 120));
    EXPECT_EQ (editor->XgetMoveState(), 0);
}

TEST_F (EditorMove, arrow_keys_move_by_ten_unless_an_edge_would_pass)
{
    auto& m = module (0, 5);
    open();
    editor->XguiComponentSelectRequestHandler (viewOf (m));
    press (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_EQ (boundsOf (m).getPosition(), juce::Point<int> (0, 5));
    press (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (boundsOf (m).getPosition(), juce::Point<int> (0, 5));
    press (juce::KeyPress (juce::KeyPress::rightKey));
    press (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (boundsOf (m).getPosition(), juce::Point<int> (10, 15));
    press (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (boundsOf (m).getPosition(), juce::Point<int> (10, 5));
}

namespace
{
    // Four linked modules and sequences of edits on them: each undo brings
    // back exactly what was there before the newest edit, in the models and
    // on the canvas.
    class EditorMoveUndo : public EditorMove
    {
    protected:
        struct Step
        {
            enum Kind { move, rename } kind = move;
            std::vector<int> modules;   // what is selected (indices into the four)
            int dx = 0, dy = 0, dw = 0, dh = 0;
            bool withLink = false;      // the link from the first to the second is selected too
            juce::String name {};
        };

        void build()
        {
            document = std::make_unique<TestDocument>();
            document->XsetContainerSize (1000, 700);
            mods = { &module (100, 100), &module (300, 100), &module (100, 300), &module (300, 300) };
            links = { link (*mods[0], 0, *mods[1], 0), link (*mods[0], 1, *mods[2], 0), link (*mods[2], 0, *mods[3], 0),
                      link (*mods[1], 1, *mods[3], 1) };
            open (false);
            document->XclearUndoBuffer();
        }

        // Names and bounds of the modules and their views; the routes of the
        // links in the models and as their views draw them.
        std::vector<std::string> state() const
        {
            std::vector<std::string> s;
            for (auto* m : mods)
                s.push_back (m->XgetName().toStdString() + " " + boundsOf (*m).toString().toStdString() + " view "
                             + viewOf (*m)->getBounds().toString().toStdString());
            for (auto* l : links)
            {
                std::string route = "link " + std::to_string (l->XgetStartX()) + "," + std::to_string (l->XgetStartY()) + " "
                                    + std::to_string (l->XgetEndX()) + "," + std::to_string (l->XgetEndY()) + " kind "
                                    + std::to_string (l->XgetRoutingKind());
                for (int i = 0; i < 6; ++i)
                    route += " " + std::to_string (l->XgetBendX()[i]) + "," + std::to_string (l->XgetBendY()[i]);
                if (auto* view = linkViewOf (*l))
                {
                    route += " drawn " + view->XgetStart().toString().toStdString() + " " + view->XgetEnd().toString().toStdString();
                    for (int i = 0; i < view->XgetCornerCount(); ++i)
                        route += " " + view->XgetCorner (i).toString().toStdString();
                }
                s.push_back (route);
            }
            return s;
        }

        void apply (const Step& step)
        {
            editor->XdeselectAll();
            for (int i : step.modules)
                editor->XguiComponentMultipleSelectRequestHandler (viewOf (*mods[(size_t) i]));
            if (step.kind == Step::rename)
            {
                editor->XguiPropertyRefreshHandler (nullptr);
                XObjectPropertyPanel::XgetInstance()->XgetDisplay().XpropertyDataChangedHandler (1, step.name);
                return;
            }
            if (step.withLink)
                editor->XguiLinkMultipleSelectRequestHandler (linkViewOf (*links[0]));
            drag (viewOf (*mods[(size_t) step.modules.front()]), step.dx, step.dy, step.dw, step.dh);
            // The move kept the bounds of the views and the routes of the
            // links, not copies of their models.
            for (int i = undoEntries(); --i >= 0;)
            {
                const auto* entry = document->XgetUndoEntry (i);
                ASSERT_NE (entry, nullptr);
                if (entry->action == XUndoableContainer::XUNDO_GROUP_START)
                    break;
                EXPECT_EQ (entry->object, nullptr) << i;
                EXPECT_TRUE (entry->boundsOnly || entry->routeOnly) << i;
            }
        }

        std::vector<TestModule*> mods;
        std::vector<XLink*> links;
    };
}

TEST_F (EditorMoveUndo, each_undo_brings_back_the_document_before_the_newest_edit)
{
    using S = Step;
    struct Row
    {
        const char* label;
        std::vector<Step> steps;
        int ghostThreshold = 0;
    };
    const std::vector<Row> rows {
        { "one view", { S { S::move, { 0 }, 30, 20 } } },
        { "two views and the link between them", { S { S::move, { 0, 1 }, 40, 0, 0, 0, true } } },
        { "all four", { S { S::move, { 0, 1, 2, 3 }, 50, 60 } } },
        { "a resize", { S { S::move, { 2 }, 0, 0, 40, 30 } } },
        { "two moves", { S { S::move, { 0, 1 }, 20, 20 }, S { S::move, { 0 }, -10, 30 } } },
        { "a move, then a rename", { S { S::move, { 0, 1 }, 30, 0 }, S { S::rename, { 0 }, 0, 0, 0, 0, false, "Renamed" } } },
        { "a rename, moves and renames between them",
          { S { S::rename, { 1 }, 0, 0, 0, 0, false, "Second" }, S { S::move, { 1, 3 }, 0, 40 },
            S { S::rename, { 3 }, 0, 0, 0, 0, false, "Fourth" }, S { S::move, { 0, 1, 2, 3 }, 20, 20, 0, 0, true },
            S { S::move, { 3 }, 0, 0, 20, 0 } } },
        { "outlines above the ghost threshold", { S { S::move, { 0, 1, 2 }, 10, 50 } }, 2 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        XSystemSettings::XgetSystemSettings().editingSimplifyCount = row.ghostThreshold;
        build();
        std::vector<std::vector<std::string>> before;
        for (const auto& step : row.steps)
        {
            before.push_back (state());
            apply (step);
            deliver();
            EXPECT_NE (state(), before.back()) << "step " << before.size();
        }
        for (size_t k = before.size(); k-- > 0;)
        {
            editor->XundoLastAction();
            deliver();
            EXPECT_EQ (state(), before[k]) << "undo back to before step " << k + 1;
        }
        EXPECT_TRUE (document->XisUndoBufferEmpty());
        editor.reset();
    }
    XSystemSettings::XgetSystemSettings().editingSimplifyCount = 0;
}

namespace
{
    // A link's route as a view shows it and as its model holds it.
    struct ShownRoute
    {
        int kind = 0;
        std::vector<juce::Point<int>> points;   // start, corners, end
        std::vector<int> model;                 // start, end, bends, kind and count as stored

        bool operator== (const ShownRoute& o) const { return kind == o.kind && points == o.points && model == o.model; }
    };

    ShownRoute routeOf (const XGUILink& link)
    {
        ShownRoute r;
        r.kind = link.XgetRouteKind();
        r.points.push_back (link.XgetStart());
        for (int i = 0; i < link.XgetCornerCount(); ++i)
            r.points.push_back (link.XgetCorner (i));
        r.points.push_back (link.XgetEnd());
        if (auto* model = link.XgetLinkModel())
        {
            const auto m = model->XgetRoute();
            r.model = { m.startX, m.startY, m.endX, m.endY, m.routingKind, m.bendCount };
            for (int i = 0; i < 6; ++i)
                r.model.insert (r.model.end(), { m.bendX[i], m.bendY[i] });
        }
        return r;
    }

    std::string describe (const ShownRoute& r)
    {
        std::string text = "kind " + std::to_string (r.kind) + ":";
        for (auto p : r.points)
            text += " " + std::to_string (p.x) + "," + std::to_string (p.y);
        return text;
    }

    // Each link view by its ends, the same in two documents built alike.
    std::map<std::string, XGUILink*> linksByEnds (XBaseEditor& editor)
    {
        std::map<std::string, XGUILink*> links;
        for (auto* l : editor.XgetLinkViews())
            links[std::to_string (l->XgetSourceID()) + "." + std::to_string (l->XgetSourceIndex()) + ">"
                  + std::to_string (l->XgetDestinationID()) + "." + std::to_string (l->XgetDestinationIndex())] = l;
        return links;
    }
}

// A drag of a block gives the links of its views the routes that refreshing
// each from its point views gives, step by step: the links inside the block,
// those leaving and entering it, those bent back (routes of four corners) and
// a step that resizes. The reference is a second document built alike whose
// views are moved and whose links are refreshed one by one, as the moves of
// its views ask.
TEST_F (EditorMove, a_dragged_block_routes_its_links_as_their_point_views_place_them)
{
    constexpr int columns = 4, rows = 3;
    const auto build = [&] (TestDocument& into) {
        std::vector<TestModule*> made;
        for (int i = 0; i < columns * rows; ++i)
        {
            auto* m = dynamic_cast<TestModule*> (XBaseObject::XcreateObject (kModuleId, &into));
            m->XsetBounds (40 + (i % columns) * 230, 40 + (i / columns) * 210, 100, 80);
            into.XaddChild (m);
            made.push_back (m);
        }
        // Output 0 to the right neighbour (the last column back to the first:
        // a route bent round), output 1 to the lower one (the last row to the first).
        for (int i = 0; i < columns * rows; ++i)
        {
            const int right = (i / columns) * columns + (i % columns + 1) % columns;
            const int below = (i + columns) % (columns * rows);
            link (*made[(size_t) i], 0, *made[(size_t) right], 0);
            link (*made[(size_t) i], 1, *made[(size_t) below], 1);
        }
    };
    // The block: columns 1 and 2 of rows 0 and 1.
    const auto inBlock = [] (int i) { return i % columns >= 1 && i % columns <= 2 && i / columns <= 1; };

    build (*document);
    open (false);
    TestDocument twin;
    twin.XsetContainerSize (1000, 700);
    build (twin);
    TestEditor reference (&twin);
    reference.XsetEditable (true);
    reference.XsetEditingFlag (true);
    reference.XsetDisplayMode (0);
    reference.XinstantiateContainerGUIComponent();
    reference.setBounds (0, 0, 1000, 700);

    const auto selectBlock = [&] (XBaseEditor& e) {
        int n = 0;
        for (auto* child : e.XgetChildren())
            if (auto* view = dynamic_cast<XGUISizableComponent*> (child))
                if (inBlock (n++))
                    e.XguiComponentMultipleSelectRequestHandler (view);
        return e.XgetSelectedComponents().size();
    };
    ASSERT_EQ (selectBlock (*editor), 4);
    ASSERT_EQ (selectBlock (reference), 4);

    auto dragged = linksByEnds (*editor);
    auto refreshed = linksByEnds (reference);
    ASSERT_EQ (dragged.size(), (size_t) (2 * columns * rows));
    ASSERT_EQ (refreshed.size(), dragged.size());
    std::map<std::string, ShownRoute> before;
    for (auto& [ends, l] : dragged)
        before[ends] = routeOf (*l);

    const auto compare = [&] (const std::string& when) {
        for (auto& [ends, l] : dragged)
            EXPECT_EQ (routeOf (*l), routeOf (*refreshed[ends]))
                << when << ", link " << ends << ": " << describe (routeOf (*l)) << " against " << describe (routeOf (*refreshed[ends]));
    };

    // The reference: each moved view from where it began, then each link the
    // move refreshes, read from its point views.
    const juce::Array<XGUISizableComponent*> referenceViews (reference.XgetSelectedComponents());
    const juce::Array<XGUILink*> referenceLinks (reference.XgetStartEndLinks());
    ASSERT_GT (referenceLinks.size(), 8);
    for (auto* view : referenceViews)
        view->XbeginMove();
    for (auto* l : referenceLinks)
        l->XbeginMove();

    auto* grabbed = editor->XgetSelectedComponents().getFirst();
    editor->XguiMoveStartHandler (grabbed);
    struct Step { int dx, dy, dw, dh; };
    const std::vector<Step> steps {
        { 10, 0, 0, 0 },  { 30, 20, 0, 0 },     // a little, then past the lane beside a view
        { -20, 40, 0, 0 }, { 130, -30, 0, 0 },  // back, then past the neighbours on the right
        { 10, 10, 40, 0 },                      // a resize: the outputs move with the right edge
        { 60, 0, 0, 0 },  { 0, 0, 0, 0 },       // moved again after it, and back where it began
        { -200, 0, 0, 0 },                      // past the neighbours on the left
    };
    for (const auto& step : steps)
    {
        const auto when = "step " + std::to_string (step.dx) + "," + std::to_string (step.dy) + "," + std::to_string (step.dw);
        editor->XguiMoveResizeHandler (grabbed, step.dx, step.dy, step.dw, step.dh);
        deliver();
        for (auto* view : referenceViews)
            view->XmoveResizeBy (step.dx, step.dy, step.dw, step.dh, true);
        for (auto* l : referenceLinks)
            l->XrefreshDisplay();
        compare (when);
        for (auto* view : editor->XgetSelectedComponents())
        {
            const auto* twinView = reference.XgetViewOfComponent (view->XgetComponentID());
            ASSERT_NE (twinView, nullptr);
            EXPECT_EQ (view->getBounds(), dynamic_cast<const juce::Component*> (twinView)->getBounds()) << when;
        }
    }

    // The release simplifies and stores the routes as the reference's ends do.
    editor->XguiMoveEndHandler (grabbed);
    for (auto* view : referenceViews)
        view->XendMove();
    for (auto* l : referenceLinks)
        l->XendMove();
    compare ("after the release");

    // The undo gives every link back the route it had before the drag.
    editor->XundoLastAction();
    for (auto& [ends, l] : dragged)
        EXPECT_EQ (routeOf (*l), before[ends]) << "after the undo, link " << ends << ": " << describe (routeOf (*l));
}
