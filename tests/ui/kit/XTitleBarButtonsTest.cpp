/*
 * Checks the embedded title bar pictures and the static lookups that turn a button kind into a
 * picture name, a tooltip text id and a decoded image. The first test loads twelve PNGs by name
 * and judges their pixels with coverageOf, at full size and scaled down. The second sends a table
 * of kinds, among them -1 and 14, through the three lookups. No title bar is built here.
 */
#include "KitFixture.h"
#include "core/app/XResources.h"
#include "ui/kit/XTitleBarButtons.h"

namespace
{
    class XTitleBarButtons_ : public KitFixture {};

    // Pixels drawn at least half opaque, and whether all of them are light.
    struct Coverage
    {
        // With nothing drawn, allLight keeps its starting value true, so a test has to look at
        // drawn as well.
        int drawn = 0;
        bool allLight = true;
    };

    Coverage coverageOf (const juce::Image& image)
    {
        Coverage c;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Faint edge pixels are skipped, so they neither raise the count nor spoil
                // allLight.
                if (p.getAlpha() < 0x80)
                    continue;
                ++c.drawn;
                c.allLight = c.allLight && p.getBrightness() > 0.8f;
            }
        return c;
    }
}

// Each image is a PNG with transparency, light strokes on it, a glyph that
// still has solid pixels scaled down to the title bar's 13 x 13.
TEST_F (XTitleBarButtons_, every_button_image_decodes_to_a_light_glyph_on_transparency)
{
    const char* names[] = { "CloseButton_png", "SaveButton_png", "PinButton_png", "PinnedButton_png",
                            "TileButton_png", "TileResumeButton_png", "MuteButton_png", "UnmuteButton_png",
                            "MaximizeButton_png", "MinimizeButton_png", "ResumeButton_png", "DeviceResource_png" };
    juce::Array<juce::Image> seen;
    for (auto* name : names)
    {
        SCOPED_TRACE (name);
        const auto data = XResources::XgetResourceData (name);
        // This has to stop the test: there would be nothing to decode below.
        ASSERT_GT (data.getSize(), 0u);
        const auto image = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
        ASSERT_TRUE (image.isValid());
        EXPECT_TRUE (image.hasAlphaChannel());
        EXPECT_EQ (image.getWidth(), 25);
        EXPECT_EQ (image.getHeight(), 25);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);

        const auto full = coverageOf (image);
        EXPECT_GT (full.drawn, 20);
        // Integer division makes the limit 312, so 21 to 311 drawn pixels pass: a glyph, neither
        // blank nor a filled square.
        EXPECT_LT (full.drawn, 25 * 25 / 2);
        EXPECT_TRUE (full.allLight);

        const auto small = image.rescaled (13, 13, juce::Graphics::highResamplingQuality);
        EXPECT_GT (coverageOf (small).drawn, 5);

        for (auto& other : seen)   // twelve different glyphs
        {
            bool same = true;
            // Both loops stop at the first pixel that differs; same stays true only for two equal
            // pictures.
            for (int y = 0; y < 25 && same; ++y)
                for (int x = 0; x < 25 && same; ++x)
                    same = other.getPixelAt (x, y) == image.getPixelAt (x, y);
            EXPECT_FALSE (same);
        }
        seen.add (image);
    }
}

TEST_F (XTitleBarButtons_, kinds_name_their_image_and_tooltip)
{
    struct Case
    {
        int kind;
        const char* resource;
        int tooltip;
    };
    const Case cases[] = {
        { 0, "CloseButton_png", 37 }, { 1, "SaveButton_png", 17 }, { 2, "PinButton_png", -1 },
        { 3, "PinnedButton_png", -1 }, { 4, "TileButton_png", 21 }, { 5, "TileResumeButton_png", 22 },
        { 6, "MuteButton_png", 18 }, { 7, "UnmuteButton_png", 19 }, { 8, "MaximizeButton_png", 38 },
        { 9, "MinimizeButton_png", 40 }, { 10, "ResumeButton_png", 39 }, { 11, "", -1 }, { 12, "", -1 },
        { 13, "DeviceResource_png", 41 }, { -1, "", -1 }, { 14, "", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        EXPECT_EQ (XTitleBarButtons::XgetImageResourceName (c.kind), c.resource);
        EXPECT_EQ (XTitleBarButtons::XgetTooltipTextId (c.kind), c.tooltip);
        // The resource column also serves as the expectation for loading: the image is valid
        // exactly when the row names a resource.
        EXPECT_EQ (XTitleBarButtons::XloadImage (c.kind).isValid(), juce::String (c.resource).isNotEmpty());
    }
}
