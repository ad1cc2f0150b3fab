/*
 * Draws the rectangle, ellipse and line views and decides which points of their bounds take the
 * mouse. Thickness, fill flag and line type are copied from the model at construction and again in
 * XobtainDataFromModel, and both hitTest and paint work from these copies. The outlined shapes
 * first ask xhitEverywhere for an answer that holds for the whole area and do their own geometry
 * only when it gives none. The line view makes the same kind of early decisions itself, then picks
 * its axis from the type number.
 */
#include "ui/panelviews/XGUIDrawingShapeComponents.h"
#include "core/object/XObjectFactory.h"
#include "panels/drawing/XDrawingShapeComponents.h"
#include <cmath>

namespace
{
    const bool registeredRectangle = XObjectFactory::XregisterClassWithCreator<XGUIDrawingRectangleComponent, XComponent> (
        XClassKey::XGUIDrawingRectangleComponent);
    const bool registeredEllipse = XObjectFactory::XregisterClassWithCreator<XGUIDrawingEllipseComponent, XComponent> (
        XClassKey::XGUIDrawingEllipseComponent);
    const bool registeredLine = XObjectFactory::XregisterClassWithCreator<XGUIDrawingLineComponent, XComponent> (
        XClassKey::XGUIDrawingLineComponent);

    // The band of clicks around an outline or a line beyond its thickness.
    constexpr int kHitMargin = 3;
}

// --- rectangle and ellipse ---------------------------------------------------------------------------

XGUIDrawingOutlinedComponent::XGUIDrawingOutlinedComponent (XComponent* model) : XGUIDrawingInactiveComponent (model)
{
    xreadOutline();
}

void XGUIDrawingOutlinedComponent::xreadOutline()
{
    // A model of another kind leaves the fields as they were, at first thickness 1 and no fill.
    if (auto* outlined = dynamic_cast<XDrawingOutlinedComponent*> (xmodel))
    {
        xlineThickness = outlined->XgetLineThickness();
        xfill = outlined->XisFilled();
    }
}

void XGUIDrawingOutlinedComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();
    xreadOutline();
}

std::optional<bool> XGUIDrawingOutlinedComponent::xhitEverywhere() const
{
    // Tested before selection and fill, so even a selected or filled shape lets clicks through in
    // this mode.
    if (xdisplayMode == 1)
        return false;
    if (xselected || xfill)
        return true;
    return std::nullopt;
}

XGUIDrawingRectangleComponent::XGUIDrawingRectangleComponent (XComponent* model) : XGUIDrawingOutlinedComponent (model)
{
    juce::ignoreUnused (registeredRectangle);
}

bool XGUIDrawingRectangleComponent::hitTest (int x, int y)
{
    // The condition tests whether there is an answer, not what it is: an answer of false also
    // returns here.
    if (const auto everywhere = xhitEverywhere())
        return *everywhere;
    // With thickness 2 and width 100, t is 5, so x from 0 to 5 and from 95 up hits. In a very
    // small view the bands meet and every point hits.
    const int t = xlineThickness + kHitMargin;
    const int w = getWidth(), h = getHeight();
    return (x >= 0 && x <= t) || x >= w - t || (y >= 0 && y <= t) || y >= h - t;
}

void XGUIDrawingRectangleComponent::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    if (xfill)
    {
        g.setColour (xcomponentColour);
        g.fillRect (clip);
    }
    const int t = xlineThickness;
    const int w = getWidth(), h = getHeight();
    // A repaint confined to the interior cannot touch the outline. For 100 by 60 and thickness 2,
    // that is a clip within x 2 to 98 and y 2 to 58.
    if (clip.getX() >= t && clip.getY() >= t && clip.getRight() <= w - t && clip.getBottom() <= h - t)
        return;
    g.setColour (xborderColour);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h), (float) t);
}

XGUIDrawingEllipseComponent::XGUIDrawingEllipseComponent (XComponent* model) : XGUIDrawingOutlinedComponent (model)
{
    juce::ignoreUnused (registeredEllipse);
}

bool XGUIDrawingEllipseComponent::hitTest (int x, int y)
{
    if (const auto everywhere = xhitEverywhere())
        return *everywhere;
    const int w = getWidth(), h = getHeight();
    // Also keeps the scaling below from dividing by zero.
    if (w <= 0 || h <= 0)
        return false;
    int diameter = w;
    // The longer axis is shrunk to the shorter. At 200 by 100 with thickness 1, point (198, 50)
    // becomes (99, 50): its distance from the centre is 49, between 46 and 50, so it hits.
    if (h < w)
    {
        // Multiplying before dividing matters in integers: h / w alone would be 0 here.
        x = x * h / w;
        diameter = h;
    }
    else
        y = y * w / h;
    const int r = diameter / 2;
    const double distance = std::hypot ((double) (x - r), (double) (y - r));
    // Both limits are strict. When thickness + 3 exceeds r the lower limit is negative, and the
    // centre hits too.
    return (double) (r - xlineThickness - kHitMargin) < distance && distance < (double) r;
}

void XGUIDrawingEllipseComponent::paint (juce::Graphics& g)
{
    const int t = xlineThickness;
    // A stroke straddles its path, so the path is moved in by half the thickness. With t = 4 it
    // runs from 2 to w - 2 and the stroke reaches just to the bounds.
    const int a = juce::jmax (1, t / 2);
    const float w = (float) getWidth(), h = (float) getHeight();
    if (xfill)
    {
        g.setColour (xcomponentColour);
        g.fillEllipse (0.0f, 0.0f, w, h);
    }
    g.setColour (xborderColour);
    g.drawEllipse ((float) a, (float) a, w - (float) t, h - (float) t, (float) t);
}

// --- line -------------------------------------------------------------------------------------------

XGUIDrawingLineComponent::XGUIDrawingLineComponent (XComponent* model) : XGUIDrawingInactiveComponent (model)
{
    juce::ignoreUnused (registeredLine);
    if (auto* line = dynamic_cast<XDrawingLineComponent*> (xmodel))
    {
        xlineType = line->XgetLineType();
        xlineThickness = line->XgetLineThickness();
    }
}

void XGUIDrawingLineComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();
    if (auto* line = dynamic_cast<XDrawingLineComponent*> (xmodel))
    {
        xlineType = line->XgetLineType();
        xlineThickness = line->XgetLineThickness();
    }
}

bool XGUIDrawingLineComponent::hitTest (int x, int y)
{
    if (xdisplayMode == 1)
        return false;
    if (xselected || xlineType < 1 || xlineType > 16)
        return true;
    // With thickness 2, p is 5; a horizontal line in a view 40 high then hits for y from 16 to 24.
    const int p = xlineThickness + kHitMargin;
    const int w = getWidth(), h = getHeight();
    if (xlineType <= 4)
        return h / 2 - p < y && y < h / 2 + p;
    if (xlineType <= 8)
        return w / 2 - p < x && x < w / 2 + p;
    // Only the diagonals divide by the width, so the check is needed only from here on.
    if (w <= 0)
        return false;
    // The axis height at this x: for w = 100, h = 50 and x = 20 it is 40 for types 9 to 12 and 10
    // for 13 to 16. The band is measured vertically, not at right angles to the line.
    const int y0 = xlineType <= 12 ? h - x * h / w : x * h / w;
    return y0 - p < y && y < y0 + p;
}

void XGUIDrawingLineComponent::paint (juce::Graphics& g)
{
    if (xlineType < 1 || xlineType > 16)
        return;
    const float t = (float) xlineThickness;
    // The minimum head size holds up to thickness 5; thickness 8 gives a head 16 wide and 32 long.
    const float headWidth = juce::jmax (10.0f, 2.0f * t);
    const float headLength = juce::jmax (20.0f, 4.0f * t);
    const int w = getWidth(), h = getHeight();
    const float fw = (float) w, fh = (float) h;
    // Halved as integers, as in hitTest, so the drawn axis and the click band share one centre for
    // odd sizes too.
    const float cx = (float) (w / 2), cy = (float) (h / 2);

    // The two ends of the group's axis: types 2, 6, 10 and 14 point at 'to',
    // the left end (the top of the vertical line); 3, 7, 11 and 15 at 'from'.
    juce::Point<float> from, to;
    // The quotient picks the axis and the remainder below the heads. Type 10 gives 9 / 4 = 2 and 9
    // % 4 = 1: the rising diagonal with its head at the bottom left.
    switch ((xlineType - 1) / 4)
    {
        case 0: from = { fw, cy }; to = { 0.0f, cy }; break;
        case 1: from = { cx, fh }; to = { cx, 0.0f }; break;
        case 2: from = { fw, 0.0f }; to = { 0.0f, fh }; break;
        default: from = { fw, fh }; to = { 0.0f, 0.0f }; break;
    }
    g.setColour (xborderColour);
    const juce::Point<float> centre (cx, cy);
    switch ((xlineType - 1) % 4)
    {
        case 0:
            g.drawLine ({ from, to }, t);
            break;
        case 1:
            g.drawArrow ({ from, to }, t, headWidth, headLength);
            break;
        // drawArrow puts its head at the end of the line it is given, so swapping the points moves
        // the head.
        case 2:
            g.drawArrow ({ to, from }, t, headWidth, headLength);
            break;
        default:
            g.drawArrow ({ centre, to }, t, headWidth, headLength);
            g.drawArrow ({ centre, from }, t, headWidth, headLength);
            break;
    }
}
