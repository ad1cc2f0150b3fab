/*
 * Draws one line of text on small off-screen images by two routes, through the prepared line and
 * through juce::Graphics::drawText, and compares the pixels. A Line carries one set of drawing
 * arguments, and the drawing helpers hand both routes the same kind of fresh canvas. The tests
 * draw a base line, change one thing about it, and draw again with the same prepared object.
 * Pixels show whether the result is right, while the layout and render counters show whether kept
 * work was reused or done again. The first tests want exact equality for text in the context's
 * colour; the later ones use an image of the line in a given colour and mostly allow one step per
 * channel.
 */
#include "ui/views/XPreparedTextLine.h"
#include <functional>
#include <gtest/gtest.h>

namespace
{
    struct Line
    {
        juce::String text;
        juce::Font font;
        juce::Rectangle<float> area;
        juce::Justification justification;
        bool useEllipses;
    };

    // The final true clears the image to transparent black, so whatever draw puts there can be
    // told from an untouched pixel. White is set before draw runs, which is why the plain drawing
    // helpers need no colour of their own. An Image is a counted handle, so returning it copies no
    // pixels.
    juce::Image drawn (const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, 160, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        draw (g);
        return image;
    }

    juce::Image drawnByFramework (const Line& l)
    {
        return drawn ([&] (juce::Graphics& g) {
            g.setFont (l.font);
            g.drawText (l.text, l.area, l.justification, l.useEllipses);
        });
    }

    // The prepared object comes from the caller by reference because what it keeps between two
    // drawings is the thing under test; a fresh one in here would hide any reuse.
    juce::Image drawnPrepared (XPreparedTextLine& prepared, const Line& l)
    {
        return drawn ([&] (juce::Graphics& g) {
            g.setFont (l.font);
            prepared.XdrawText (g, l.text, l.area, l.justification, l.useEllipses);
        });
    }

    // Walks the size of a, so the answer covers b only where a reaches. The images compared here
    // have equal sizes: they come from drawn or are made to the size of the first.
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return false;
        return true;
    }

    // Compares with a cleared image of the same size, so a filled background also counts as a
    // pixel. It answers "was text drawn?" only on a transparent canvas.
    bool anyPixel (const juce::Image& image)
    {
        return ! samePixels (image, juce::Image (juce::Image::ARGB, image.getWidth(), image.getHeight(), true));
    }

    // Too long for its area, so that the ellipsis and the width matter.
    const Line first { "Mac Addr. : 00-1A-2B", juce::Font (15.0f), { 3.0f, 5.0f, 65.0f, 15.0f },
                       juce::Justification::centredRight, true };
}

TEST (XPreparedTextLine, draws_the_pixels_the_framework_draws_and_lays_out_once_for_the_same_line)
{
    XPreparedTextLine prepared;
    const auto once = drawnPrepared (prepared, first);
    // Without this, two blank images would agree and the comparisons below would pass with no text
    // drawn.
    EXPECT_TRUE (anyPixel (once));
    EXPECT_TRUE (samePixels (once, drawnByFramework (first)));
    EXPECT_TRUE (samePixels (drawnPrepared (prepared, first), once));
    // Two drawings of an equal line have gone through the same object, so a count of 1 means that
    // the second used the layout of the first.
    EXPECT_EQ (prepared.XgetNumLayouts(), 1);
}

TEST (XPreparedTextLine, any_change_of_the_line_is_drawn_as_the_framework_draws_the_new_line)
{
    const struct
    {
        const char* what;
        // Edits a copy of the base line in place, so a case names just the argument that differs
        // and the others stay equal.
        std::function<void (Line&)> change;
    } changes[] = {
        { "text", [] (Line& l) { l.text = "IP Addr. : 10.0.1.5"; } },
        { "font height", [] (Line& l) { l.font = juce::Font (11.0f); } },
        { "font style", [] (Line& l) { l.font = juce::Font (15.0f, juce::Font::bold); } },
        { "position", [] (Line& l) { l.area = l.area.translated (40.0f, 6.0f); } },
        { "width", [] (Line& l) { l.area = l.area.withWidth (120.0f); } },
        { "justification", [] (Line& l) { l.justification = juce::Justification::centredLeft; } },
        { "ellipsis", [] (Line& l) { l.useEllipses = false; } },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        XPreparedTextLine prepared;
        const auto before = drawnPrepared (prepared, first);
        auto changed = first;
        c.change (changed);
        const auto after = drawnPrepared (prepared, changed);
        // Makes sure the change can be seen at all. If it could not, an outdated layout would
        // still match the framework and the next check would prove nothing.
        EXPECT_FALSE (samePixels (after, before));
        EXPECT_TRUE (samePixels (after, drawnByFramework (changed)));
        // This holds for "position" too: moving the area by (40, 6) without touching the text or
        // the size counts as a new layout, not as a shift of the old one.
        EXPECT_EQ (prepared.XgetNumLayouts(), 2);
    }
}

TEST (XPreparedTextLine, draws_nothing_for_an_empty_text_or_outside_the_clip)
{
    XPreparedTextLine prepared;
    auto empty = first;
    empty.text = {};
    EXPECT_FALSE (anyPixel (drawnPrepared (prepared, empty)));

    const auto clipped = drawn ([&] (juce::Graphics& g) {
        // The clip leaves x from 100 to 160, while the line's area ends at x = 3 + 65 = 68, so the
        // two do not meet.
        g.reduceClipRegion (100, 0, 60, 40);
        g.setFont (first.font);
        prepared.XdrawText (g, first.text, first.area, first.justification, first.useEllipses);
    });
    EXPECT_FALSE (anyPixel (clipped));
    // Read after both drawings, so a count of 0 covers the empty text as well as the clipped line:
    // neither may cost a layout.
    EXPECT_EQ (prepared.XgetNumLayouts(), 0);
}

// --- drawn from an image of the line ------------------------------------------------------------

namespace
{
    // The largest difference of one channel between the two images.
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                // The channels are bytes that widen to int before the subtraction, so a negative
                // difference survives until abs. Alpha has its own step below because jmax takes
                // at most four values.
                largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()));
                largest = juce::jmax (largest, std::abs (p.getAlpha() - q.getAlpha()));
            }
        return largest;
    }

    // The line in colour over a background, by the framework and from the image.
    juce::Image onBackground (juce::Colour background, const std::function<void (juce::Graphics&)>& draw)
    {
        // The fill is blended onto a cleared canvas: a half-transparent background stays
        // half-transparent, and transparentBlack leaves the canvas empty, so anyPixel still works
        // on it.
        return drawn ([&] (juce::Graphics& g) {
            g.fillAll (background);
            draw (g);
        });
    }

    juce::Image drawnInColour (XPreparedTextLine& prepared, const Line& l, juce::Colour colour, juce::Colour background)
    {
        return onBackground (background, [&] (juce::Graphics& g) {
            g.setFont (l.font);
            // The colour is passed as an argument and the context stays white, so a result in
            // white for another colour would show that the argument was ignored. The area is
            // rounded to whole pixels, as in the framework's counterpart below; the base line's 3,
            // 5, 65, 15 lose nothing by it.
            prepared.XdrawTextInColour (g, l.text, l.area.toNearestInt(), l.justification, l.useEllipses, colour);
        });
    }

    juce::Image drawnByFrameworkInColour (const Line& l, juce::Colour colour, juce::Colour background)
    {
        return onBackground (background, [&] (juce::Graphics& g) {
            g.setFont (l.font);
            g.setColour (colour);
            g.drawText (l.text, l.area.toNearestInt(), l.justification, l.useEllipses);
        });
    }
}

TEST (XPreparedTextLine, a_line_drawn_from_its_image_looks_as_the_framework_draws_it_over_any_background)
{
    const struct
    {
        const char* what;
        juce::Colour colour, background;
    } cases[] = {
        { "white on the online green", juce::Colours::white, juce::Colour (0xff008000) },
        { "light grey on the offline grey", juce::Colour (0xffd3d3d3), juce::Colour (0xff808080) },
        { "black on nothing", juce::Colours::black, juce::Colours::transparentBlack },
        { "half-transparent red on half-transparent blue", juce::Colours::red.withAlpha (0.5f), juce::Colours::blue.withAlpha (0.5f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XPreparedTextLine prepared;
        const auto framework = drawnByFrameworkInColour (first, c.colour, c.background);
        const auto fromImage = drawnInColour (prepared, first, c.colour, c.background);
        // The background alone is the reference here, since anyPixel would be true for a filled
        // canvas even if no text had been drawn.
        ASSERT_FALSE (samePixels (framework, onBackground (c.background, [] (juce::Graphics&) {})));
        // The image holds each glyph's coverage blended once; where two
        // glyphs' edges share a pixel the order of the two blends may round
        // one step apart.
        EXPECT_LE (largestDifference (fromImage, framework), 1);
        // No tolerance this time: both drawings come from the same kept image, so they must agree
        // exactly, and the counts below must stay at 1 after two drawings.
        EXPECT_TRUE (samePixels (drawnInColour (prepared, first, c.colour, c.background), fromImage));
        EXPECT_EQ (prepared.XgetNumRenders(), 1);
        EXPECT_EQ (prepared.XgetNumLayouts(), 1);
    }
}

TEST (XPreparedTextLine, a_line_drawn_from_its_image_is_rendered_again_for_any_change_of_the_line_or_its_colour)
{
    const auto background = juce::Colour (0xff008000);
    const struct
    {
        const char* what;
        // The colour is a second parameter because Line does not hold it, yet it must also lead to
        // a new image.
        std::function<void (Line&, juce::Colour&)> change;
    } changes[] = {
        { "text", [] (Line& l, juce::Colour&) { l.text = "IP Addr. : 10.0.1.5"; } },
        { "one character", [] (Line& l, juce::Colour&) { l.text = "Mad Addr. : 00-1A-2B"; } },
        { "font height", [] (Line& l, juce::Colour&) { l.font = juce::Font (11.0f); } },
        { "font style", [] (Line& l, juce::Colour&) { l.font = juce::Font (15.0f, juce::Font::bold); } },
        { "position", [] (Line& l, juce::Colour&) { l.area = l.area.translated (40.0f, 6.0f); } },
        { "width", [] (Line& l, juce::Colour&) { l.area = l.area.withWidth (120.0f); } },
        { "justification", [] (Line& l, juce::Colour&) { l.justification = juce::Justification::centredLeft; } },
        { "ellipsis", [] (Line& l, juce::Colour&) { l.useEllipses = false; } },
        { "colour", [] (Line&, juce::Colour& c) { c = juce::Colours::yellow; } },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        XPreparedTextLine prepared;
        const auto before = drawnInColour (prepared, first, juce::Colours::white, background);
        auto changed = first;
        auto colour = juce::Colours::white;
        c.change (changed, colour);
        const auto after = drawnInColour (prepared, changed, colour, background);
        EXPECT_FALSE (samePixels (after, before));
        EXPECT_LE (largestDifference (after, drawnByFrameworkInColour (changed, colour, background)), 1);
        // One render for the base line and one for the changed one. "One character" keeps the
        // length of the text and alters a single letter, so comparing lengths would not be enough
        // to notice it.
        EXPECT_EQ (prepared.XgetNumRenders(), 2);
    }
}

TEST (XPreparedTextLine, a_scaled_context_is_given_the_glyphs_and_nothing_empty_or_clipped_is_rendered)
{
    XPreparedTextLine prepared;
    const auto scaledBy = [&] (const std::function<void (juce::Graphics&)>& draw) {
        return drawn ([&] (juce::Graphics& g) {
            // At 1.5 the line's area ends at x = 68 * 1.5 = 102 and y = 20 * 1.5 = 30, still
            // within the 160 by 40 canvas, so the edge of the image cuts nothing off.
            g.addTransform (juce::AffineTransform::scale (1.5f));
            g.setFont (first.font);
            draw (g);
        });
    };
    const auto scaled = scaledBy ([&] (juce::Graphics& g) {
        prepared.XdrawTextInColour (g, first.text, first.area.toNearestInt(), first.justification, first.useEllipses,
                                    juce::Colours::white);
    });
    // Exact equality is asked for, unlike the tolerance of one step above, because under a scale
    // the glyphs themselves are drawn; the count of 0 below confirms that no image was made.
    EXPECT_TRUE (samePixels (scaled, scaledBy ([&] (juce::Graphics& g) {
        g.setColour (juce::Colours::white);
        g.drawText (first.text, first.area.toNearestInt(), first.justification, first.useEllipses);
    })));
    EXPECT_EQ (prepared.XgetNumRenders(), 0);

    XPreparedTextLine blank;
    auto spaces = first;
    // Spaces are a text that is not empty but has no visible glyphs, so they take a different case
    // from the empty string below.
    spaces.text = "   ";
    EXPECT_FALSE (anyPixel (drawnInColour (blank, spaces, juce::Colours::white, juce::Colours::transparentBlack)));
    auto empty = first;
    empty.text = {};
    EXPECT_FALSE (anyPixel (drawnInColour (blank, empty, juce::Colours::white, juce::Colours::transparentBlack)));

    XPreparedTextLine outside;
    // The returned image is dropped on purpose: this block looks at the render count alone, with
    // the same clip as in the earlier test, which the line does not reach.
    drawn ([&] (juce::Graphics& g) {
        g.reduceClipRegion (100, 0, 60, 40);
        g.setFont (first.font);
        outside.XdrawTextInColour (g, first.text, first.area.toNearestInt(), first.justification, first.useEllipses,
                                   juce::Colours::white);
    });
    EXPECT_EQ (outside.XgetNumRenders(), 0);
}
