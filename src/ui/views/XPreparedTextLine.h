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
    juce::String xtext;
    juce::Font xfont;
    juce::Rectangle<float> xarea;
    juce::Justification xjustification { 0 };
    bool xuseEllipses = false;
    bool xlaidOut = false;
    int xnumLayouts = 0;
    // Made at the first layout: an empty arrangement already reserves room
    // for many glyphs, and most views are made and deleted far more often
    // than their texts are laid out.
    std::unique_ptr<juce::GlyphArrangement> xglyphs;
};
