// Rectangles, ellipses and lines: where they answer the mouse, how each line
// type draws, and the overlays, veil and popup items of the drawing base.
#include "DrawingViewsFixture.h"
#include "ui/panelviews/XGUIDrawingPageButtonComponents.h"
#include "ui/panelviews/XGUIDrawingShapeComponents.h"
#include <cmath>

using namespace panelviewtest;

namespace
{
    // Tests here build drawing views on the fixture's canvas, put them into a display mode, and
    // check hit testing, painted pixels, overlays, popup menus and the operations that reach the
    // canvas. Several of them get a model and view pair from shape, which keeps both alive so that
    // the returned reference lasts for the whole test. Mode 0 is the design mode, in which a new
    // view starts; mode 1 is the operating mode, where no edit overlay covers the painting. The
    // expected line geometry comes from axisOf and headProbe, worked out apart from the view under
    // test.
    class DrawingShapes : public PanelViewsTest
    {
    protected:
        // The view of a new item, kept with its model until the test ends.
        template <class View>
        View& shape (int objectId, const juce::String& attributes, int width, int height)
        {
            // The model goes into the vector first, so models.back() is the item of the view made
            // last; the popup test changes that model through it.
            models.push_back (drawingItem<XDrawingComponent> (objectId, attributes, width, height));
            auto view = addedView<View> (models.back().get(), canvas);
            // Taken before the move below. The view itself stays where it is on the heap, so the
            // reference remains valid when the vector grows.
            auto& result = *view;
            views.push_back (std::move (view));
            return result;
        }
        // Must stay declared before views: members are destroyed in reverse order, so the views go
        // first and do not outlive the models they were given as raw pointers.
        std::vector<std::unique_ptr<XDrawingComponent>> models;
        std::vector<std::unique_ptr<XGUIDrawingComponent>> views;
    };
}

// Points are in the view's own coordinates and hitTest is called directly, so the views that pile
// up on the canvas do not influence one another. The reach in the rows is the thickness plus 3:
// thickness 1 gives 4, 3 gives 6 and 6 gives 9. Rectangles include that limit (x 4 hits, x 5
// misses), while lines exclude it: with the axis at y 30, y 27 hits at distance 3 and y 26 misses
// at distance 4.
TEST_F (DrawingShapes, each_shape_answers_the_mouse_only_where_it_draws)
{
    enum Kind { rectangle, ellipse, line };
    const struct
    {
        Kind kind;
        const char* attributes;
        int width, height;
        int mode;
        bool selected;
        int x, y;
        bool hits;
    } cases[] = {
        // Unfilled rectangle, thickness 1: a band of 4 pixels along each edge.
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, false, 0, 30, true },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, false, 4, 30, true },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, false, 5, 30, false },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, false, 50, 30, false },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, false, 95, 30, false },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, false, 96, 30, true },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, false, 50, 4, true },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, false, 50, 5, false },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, false, 50, 56, true },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, false, 50, 55, false },
        { rectangle, "LINE_THICKNESS=\"3\"", 100, 60, 0, false, 6, 30, true },
        { rectangle, "LINE_THICKNESS=\"3\"", 100, 60, 0, false, 7, 30, false },
        // Filled or selected: everywhere; the operating mode: nowhere.
        { rectangle, "LINE_THICKNESS=\"1\" FILL_AREA=\"TRUE\"", 100, 60, 0, false, 50, 30, true },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 0, true, 50, 30, true },
        { rectangle, "LINE_THICKNESS=\"1\" FILL_AREA=\"TRUE\"", 100, 60, 1, false, 50, 30, false },
        { rectangle, "LINE_THICKNESS=\"1\"", 100, 60, 1, false, 0, 30, false },
        // Ellipse 100 x 50, thickness 2: x scaled by 50 / 100, hits for 20 < d < 25 from (25, 25).
        { ellipse, "LINE_THICKNESS=\"2\"", 100, 50, 0, false, 50, 1, true },    // d 24
        { ellipse, "LINE_THICKNESS=\"2\"", 100, 50, 0, false, 50, 4, true },    // d 21
        { ellipse, "LINE_THICKNESS=\"2\"", 100, 50, 0, false, 50, 5, false },   // d 20
        { ellipse, "LINE_THICKNESS=\"2\"", 100, 50, 0, false, 50, 0, false },   // d 25
        { ellipse, "LINE_THICKNESS=\"2\"", 100, 50, 0, false, 50, 25, false },  // the centre
        { ellipse, "LINE_THICKNESS=\"2\"", 100, 50, 0, false, 96, 25, true },   // x 48: d 23
        { ellipse, "LINE_THICKNESS=\"2\"", 100, 50, 0, false, 10, 25, false },  // x 5: d 20
        { ellipse, "LINE_THICKNESS=\"2\"", 100, 50, 0, false, 4, 25, true },    // x 2: d 23
        { ellipse, "LINE_THICKNESS=\"2\"", 50, 100, 0, false, 25, 96, true },   // y scaled: 48
        { ellipse, "LINE_THICKNESS=\"2\" FILL_AREA=\"TRUE\"", 100, 50, 0, false, 50, 25, true },
        { ellipse, "LINE_THICKNESS=\"2\"", 100, 50, 0, true, 50, 25, true },
        { ellipse, "LINE_THICKNESS=\"2\" FILL_AREA=\"TRUE\"", 100, 50, 1, false, 50, 25, false },
        // Lines, thickness 1 (p = 4): near the axis only.
        { line, "LINE_TYPE=\"1\"", 100, 60, 0, false, 50, 27, true },
        { line, "LINE_TYPE=\"1\"", 100, 60, 0, false, 50, 26, false },
        { line, "LINE_TYPE=\"2\"", 100, 60, 0, false, 5, 33, true },
        { line, "LINE_TYPE=\"4\"", 100, 60, 0, false, 50, 34, false },
        { line, "LINE_TYPE=\"5\"", 100, 60, 0, false, 53, 5, true },
        { line, "LINE_TYPE=\"7\"", 100, 60, 0, false, 54, 5, false },
        { line, "LINE_TYPE=\"8\"", 100, 60, 0, false, 47, 55, true },
        { line, "LINE_TYPE=\"9\"", 100, 60, 0, false, 50, 33, true },      // y0 = 60 - 30 = 30
        { line, "LINE_TYPE=\"10\"", 100, 60, 0, false, 50, 34, false },
        { line, "LINE_TYPE=\"11\"", 100, 60, 0, false, 0, 57, true },      // y0 = 60
        { line, "LINE_TYPE=\"12\"", 100, 60, 0, false, 10, 10, false },    // y0 = 54
        { line, "LINE_TYPE=\"13\"", 100, 60, 0, false, 10, 6, true },      // y0 = 6
        { line, "LINE_TYPE=\"14\"", 100, 60, 0, false, 10, 40, false },
        { line, "LINE_TYPE=\"16\"", 100, 60, 0, false, 99, 56, true },     // y0 = 59
        { line, "LINE_TYPE=\"3\" LINE_THICKNESS=\"6\"", 100, 60, 0, false, 50, 38, true },   // p = 9
        // Types outside 1-16 hit everywhere; selected everywhere; never in the operating mode.
        { line, "LINE_TYPE=\"0\"", 100, 60, 0, false, 3, 3, true },
        { line, "LINE_TYPE=\"17\"", 100, 60, 0, false, 97, 3, true },
        { line, "LINE_TYPE=\"1\"", 100, 60, 0, true, 50, 3, true },
        { line, "LINE_TYPE=\"1\"", 100, 60, 1, false, 50, 30, false },
        { line, "LINE_TYPE=\"0\"", 100, 60, 1, false, 50, 30, false },
    };
    for (const auto& c : cases)
    {
        const int id = c.kind == rectangle ? kRectangleId : c.kind == ellipse ? kEllipseId : kLineId;
        // A base class pointer, because the three branches make different view classes while the
        // checks below are the same for them.
        XGUIDrawingComponent* view = nullptr;
        if (c.kind == rectangle)
            view = &shape<XGUIDrawingRectangleComponent> (id, c.attributes, c.width, c.height);
        else if (c.kind == ellipse)
            view = &shape<XGUIDrawingEllipseComponent> (id, c.attributes, c.width, c.height);
        else
            view = &shape<XGUIDrawingLineComponent> (id, c.attributes, c.width, c.height);
        // The answer depends on both settings: the point (50, 30) of an unfilled rectangle misses
        // in mode 0, hits there once selected, and in mode 1 misses even when the rectangle is
        // filled.
        view->XsetDisplayMode (c.mode, true);
        view->XsetSelected (c.selected);
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the message
        // repeats the whole row because the cases have no names.
        EXPECT_EQ (view->hitTest (c.x, c.y), c.hits)
            << c.attributes << " " << c.width << "x" << c.height << " mode " << c.mode << " selected " << c.selected << " at "
            << c.x << "," << c.y;
    }
}

// JUCE asks a component's hitTest before it looks at its children. Where the frame answers no, its
// overlay is therefore skipped as well, and the search goes on to the sibling behind it.
TEST_F (DrawingShapes, clicks_in_the_middle_of_an_outline_reach_the_element_below)
{
    auto& below = shape<XGUIDrawingRectangleComponent> (kRectangleId, "FILL_AREA=\"TRUE\"", 100, 60);
    auto& frame = shape<XGUIDrawingRectangleComponent> (kRectangleId, "LINE_THICKNESS=\"1\"", 100, 60);
    // Puts the frame in front without taking the keyboard focus. With the filled rectangle in
    // front, both points would find that one and the test would prove nothing about the outline.
    frame.toFront (false);
    // Canvas coordinates: this point lies inside the frame's outline, the next one within the 4
    // pixel band at its left edge. The component found is the edit overlay, as it is the front
    // child of the view that was hit.
    EXPECT_EQ (canvas.editorComponent.getComponentAt (90, 60), below.XgetEditOverlay());
    EXPECT_EQ (canvas.editorComponent.getComponentAt (41, 60), frame.XgetEditOverlay());
}

namespace
{
    // The end points of a line type's axis in a w x h box, and which ends carry
    // a head: types 2, 6, 10 and 14 at the first end, 3, 7, 11 and 15 at the
    // second, as the type names say ("Horizontal with left arrow", "Vertical
    // with up arrow", "Upward with left arrow", "Downward with left arrow").
    struct Axis
    {
        juce::Point<float> first, second;
        // Both flags are set for types 4, 8, 12 and 16, and neither for types 1, 5, 9 and 13.
        bool headAtFirst, headAtSecond;
    };

    // Types come in four groups of four: the quotient of type - 1 by 4 picks the axis, the
    // remainder picks the heads. Type 11 gives 10 / 4 = 2, the axis from bottom left to top right,
    // and 10 % 4 = 2, a head at the second end. The type must be 1 to 16, as 17 would index past
    // the four pairs.
    Axis axisOf (int type, int w, int h)
    {
        // The division is done on integers, so an odd size puts the centre half a pixel lower than
        // the exact middle; 100 x 60 gives 50 and 30.
        const float cx = (float) (w / 2), cy = (float) (h / 2);
        const juce::Point<float> left { 0, cy }, right { (float) w, cy }, top { cx, 0 }, bottom { cx, (float) h };
        const juce::Point<float> topLeft { 0, 0 }, topRight { (float) w, 0 }, bottomLeft { 0, (float) h },
            bottomRight { (float) w, (float) h };
        const std::pair<juce::Point<float>, juce::Point<float>> ends[] = {
            { left, right }, { top, bottom }, { bottomLeft, topRight }, { topLeft, bottomRight }
        };
        const auto& [first, second] = ends[(type - 1) / 4];
        const int variant = (type - 1) % 4;
        return { first, second, variant == 1 || variant == 3, variant == 2 || variant == 3 };
    }

    // A pixel 16 pixels back from an end along the axis and 3 to its side:
    // inside an arrow head (8 wide there), outside a line 3 thick.
    juce::Point<int> headProbe (juce::Point<float> end, juce::Point<float> other)
    {
        // Points from the other end towards this one, so subtracting a multiple of it below moves
        // back into the line. The two ends must differ, or the length divided by is 0.
        auto d = end - other;
        d /= std::hypot (d.x, d.y);
        const juce::Point<float> normal (-d.y, d.x);
        const auto p = end - d * 16.0f + normal * 3.0f;
        return { (int) std::floor (p.x), (int) std::floor (p.y) };
    }
}

TEST_F (DrawingShapes, the_sixteen_line_types_draw_their_axis_and_arrow_heads)
{
    constexpr int w = 100, h = 60;
    // Sixteen cells of 110 x 70 pixels in four rows, 440 x 280 in all. The sheet is for looking
    // at; the checks read the separate images.
    juce::Image sheet (juce::Image::ARGB, 4 * (w + 10), 4 * (h + 10), true);
    juce::Graphics sheetGraphics (sheet);
    sheetGraphics.fillAll (juce::Colours::white);

    for (int type = 1; type <= 16; ++type)
    {
        auto& view = shape<XGUIDrawingLineComponent> (
            kLineId, "LINE_TYPE=\"" + juce::String (type) + "\" LINE_THICKNESS=\"3\" BORDER_COLOR=\"red\"", w, h);
        view.XsetDisplayMode (1, false);   // no overlay over the line
        // Made without clearing, so its pixels are undefined until the black fill below. That fill
        // is also the background which the off-axis check expects to find.
        juce::Image image (juce::Image::ARGB, w, h, false);
        {
            // The inner block ends the Graphics before pixels are read, so that drawing is
            // finished by then.
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            view.paintEntireComponent (g, false);
        }
        const auto axis = axisOf (type, w, h);
        // On the axis, a third of the way along.
        const auto onAxis = axis.first + (axis.second - axis.first) * 0.3f;
        // For type 1 this reads (30, 30), for type 5 (50, 18). The limit on y keeps the pixel
        // inside the image, whose last row is h - 1.
        EXPECT_TRUE (isRed (image.getPixelAt ((int) onAxis.x, juce::jlimit (0, h - 1, (int) onAxis.y))))
            << "type " << type << " axis at " << onAxis.toString();
        // Beside each end: red only where the type has a head.
        const auto atFirst = headProbe (axis.first, axis.second);
        // The arguments are swapped so that the direction again points outwards, at the second end
        // this time.
        const auto atSecond = headProbe (axis.second, axis.first);
        // Compared with the flag instead of merely tested for red, so a head at the wrong end
        // fails just as a missing one does.
        EXPECT_EQ (isRed (image.getPixelAt (atFirst.x, atFirst.y)), axis.headAtFirst)
            << "type " << type << " head at " << atFirst.toString();
        EXPECT_EQ (isRed (image.getPixelAt (atSecond.x, atSecond.y)), axis.headAtSecond)
            << "type " << type << " head at " << atSecond.toString();
        // Far from the axis nothing is drawn.
        const auto off = juce::Point<int> ((int) onAxis.x, (int) onAxis.y) + juce::Point<int> (type <= 4 ? 0 : 20, type <= 4 ? 20 : 0);
        // The offset is 20 pixels down for horizontal types and 20 to the right for vertical ones:
        // type 1 is read at (30, 50), type 5 at (70, 18). The diagonal types 9 to 16 are left out.
        if (type <= 8)
            EXPECT_TRUE (isDark (image.getPixelAt (off.x, off.y))) << "type " << type << " off the axis at " << off.toString();

        // Type 7 goes to column 2, row 1, that is to (225, 75), with 5 pixels of margin around
        // each image.
        sheetGraphics.drawImageAt (image, ((type - 1) % 4) * (w + 10) + 5, ((type - 1) / 4) * (h + 10) + 5);
    }
    saveScreenshot (sheet, "drawing_line_types");
}

// The counterpart of the hit test rows for types 0 and 17: in design mode such a line can be hit
// everywhere, yet it paints nothing.
TEST_F (DrawingShapes, types_outside_the_range_draw_nothing)
{
    for (int type : { 0, 17 })
    {
        auto& view = shape<XGUIDrawingLineComponent> (kLineId, "LINE_TYPE=\"" + juce::String (type) + "\" BORDER_COLOR=\"red\"", 100, 60);
        view.XsetDisplayMode (1, false);
        const auto image = render (view);
        // Every third pixel in both directions, 34 x 20 = 680 samples. ASSERT stops at the first
        // painted one, which avoids hundreds of equal messages.
        for (int y = 0; y < 60; y += 3)
            for (int x = 0; x < 100; x += 3)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "type " << type << " at " << x << "," << y;
    }
}

TEST_F (DrawingShapes, rectangle_and_ellipse_draw_fill_and_outline)
{
    auto& rectangle = shape<XGUIDrawingRectangleComponent> (
        kRectangleId, "LINE_THICKNESS=\"4\" FILL_AREA=\"TRUE\" COMP_COLOR=\"blue\" BORDER_COLOR=\"red\"", 100, 60);
    // The operating mode takes the edit overlay away, so the pixels are those of the shape alone.
    rectangle.XsetDisplayMode (1, false);
    // The outline lies wholly inside the bounds: with thickness 4, x 1 is red while x 5 further
    // down already shows the fill.
    EXPECT_TRUE (isRed (pixelOver (rectangle, 1, 30)));
    EXPECT_TRUE (isRed (pixelOver (rectangle, 98, 58)));
    EXPECT_EQ (pixelOver (rectangle, 50, 30), juce::Colours::blue);
    EXPECT_EQ (pixelOver (rectangle, 5, 30), juce::Colours::blue);

    auto& ellipse = shape<XGUIDrawingEllipseComponent> (
        kEllipseId, "LINE_THICKNESS=\"2\" FILL_AREA=\"TRUE\" COMP_COLOR=\"blue\" BORDER_COLOR=\"red\"", 100, 50);
    ellipse.XsetDisplayMode (1, false);
    EXPECT_EQ (pixelOver (ellipse, 50, 25), juce::Colours::blue);
    EXPECT_TRUE (isRed (pixelOver (ellipse, 50, 1)));
    // The corner of the bounding box is outside the ellipse, so neither fill nor outline may reach
    // it and the dark background shows.
    EXPECT_TRUE (isDark (pixelOver (ellipse, 2, 2)));
}

TEST_F (DrawingShapes, the_edit_overlay_lies_on_top_in_design_mode_only_and_is_made_once)
{
    auto& view = shape<XGUIDrawingRectangleComponent> (kRectangleId, {}, 100, 60);
    // Counts attached overlays of both kinds, since the edit and the selection overlay are the
    // same class and differ in XgetKind.
    const auto overlays = [&view] {
        int n = 0;
        for (auto* child : view.getChildren())
            n += dynamic_cast<XControlSelectThumb*> (child) != nullptr ? 1 : 0;
        return n;
    };
    ASSERT_NE (view.XgetEditOverlay(), nullptr);   // made by the refresh in design mode
    // Kept to show that later mode changes bring back this same object rather than a new one.
    auto* first = view.XgetEditOverlay();
    EXPECT_EQ (first->XgetKind(), XControlSelectThumb::XDROP);
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (0, 0, 100, 60));
    view.XsetDisplayMode (1, false);
    // Leaving design mode detaches the overlay without deleting it; reading it through the old
    // pointer relies on the view still owning it.
    EXPECT_EQ (first->getParentComponent(), nullptr);
    EXPECT_EQ (overlays(), 0);
    // A mode change, a refresh and a repeated mode are the three ways by which a second overlay
    // might be added.
    view.XsetDisplayMode (0, true);
    view.XrefreshFromModel();
    view.XsetDisplayMode (0, true);
    EXPECT_EQ (view.XgetEditOverlay(), first);
    EXPECT_EQ (overlays(), 1);
    // JUCE keeps children from back to front, so the last child is the one on top.
    EXPECT_EQ (view.getChildren().getLast(), first);

    // Selecting adds a second overlay above the edit overlay, which stays attached; that makes
    // two.
    view.XsetSelected (true);
    ASSERT_NE (view.XgetSelectionOverlay(), nullptr);
    EXPECT_EQ (view.XgetSelectionOverlay()->XgetKind(), XControlSelectThumb::XSELECTION);
    EXPECT_EQ (view.getChildren().getLast(), view.XgetSelectionOverlay());
    EXPECT_EQ (overlays(), 2);
    // Both overlays must follow the view's size, or part of a resized element would no longer be
    // covered.
    view.setSize (140, 90);
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (0, 0, 140, 90));
    EXPECT_EQ (view.XgetSelectionOverlay()->getBounds(), juce::Rectangle<int> (0, 0, 140, 90));
    view.XsetSelected (false);
    EXPECT_EQ (view.XgetSelectionOverlay()->getParentComponent(), nullptr);
    EXPECT_EQ (overlays(), 1);
}

// Setting the mode a view already has changes nothing, including the editing flag. A caller that
// wants another flag in the same mode has to pass through a different mode first, as the popup
// test does.
TEST_F (DrawingShapes, the_same_mode_again_keeps_the_editing_flag)
{
    auto& view = shape<XGUIDrawingLineComponent> (kLineId, {}, 100, 60);
    view.XsetDisplayMode (1, true);
    view.XsetDisplayMode (1, false);
    EXPECT_TRUE (view.XisEditable());
    view.XsetDisplayMode (0, false);
    EXPECT_FALSE (view.XisEditable());
}

TEST_F (DrawingShapes, a_selected_element_in_run_mode_wears_the_orange_veil)
{
    auto model = drawingItem<XDrawingPageButtonComponent> (kPageButtonId, "BUTTON_TYPE=\"3\"", 80, 40);
    auto view = addedView<XGUIDrawingPageButtonComponent> (model.get(), canvas);
    view->XsetDisplayMode (1, false);
    EXPECT_EQ (pixelOver (*view, 40, 20), juce::Colours::black);
    // Orange is (255, 165, 0). Half of it over black gives about (128, 83, 0), and 0.3 of it over
    // that about (166, 107, 0).
    view->XsetSelected (true);
    // The veil (0.5), and over it the selection overlay (0.3).
    EXPECT_TRUE (near (pixelOver (*view, 40, 20), over (over (juce::Colours::black, 0xffffa500, 0.5f), 0xffffa500, 0.3f)));
    // The view is still selected here. The expected value is about (77, 50, 0), so the veil has to
    // go and the edit overlay that comes back must add no colour of its own.
    view->XsetDisplayMode (0, true);
    // In design mode the selection overlay (0.3) shows instead of the veil.
    EXPECT_TRUE (near (pixelOver (*view, 40, 20), over (juce::Colours::black, 0xffffa500, 0.3f)));
}

// A menu gets its items when three conditions meet: the mode is not 1, the editing flag is set and
// the model is editable. The rows break one condition at a time.
TEST_F (DrawingShapes, popup_items_only_while_editing_an_editable_model)
{
    const struct
    {
        int mode;
        bool editing;
        bool nonEditable;
        std::vector<int> ids;
    } cases[] = {
        { 0, true, false, { 41, 40, 42, 43 } },
        { 0, false, false, {} },
        { 1, true, false, {} },
        { 0, true, true, {} },
        { 2, true, false, { 41, 40, 42, 43 } },
    };
    for (const auto& c : cases)
    {
        auto& view = shape<XGUIDrawingEllipseComponent> (kEllipseId, {}, 60, 40);
        // shape has just added this model, so back() is the one behind the view. It is set before
        // the menu is filled, which is when it counts.
        models.back()->XsetNonEditable (c.nonEditable);
        // Goes through another mode first, because repeating the current mode would leave the
        // editing flag as it was. For mode 0 this is 1, for modes 1 and 2 it is 0.
        view.XsetDisplayMode (c.mode == 0 ? 1 : 0, c.editing);
        view.XsetDisplayMode (c.mode, c.editing);
        juce::PopupMenu menu;
        // The result is true even for the rows whose menu stays empty, so it does not tell whether
        // items were added.
        EXPECT_TRUE (view.XfillPopupMenu (menu));
        const auto items = itemsOf (menu);
        // The separator has id 0 and is not among these ids, hence four ids for the five items
        // checked below.
        EXPECT_EQ (idsOf (items), c.ids) << "mode " << c.mode << " editing " << c.editing << " non-editable " << c.nonEditable;
        if (! c.ids.empty())
        {
            // The leading separator of an otherwise empty menu is not shown.
            ASSERT_EQ (items.size(), 5u);
            EXPECT_EQ (items[0].text, "Copy");
            EXPECT_EQ (items[1].text, "Delete");
            EXPECT_EQ (items[2].id, 0);
            EXPECT_EQ (items[3].text, "Move to Top");
            EXPECT_EQ (items[4].text, "Move to Back");
        }
    }
}

TEST_F (DrawingShapes, popup_actions_go_to_the_canvas)
{
    auto& view = shape<XGUIDrawingRectangleComponent> (kRectangleId, {}, 60, 60);
    // Drops whatever was recorded while the view was being made, so the list below holds the four
    // actions alone.
    canvas.calls.clear();
    for (int id : { 40, 41, 42, 43 })
        view.XperformPopupAction (id);
    // In call order: 40 gives 34, 41 gives 35, 42 gives 37 and 43 gives 38. The numbers skip 36,
    // so the operation cannot be computed by adding an offset.
    EXPECT_EQ (canvas.operations(), (std::vector<int> { 34, 35, 37, 38 }));
    // Emptied so that the last line found below must come from the unknown id.
    log.clear();
    // One past the last known id: it is logged and the canvas still has four operations.
    view.XperformPopupAction (44);
    EXPECT_EQ (canvas.operations().size(), 4u);
    ASSERT_FALSE (lines().empty());
    EXPECT_NE (lines().back().find ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=44"), std::string::npos);
}

// Goes through XcreateViewObject instead of naming view classes, so it covers the link from object
// id to view type and from there to a view bound to its model.
TEST_F (DrawingShapes, drawing_views_are_made_by_the_factory_from_their_models)
{
    const struct
    {
        int objectId;
        int viewId;
    } cases[] = { { kLabelId, 501304 }, { kImageId, 501305 }, { kPageButtonId, 501307 }, { kRectangleId, 501311 },
                  { kLineId, 501314 }, { kEllipseId, 501315 }, { kWebId, 501316 }, { kPageLogoutId, 501323 },
                  { kPanelLogoutId, 501324 } };
    for (const auto& c : cases)
    {
        auto model = drawingItem<XDrawingComponent> (c.objectId, {}, 80, 40);
        ASSERT_NE (model, nullptr);
        EXPECT_EQ (model->XgetViewTypeID(), c.viewId);
        // The factory returns a raw pointer that the test takes over. As view is declared after
        // model, it is deleted first.
        std::unique_ptr<XBaseObject> view (model->XcreateViewObject (&canvas));
        auto* drawing = dynamic_cast<XGUIDrawingComponent*> (view.get());
        // Ends the test when the cast fails, since the lines below dereference the pointer.
        ASSERT_NE (drawing, nullptr) << c.objectId;
        EXPECT_EQ (drawing->XgetDataModel(), model.get());
        EXPECT_EQ (drawing->XgetMaximumWidth(), 2000);
        EXPECT_EQ (drawing->XgetMaximumHeight(), 2000);
    }
}
