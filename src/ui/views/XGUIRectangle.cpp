/*
 * Keeps the band's geometry as integers beside the drawable's own float shape, plus a recorded
 * start from which drags are computed. XrecordStart must come before XmoveResizeBy, or the offsets
 * apply to an old or zero start.
 */
#include "ui/views/XGUIRectangle.h"
#include "ui/views/XSharedViewResources.h"

XGUIRectangle::XGUIRectangle()
{
    setFill (juce::FillType (juce::Colours::transparentBlack));
    XsetOutline (juce::Colour (XViewPalette::XRUBBER_BAND), 2.0f);
}

void XGUIRectangle::XsetRectangle (int x, int y, int width, int height)
{
    xx = x;
    xy = y;
    xwidth = width;
    xheight = height;
    const juce::Point<float> topLeft ((float) x, (float) y);
    setRectangle (juce::Parallelogram<float> (topLeft, { (float) (x + width), (float) y },
                                              { (float) x, (float) (y + height) }));
}

void XGUIRectangle::XrecordStart()
{
    xstartX = xx;
    xstartY = xy;
    xstartWidth = xwidth;
    xstartHeight = xheight;
}

void XGUIRectangle::XclearStart()
{
    xstartX = xstartY = xstartWidth = xstartHeight = 0;
}

void XGUIRectangle::XmoveResizeBy (int dx, int dy, int dw, int dh)
{
    // Offsets count from the start, not the last call: from x 10, dx 5 and then dx 8 end at 18,
    // not 23.
    XsetRectangle (xstartX + dx, xstartY + dy, xstartWidth + dw, xstartHeight + dh);
}

void XGUIRectangle::XsetOutline (juce::Colour colour, float thickness)
{
    setStrokeFill (juce::FillType (colour));
    setStrokeThickness (thickness);
}
