#pragma once
#include "core/Juce.h"

// The rubber band an editor canvas draws while the user drags out a
// selection: a rectangle with no fill and an outline (red, 2 pixels unless
// the canvas sets another). The canvas records the start of a drag and moves
// or resizes the band by the distance from it.
class XGUIRectangle : public juce::DrawableRectangle
{
public:
    XGUIRectangle();

    // Stores the four values and draws from (x, y) to (x + width, y + height).
    void XsetRectangle (int x, int y, int width, int height);
    // Copies the current values as the start of a move, or zeroes the start.
    void XrecordStart();
    void XclearStart();
    // From the start: x + dx, y + dy, width + dw, height + dh; then redraws.
    void XmoveResizeBy (int dx, int dy, int dw, int dh);
    void XsetOutline (juce::Colour colour, float thickness);

    int XgetX() const { return xx; }
    int XgetY() const { return xy; }
    int XgetWidth() const { return xwidth; }
    int XgetHeight() const { return xheight; }

private:
    int xx = 0, xy = 0, xwidth = 0, xheight = 0;
    int xstartX = 0, xstartY = 0, xstartWidth = 0, xstartHeight = 0;

    JUCE_DECLARE_NON_COPYABLE (XGUIRectangle)
};
