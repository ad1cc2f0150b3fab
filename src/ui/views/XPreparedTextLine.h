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

    // The same line in one colour, with its glyphs also rendered once into an
    // image of their own and that image drawn while the context draws one
    // pixel per unit: a glyph costs the renderer a copy and a clip of its
    // outline's coverage each time, an image of the line one blend per pixel.
    // The pixels are the glyphs' own, but where two glyphs' edges share a
    // pixel the two blends are done in another order and may round one step
    // apart. The image is rendered again when the line is laid
    // out again or the colour differs; a scaled context or a vector device
    // (printing) is given the glyphs. Leaves the context's fill as the colour.
    void XdrawTextInColour (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                            juce::Justification justification, bool useEllipsesIfTooBig, juce::Colour colour);

    // The number of times the glyphs were laid out, and rendered into the image.
    int XgetNumLayouts() const { return xnumLayouts; }
    int XgetNumRenders() const { return xnumRenders; }

private:
    struct XLaidOut
    {
        juce::String text;
        juce::Font font;
        juce::Rectangle<float> area;
        juce::Justification justification { 0 };
        bool useEllipses = false;
        juce::GlyphArrangement glyphs;

        // The glyphs rendered in renderedColour, the image's top left at
        // renderedAt; not valid until rendered and after a new layout.
        juce::Image rendered;
        juce::Colour renderedColour;
        juce::Point<int> renderedAt;
        bool renderedValid = false;
    };

    // The line laid out for the call (again when it differs); null when there
    // is nothing to draw: an empty text, or an area outside the clip.
    XLaidOut* xlayOut (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification,
                       bool useEllipsesIfTooBig);
    void xrender (XLaidOut& line, juce::Colour colour);

    // Made at the first layout: a font and an arrangement each take memory
    // of their own when made, and most views are made and deleted far more
    // often than they are painted.
    std::unique_ptr<XLaidOut> xlaidOut;
    int xnumLayouts = 0;
    int xnumRenders = 0;
};
