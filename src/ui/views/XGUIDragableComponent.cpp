#include "ui/views/XGUIDragableComponent.h"
#include "ui/kit/XDragAndDropData.h"

namespace
{
    // The one view drag of the process.
    struct ViewDrag
    {
        bool active = false;
        XGUIDragableComponent::XDraggedViews views;
    };

    ViewDrag& viewDrag()
    {
        static ViewDrag drag;
        return drag;
    }
}

XGUIDragableComponent::XGUIDragableComponent (XComponent* model) : XGUIExpandableComponent (model)
{
}

XGUIDragableComponent::~XGUIDragableComponent()
{
    // A drag that still lists this view must not hand it on.
    viewDrag().views.removeAllInstancesOf (this);
}

bool XGUIDragableComponent::XisViewDragActive()
{
    return viewDrag().active;
}

const XGUIDragableComponent::XDraggedViews& XGUIDragableComponent::XgetDraggedViews()
{
    return viewDrag().views;
}

bool XGUIDragableComponent::xisOperatingWithoutControl (const juce::MouseEvent& e) const
{
    return xdisplayMode == 1 && ! e.mods.isCtrlDown();
}

void XGUIDragableComponent::XoperatingMouseDown (const juce::MouseEvent&) {}
void XGUIDragableComponent::XoperatingMouseUp (const juce::MouseEvent&) {}
void XGUIDragableComponent::XoperatingMouseDoubleClick (const juce::MouseEvent&) {}
void XGUIDragableComponent::XoperatingMouseDrag (const juce::MouseEvent&) {}
void XGUIDragableComponent::XchildDoubleClick (const juce::MouseEvent&) {}

void XGUIDragableComponent::mouseDown (const juce::MouseEvent& e)
{
    xrightPressOnSelected = xselected && e.mods.isRightButtonDown();
    if (xisOperatingWithoutControl (e) && ! xrightPressOnSelected)
    {
        XoperatingMouseDown (e);
        xforEachListener ([] (XGUIComponentListener& l) { l.XguiSelectionChangedHandler(); });
        return;
    }
    XGUISizableComponent::mouseDown (e);
}

void XGUIDragableComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (xisOperatingWithoutControl (e))
        XoperatingMouseDrag (e);
    else if (xdisplayMode == 0)
        XGUISizableComponent::mouseDrag (e);
    else
        xstartViewDrag();
}

void XGUIDragableComponent::mouseUp (const juce::MouseEvent& e)
{
    viewDrag().active = false;
    const bool menuShownAtPress = xrightPressOnSelected;
    xrightPressOnSelected = false;
    if (xselected && xdisplayMode == 1 && e.mods.isRightButtonDown())
    {
        // The press on a selected view has shown the menu already; a second
        // one would open over it.
        if (! menuShownAtPress)
            XGUISizableComponent::mouseDown (e);
    }
    else if (xisOperatingWithoutControl (e))
        XoperatingMouseUp (e);
    else if (e.mods.isLeftButtonDown())
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveEndHandler (this); });
}

void XGUIDragableComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (xisOperatingWithoutControl (e))
        XoperatingMouseDoubleClick (e);
    else
        XGUISizableComponent::mouseDoubleClick (e);
}

void XGUIDragableComponent::XhandleChildMouseEvent (int kind, const juce::MouseEvent& e)
{
    switch (kind)
    {
        case 0:
            viewDrag().active = false;
            if (e.mods.isLeftButtonDown())
                xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveEndHandler (this); });
            break;
        case 1:
            XGUISizableComponent::mouseDown (e);
            break;
        case 2:
            if (xdisplayMode == 0)
                XchildDoubleClick (e);
            else
                XGUISizableComponent::mouseDoubleClick (e);
            break;
        case 3:
            if (xdisplayMode == 0)
                XGUISizableComponent::mouseDrag (e);
            else
                xstartViewDrag();
            break;
        default:
            break;
    }
}

void XGUIDragableComponent::xstartViewDrag()
{
    auto& drag = viewDrag();
    if (drag.active)
        return;
    drag.active = true;

    drag.views.clearQuick();
    drag.views.add (this);
    xforEachListener ([&] (XGUIComponentListener& l) { l.XguiCollectSelectionHandler (drag.views); });

    beginDragAutoRepeat (XDRAG_AUTO_REPEAT_MS);
    auto* payload = new XDragAndDropData (XDRAG_KIND_VIEWS);
    payload->XsetObject (&drag.views);
    // No picture follows the pointer (an empty image would make the framework
    // take a snapshot of the view): one transparent pixel stands for it. The
    // drag goes over the desktop, so that the drop targets around the view
    // (the editors, the panels) are found, not only its children.
    juce::Image none (juce::Image::ARGB, 1, 1, true);
    startDragging (juce::var (payload), this, juce::ScaledImage (none), true);
}
