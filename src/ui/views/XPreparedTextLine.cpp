/*
 * Draws a line of text while keeping the work of the previous draw. The glyph layout is kept until
 * the text, font, area or another layout argument changes; on top of it, the coloured drawing also
 * keeps an image of the glyphs until the layout or the colour changes. One object holds one line,
 * so sharing it between different texts would rebuild the layout at each switch.
 */
#include "ui/views/XPreparedTextLine.h"

XPreparedTextLine::XLaidOut* XPreparedTextLine::xlayOut (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                                         juce::Justification justification, bool useEllipsesIfTooBig)
{
    // Null tells the callers there is nothing to draw. Text outside the clip region leaves the
    // kept layout as it is, so it can still serve the next visible draw.
    if (text.isEmpty() || ! g.getInternalContext().clipRegionIntersects (area.getSmallestIntegerContainer()))
        return nullptr;

    const auto font = g.getCurrentFont();
    auto* line = xlaidOut.get();
    // The position counts as well as the size, because the glyphs are placed at the area's
    // absolute coordinates: a line that merely moves is laid out again.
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
        // The image shows the old glyphs, so a new layout must discard it even when the colour
        // stays the same.
        line->renderedValid = false;
        ++xnumLayouts;
    }
    return line;
}

void XPreparedTextLine::XdrawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                   juce::Justification justification, bool useEllipsesIfTooBig)
{
    if (auto* line = xlayOut (g, text, area, justification, useEllipsesIfTooBig))
        line->glyphs.draw (g);
}

void XPreparedTextLine::xrender (XLaidOut& line, juce::Colour colour)
{
    // Set before the early returns, so that text without outlines, such as spaces, is not rendered
    // again at each draw; its image simply stays null.
    line.renderedValid = true;
    line.renderedColour = colour;
    line.rendered = {};

    // The outlines' bounds with a margin (the renderer hints a glyph's
    // outline vertically and rounds its edges to a fraction of a pixel), then
    // only the part the glyphs covered is kept: each draw blends every pixel
    // of the image.
    juce::Path outlines;
    line.glyphs.createPath (outlines);
    if (outlines.isEmpty())
        return;
    const auto bounds = outlines.getBounds().getSmallestIntegerContainer().expanded (3);
    juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    {
        juce::Graphics g (image);
        // Moves the top left corner of the bounds to pixel 0, 0: with bounds starting at x 37, a
        // glyph at x 40 lands in column 3.
        g.setOrigin (-bounds.getPosition());
        g.setColour (colour);
        line.glyphs.draw (g);
    }
    ++xnumRenders;

    // Start values outside the image, so the first covered pixel replaces them all; right still at
    // -1 afterwards means no pixel was covered.
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < pixels.height; ++y)
        {
            const auto* row = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y));
            for (int x = 0; x < pixels.width; ++x)
                if (row[x].getAlpha() != 0)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                    top = juce::jmin (top, y);
                    bottom = y;
                }
        }
    }
    if (right < 0)
        return;
    // The edges are inclusive, hence the + 1: columns 3 to 12 are 10 wide.
    const juce::Rectangle<int> covered (left, top, right - left + 1, bottom - top + 1);
    line.rendered = covered == image.getBounds() ? image : image.getClippedImage (covered);
    line.renderedAt = bounds.getPosition() + covered.getPosition();
}

void XPreparedTextLine::XdrawTextInColour (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                           juce::Justification justification, bool useEllipsesIfTooBig, juce::Colour colour)
{
    g.setColour (colour);
    auto* line = xlayOut (g, text, area.toFloat(), justification, useEllipsesIfTooBig);
    if (line == nullptr)
        return;

    auto& context = g.getInternalContext();
    // The image has one pixel per unit, so it suits only an unscaled pixel device; at a scale of 2
    // it would be stretched and blurred. Elsewhere the glyphs are drawn directly.
    if (context.isVectorDevice() || context.getPhysicalPixelScaleFactor() != 1.0f)
    {
        line->glyphs.draw (g);
        return;
    }

    if (! line->renderedValid || line->renderedColour != colour)
        xrender (*line, colour);
    if (! line->rendered.isValid())
        return;
    // The image holds the colour's own alpha: drawn at full opacity.
    g.setColour (colour.withAlpha ((juce::uint8) 0xff));
    g.drawImageAt (line->rendered, line->renderedAt.x, line->renderedAt.y);
    // Puts the requested colour back, so the context is left with it on whichever path the method
    // ends.
    g.setColour (colour);
}
