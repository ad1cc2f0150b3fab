// The workspace panel base: dragging by the title bar, fitting into the
// parent, maximising, tiles, zoom and the listeners.
#include "PanelFixture.h"
#include "model/XComponentEditingAttributes.h"
#include "ui/kit/XPanelColours.h"
#include "ui/kit/XProjectTitleBar.h"
#include "ui/kit/XScrollWindow.h"

using namespace paneltest;
using Rect = juce::Rectangle<int>;

// Drives a workspace panel inside the shared `top` panel and checks where it ends up, what its
// title bar shows and what it reports to a layout record or to listeners. A test takes a child
// from child(), then either calls the panel's handlers directly or sends mouse events to the
// window's peer, which needs onDesktop() first. Table-driven tests that start from a fixed
// position build a new child per row and clear `children` afterwards, so no row inherits the last
// one's bounds. Refused calls are read back as logged lines through errors().
class XBaseTitleBarPanel_ : public PanelFixture
{
};

// The area inside the top panel: 800 - 4 by 600 - 4 - 15; a child's top edge
// stops at the top panel's title height + 2.
TEST_F (XBaseTitleBarPanel_, area_size_comes_from_the_parent_panel)
{
    // The child's own 300 x 200 plays no part in its area size, which describes the room inside
    // `top`.
    auto& c = child ({ 100, 100, 300, 200 });
    EXPECT_EQ (c.XgetAreaSize(), juce::Point<int> (796, 581));
    EXPECT_EQ (c.getBounds(), Rect (100, 100, 300, 200));
    EXPECT_EQ (c.XgetNormalBounds(), Rect (100, 100, 300, 200));
    ASSERT_NE (c.XgetBorder(), nullptr);
    EXPECT_EQ (c.XgetBorder()->getBorderThickness(), juce::BorderSize<int> (3));
    EXPECT_EQ (top->XgetBorder(), nullptr) << "a top-level panel has no border";
    EXPECT_TRUE (c.XgetTitleBar()->XisButtonShown (XBaseTitleBarPanel::XBUTTON_CLOSE));
    EXPECT_TRUE (c.XgetTitleBar()->XisButtonShown (XBaseTitleBarPanel::XBUTTON_MAXIMISE));
    EXPECT_FALSE (top->XgetTitleBar()->XisButtonShown (XBaseTitleBarPanel::XBUTTON_MAXIMISE));
}

// 9 pixels do not move the panel, 10 move it by 10, through the window's peer;
// the view area is hidden while dragging and the drag colour fills the panel.
TEST_F (XBaseTitleBarPanel_, a_title_drag_through_the_peer_moves_on_the_ten_pixel_grid)
{
    auto& c = child ({ 100, 100, 300, 200 });
    onDesktop();
    auto* bar = c.XgetTitleBar();
    const auto from = at (*bar, 40, 7);
    // A move without buttons comes first, so that the next event at the same spot is a change from
    // released to pressed, which makes it a press.
    peermouse::send (*window, from, {});
    peermouse::send (*window, from, peermouse::buttonMods (juce::ModifierKeys::leftButtonModifier));
    // The press alone puts the panel into its dragging state and makes it active; no movement is
    // needed yet.
    EXPECT_TRUE (c.XisDragging());
    EXPECT_TRUE (c.XisActive());
    EXPECT_FALSE (c.XgetViewArea()->isVisible());

    const auto snapshot = c.createComponentSnapshot (c.getLocalBounds());
    // The point (150, 150) lies well inside the 300 x 200 panel, clear of the title bar and the
    // 3-pixel border, so it shows the fill alone.
    const auto fill = snapshot.getPixelAt (150, 150);
    EXPECT_EQ (fill.getAlpha(), XBaseTitleBarPanel::XDRAG_ALPHA);
    // The image stores its colours multiplied by alpha, so reading one back from a translucent
    // pixel can be off by rounding; hence the tolerance of 2.
    EXPECT_NEAR (fill.getRed(), XgetPanelDragColour().getRed(), 2);
    EXPECT_NEAR (fill.getGreen(), XgetPanelDragColour().getGreen(), 2);
    EXPECT_NEAR (fill.getBlue(), XgetPanelDragColour().getBlue(), 2);

    peermouse::send (*window, from + juce::Point<float> (9, 9), peermouse::buttonMods (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (c.getPosition(), juce::Point<int> (100, 100));
    // The distance counts from the press and not from the previous event, which was only one pixel
    // away. Each axis is stepped by itself: x has reached 10 and moves, y is still at 9 and stays.
    peermouse::send (*window, from + juce::Point<float> (10, 9), peermouse::buttonMods (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (c.getPosition(), juce::Point<int> (110, 100));
    // The release at the same spot ends the drag, shows the view area again and leaves the dragged
    // position as the normal bounds.
    peermouse::send (*window, from + juce::Point<float> (10, 9), {});
    EXPECT_FALSE (c.XisDragging());
    EXPECT_TRUE (c.XgetViewArea()->isVisible());
    EXPECT_EQ (c.XgetNormalBounds(), Rect (110, 100, 300, 200));
}

// Clamped at x 0, below the parent's title (15 + 2), and at the right and
// bottom edges of the area (796 x 581) plus 2.
TEST_F (XBaseTitleBarPanel_, a_title_drag_is_clamped_into_the_parent)
{
    // The distances are those handed to XtitleBarDragged, measured from a panel that starts at
    // (100, 100).
    struct Case
    {
        int dx, dy;
        juce::Point<int> expected;
    };
    // Steps round towards zero: -19 counts as -10 and gives x 90, 25 counts as 20 and gives y 120.
    // The far limits are 796 + 2 - 300 = 498 for x and 17 + 581 - 200 = 398 for y.
    const Case cases[] = {
        { 9, 9, { 100, 100 } },       { 10, -10, { 110, 90 } },     { -19, 25, { 90, 120 } },
        { -500, 0, { 0, 100 } },      { 0, -500, { 100, 17 } },     { 1000, 0, { 498, 100 } },
        { 0, 1000, { 100, 398 } },    { -1000, -1000, { 0, 17 } },  { 1000, 1000, { 498, 398 } },
    };
    for (const auto& k : cases)
    {
        auto& c = child ({ 100, 100, 300, 200 });
        c.XtitleBarDragStarted();
        c.XtitleBarDragged (k.dx, k.dy);
        c.XtitleBarDragEnded();
        EXPECT_EQ (c.getPosition(), k.expected) << k.dx << "," << k.dy;
        // `children` owns the panels, so the reference `c` is dead after this line and the next
        // row must fetch its own.
        children.clear();
    }
}

// The record's X and Y follow a drag in design mode only.
TEST_F (XBaseTitleBarPanel_, a_drag_writes_the_layout_record_in_design_mode_only)
{
    // The record is bound after child() has placed the panel, so the first values it receives come
    // from the drag: 100 + 20 and 100 + 30.
    auto& c = child ({ 100, 100, 300, 200 });
    XComponentEditingAttributes record;
    c.XsetLayoutRecord (&record);
    c.XtitleBarDragStarted();
    c.XtitleBarDragged (20, 30);
    c.XtitleBarDragEnded();
    EXPECT_EQ (record.XgetX(), 120);
    EXPECT_EQ (record.XgetY(), 130);
    // One whole gesture, from start to end, counts as a single layout change.
    EXPECT_EQ (c.layoutChanges, 1);

    // Mode 1 is the online mode. The panel still moves, from (120, 130) by 50 to (170, 180), but
    // the record keeps the last design position and no change is counted.
    c.XsetMode (1, 0, 0, 0);
    c.XtitleBarDragStarted();
    c.XtitleBarDragged (50, 50);
    c.XtitleBarDragEnded();
    EXPECT_EQ (c.getPosition(), juce::Point<int> (170, 180));
    EXPECT_EQ (record.XgetX(), 120);
    EXPECT_EQ (record.XgetY(), 130);
    EXPECT_EQ (c.layoutChanges, 1);

    // A top-level panel, a maximised and a tiled one do not move.
    top->XtitleBarDragStarted();
    top->XtitleBarDragged (50, 50);
    EXPECT_EQ (top->getPosition(), juce::Point<int> (0, 0));
    EXPECT_FALSE (top->XisDragging());
}

// XsetPanelBounds keeps the panel inside the area, at least 120 x 50.
TEST_F (XBaseTitleBarPanel_, set_panel_bounds_shrinks_into_the_area)
{
    // `asked` goes in through child(); `expected` must come out both as the actual and as the
    // normal bounds.
    struct Case
    {
        Rect asked, expected;
    };
    // A child keeps below its parent's title bar: its editor area starts there.
    const int below = top->XgetTitleHeight() + 2;
    // An oversized side is cut to the area first, then the position is pulled back: x 600 with
    // width 300 becomes 796 - 300 = 496, and y 500 with height 200 becomes 581 - 200 = 381 below
    // the title. A drag may go two pixels further right, to 498. The last row is raised to the
    // minimum size instead.
    const Case cases[] = {
        { { 100, 100, 300, 200 }, { 100, 100, 300, 200 } },
        { { 600, 100, 300, 200 }, { 496, 100, 300, 200 } },
        { { 0, 0, 1000, 200 }, { 0, below, 796, 200 } },
        { { 0, 500, 300, 200 }, { 0, below + 381, 300, 200 } },
        { { 0, 0, 300, 900 }, { 0, below, 300, 581 } },
        { { 50, 50, 10, 10 }, { 50, 50, 120, 50 } },
    };
    for (const auto& k : cases)
    {
        auto& c = child (k.asked);
        EXPECT_EQ (c.getBounds(), k.expected) << k.asked.toString();
        EXPECT_EQ (c.XgetNormalBounds(), k.expected) << k.asked.toString();
        children.clear();
    }
}

// When the area is smaller than the minimum size, the minimum wins. The child asks for 300 x 300,
// has 116 x 41 to fit into and still becomes 120 x 50, so it is larger than the area.
TEST_F (XBaseTitleBarPanel_, a_panel_larger_than_a_small_parent_never_goes_below_120_by_50)
{
    top->XsetPanelBounds (0, 0, 110, 60);   // 120 x 60 itself: an area of 116 x 41 for its children
    EXPECT_EQ (top->getWidth(), 120);
    auto& c = child ({ 10, 10, 300, 300 });
    EXPECT_EQ (c.XgetAreaSize(), juce::Point<int> (116, 41));
    EXPECT_EQ (c.getWidth(), 120);
    EXPECT_EQ (c.getHeight(), 50);

    // Fitting again after the parent grew keeps the normal bounds.
    top->XsetPanelBounds (0, 0, 800, 600);
    // Fitting takes up the new area, but the 300 once asked for was not kept: the normal width is
    // the 120 that the small parent left, and a larger parent does not widen it.
    c.XfitIntoParent();
    EXPECT_EQ (c.XgetAreaSize(), juce::Point<int> (796, 581));
    EXPECT_EQ (c.getWidth(), 120);
}

// Here all four values reach the record, and each effective call in design mode counts as one
// layout change.
TEST_F (XBaseTitleBarPanel_, set_panel_bounds_writes_the_record_in_design_mode)
{
    auto& c = child ({ 100, 100, 300, 200 });
    XComponentEditingAttributes record;
    c.XsetLayoutRecord (&record);
    c.layoutChanges = 0;
    c.XsetPanelBounds (20, 30, 200, 150);
    EXPECT_EQ (Rect (record.XgetX(), record.XgetY(), record.XgetWidth(), record.XgetHeight()), Rect (20, 30, 200, 150));
    EXPECT_EQ (c.layoutChanges, 1);
    // The same bounds a second time must not count, or a mere repeat would look like an edit of
    // the layout.
    c.XsetPanelBounds (20, 30, 200, 150);
    EXPECT_EQ (c.layoutChanges, 1) << "nothing changed";

    c.XsetMode (1, 0, 0, 0);
    // In mode 1 the panel itself takes the new bounds while the record stays at the design values.
    c.XsetPanelBounds (40, 40, 250, 250);
    EXPECT_EQ (c.getBounds(), Rect (40, 40, 250, 250));
    EXPECT_EQ (Rect (record.XgetX(), record.XgetY(), record.XgetWidth(), record.XgetHeight()), Rect (20, 30, 200, 150));
    EXPECT_EQ (c.layoutChanges, 1);
}

// The view area, title bar and border of each kind, with the insets of the
// multi-page (140) and site manager (25) panels.
TEST_F (XBaseTitleBarPanel_, resized_lays_out_view_area_title_bar_and_border)
{
    // `kind` goes to the constructor, `left` and `top` are the extra insets, and `view` and `bar`
    // are in the panel's own coordinates.
    struct Case
    {
        int kind, left, top;
        Rect view, bar;
    };
    // With a 400 x 300 panel the width is 400 - 4 = 396. The view starts at the title height, so
    // kind 0 leaves 300 - 2 - 15 = 283 and kind 1 leaves 300 - 2 - 30 = 268. A left inset of 140
    // gives x 142 and width 256; a top inset of 25 gives y 40 and height 258. The insets move the
    // view only, never the bar.
    const Case cases[] = {
        { 0, 0, 0, { 2, 15, 396, 283 }, { 2, 2, 396, 15 } },
        { 1, 0, 0, { 2, 30, 396, 268 }, { 2, 2, 396, 30 } },
        { 2, 0, 0, { 2, 30, 396, 268 }, { 2, 2, 396, 30 } },
        { 3, 0, 0, { 2, 0, 396, 298 }, {} },
        { 0, 140, 0, { 142, 15, 256, 283 }, { 2, 2, 396, 15 } },
        { 0, 0, 25, { 2, 40, 396, 258 }, { 2, 2, 396, 15 } },
    };
    for (const auto& k : cases)
    {
        children.push_back (std::make_unique<CountingPanel> (top.get(), k.kind));
        auto& c = *children.back();
        top->addAndMakeVisible (c);
        c.XsetPanelBounds (50, 50, 400, 300);
        // The insets are set after the bounds, so the view has to be laid out again by this call
        // for the rows with 140 and 25 to hold.
        c.setInsets (k.left, k.top);
        EXPECT_EQ (c.XgetTitleHeight(), XBaseTitleBarPanel::XtitleHeightOfKind (k.kind));
        EXPECT_EQ (c.XgetViewArea()->getBounds(), k.view) << k.kind << " " << k.left << " " << k.top;
        // Kinds 0 to 2 have a title bar; kind 3 has none, and its title height of 0 lets the view
        // start at the top.
        if (k.kind <= 2)
            EXPECT_EQ (c.XgetTitleBar()->getBounds(), k.bar) << k.kind;
        else
            EXPECT_EQ (c.XgetTitleBar(), nullptr);
        EXPECT_EQ (c.XgetBorder()->getBounds(), Rect (0, 0, 400, 300));
        children.clear();
    }
    // Kind 1 gets the project title bar. The panel is a temporary without a parent, which lives
    // just long enough for its bar's type to be tested.
    EXPECT_NE (dynamic_cast<XProjectTitleBar*> (XBaseTitleBarPanel (nullptr, 1).XgetTitleBar()), nullptr);
}

// The sampled points lie in the 3-pixel edge of the 300 x 200 panel: x 1 on the left, x 298 on the
// right and y 198 at the bottom.
TEST_F (XBaseTitleBarPanel_, the_outline_is_drawn_in_dark_grey)
{
    auto& c = child ({ 100, 100, 300, 200 });
    const auto snapshot = c.createComponentSnapshot (c.getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (1, 100).getARGB(), XBaseTitleBarPanel::XOUTLINE_COLOUR);
    EXPECT_EQ (snapshot.getPixelAt (298, 100).getARGB(), XBaseTitleBarPanel::XOUTLINE_COLOUR);
    EXPECT_EQ (snapshot.getPixelAt (150, 198).getARGB(), XBaseTitleBarPanel::XOUTLINE_COLOUR);
}

// Button 8 through the peer: button 10 instead, no border, the whole area at
// (2, 15 + 2); button 10 brings the normal bounds back.
TEST_F (XBaseTitleBarPanel_, maximise_and_restore_through_the_title_buttons)
{
    auto& c = child ({ 100, 100, 300, 200 });
    onDesktop();
    auto* bar = c.XgetTitleBar();
    // A real click shows that the button is wired to the panel, not merely that the handler works.
    // Maximise and restore take each other's place, so one of the two is shown at a time.
    peermouse::click (*window, *bar->XgetButton (XBaseTitleBarPanel::XBUTTON_MAXIMISE));
    EXPECT_TRUE (c.XisMaximised());
    EXPECT_EQ (c.getBounds(), Rect (2, 17, 796, 581));
    EXPECT_FALSE (bar->XisButtonShown (XBaseTitleBarPanel::XBUTTON_MAXIMISE));
    EXPECT_TRUE (bar->XisButtonShown (XBaseTitleBarPanel::XBUTTON_RESTORE));
    EXPECT_FALSE (c.XgetBorder()->isVisible());

    // A new size while maximised becomes the normal size; the panel keeps its place.
    c.XsetPanelBounds (50, 60, 200, 150);
    EXPECT_EQ (c.getBounds(), Rect (2, 17, 796, 581));

    peermouse::click (*window, *bar->XgetButton (XBaseTitleBarPanel::XBUTTON_RESTORE));
    EXPECT_FALSE (c.XisMaximised());
    EXPECT_EQ (c.getBounds(), Rect (50, 60, 200, 150));
    EXPECT_TRUE (bar->XisButtonShown (XBaseTitleBarPanel::XBUTTON_MAXIMISE));
    EXPECT_FALSE (bar->XisButtonShown (XBaseTitleBarPanel::XBUTTON_RESTORE));
    EXPECT_TRUE (c.XgetBorder()->isVisible());

    // Hiding a maximised panel restores it.
    c.XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_MAXIMISE);
    // Hiding also ends the maximised state, so a panel shown again later does not come back
    // filling the area.
    c.XhidePanel();
    EXPECT_FALSE (c.XisMaximised());
    EXPECT_FALSE (c.isVisible());
}

// Every cell of the tile table for the area 796 x 581, t = 17.
TEST_F (XBaseTitleBarPanel_, tiles_follow_the_table)
{
    // `n` is the number of tiles and `p` the position among them, counted from 1, row by row.
    struct Case
    {
        int n, p;
        Rect expected;
    };
    // Divisions drop the remainder: 796 / 2 = 398, 796 / 3 = 265 and 581 / 2 = 290. The third of
    // three starts at 2 + 2 * 265 = 532, and the lower row of four at 17 + 290 = 307. One pixel
    // can stay free at the right or bottom.
    const Case cases[] = {
        { 2, 1, { 2, 17, 398, 581 } },   { 2, 2, { 400, 17, 398, 581 } },
        { 3, 1, { 2, 17, 265, 581 } },   { 3, 2, { 267, 17, 265, 581 } },   { 3, 3, { 532, 17, 265, 581 } },
        { 4, 1, { 2, 17, 398, 290 } },   { 4, 2, { 400, 17, 398, 290 } },
        { 4, 3, { 2, 307, 398, 290 } },  { 4, 4, { 400, 307, 398, 290 } },
    };
    for (const auto& k : cases)
    {
        auto& c = child ({ 100, 100, 300, 200 });
        c.XtilePanel (k.n, k.p);
        EXPECT_TRUE (c.XisTiled());
        EXPECT_EQ (c.getBounds(), k.expected) << k.n << "/" << k.p;
        EXPECT_EQ (c.XgetTileSize(), juce::Point<int> (k.expected.getWidth(), k.expected.getHeight()));
        children.clear();
    }
    // The valid pairs are accepted without a logged line.
    EXPECT_TRUE (errors().empty());
}

// Tiling replaces the visible bounds but leaves the normal ones alone, which is what lets
// XuntilePanel go back to them.
TEST_F (XBaseTitleBarPanel_, a_tiled_panel_hides_close_maximise_and_border_until_untiled)
{
    auto& c = child ({ 100, 100, 300, 200 });
    auto* bar = c.XgetTitleBar();
    c.XtilePanel (2, 2);
    EXPECT_FALSE (bar->XisButtonShown (XBaseTitleBarPanel::XBUTTON_CLOSE));
    EXPECT_FALSE (bar->XisButtonShown (XBaseTitleBarPanel::XBUTTON_MAXIMISE));
    EXPECT_FALSE (c.XgetBorder()->isVisible());
    // Not dragged while tiled.
    c.XtitleBarDragStarted();
    c.XtitleBarDragged (100, 100);
    EXPECT_EQ (c.getPosition(), juce::Point<int> (400, 17));

    c.XuntilePanel();
    EXPECT_FALSE (c.XisTiled());
    // Count and position both return to 0, a pair that no tiled panel can have, as valid positions
    // start at 1.
    EXPECT_EQ (c.XgetTileCount(), 0);
    EXPECT_EQ (c.XgetTilePosition(), 0);
    EXPECT_EQ (c.getBounds(), Rect (100, 100, 300, 200));
    EXPECT_TRUE (bar->XisButtonShown (XBaseTitleBarPanel::XBUTTON_CLOSE));
    EXPECT_TRUE (bar->XisButtonShown (XBaseTitleBarPanel::XBUTTON_MAXIMISE));
    EXPECT_TRUE (c.XgetBorder()->isVisible());
}

TEST_F (XBaseTitleBarPanel_, tile_refusals_are_logged_and_change_nothing)
{
    auto& c = child ({ 100, 100, 300, 200 });
    // The count must be 2 to 4 and the position 1 to that count. The pairs fail in turn on a count
    // too small, a count too large, a position past the count and a position of 0.
    for (auto [n, p] : { std::pair { 1, 1 }, std::pair { 5, 1 }, std::pair { 3, 4 }, std::pair { 4, 0 } })
        c.XtilePanel (n, p);
    EXPECT_FALSE (c.XisTiled());
    EXPECT_EQ (c.getBounds(), Rect (100, 100, 300, 200));

    // The pair 2, 1 is valid by itself, so this refusal and the next come from the panel's state:
    // maximised here, top level below.
    c.XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_MAXIMISE);
    c.XtilePanel (2, 1);
    EXPECT_FALSE (c.XisTiled());
    top->XtilePanel (2, 1);
    EXPECT_FALSE (top->XisTiled());

    const std::vector<std::string> invalid (4, "XBaseTitleBarPanel::XtilePanel: Invalid tile position");
    auto lines = errors();
    // A wrong number of lines must stop the test, since the code below takes the first four and
    // then reads lines[4] and lines[5].
    ASSERT_EQ (lines.size(), 6u);
    EXPECT_EQ (std::vector<std::string> (lines.begin(), lines.begin() + 4), invalid);
    EXPECT_EQ (lines[4], "XBaseTitleBarPanel::XtilePanel: Cannot go to tile mode when in maximized state");
    EXPECT_EQ (lines[5], "XBaseTitleBarPanel::XtilePanel: Cannot perform tile for top level");
}

// A change of 0.01 is stored in design mode, 0.005 is not, and nothing online.
TEST_F (XBaseTitleBarPanel_, zoom_is_stored_in_the_record_in_design_mode)
{
    auto& c = child ({ 100, 100, 300, 200 });
    XComponentEditingAttributes record;
    c.XsetLayoutRecord (&record);
    c.layoutChanges = 0;
    struct Case
    {
        int mode;
        double zoom, stored;
        int changes;
    };
    // The rows build on each other, with one panel and one record. 0.985 is only 0.005 from the
    // stored 0.99, so the zoom changes and the record does not. The online 0.8 is not stored
    // either; the same 0.8 in design mode then is, so the comparison is with the record's 0.5 and
    // not with the current zoom.
    const Case cases[] = {
        { 0, 0.99, 0.99, 1 }, { 0, 0.985, 0.99, 1 }, { 0, 0.5, 0.5, 2 }, { 1, 0.8, 0.5, 2 }, { 0, 0.8, 0.8, 3 },
    };
    for (const auto& k : cases)
    {
        c.XsetMode (k.mode, 0, 0, 0);
        c.XsetZoom (k.zoom);
        EXPECT_DOUBLE_EQ (c.XgetZoom(), k.zoom);
        EXPECT_DOUBLE_EQ (record.XgetScale(), k.stored) << k.zoom;
        EXPECT_EQ (c.layoutChanges, k.changes) << k.zoom;
    }
}

// The canvas's zoom step moves the title bar's value within 0.3 .. 1.0 and
// tells nobody during the call.
TEST_F (XBaseTitleBarPanel_, zoom_steps_are_clamped_without_notification)
{
    auto& c = child ({ 100, 100, 300, 200 });
    XComponentEditingAttributes record;
    c.XsetLayoutRecord (&record);
    // Starts one step above the lower limit; this call may store and count, so the counter is
    // cleared after it.
    c.XsetZoom (0.31);
    c.layoutChanges = 0;
    const double before = record.XgetScale();
    struct Case
    {
        float step;
        double expected;
    };
    // From 0.31 the first step reaches 0.30, the second is held there and the third returns to
    // 0.31. The steps are floats, so the sums are compared with a tolerance.
    for (auto k : { Case { -0.01f, 0.30 }, Case { -0.01f, 0.30 }, Case { 0.01f, 0.31 } })
    {
        c.XzoomStep (k.step);
        EXPECT_NEAR (c.XgetZoom(), k.expected, 1e-6);
    }
    EXPECT_DOUBLE_EQ (record.XgetScale(), before) << "not stored";
    EXPECT_EQ (c.layoutChanges, 0);
    c.XsetZoom (1.0);
    c.layoutChanges = 0;
    // At the upper limit a further step leaves 1.0 exactly, and still nobody is told.
    c.XzoomStep (0.01f);
    EXPECT_DOUBLE_EQ (c.XgetZoom(), 1.0);
    EXPECT_EQ (c.layoutChanges, 0);
}

// Close and save go to the listeners, the last added first; a press on the
// canvas's selection and preset data go on too; an unknown button is logged.
TEST_F (XBaseTitleBarPanel_, buttons_and_canvas_notices_reach_the_listeners_last_first)
{
    auto& c = child ({ 100, 100, 300, 200 }, "panel");
    std::vector<std::string> calls;
    // Both listeners write to the same list, so the order between them can be seen.
    RecordingPanelListener a (calls, "a"), b (calls, "b");
    c.XaddPanelListener (&a);
    c.XaddPanelListener (&b);
    // Adding `a` again neither doubles its notices nor moves it to the front, and a null listener
    // is ignored: each event below gives exactly one line from `b` and then one from `a`.
    c.XaddPanelListener (&a);
    c.XaddPanelListener (nullptr);
    onDesktop();
    peermouse::click (*window, *c.XgetTitleBar()->XgetButton (XBaseTitleBarPanel::XBUTTON_CLOSE));
    c.XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_SAVE);
    // The selection notice arrives at the listeners as an "active" call even with a null
    // selection.
    c.XselectionChanged (nullptr);
    c.XpresetDataChanged (7);
    EXPECT_EQ (calls, (std::vector<std::string> { "b close panel", "a close panel", "b save panel", "a save panel",
                                                   "b active panel", "a active panel", "b preset 7", "a preset 7" }));
    c.XremovePanelListener (&b);
    EXPECT_FALSE (c.XhasPanelListener (&b));

    // Neither ID has an action for this panel, and each is logged with its number.
    c.XtitleButtonActionHandler (3);
    c.XtitleButtonActionHandler (12);
    EXPECT_EQ (errors(), (std::vector<std::string> { "XBaseTitleBarPanel::XtitleButtonActionHandler: Unexpected title bar button ID:3",
                                                      "XBaseTitleBarPanel::XtitleButtonActionHandler: Unexpected title bar button ID:12" }));
}

TEST_F (XBaseTitleBarPanel_, show_hide_active_and_mode_colour)
{
    auto& c = child ({ 100, 100, 300, 200 });
    auto& other = child ({ 200, 200, 300, 200 }, "other");
    // Each panel is told which one became active and compares it with itself, so the same call
    // activates `c` here and deactivates it below when `other` is passed.
    c.XactivePanelChanged (&c);
    EXPECT_TRUE (c.XisActive());
    EXPECT_TRUE (c.XgetTitleBar()->XisActive());
    // Later children are drawn over earlier ones, so the last index is the front.
    EXPECT_EQ (top->getIndexOfChildComponent (&c), top->getNumChildComponents() - 1) << "in front";
    c.XactivePanelChanged (&other);
    EXPECT_FALSE (c.XisActive());

    // XisHidden() speaks of the panel's own state, while XisShowing() takes in the parent: with
    // `top` hidden the child does not show, yet it is not hidden itself.
    top->XhidePanel();
    EXPECT_TRUE (top->XisHidden());
    EXPECT_FALSE (c.XisShowing()) << "a hidden parent hides the child";
    EXPECT_FALSE (c.XisHidden());
    top->XshowPanel();
    EXPECT_TRUE (c.XisShowing());
    c.XhidePanel();
    EXPECT_FALSE (c.XisShowing());
    // Showing also activates: `c` had lost its active state to `other` and has it again here.
    c.XshowPanel();
    EXPECT_TRUE (c.isVisible());
    EXPECT_TRUE (c.XisActive());

    EXPECT_EQ (c.XgetTitleBar()->XgetBackgroundColour(), XgetDesignTitleColour());
    // The first argument selects the mode and with it the title colour; the other three are kept
    // in the order given.
    c.XsetMode (1, 11, 22, 33);
    EXPECT_EQ (c.XgetTitleBar()->XgetBackgroundColour(), XgetOnlineTitleColour());
    EXPECT_EQ (c.XgetModeValues(), (std::array<int, 3> { 11, 22, 33 }));
    c.XsetMode (0, 0, 0, 0);
    EXPECT_EQ (c.XgetTitleBar()->XgetBackgroundColour(), XgetDesignTitleColour());

    c.XsetTitle ("Schematic");
    EXPECT_EQ (c.XgetTitleBar()->XgetTitle(), "Schematic");
    c.XhideSaveButton();
    EXPECT_FALSE (c.XgetTitleBar()->XisButtonShown (XBaseTitleBarPanel::XBUTTON_SAVE));
}
