/*
 * Manages a coloured overlay that lies on a view and stands between it and the mouse. The owner
 * keeps the overlay in a unique_ptr: showing creates it on first use and reuses it later, while
 * detaching only takes it out of the parent. Mouse events are passed on in the owner's
 * coordinates. Drag-and-drop calls switch xhovered, from which the paint colour of a drop overlay
 * follows.
 */
#include "ui/panelviews/XControlSelectThumb.h"
#include "ui/panelviews/XGUIControlComponent.h"

XControlSelectThumb::XControlSelectThumb (int kind, XGUIDragableComponent* owner) : xkind (kind), xowner (owner)
{
    setInterceptsMouseClicks (true, false);
    setPaintingIsUnclipped (true);
    setAccessible (false);
    setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
}

void XControlSelectThumb::XshowOver (std::unique_ptr<XControlSelectThumb>& thumb, int kind, XGUIDragableComponent& owner, int width,
                                     int height)
{
    // The kind counts only at creation; an existing thumb keeps the kind it was made with.
    if (thumb == nullptr)
        thumb = std::make_unique<XControlSelectThumb> (kind, &owner);
    thumb->XsetThumbSize (width, height);
    thumb->setVisible (true);
    if (thumb->getParentComponent() != &owner)
        owner.addChildComponent (thumb.get());
    thumb->toFront (false);
}

void XControlSelectThumb::XdetachFrom (XControlSelectThumb* thumb, juce::Component& owner)
{
    if (thumb != nullptr && thumb->getParentComponent() == &owner)
        owner.removeChildComponent (thumb);
}

juce::Colour XControlSelectThumb::XgetColour() const
{
    switch (xkind)
    {
        case XBLOCKING: return juce::Colour (XBLOCKING_COLOUR).withAlpha (XBLOCKING_ALPHA);
        case XSELECTION: return juce::Colour (XSELECTION_COLOUR).withAlpha (XSELECTION_ALPHA);
        default: break;
    }
    return xhovered ? juce::Colour (XDROP_HOVER_COLOUR).withAlpha (XDROP_HOVER_ALPHA) : juce::Colours::transparentBlack;
}

void XControlSelectThumb::XsetThumbSize (int width, int height)
{
    // The real bounds are compared as well as the stored size, so a resize made by other means is
    // put right on the next call.
    if (width == xwidth && height == xheight && getWidth() == width && getHeight() == height)
        return;
    xwidth = width;
    xheight = height;
    setBounds (0, 0, width, height);
}

bool XControlSelectThumb::hitTest (int, int)
{
    return true;
}

void XControlSelectThumb::paint (juce::Graphics& g)
{
    g.setColour (XgetColour());
    g.fillRect (0, 0, xwidth, xheight);
}

void XControlSelectThumb::xforward (int code, const juce::MouseEvent& e)
{
    if (xkind == XBLOCKING || xowner == nullptr)
        return;
    // The event arrives relative to this thumb and is converted, because the owner works in its
    // own coordinates.
    xowner->XhandleChildMouseEvent (code, e.getEventRelativeTo (xowner));
}

void XControlSelectThumb::mouseUp (const juce::MouseEvent& e) { xforward (0, e); }
void XControlSelectThumb::mouseDown (const juce::MouseEvent& e) { xforward (1, e); }
void XControlSelectThumb::mouseDoubleClick (const juce::MouseEvent& e) { xforward (2, e); }
void XControlSelectThumb::mouseDrag (const juce::MouseEvent& e) { xforward (3, e); }

void XControlSelectThumb::xsetHovered (bool hovered)
{
    if (hovered == xhovered)
        return;
    xhovered = hovered;
    repaint();
}

bool XControlSelectThumb::isInterestedInDragSource (const SourceDetails& details)
{
    auto* control = dynamic_cast<XGUIControlComponent*> (xowner);
    if (xkind != XDROP || control == nullptr)
        return false;
    const bool accepted = control->XcanAcceptControlDrop (details.description);
    // This query also serves as the enter notice: it turns the hover colour on, and the exit or
    // the drop turns it off.
    if (accepted)
        xsetHovered (true);
    return accepted;
}

void XControlSelectThumb::itemDragExit (const SourceDetails&)
{
    xsetHovered (false);
}

void XControlSelectThumb::itemDropped (const SourceDetails& details)
{
    if (auto* control = dynamic_cast<XGUIControlComponent*> (xowner); xkind == XDROP && control != nullptr)
        control->XhandleControlDrop (1, details.description);
    // JUCE sends no exit after a drop, so the hover has to end here too.
    xsetHovered (false);
}
