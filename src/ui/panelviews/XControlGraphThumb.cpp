/*
 * Draws one filter handle and turns mouse gestures into calls on its owner. A press registers the
 * thumb with the shared mouse-move filter; the first drag reaches the owner at once, later ones
 * are posted to the filter and return through its callback, and the release unregisters the thumb.
 * The flag xdragging ties these steps together and tells the destructor whether a registration is
 * still open. The thumb does not move itself during a drag: the owner answers by setting a new
 * centre or side value.
 */
#include "ui/panelviews/XControlGraphThumb.h"
#include "core/util/XUtility.h"
#include "ui/panelviews/XControlSliderThumb.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    const juce::Colour handleGreen (0xFF00FF00);
    const juce::Colour markGreen (0xFF006400);
    const juce::Colour lightGrey (0xFFD3D3D3);

    juce::String labelFor (int filterKind, int band)
    {
        // Kinds 5 and 6 show fixed letters whatever the band; the others show the band counted
        // from 1, so band 0 reads "1".
        if (filterKind == 5)
            return "HP";
        if (filterKind == 6)
            return "LP";
        return juce::String (band + 1);
    }

    void fillCircle (juce::Graphics& g, float cx, float cy, float diameter)
    {
        g.fillEllipse (cx - diameter / 2.0f, cy - diameter / 2.0f, diameter, diameter);
    }
}

XControlGraphThumb::XControlGraphThumb (int handleType, XControlGraphThumbOwner* owner, int band, int filterKind, bool nonControllable)
    : xtype (handleType), xowner (owner), xband (band), xkind (filterKind), xlabel (labelFor (filterKind, band)),
      xnonControllable (nonControllable)
{
    // A bad type is logged but the thumb is still built, with the left-right cursor and no
    // triangle marks.
    if (! XisValidType (handleType))
        XUtility::XwriteLog (1, "XControlGraphThumb->XControlGraphThumb: Invalid thumb type!");
    setInterceptsMouseClicks (true, false);
    setPaintingIsUnclipped (false);
    setFill (juce::FillType (juce::Colours::transparentBlack));
    setStrokeThickness (0.0f);
    xsetCursor();
}

XControlGraphThumb::~XControlGraphThumb()
{
    // A thumb deleted in mid-drag has had no release, so it must unregister here or the filter
    // would keep a pointer to it.
    if (xdragging)
        XMouseMoveEventFilter::XgetInstance()->XremoveListener (this);
}

double XControlGraphThumb::XsideValueFor (int offset)
{
    // Reverses XsideOffsetFor, give or take its truncation: 0.5 gives offset 57 (from 57.5), and
    // 57 gives 27 / 55, about 0.49. Offsets below 30 give 0, those above 85 give 1.
    return juce::jlimit (0.0, 1.0, (offset - 30) / 55.0);
}

void XControlGraphThumb::xsetCursor()
{
    if (xnonControllable)
    {
        if (auto* stop = XgetStopCursor())
            setMouseCursor (stop->cursor);
        return;
    }
    if (xtype == 0)
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    else if (xtype == 2 || xtype == 3)
        setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void XControlGraphThumb::XsetNonControllable (bool nonControllable)
{
    xnonControllable = nonControllable;
    xsetCursor();
}

void XControlGraphThumb::xplace()
{
    // The rectangle comes first because setting it lets the drawable choose its own bounds;
    // setBounds then has the last word. A 42 wide thumb centred on x = 100 starts at 79.
    setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, (float) xwidth, (float) xheight)));
    setBounds (xcentreX - xwidth / 2, xcentreY - xheight / 2, xwidth, xheight);
    xplaced = true;
    xresizePending = false;
}

void XControlGraphThumb::parentHierarchyChanged()
{
    juce::DrawableRectangle::parentHierarchyChanged();
    // The drawable encloses its rectangle from the parent's top-left corner;
    // the graph centres the handle (and does not again for the same centre),
    // so a change higher up must not move it.
    if (xplaced && dynamic_cast<juce::Drawable*> (getParentComponent()) == nullptr)
        setTopLeftPosition (xcentreX - xwidth / 2, xcentreY - xheight / 2);
}

void XControlGraphThumb::XsetCentre (int x, int y)
{
    // The same centre is skipped unless a new size waits to be applied. That flag starts out true,
    // so the first call places the thumb even at (0, 0).
    if (xplaced && ! xresizePending && x == xcentreX && y == xcentreY)
        return;
    xcentreX = x;
    xcentreY = y;
    xplace();
}

void XControlGraphThumb::XsetActive (bool active)
{
    xactive = active;
    if (XhasSideHandles (xtype))
    {
        xwidth = active ? XACTIVE_SIDE_EXTENT : XINACTIVE_EXTENT;
        xheight = XINACTIVE_EXTENT;
    }
    else
    {
        xwidth = xheight = active ? XACTIVE_EXTENT : XINACTIVE_EXTENT;
    }
    // Without this flag XsetCentre would return early for the unchanged centre and the new size
    // would not reach the bounds.
    xresizePending = true;
    XsetCentre (xcentreX, xcentreY);
    repaint();
}

void XControlGraphThumb::XsetSideValue (double value)
{
    if (! XhasSideHandles (xtype))
        return;
    // The value is kept as given, without limiting; painting and hit tests use the whole-pixel
    // offset derived from it.
    xsideValue = value;
    xsideOffset = XsideOffsetFor (value);
    repaint();
}

bool XControlGraphThumb::xnear (int x, int y, int offsetX) const
{
    // Coordinates count from the thumb's top-left corner. In a 200 x 40 thumb with offset 57 the
    // right handle's centre is (157, 20), so (150, 20) is 7 away and hits.
    const double dx = x - (xwidth / 2.0 + offsetX), dy = y - xheight / 2.0;
    return dx * dx + dy * dy <= (double) XHIT_RADIUS * XHIT_RADIUS;
}

bool XControlGraphThumb::hitTest (int x, int y)
{
    if (xnear (x, y, 0))
        return true;
    // The gaps between the circles do not count as hits, so clicks there pass through the wide
    // active thumb.
    return xactive && XhasSideHandles (xtype) && (xnear (x, y, xsideOffset) || xnear (x, y, -xsideOffset));
}

// --- painting ------------------------------------------------------------------------------------

void XControlGraphThumb::paint (juce::Graphics& g)
{
    const float cx = xwidth / 2.0f, cy = xheight / 2.0f;
    const bool sides = XhasSideHandles (xtype);
    if (xactive)
    {
        const auto rest = handleGreen.withAlpha (0.7f);
        const auto speed = XControlSliderThumb::XspeedColour (xspeedFactor);
        g.setColour (xdragging && ! xsideDragging ? speed : rest);
        fillCircle (g, cx, cy, 40.0f);
        if (sides)
        {
            // The lines join the rim of the centre circle (radius 20) to that of a side circle
            // (radius 10); at offset 30 their length is 0.
            const float offset = (float) xsideOffset;
            g.setColour (juce::Colours::white.withAlpha (xdragging ? 0.5f : 0.7f));
            // on the pixel row below the centre line
            g.drawLine (cx + 20.0f, cy + 0.5f, cx + offset - 10.0f, cy + 0.5f);
            g.drawLine (cx - offset + 10.0f, cy + 0.5f, cx - 20.0f, cy + 0.5f);
            g.setColour (xsideDragging ? speed : rest);
            fillCircle (g, cx + offset, cy, 20.0f);
            fillCircle (g, cx - offset, cy, 20.0f);
        }
    }
    else
    {
        g.setColour (juce::Colours::white);
        fillCircle (g, cx, cy, 40.0f);
        g.setColour (lightGrey);
        fillCircle (g, cx, cy, 16.0f);
    }

    g.setColour (markGreen);
    if (xtype == 0 || xtype == 2 || xtype == 3)
    {
        juce::Path marks;
        marks.addTriangle (cx - 4.0f, cy - 12.0f, cx + 4.0f, cy - 12.0f, cx, cy - 17.0f);
        marks.addTriangle (cx - 4.0f, cy + 12.0f, cx + 4.0f, cy + 12.0f, cx, cy + 17.0f);
        g.fillPath (marks);
    }
    if (xtype >= 1 && xtype <= 5)
    {
        juce::Path marks;
        marks.addTriangle (cx - 12.0f, cy - 4.0f, cx - 12.0f, cy + 4.0f, cx - 17.0f, cy);
        marks.addTriangle (cx + 12.0f, cy - 4.0f, cx + 12.0f, cy + 4.0f, cx + 17.0f, cy);
        g.fillPath (marks);
    }

    if (sides && xactive)
    {
        const juce::String text = xtype == 4 ? "Angle" : "Bandwidth";
        g.setColour (lightGrey);
        g.setFont (juce::Font (10.0f));
        for (const int sign : { 1, -1 })
        {
            const float x = cx + (float) (sign * xsideOffset);
            g.drawText (text, juce::Rectangle<float> (x - 20.0f, cy + 10.0f, 40.0f, 10.0f), juce::Justification::centred, false);
        }
    }

    g.setColour (juce::Colour (0xFFFF0000));
    g.setFont (juce::Font (15.0f));
    g.drawText (xlabel, juce::Rectangle<float> (cx - 15.0f, cy - 10.0f, 30.0f, 20.0f), juce::Justification::centred, false);
}

// --- mouse -------------------------------------------------------------------------------------------

void XControlGraphThumb::mouseDown (const juce::MouseEvent& e)
{
    if (xnonControllable || ! e.mods.isLeftButtonDown() || xowner == nullptr)
        return;
    const int clicks = e.getNumberOfClicks();
    // One click gives 1, two give 8, three give 16; a larger factor makes the drag finer.
    xspeedFactor = clicks <= 1 ? 1 : 8 * (clicks - 1);
    XMouseMoveEventFilter::XgetInstance()->XaddListener (this);
    const int x = e.x, y = e.y;
    const bool sides = XhasSideHandles (xtype);
    xsideDragging = false;
    // The centre is tested first, so it wins where its hit circle overlaps a side one. A press on
    // a side handle sends no event 0.
    if (! sides || xnear (x, y, 0))
        xowner->XgraphThumbEvent (0, xtype, xkind, xband, 0, 0);
    else if (xactive && (xnear (x, y, xsideOffset) || xnear (x, y, -xsideOffset)))
    {
        xsideDragging = true;
        xrightSide = xnear (x, y, xsideOffset);
        xsideStartOffset = xsideOffset;
    }
    xdragging = true;
    xfirstDrag = true;
    toFront (false);
    repaint();
}

void XControlGraphThumb::xdeliverDrag (int dx, int dy)
{
    // The offsets are totals since the press, not steps. Integer division drops the rest: at
    // factor 8 a move of 20 gives 2 and one of 7 gives 0.
    const int fx = dx / xspeedFactor, fy = dy / xspeedFactor;
    if (! xsideDragging)
    {
        xowner->XgraphThumbEvent (2, xtype, xkind, xband, fx, fy);
        return;
    }
    // The left handle mirrors the movement, so pulling either one outwards raises the value. From
    // offset 57, dragging the left handle by -10 gives 67, or 37 / 55, about 0.67.
    const double c = XsideValueFor (fx * (xrightSide ? 1 : -1) + xsideStartOffset);
    xowner->XgraphThumbKnobChange (xtype, xkind, xband, c);
}

void XControlGraphThumb::mouseDrag (const juce::MouseEvent& e)
{
    if (xnonControllable || ! xdragging || xowner == nullptr)
        return;
    const auto offset = e.getOffsetFromDragStart();
    if (xfirstDrag)
    {
        xfirstDrag = false;
        xdeliverDrag (offset.x, offset.y);
        return;
    }
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (XFILTER_KIND, offset.x, offset.y, 0, 0);
}

void XControlGraphThumb::XmouseFilterEventCallback (int kind, int value1, int value2, int, int)
{
    // Events of other kinds are ignored, as is one that arrives after the release has cleared
    // xdragging.
    if (kind != XFILTER_KIND || xnonControllable || xowner == nullptr || ! xdragging)
        return;
    xdeliverDrag (value1, value2);
}

void XControlGraphThumb::mouseUp (const juce::MouseEvent&)
{
    if (xnonControllable || ! xdragging || xowner == nullptr)
        return;
    auto* filter = XMouseMoveEventFilter::XgetInstance();
    // The filter is stopped and left before the owner hears of the release; xdragging is still
    // true during that call.
    filter->XstopFilter();
    filter->XremoveListener (this);
    xowner->XgraphThumbEvent (1, xtype, xkind, xband, 0, 0);
    xdragging = false;
    xsideDragging = false;
    xspeedFactor = 1;
    repaint();
}
