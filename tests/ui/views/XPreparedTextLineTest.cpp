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

    juce::Image drawnPrepared (XPreparedTextLine& prepared, const Line& l)
    {
        return drawn ([&] (juce::Graphics& g) {
            g.setFont (l.font);
            prepared.XdrawText (g, l.text, l.area, l.justification, l.useEllipses);
        });
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return false;
        return true;
    }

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
    EXPECT_TRUE (anyPixel (once));
    EXPECT_TRUE (samePixels (once, drawnByFramework (first)));
    EXPECT_TRUE (samePixels (drawnPrepared (prepared, first), once));
    EXPECT_EQ (prepared.XgetNumLayouts(), 1);
}

TEST (XPreparedTextLine, any_change_of_the_line_is_drawn_as_the_framework_draws_the_new_line)
{
    const struct
    {
        const char* what;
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
        EXPECT_FALSE (samePixels (after, before));
        EXPECT_TRUE (samePixels (after, drawnByFramework (changed)));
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
        g.reduceClipRegion (100, 0, 60, 40);
        g.setFont (first.font);
        prepared.XdrawText (g, first.text, first.area, first.justification, first.useEllipses);
    });
    EXPECT_FALSE (anyPixel (clipped));
    EXPECT_EQ (prepared.XgetNumLayouts(), 0);
}
