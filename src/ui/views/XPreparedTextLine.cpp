#include "ui/views/XPreparedTextLine.h"

void XPreparedTextLine::XdrawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                   juce::Justification justification, bool useEllipsesIfTooBig)
{
    if (text.isEmpty() || ! g.getInternalContext().clipRegionIntersects (area.getSmallestIntegerContainer()))
        return;

    const auto font = g.getCurrentFont();
    auto* line = xlaidOut.get();
    if (line == nullptr || text != line->text || font != line->font || area != line->area
        || justification != line->justification || useEllipsesIfTooBig != line->useEllipses)
    {
        if (line == nullptr)
        {
            xlaidOut = std::make_unique<XLaidOut>();
            line = xlaidOut.get();
        }
        line->text = text;
        line->font = font;
        line->area = area;
        line->justification = justification;
        line->useEllipses = useEllipsesIfTooBig;
        line->glyphs.clear();
        line->glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, area.getWidth(), useEllipsesIfTooBig);
        line->glyphs.justifyGlyphs (0, line->glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(),
                                    area.getHeight(), justification);
        ++xnumLayouts;
    }
    line->glyphs.draw (g);
}
