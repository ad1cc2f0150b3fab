#pragma once
#include "core/Juce.h"
#include <memory>

// One line of text drawn as juce::Graphics::drawText draws it (curtailed to
// the width of its area, with or without an ellipsis, justified in the area,
// in the context's current font and fill), with its glyphs laid out once and
// kept: they are laid out again only when the text, the font, the area, the
// justification or the ellipsis choice differs from the last call.
//
// Views that repaint the same texts often keep one per text; the framework's
// own cache of laid-out lines holds too few of them for a screen of views.
// Message thread only.
class XPreparedTextLine
{
public:
    void XdrawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification,
                    bool useEllipsesIfTooBig);
    void XdrawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification,
                    bool useEllipsesIfTooBig)
    {
        XdrawText (g, text, area.toFloat(), justification, useEllipsesIfTooBig);
    }

    // The number of times the glyphs were laid out.
    int XgetNumLayouts() const { return xnumLayouts; }

private:
    struct XLaidOut
    {
        juce::String text;
        juce::Font font;
        juce::Rectangle<float> area;
        juce::Justification justification { 0 };
        bool useEllipses = false;
        juce::GlyphArrangement glyphs;
    };

    // Made at the first layout: a font and an arrangement each take memory
    // of their own when made, and most views are made and deleted far more
    // often than they are painted.
    std::unique_ptr<XLaidOut> xlaidOut;
    int xnumLayouts = 0;
};
