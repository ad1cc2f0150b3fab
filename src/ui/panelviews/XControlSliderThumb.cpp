/*
 * Paints the caps, knobs, arrows and buttons of a control view and reports gestures on them to the
 * owner as actions: 0 for a press, 2 for a drag, 1 for a release. The first drag goes out
 * directly, later ones pass through the shared mouse-move filter; with Ctrl held the owner gets
 * the plain mouse event instead. While the thumb is a child of its owner, a new rectangle is only
 * marked as pending, and the overridden geometry getters answer as if it were set. The list box at
 * the end also hands Ctrl presses to its owner and avoids needless rebuilding of its label.
 */
#include "ui/panelviews/XControlSliderThumb.h"
#include "core/util/XUtility.h"
#include "ui/panelviews/XGUIControlComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <cmath>

namespace
{
    const juce::Colour frameGrey (0xFF555555);
    const juce::Colour slate (0xFF2F4F4F);
    const juce::Colour pointerGreen (0xFF008000);
}

XControlSliderThumb::XControlSliderThumb (int type, XGUIControlComponent* owner, bool nonControllable)
    : xtype (type), xowner (owner), xnonControllable (nonControllable)
{
    if (! XisValidType (type))
        XUtility::XwriteLog (1, "XControlSliderThumb->XControlSliderThumb: Invalid thumb type!");
    // A drawable lets clicks through by default; the thumb takes its own.
    setInterceptsMouseClicks (true, false);
    setPaintingIsUnclipped (false);
    setFill (juce::FillType (juce::Colours::transparentBlack));
    setStrokeThickness (0.0f);
    xsetCursor();
}

XControlSliderThumb::~XControlSliderThumb()
{
    // A press that has seen no release still has the thumb registered, and the filter must not
    // keep a pointer to a deleted listener.
    if (xdragging)
        XMouseMoveEventFilter::XgetInstance()->XremoveListener (this);
}

bool XControlSliderThumb::XisValidType (int type)
{
    // Two ranges, with 17 left out. Another number is logged by the constructor and by paint,
    // which then draws nothing.
    return (type >= 7 && type <= 16) || (type >= 18 && type <= 20);
}

void XControlSliderThumb::xsetCursor()
{
    if (xnonControllable)
    {
        // With no stop cursor at hand the present cursor stays.
        if (auto* stop = XgetStopCursor())
            setMouseCursor (stop->cursor);
        return;
    }
    switch (xtype)
    {
        case 7: case 9: case 10: case 18: case 20: setMouseCursor (juce::MouseCursor::UpDownResizeCursor); break;
        case 8: case 11: case 19: setMouseCursor (juce::MouseCursor::LeftRightResizeCursor); break;
        case 12: case 13: case 14: case 15: case 16: setMouseCursor (juce::MouseCursor::PointingHandCursor); break;
        default: break;
    }
}

void XControlSliderThumb::XsetNonControllable (bool nonControllable)
{
    if (! XisValidType (xtype))
        XUtility::XwriteLog (1, "XControlSliderThumb->XsetNonControllable: Invalid thumb type!");
    xnonControllable = nonControllable;
    xsetCursor();
}

void XControlSliderThumb::XsetThumbSize (int width, int height)
{
    xwidth = width;
    xheight = height;
    // Read before the rectangle is applied, since that may move the drawable; setBounds below puts
    // the thumb back here with its new size.
    const auto position = getPosition();
    // Setting the rectangle makes the drawable rebuild its path and bounds. Under the owner this
    // is put off until the thumb is found elsewhere, and the two getters below cover the
    // difference.
    if (xowner != nullptr && getParentComponent() == static_cast<juce::Component*> (xowner))
        xrectanglePending = true;
    else
        xapplyRectangle();
    setBounds (position.x, position.y, width, height);
    const auto w = (float) width, h = (float) height;
    xarrow.clear();
    // The arrow keeps 5 pixels from the edges. At 20 x 20, type 12 points up with its tip at (10,
    // 5) and type 13 points down with its tip at (10, 15).
    if (xtype == 12)
        xarrow.addTriangle (5.0f, h - 5.0f, w / 2.0f, 5.0f, w - 5.0f, h - 5.0f);
    else if (xtype == 13)
        xarrow.addTriangle (5.0f, 5.0f, w - 5.0f, 5.0f, w / 2.0f, h - 5.0f);
    repaint();
}

void XControlSliderThumb::xapplyRectangle()
{
    xrectanglePending = false;
    setRectangle (xsizedRectangle());
}

juce::Parallelogram<float> XControlSliderThumb::xsizedRectangle() const
{
    return juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, (float) xwidth, (float) xheight));
}

// What the drawable gives once the pending rectangle is set: an unchanged
// rectangle keeps its path, a new one is rebuilt as a plain rectangle (no
// corners, no stroke).
juce::Rectangle<float> XControlSliderThumb::getDrawableBounds() const
{
    if (xrectanglePending && getRectangle() != xsizedRectangle())
        return { 0.0f, 0.0f, (float) xwidth, (float) xheight };
    return juce::DrawableRectangle::getDrawableBounds();
}

juce::Path XControlSliderThumb::getOutlineAsPath() const
{
    if (! xrectanglePending || getRectangle() == xsizedRectangle())
        return juce::DrawableRectangle::getOutlineAsPath();
    juce::Path outline;
    outline.addRectangle (0.0f, 0.0f, (float) xwidth, (float) xheight);
    outline.applyTransform (getTransform());
    return outline;
}

void XControlSliderThumb::XsetThumbPosition (int x, int y)
{
    // The size is the one stored by XsetThumbSize, so a move cannot change it.
    setBounds (x, y, xwidth, xheight);
}

// The dial sets these while it paints: only a change asks for another paint,
// otherwise every paint would schedule the next one without end.
void XControlSliderThumb::XsetSelected (bool selected)
{
    if (xselected == selected)
        return;
    xselected = selected;
    repaint();
}

void XControlSliderThumb::XsetFraction (float fraction)
{
    // An exact comparison is enough here, as an unchanged control hands in the same float again.
    if (xfraction == fraction)
        return;
    xfraction = fraction;
    repaint();
}

void XControlSliderThumb::XsetColours (juce::Colour fill, juce::Colour second)
{
    if (xfill == fill && xsecond == second)
        return;
    xfill = fill;
    xsecond = second;
    repaint();
}

void XControlSliderThumb::parentHierarchyChanged()
{
    if (xowner == nullptr || getParentComponent() != static_cast<juce::Component*> (xowner))
    {
        // Away from the owner the delay ends: the real rectangle is set before the drawable's own
        // handling works with it.
        if (xrectanglePending)
            xapplyRectangle();
        juce::DrawableRectangle::parentHierarchyChanged();
        return;
    }
    // The owner's layout places the thumb (XsetThumbPosition) and sizes it
    // with its rectangle (XsetThumbSize): a change higher up keeps that place
    // instead of moving the thumb to the owner's top-left corner, where the
    // drawable's own answer would put it.
    const auto area = getDrawableBounds().getSmallestIntegerContainer();
    // These are the drawable's own enclosing steps without the move. The origin is noted relative
    // to the area, (0, 0) for a rectangle that starts there, and setSize leaves the top-left
    // corner alone.
    originRelativeToComponent = -area.getPosition();
    setSize (area.getWidth(), area.getHeight());
    updateTransform();
}

bool XControlSliderThumb::hitTest (int x, int y)
{
    if (xtype != 9 && xtype != 20)
        return true;
    // The round knobs react only inside their circle: at 40 x 40 the point (2, 2) is 18 off both
    // ways, 648 against 400, and misses.
    const double r = xwidth / 2.0;
    const double dx = x - xwidth / 2.0, dy = y - xheight / 2.0;
    return dx * dx + dy * dy <= r * r;
}

juce::Point<float> XControlSliderThumb::XgetPointerDot() const
{
    // Gives the top-left corner of the 8 pixel dot, so k is half the distance it can travel. The
    // fraction sweeps 270 degrees from -45: at width 48, 0 gives about (34, 34) at the lower
    // right, 0.5 gives (20, 0) at the top and 1 gives about (6, 34) at the lower left. Both axes
    // use the width, which takes the knob as square.
    const double k = (xwidth - 8) / 2.0;
    const double a = 1.5 * juce::MathConstants<double>::pi * xfraction - juce::MathConstants<double>::pi / 4.0;
    return { (float) ((std::cos (a) + 1.0) * k), (float) ((1.0 - std::sin (a)) * k) };
}

juce::Colour XControlSliderThumb::XspeedColour (int factor)
{
    // The colour deepens with the factor: pink for 1, light red up to 8, stronger red above, as
    // after a triple click (16).
    if (factor <= 1)
        return juce::Colour (0xFFFFC0CB).withAlpha (0.4f);
    if (factor <= 8)
        return juce::Colour (0xFFFF0000).withAlpha (0.3f);
    return juce::Colour (0xFFFF0000).withAlpha (0.5f);
}

// --- painting ------------------------------------------------------------------------------------

void XControlSliderThumb::xpaintCap (juce::Graphics& g, bool vertical)
{
    const auto w = (float) xwidth, h = (float) xheight;
    g.setColour (frameGrey);
    // The left and top bars are 4 wide, but the body painted later from (2, 2) covers half of
    // them; 2 pixels of frame remain there and 1 at the right and bottom.
    g.fillRoundedRectangle (0.0f, 0.0f, 4.0f, h, 5.0f);
    g.fillRoundedRectangle (0.0f, 0.0f, w, 4.0f, 5.0f);
    g.fillRoundedRectangle (w - 1.0f, 0.0f, 1.0f, h, 5.0f);
    g.fillRoundedRectangle (0.0f, h - 1.0f, w, 1.0f, 5.0f);
    // The floor of 14 keeps the sizes positive on a narrow cap: a width of 10 gives a body of 11
    // and a white mark of 1.
    const float bodyW = vertical ? juce::jmax (w, 14.0f) - 3.0f : w - 3.0f;
    const float bodyH = vertical ? h - 3.0f : juce::jmax (h, 14.0f) - 3.0f;
    g.setGradientFill (juce::ColourGradient (slate, 0.0f, 0.0f, juce::Colours::black, w, h, true));
    g.fillRoundedRectangle (2.0f, 2.0f, bodyW, bodyH, 2.0f);
    g.setColour (juce::Colours::white);
    if (vertical)
        g.fillRoundedRectangle (7.0f, (float) ((xheight - 3) / 2), juce::jmax (w, 14.0f) - 13.0f, 4.0f, 2.0f);
    else if (xheight > 13)
        g.fillRoundedRectangle ((float) ((xwidth - 3) / 2), 7.0f, 4.0f, h - 13.0f, 2.0f);
}

void XControlSliderThumb::xpaintKnob (juce::Graphics& g, bool coloured)
{
    // The floor of 17 leaves the inner ellipse, 16 smaller than the knob, at least 1 pixel across.
    const float w = (float) juce::jmax (xwidth, 17), h = (float) juce::jmax (xheight, 17);
    g.setColour (coloured ? xsecond : frameGrey);
    g.fillEllipse (2.0f, 2.0f, w - 4.0f, h - 4.0f);
    if (coloured)
        g.setColour (xfill);
    else
        g.setGradientFill (juce::ColourGradient (slate, 0.0f, 0.0f, juce::Colours::black, w, h, true));
    g.fillEllipse (8.0f, 8.0f, w - 16.0f, h - 16.0f);
    const auto dot = XgetPointerDot();
    g.setColour (pointerGreen);
    g.fillEllipse (dot.x, dot.y, 8.0f, 8.0f);
}

void XControlSliderThumb::xpaintOverlay (juce::Graphics& g)
{
    g.setColour (XspeedColour (xspeedFactor));
    if (xtype == 9 || xtype == 20)
        g.fillEllipse (0.0f, 0.0f, (float) xwidth, (float) xheight);
    else if (xtype == 11)
        g.fillRect (0.0f, 0.0f, (float) xwidth * xfraction, (float) xheight);
    else
        g.fillRoundedRectangle (0.0f, 0.0f, (float) xwidth, (float) xheight, 2.0f);
}

void XControlSliderThumb::paint (juce::Graphics& g)
{
    const auto w = (float) xwidth, h = (float) xheight;
    switch (xtype)
    {
        case 7: xpaintCap (g, true); break;
        case 8: xpaintCap (g, false); break;
        case 9: xpaintKnob (g, false); break;
        case 20: xpaintKnob (g, true); break;
        case 10:
            g.setColour (pointerGreen);
            // Subtracting the line's own height of 2 keeps it inside: at height 102, fraction 1
            // gives y = 0, 0.25 gives 75 and 0 gives 100.
            g.fillRect (0.0f, (1.0f - xfraction) * (h - 2.0f), w, 2.0f);
            break;
        case 11: break;
        case 12:
        case 13:
            g.setColour (slate);
            g.fillPath (xarrow);
            break;
        case 14:
        case 15:
        case 16:
        {
            g.setColour (xselected ? slate : juce::Colours::black);
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);
            g.setColour (juce::Colours::white);
            // The text follows the button's height, with a floor of 1 so that a very low button
            // still gets a valid font size.
            g.setFont (juce::Font (juce::jmax (1.0f, h - 3.0f)));
            const char* texts[] = { "1x", "5x", "10x" };
            // The case labels limit the type to 14 to 16, so the index stays within 0 to 2.
            g.drawText (texts[xtype - 14], getLocalBounds(), juce::Justification::centred, false);
            break;
        }
        case 18:
        case 19:
            g.setColour (xfill);
            g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 6.0f);
            g.setColour (xsecond);
            // on the pixels one in from the edge
            g.drawRoundedRectangle (1.5f, 1.5f, w - 3.0f, h - 3.0f, 6.0f, 1.0f);
            break;
        default:
            XUtility::XwriteLog (1, "XControlSliderThumb->paint: Invalid thumb type!");
            return;
    }
    // Painted last, because the half-transparent colour has to lie over the finished thumb.
    if (xdragging)
        xpaintOverlay (g);
}

// --- mouse -------------------------------------------------------------------------------------------

void XControlSliderThumb::mouseDown (const juce::MouseEvent& e)
{
    // Checked before xnonControllable, so a thumb that cannot be operated still passes Ctrl
    // presses to its owner. The early return keeps such a press from starting a thumb drag.
    if (xowner != nullptr && e.mods.isCtrlDown())
    {
        xowner->XhandleChildMouseEvent (1, e.getEventRelativeTo (xowner));
        return;
    }
    if (xnonControllable || ! e.mods.isLeftButtonDown() || xowner == nullptr)
        return;
    const int clicks = e.getNumberOfClicks();
    xspeedFactor = clicks <= 1 ? 1 : 8 * (clicks - 1);
    // Type 10 is finer from the start: one click gives 8, two give 64, so a drag of 40 pixels
    // after a single click reports 5.
    if (xtype == 10)
        xspeedFactor *= 8;
    XMouseMoveEventFilter::XgetInstance()->XaddListener (this);
    xowner->XperformThumbAction (xtype, 0, 0, 0, 0);
    xdragging = true;
    xfirstDrag = true;
    repaint();
}

void XControlSliderThumb::mouseDrag (const juce::MouseEvent& e)
{
    if (xowner != nullptr && e.mods.isCtrlDown())
    {
        xowner->XhandleChildMouseEvent (3, e.getEventRelativeTo (xowner));
        return;
    }
    if (xnonControllable || ! xdragging || xowner == nullptr)
        return;
    const auto offset = e.getOffsetFromDragStart();
    if (xfirstDrag)
    {
        xfirstDrag = false;
        // The distance counts from the press, not from the last event, and the division drops the
        // rest: 15 at factor 8 gives 1.
        xowner->XperformThumbAction (xtype, 2, offset.x / xspeedFactor, offset.y / xspeedFactor, 0);
        return;
    }
    // The undivided offset is posted; the callback below divides it by the speed factor.
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (XFILTER_KIND, offset.x, offset.y, 0, 0);
}

void XControlSliderThumb::XmouseFilterEventCallback (int kind, int value1, int value2, int, int)
{
    // The kind tells this thumb's events from others in the shared filter, and xdragging drops one
    // that comes after the release.
    if (kind != XFILTER_KIND || xnonControllable || xowner == nullptr || ! xdragging)
        return;
    xowner->XperformThumbAction (xtype, 2, value1 / xspeedFactor, value2 / xspeedFactor, 0);
}

void XControlSliderThumb::mouseUp (const juce::MouseEvent& e)
{
    if (xowner != nullptr && e.mods.isCtrlDown())
    {
        xowner->XhandleChildMouseEvent (0, e.getEventRelativeTo (xowner));
        return;
    }
    if (xnonControllable || ! xdragging || xowner == nullptr)
        return;
    auto* filter = XMouseMoveEventFilter::XgetInstance();
    // Filter first, owner second, flags last: the owner gets action 1 after the thumb has left the
    // filter but while it still counts as dragged.
    filter->XstopFilter();
    filter->XremoveListener (this);
    xowner->XperformThumbAction (xtype, 1, 0, 0, 0);
    xdragging = false;
    xspeedFactor = 1;
    repaint();
}

// --- list box ------------------------------------------------------------------------------------------

XControlComboBox::XControlComboBox (XGUIControlComponent* owner) : xowner (owner)
{
    // The framework's constructor made the label, by the look-and-feel of a
    // list without parent.
    xlabelLookAndFeel = &getLookAndFeel();
}

void XControlComboBox::parentHierarchyChanged()
{
    // The base class rebuilds its label on every parent change. That is skipped while the
    // look-and-feel is the one that made the present label.
    if (xlabelLookAndFeel != nullptr && xlabelLookAndFeel.get() == &getLookAndFeel())
        return;
    juce::ComboBox::parentHierarchyChanged();
}

void XControlComboBox::lookAndFeelChanged()
{
    // Noted before the base class builds the new label, so the pointer matches it. The base
    // handling of a parent change ends up here as well.
    xlabelLookAndFeel = &getLookAndFeel();
    juce::ComboBox::lookAndFeelChanged();
}

void XControlComboBox::XsetColours (juce::Colour background, juce::Colour text)
{
    // setColour calls colourChanged before it returns, so the flag marks just the background
    // change. The text colour is set after the flag is cleared and takes the full base handling,
    // which the label needs.
    xsettingBackground = true;
    setColour (juce::ComboBox::backgroundColourId, background);
    xsettingBackground = false;
    setColour (juce::ComboBox::textColourId, text);
}

void XControlComboBox::colourChanged()
{
    // The box paints its background itself, so a repaint does and the label need not be rebuilt.
    if (xsettingBackground)
        repaint();
    else
        juce::ComboBox::colourChanged();
}

void XControlComboBox::mouseDown (const juce::MouseEvent& e)
{
    // The choice is made at the press and holds for the whole gesture: letting go of Ctrl halfway
    // does not send the list box a drag or release whose press it never saw.
    xtoOwner = xowner != nullptr && e.mods.isCtrlDown();
    if (xtoOwner)
        xowner->XhandleChildMouseEvent (1, e.getEventRelativeTo (xowner));
    else
        juce::ComboBox::mouseDown (e);
}

void XControlComboBox::mouseDrag (const juce::MouseEvent& e)
{
    if (! xtoOwner)
        juce::ComboBox::mouseDrag (e);
}

void XControlComboBox::mouseUp (const juce::MouseEvent& e)
{
    if (! xtoOwner)
        juce::ComboBox::mouseUp (e);
    // Cleared after the test above, ready for the next press.
    xtoOwner = false;
}
