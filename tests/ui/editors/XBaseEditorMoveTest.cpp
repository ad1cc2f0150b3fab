// Moving and resizing the selection: the grid, the container's edges, the
// size limits, undo, ghosts and the arrow keys.
#include "EditorFixture.h"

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
        links += dynamic_cast<XLink*> (document->XgetUndoEntry (i)->object) != nullptr ? 1 : 0;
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
    // view back in place and nothing selected.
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
        EXPECT_FALSE (view->XisSelected()) << byKey;
        // Nothing is selected: the panel shows the edited container, not the
        // values the module had before the undo.
        EXPECT_TRUE (XObjectPropertyPanel::XgetInstance()->XgetDisplay().XisRowShown (kNameRow)) << byKey;
        EXPECT_EQ (shown (kNameRow), "Doc") << byKey;
        EXPECT_NE (shown (kXRow), "440") << byKey;
        EXPECT_NE (shown (kYRow), "300") << byKey;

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
    EXPECT_NE (dynamic_cast<XLink*> (document->XgetUndoEntry (1)->object), nullptr);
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
