#include "ui/views/XGUIThumb.h"
#include "ui/views/XGUIComponent.h"

XGUIThumb::XGUIThumb (int thumbType, juce::Colour colour, XGUIComponent* owner)
    : xthumbType (thumbType), xowner (owner), xcolour (colour)
{
    setInterceptsMouseClicks (true, false);
    // Not opaque, though its square is: the framework paints each child of
    // the canvas with every opaque sibling above it cut out of the clip, so a
    // selection of many views (four thumbs each, and the bend thumbs of their
    // links) made each repaint cost the painted views times the thumbs.
    setOpaque (false);
    setAlwaysOnTop (true);
    setMouseCursor (juce::MouseCursor (xcursorOfType (thumbType)));
    XsetThumbPosition (0, 0);
}

juce::MouseCursor::StandardCursorType XGUIThumb::xcursorOfType (int thumbType)
{
    using C = juce::MouseCursor;
    switch (thumbType)
    {
        case 0:  return C::TopLeftCornerResizeCursor;
        case 1:  return C::TopRightCornerResizeCursor;
        case 2:  return C::BottomLeftCornerResizeCursor;
        case 3:  return C::BottomRightCornerResizeCursor;
        case 4:  return C::LeftRightResizeCursor;
        case 5:  return C::UpDownResizeCursor;
        case 6:  return C::UpDownLeftRightResizeCursor;
        case 17: return C::PointingHandCursor;
        default: return C::NormalCursor;
    }
}

void XGUIThumb::XsetThumbPosition (int x, int y)
{
    setBounds (x, y, XTHUMB_SIZE, XTHUMB_SIZE);
}

void XGUIThumb::paint (juce::Graphics& g)
{
    g.fillAll (xcolour);
}

void XGUIThumb::XremoveFromParent (juce::Component& child)
{
    auto* parent = child.getParentComponent();
    if (parent == nullptr)
        return;
    const auto& children = parent->getChildren();
    for (int i = children.size(); --i >= 0;)
        if (children.getUnchecked (i) == &child)
        {
            parent->removeChildComponent (i);
            return;
        }
}

void XGUIThumb::mouseDown (const juce::MouseEvent& e)
{
    if (xowner != nullptr && e.mods.isLeftButtonDown())
        xowner->XperformThumbAction (xthumbType, 0, 0, 0, xthumbIndex);
}

void XGUIThumb::mouseDrag (const juce::MouseEvent& e)
{
    if (xowner == nullptr || ! e.mods.isLeftButtonDown())
        return;
    const auto offset = e.getOffsetFromDragStart();
    xowner->XperformThumbAction (xthumbType, 2, offset.x, offset.y, xthumbIndex);
}

void XGUIThumb::mouseUp (const juce::MouseEvent& e)
{
    if (xowner != nullptr && e.mods.isLeftButtonDown())
        xowner->XperformThumbAction (xthumbType, 1, 0, 0, xthumbIndex);
}
