#include "ui/views/XPreparedTextLine.h"

void XPreparedTextLine::XdrawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                   juce::Justification justification, bool useEllipsesIfTooBig)
{
    if (text.isEmpty() || ! g.getInternalContext().clipRegionIntersects (area.getSmallestIntegerContainer()))
        return;

    const auto font = g.getCurrentFont();
    if (! xlaidOut || text != xtext || font != xfont || area != xarea || justification != xjustification
        || useEllipsesIfTooBig != xuseEllipses)
    {
        xtext = text;
        xfont = font;
        xarea = area;
        xjustification = justification;
        xuseEllipses = useEllipsesIfTooBig;
        if (xglyphs == nullptr)
            xglyphs = std::make_unique<juce::GlyphArrangement>();
        xglyphs->clear();
        xglyphs->addCurtailedLineOfText (font, text, 0.0f, 0.0f, area.getWidth(), useEllipsesIfTooBig);
        xglyphs->justifyGlyphs (0, xglyphs->getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                justification);
        xlaidOut = true;
        ++xnumLayouts;
    }
    xglyphs->draw (g);
}
