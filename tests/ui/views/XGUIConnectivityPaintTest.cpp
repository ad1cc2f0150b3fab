/*
 * Paints module views into off-screen ARGB images and checks chosen pixels. Each test sets up a
 * module and its view through the fixture, calls the view's paint directly and compares the image
 * with fixed colours at coordinates worked out from the layout. Solid areas such as the name bar
 * and the icons are compared exactly, while smoothed text is searched for with a tolerance.
 * Because every image starts out transparent, an alpha of 0 shows that nothing was painted at a
 * point.
 */
#include "ConnectivityFixture.h"

using namespace viewtest;

namespace
{
    // These are the ARGB values of JUCE's named colours, so a bar set up with "navy" must match
    // exactly.
    constexpr juce::uint32 navy = 0xff000080;
    constexpr juce::uint32 green = 0xff008000;
    constexpr juce::uint32 magenta = 0xffff00ff;

    class XGUIConnectivityPaint : public ConnectivityFixture
    {
    protected:
        // A 120 x 100 view with a navy name bar and white text.
        ModuleView& namedView (int namePosition)
        {
            // The counter goes up before use, so repeated calls in one test give the ids m1, m2,
            // m3 and the views never share a module.
            auto& m = module ("m" + std::to_string (++made), "", "", 0, 0, 120, 100);
            m.XsetColours ("navy", "transparent", "white");
            m.XsetName ("N");
            auto& view = viewOf (m, 0, 0);
            view.XsetNamePosition (namePosition);
            return view;
        }

        // Calls paint itself rather than taking a component snapshot, so child components do not
        // appear in the image.
        static juce::Image paintOf (juce::Component& view)
        {
            juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
            juce::Graphics g (image);
            view.paint (g);
            return image;
        }

        // With one colour throughout, any pixel inside the drawn icon shows it, even after
        // scaling.
        static juce::Image solid (int w, int h, juce::uint32 argb)
        {
            juce::Image image (juce::Image::ARGB, w, h, true);
            image.clear (image.getBounds(), juce::Colour (argb));
            return image;
        }

        static juce::uint32 at (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

        // Whether any pixel of the area is close to the colour (text is smoothed).
        static bool anyNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour c, int tolerance = 40)
        {
            // Right and bottom are exclusive: { 18, 34, 30, 10 } covers x 18 to 47 and y 34 to 43.
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto p = image.getPixelAt (x, y);
                    // The alpha limit drops faint glyph edges and the half-transparent highlight
                    // band. With the default tolerance, white matches when each channel is above
                    // 215.
                    if (p.getAlpha() > 200 && std::abs (p.getRed() - c.getRed()) < tolerance
                        && std::abs (p.getGreen() - c.getGreen()) < tolerance && std::abs (p.getBlue() - c.getBlue()) < tolerance)
                        return true;
                }
            return false;
        }

        int made = 0;
    };
}

TEST_F (XGUIConnectivityPaint, the_name_bar_by_its_position)
{
    // The probe points sit just inside and just outside the expected rectangle. For position 1,
    // (3, 2, 114, 15) covers y 2 to 16, so y = 5 and 15 hit the bar while 1 and 18 miss it.
    struct Row { int position; std::vector<juce::Point<int>> bar, notBar; };
    const Row rows[] = {
        { 1, { { 8, 5 }, { 111, 15 } }, { { 8, 1 }, { 8, 18 }, { 8, 50 } } },          // (3, 2, 114, 15)
        { 2, { { 5, 8 }, { 15, 93 } }, { { 1, 50 }, { 19, 50 }, { 60, 9 } } },           // (3, 3, 15, 94)
        { 3, { { 104, 8 }, { 114, 93 } }, { { 100, 50 }, { 118, 50 }, { 60, 9 } } },     // (102, 3, 15, 94)
        { 0, {}, { { 8, 5 }, { 5, 50 }, { 110, 50 } } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.position);
        auto& view = namedView (row.position);
        const auto image = paintOf (view);
        for (auto p : row.bar)
            EXPECT_EQ (at (image, p.x, p.y), navy) << p.x << "," << p.y;
        for (auto p : row.notBar)
            EXPECT_NE (at (image, p.x, p.y), navy) << p.x << "," << p.y;
        saveScreenshot (image, "name_bar_" + juce::String (row.position));
    }
    EXPECT_EQ (namedView (1).XgetComponentName(), "N");

    ModuleView loose (nullptr);
    // Cleared after construction, so the check below sees just what the getter logs.
    log.clear();
    EXPECT_EQ (loose.XgetComponentName(), "");
    EXPECT_EQ (errors(), std::vector<std::string> { "XGUINamedComponent::XgetComponentName : Null data model" });
}

TEST_F (XGUIConnectivityPaint, a_small_icon_sits_above_the_bar_and_a_tall_one_below_it)
{
    auto& small = namedView (1);
    // The icon is centred at x = (120 - 20) / 2 = 50, and its height of 10 pushes the bar from y =
    // 3 down to 13.
    small.xsetIcon (solid (20, 10, green), 20, 10);
    auto image = paintOf (small);
    EXPECT_EQ (at (image, 60, 5), green);    // centred at y = 3: (50, 3, 20, 10)
    EXPECT_NE (at (image, 45, 5), green);
    EXPECT_EQ (at (image, 8, 16), navy);     // the bar below it at y = 13
    EXPECT_NE (at (image, 8, 11), navy);
    saveScreenshot (image, "name_bar_small_icon");

    auto& tall = namedView (1);
    // At 30 high the icon goes under the bar instead, at y = 3 + 15 = 18.
    tall.xsetIcon (solid (20, 30, magenta), 20, 30);
    image = paintOf (tall);
    EXPECT_EQ (at (image, 8, 6), navy);       // the bar at y = 3
    EXPECT_EQ (at (image, 60, 30), magenta);  // the icon below it at y = 18
    EXPECT_NE (at (image, 60, 12), magenta);
    saveScreenshot (image, "name_bar_tall_icon");

    // A wide icon is scaled down to the view's width less 2.
    auto& wide = namedView (1);
    // The scale is 118 / 240, which turns the height of 10 into 4.9, cut to 4. The icon then
    // covers y 3 to 6, so y = 8 is past it.
    wide.xsetIcon (solid (240, 10, green), 240, 10);
    image = paintOf (wide);
    EXPECT_EQ (at (image, 60, 4), green);   // (1, 3, 118, 4)
    EXPECT_NE (at (image, 0, 4), green);
    EXPECT_NE (at (image, 60, 8), green);

    // Moving leaves the icon out; the bar stays.
    tall.xmoving = true;
    image = paintOf (tall);
    EXPECT_NE (at (image, 60, 30), magenta);
    EXPECT_EQ (at (image, 8, 6), navy);
    tall.xmoving = false;
}

TEST_F (XGUIConnectivityPaint, point_labels_the_highlight_band_and_lime_labels)
{
    // Three inputs and two outputs; the middle input is left without a label to prove that its row
    // stays blank.
    auto& m = module ("labels", "ppp", "pp", 0, 0, 200, 150);
    m.XsetColours ("navy", "transparent", "white");
    m.XgetInputPoint (0)->XsetLabel ("In A");
    m.XgetInputPoint (2)->XsetLabel ("In C");
    m.XgetOutputPoint (0)->XsetLabel ("Out A");
    // Sets just the default label, which must be painted when the point has no label of its own.
    m.XgetOutputPoint (1)->XsetDefaultLabel ("Out B");
    auto& view = viewOf (m);
    const auto white = juce::Colours::white;
    const auto lime = juce::Colour (XGUIConnectivityComponent::XHIGHLIGHT_LABEL);

    auto image = paintOf (view);
    saveScreenshot (image, "connectivity_labels");
    // Inputs: left-justified from x = 18 in rows of 10 from y = 34; the empty label is skipped.
    EXPECT_TRUE (anyNear (image, { 18, 34, 30, 10 }, white));
    // Probes y 46 to 51 of the middle row, which keeps clear of glyphs from the rows above and
    // below.
    EXPECT_FALSE (anyNear (image, { 18, 46, 79, 6 }, white));
    EXPECT_TRUE (anyNear (image, { 18, 54, 30, 10 }, white));
    EXPECT_FALSE (anyNear (image, { 60, 34, 37, 30 }, white));   // short labels stay left
    // Outputs (layout 4): right-justified, ending at 100 + 81 = 181.
    EXPECT_TRUE (anyNear (image, { 150, 34, 31, 10 }, white));
    EXPECT_TRUE (anyNear (image, { 150, 44, 31, 10 }, white));
    EXPECT_FALSE (anyNear (image, { 100, 34, 30, 20 }, white));
    EXPECT_FALSE (anyNear (image, { 0, 0, 200, 150 }, lime));
    // The baseline for the band: the same pixel is transparent until inputs are highlighted.
    EXPECT_EQ (image.getPixelAt (100, 50).getAlpha(), 0);

    // Two highlighted inputs: a grey band from (18, 34), 164 wide and 22
    // high, and the first two labels (the second is empty) in lime.
    view.XsetHighlightedInputs (2);
    image = paintOf (view);
    saveScreenshot (image, "connectivity_highlight");
    // This point lies between the input and output labels, so it shows the band alone.
    const auto band = image.getPixelAt (100, 50);
    EXPECT_GT (band.getAlpha(), 100);
    EXPECT_LT (band.getAlpha(), 160);
    EXPECT_EQ (band.getRed(), band.getGreen());
    EXPECT_EQ (band.getGreen(), band.getBlue());
    // The band ends at 34 + 22 = 56, so y = 58 is clear of it.
    EXPECT_EQ (image.getPixelAt (100, 58).getAlpha(), 0);   // below the band
    EXPECT_EQ (image.getPixelAt (15, 50).getAlpha(), 0);    // left of it
    EXPECT_TRUE (anyNear (image, { 18, 34, 30, 10 }, lime));
    EXPECT_FALSE (anyNear (image, { 18, 34, 30, 10 }, white));
    EXPECT_TRUE (anyNear (image, { 18, 54, 30, 10 }, white));
    EXPECT_FALSE (anyNear (image, { 18, 54, 30, 10 }, lime));
    EXPECT_TRUE (anyNear (image, { 150, 34, 31, 20 }, white));   // outputs not highlighted

    // Moving: no labels, no band.
    view.xmoving = true;
    // The highlight count is still 2 here, so the missing band and labels come from the moving
    // flag.
    image = paintOf (view);
    EXPECT_FALSE (anyNear (image, { 18, 34, 30, 10 }, lime));
    EXPECT_EQ (image.getPixelAt (100, 50).getAlpha(), 0);
    view.xmoving = false;
}
