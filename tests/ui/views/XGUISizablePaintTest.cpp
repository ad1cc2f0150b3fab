#include "ViewsFixture.h"

using namespace viewtest;

namespace
{
    constexpr juce::uint32 blue = 0xff0000ff;
    constexpr juce::uint32 orange = 0xffffa500;
    constexpr juce::uint32 red = 0xffff0000;
    constexpr juce::uint32 border = 0xff2f4f4f;

    // A 100 x 80 view painted into a picture of its size, through a clip.
    class XGUISizablePaint : public ViewsFixture
    {
    protected:
        void SetUp() override
        {
            ViewsFixture::SetUp();
            m = model (0, 0, 100, 80);
            view = addedView (m.get(), canvas);
        }

        juce::Image paintThrough (juce::Rectangle<int> clip)
        {
            juce::Image image (juce::Image::ARGB, view->getWidth(), view->getHeight(), true);
            juce::Graphics g (image);
            g.reduceClipRegion (clip);
            view->paint (g);
            return image;
        }

        juce::Image paintWhole() { return paintThrough (view->getLocalBounds()); }

        static juce::uint32 at (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

        // The border line is one pixel wide on the pixel edge at 1, so it
        // shares pixel 1 with its neighbour: over nothing it keeps its own
        // colour at part opacity, over a fill it tints it.
        static bool borderOverNothing (const juce::Image& image, int x, int y, juce::uint32 argb = border)
        {
            const auto p = image.getPixelAt (x, y);
            const juce::Colour want (argb);
            return p.getAlpha() >= 100 && std::abs (p.getRed() - want.getRed()) <= 8
                   && std::abs (p.getGreen() - want.getGreen()) <= 8 && std::abs (p.getBlue() - want.getBlue()) <= 8;
        }

        static bool borderOverBlue (const juce::Image& image, int x, int y)
        {
            const auto p = image.getPixelAt (x, y);
            return p.getAlpha() == 255 && p.getRed() >= 0x10 && p.getBlue() < 0xf0;
        }

        // The renderer covers the last pixel row and column of a clip a few
        // levels less than the same pixels painted without the clip's edge
        // there: equal up to that.
        static bool near (juce::Colour a, juce::Colour b)
        {
            return std::abs (a.getAlpha() - b.getAlpha()) <= 6 && std::abs (a.getRed() - b.getRed()) <= 6
                   && std::abs (a.getGreen() - b.getGreen()) <= 6 && std::abs (a.getBlue() - b.getBlue()) <= 6;
        }

        static bool anyPixel (const juce::Image& image, juce::uint32 argb)
        {
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (at (image, x, y) == argb)
                        return true;
            return false;
        }

        FakeViewCanvas canvas;
        std::unique_ptr<XSizableComponent> m;
        std::unique_ptr<SizableView> view;
    };
}

TEST_F (XGUISizablePaint, a_clip_away_from_the_corners_fills_only_the_clip)
{
    view->xbackgroundColour = juce::Colour (blue);
    const auto image = paintThrough ({ 20, 20, 30, 30 });

    EXPECT_EQ (at (image, 35, 35), blue);
    EXPECT_EQ (at (image, 20, 20), blue);
    EXPECT_EQ (at (image, 49, 49), blue);
    EXPECT_EQ (at (image, 19, 35), 0u);
    EXPECT_EQ (at (image, 50, 35), 0u);
    EXPECT_EQ (at (image, 1, 40), 0u);

    // A clip that reaches the left edge (not a corner) draws the border there.
    const auto edge = paintThrough ({ 0, 30, 20, 20 });
    EXPECT_TRUE (borderOverBlue (edge, 1, 40));
    EXPECT_EQ (at (edge, 10, 40), blue);
    EXPECT_EQ (at (edge, 1, 20), 0u);
}

// Within its clip a repaint of part of the view paints what a repaint of the
// whole view paints there, and nothing outside it: a strip of an edge that a
// closing tooltip or menu uncovers shows the same border or selection outline
// as the rest of the edge (a selected view's strip got the plain border).
TEST_F (XGUISizablePaint, a_partial_repaint_paints_within_its_clip_what_a_whole_repaint_paints_there)
{
    const struct
    {
        const char* name;
        juce::uint32 background;
        bool gradient, selected, highlighted;
    } states[] {
        { "plain", blue, false, false, false },
        { "selected", blue, false, true, false },
        { "highlighted", blue, false, false, true },
        { "transparent", 0, false, false, false },
        { "transparent and selected", 0, false, true, false },
        { "gradient and selected", blue, true, true, false },
    };
    // Inside, along each edge (on it, one and two pixels in), strips of the
    // edges' middles, the corners, and crossing the view.
    const juce::Rectangle<int> clips[] {
        { 20, 20, 30, 30 }, { 0, 30, 20, 20 }, { 1, 30, 20, 20 }, { 2, 30, 20, 20 }, { 30, 76, 40, 4 },
        { 30, 77, 40, 2 },  { 80, 10, 20, 60 }, { 90, 10, 9, 60 }, { 10, 0, 80, 2 },  { 0, 0, 10, 10 },
        { 95, 75, 5, 5 },   { 40, 0, 20, 80 },
    };
    for (const auto& state : states)
    {
        view->xbackgroundColour = juce::Colour (state.background);
        view->xgradient = state.gradient;
        view->xgradientColour = juce::Colour (red);
        view->XsetSelected (state.selected);
        view->XsetHighlighted (state.highlighted);
        const auto whole = paintWhole();
        for (const auto& clip : clips)
        {
            const auto part = paintThrough (clip);
            int wrong = 0;
            for (int y = 0; y < part.getHeight(); ++y)
                for (int x = 0; x < part.getWidth(); ++x)
                    wrong += near (part.getPixelAt (x, y), clip.contains (x, y) ? whole.getPixelAt (x, y) : juce::Colour()) ? 0 : 1;
            EXPECT_EQ (wrong, 0) << state.name << ", clip " << clip.toString();
        }
    }
}

TEST_F (XGUISizablePaint, a_corner_repaint_of_a_selected_view_draws_the_orange_outline_over_a_rounded_body)
{
    view->xbackgroundColour = juce::Colour (blue);
    view->XsetSelected (true);
    const auto image = paintWhole();

    EXPECT_EQ (at (image, 1, 40), orange);
    EXPECT_EQ (at (image, 98, 40), orange);
    EXPECT_EQ (at (image, 50, 1), orange);
    EXPECT_EQ (at (image, 50, 78), orange);
    EXPECT_EQ (at (image, 4, 40), blue);      // 5 pixels wide, centred on the edge
    EXPECT_EQ (at (image, 50, 40), blue);

    // Highlighted instead of selected: red.
    view->XsetSelected (false);
    view->XsetHighlighted (true);
    const auto highlighted = paintWhole();
    EXPECT_EQ (at (highlighted, 1, 40), red);
    EXPECT_EQ (at (highlighted, 50, 78), red);
    EXPECT_FALSE (anyPixel (highlighted, orange));
}

TEST_F (XGUISizablePaint, an_unselected_corner_repaint_rounds_the_body_by_five_and_draws_the_border)
{
    view->xbackgroundColour = juce::Colour (blue);
    const auto image = paintWhole();

    EXPECT_TRUE (borderOverBlue (image, 1, 40));
    EXPECT_TRUE (borderOverBlue (image, 50, 1));
    EXPECT_EQ (at (image, 50, 40), blue);
    EXPECT_EQ (at (image, 3, 40), blue);

    // The body's corners are cut on a radius of 5: nothing in the very corner,
    // under half a pixel's cover two pixels down (a radius of 3 would cover
    // most of it), solid from five down.
    view->xborderColour = juce::Colours::transparentBlack;
    const auto body = paintWhole();
    EXPECT_EQ (body.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_LT (body.getPixelAt (0, 2).getAlpha(), 160);
    EXPECT_EQ (at (body, 0, 6), blue);
    EXPECT_EQ (at (body, 0, 40), blue);
    EXPECT_EQ (at (body, 98, 40), blue);
    EXPECT_EQ (body.getPixelAt (99, 79).getAlpha(), 0);

    // A transparent background and a transparent border: nothing at all.
    view->xbackgroundColour = juce::Colours::transparentWhite;
    view->xborderColour = juce::Colours::transparentBlack;
    const auto empty = paintWhole();
    EXPECT_FALSE (anyPixel (empty, blue));
    EXPECT_EQ (at (empty, 1, 40), 0u);
    EXPECT_EQ (at (empty, 50, 1), 0u);
}

TEST_F (XGUISizablePaint, a_transparent_view_draws_its_border_only_where_the_clip_reaches_an_edge)
{
    // Background transparent by default.
    const auto inside = paintThrough ({ 20, 20, 30, 30 });
    EXPECT_EQ (at (inside, 35, 35), 0u);
    EXPECT_EQ (at (inside, 20, 35), 0u);

    const auto whole = paintWhole();
    EXPECT_TRUE (borderOverNothing (whole, 1, 40));
    EXPECT_TRUE (borderOverNothing (whole, 98, 40));
    EXPECT_TRUE (borderOverNothing (whole, 50, 78));
    EXPECT_EQ (at (whole, 50, 40), 0u);
    EXPECT_EQ (at (whole, 3, 40), 0u);

    // The border colour comes from the model's name.
    m->XsetColours ("black", "lime", "white");
    view->XrefreshFromModel();
    EXPECT_TRUE (borderOverNothing (paintWhole(), 1, 40, 0xff00ff00));
}

TEST_F (XGUISizablePaint, the_gradient_runs_from_the_background_at_the_centre_to_its_colour_at_the_bottom_left)
{
    m->XsetBounds (0, 0, 100, 100);
    view->XrefreshFromModel();
    view->xbackgroundColour = juce::Colour (blue);
    view->xgradient = true;
    view->xgradientColour = juce::Colour (red);
    view->xborderColour = juce::Colours::transparentBlack;
    const auto image = paintWhole();

    const auto centre = image.getPixelAt (50, 50);
    EXPECT_GE (centre.getBlue(), 250);
    EXPECT_LE (centre.getRed(), 5);
    const auto corner = image.getPixelAt (3, 96);   // about 0.93 of the way out
    EXPECT_GE (corner.getRed(), 220);
    EXPECT_LE (corner.getBlue(), 40);
    const auto halfway = image.getPixelAt (50, 85);  // about half way
    EXPECT_NEAR (halfway.getRed(), 127, 20);
    EXPECT_NEAR (halfway.getBlue(), 127, 20);
}

TEST_F (XGUISizablePaint, a_view_without_a_sizable_model_paints_nothing)
{
    view->xbackgroundColour = juce::Colour (blue);
    view->XsetSelected (true);
    m.reset();
    const auto image = paintWhole();
    EXPECT_FALSE (anyPixel (image, blue));
    EXPECT_FALSE (anyPixel (image, orange));
}

// The stroked outlines are kept by size and scale: views of many sizes and
// scales painted in turn (more sizes than are kept, each visited twice) each
// draw the very pixels the framework's own stroke draws.
TEST_F (XGUISizablePaint, the_border_and_the_selection_outline_are_the_frameworks_strokes_at_every_size_and_scale)
{
    const juce::Point<int> sizes[] = { { 100, 80 }, { 60, 40 }, { 250, 200 }, { 30, 30 }, { 101, 80 }, { 100, 81 },
                                       { 12, 300 }, { 300, 12 }, { 77, 55 }, { 140, 90 }, { 10, 10 } };
    const auto paintedAt = [] (int w, int h, float scale, const std::function<void (juce::Graphics&)>& paint) {
        juce::Image image (juce::Image::ARGB, w * 2, h * 2, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
        return image;
    };
    const auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return false;
        return true;
    };

    for (int pass = 0; pass < 2; ++pass)
        for (const auto size : sizes)
            for (const bool selected : { false, true })
                for (const float scale : { 1.0f, 1.5f })
                {
                    const int w = size.x, h = size.y;
                    SCOPED_TRACE (juce::String (w) + " x " + juce::String (h) + (selected ? " selected" : "") + " at "
                                  + juce::String (scale));
                    view->setSize (w, h);
                    view->XsetSelected (selected);
                    const auto painted = paintedAt (w, h, scale, [&] (juce::Graphics& g) { view->paint (g); });
                    const auto framework = paintedAt (w, h, scale, [&] (juce::Graphics& g) {
                        if (selected)
                        {
                            g.setColour (juce::Colour (orange));
                            g.drawRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h), 5.0f, 5.0f);
                        }
                        else
                        {
                            g.setColour (juce::Colour (border));
                            g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), 3.0f, 1.0f);
                        }
                    });
                    EXPECT_FALSE (same (painted, juce::Image (juce::Image::ARGB, w * 2, h * 2, true))) << "drew an outline";
                    EXPECT_TRUE (same (painted, framework));
                }
}
