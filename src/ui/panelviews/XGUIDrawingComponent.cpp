/*
 * Gives drawing elements their selection and edit overlays, popup edit items and run-mode veil on
 * top of the draggable view. Display mode and selection, both held by the base, decide which
 * overlay is attached. Overlays are created when first needed and kept after detaching, so
 * switching back reuses them. A refresh lays the edit overlay first, then reads the model's data
 * and applies the stored bounds.
 */
#include "ui/panelviews/XGUIDrawingComponent.h"
#include "core/util/XTypeCast.h"
#include "panels/drawing/XDrawingComponent.h"

XGUIDrawingComponent::XGUIDrawingComponent (XComponent* model) : XGUIDragableComponent (model)
{
    xmaxWidth = XMAX_DRAWING_SIZE;
    xmaxHeight = XMAX_DRAWING_SIZE;
}

XGUIDrawingComponent::~XGUIDrawingComponent()
{
    xselectionOverlay.reset();
    xeditOverlay.reset();
}

bool XGUIDrawingComponent::XhasDrawingModel() const
{
    return XcachedDynamicCast<XDrawingComponent> (xmodel) != nullptr;
}

void XGUIDrawingComponent::xshowOverlay (std::unique_ptr<XControlSelectThumb>& overlay, int kind)
{
    XControlSelectThumb::XshowOver (overlay, kind, *this, xwidth, xheight);
}

void XGUIDrawingComponent::xdetachOverlay (XControlSelectThumb* overlay)
{
    XControlSelectThumb::XdetachFrom (overlay, *this);
}

void XGUIDrawingComponent::xlayoutOverlays()
{
    // Either overlay may be missing, and a detached one is resized too, as it still exists.
    for (auto* overlay : { xeditOverlay.get(), xselectionOverlay.get() })
        if (overlay != nullptr)
            overlay->XsetThumbSize (getWidth(), getHeight());
}

void XGUIDrawingComponent::XrefreshFromModel()
{
    if (! XhasDrawingModel())
        return;
    if (xdisplayMode == 0 && ! xrefreshWithoutEditOverlay)
        xshowOverlay (xeditOverlay, XControlSelectThumb::XDROP);
    XobtainDataFromModel();
    xsetScreenBounds();
}

void XGUIDrawingComponent::XinitializeInViewMode (int mode, int option)
{
    // The display mode is still 0 during this refresh, because XsetViewMode comes last. The flag
    // suppresses the overlay for this one refresh and is cleared straight afterwards.
    xrefreshWithoutEditOverlay = mode == 1 && xdisplayMode == 0;
    XrefreshFromModel();
    xrefreshWithoutEditOverlay = false;
    XsetViewMode (mode, option);
}

void XGUIDrawingComponent::XsetDisplayMode (int mode, bool editable)
{
    if (mode == xdisplayMode)
        return;
    XGUIDragableComponent::XsetDisplayMode (mode, editable);
    if (mode == 0)
        xshowOverlay (xeditOverlay, XControlSelectThumb::XDROP);
    else if (mode == 1)
        xdetachOverlay (xeditOverlay.get());
}

void XGUIDrawingComponent::XsetSelected (bool selected)
{
    const bool was = xselected;
    XGUIDragableComponent::XsetSelected (selected);
    // Compares the state before and after the base call rather than trusting the argument, so the
    // overlay follows what the base actually stored.
    if (was == xselected)
        return;
    if (xselected)
        xshowOverlay (xselectionOverlay, XControlSelectThumb::XSELECTION);
    else
        xdetachOverlay (xselectionOverlay.get());
}

bool XGUIDrawingComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    if (XhasDrawingModel() && xdisplayMode != 1 && xeditable && xmodel->XisEditable())
    {
        menu.addSeparator();
        xaddEditItems (menu);
    }
    return true;
}

void XGUIDrawingComponent::XperformPopupAction (int actionId)
{
    // The base gets only the actions that the edit handling did not take.
    if (! xrequestEditAction (actionId))
        XGUIDragableComponent::XperformPopupAction (actionId);
}

void XGUIDrawingComponent::xpaintRunSelection (juce::Graphics& g)
{
    if (xdisplayMode != 1 || ! xselected)
        return;
    g.setColour (juce::Colour (XRUN_SELECTION_COLOUR).withAlpha (XRUN_SELECTION_ALPHA));
    g.fillRect (getLocalBounds());
}

void XGUIDrawingComponent::paint (juce::Graphics& g)
{
    XGUIDragableComponent::paint (g);
    // Painted last, so that the veil lies over the base's drawing.
    xpaintRunSelection (g);
}

void XGUIDrawingComponent::resized()
{
    XGUIDragableComponent::resized();
    xlayoutOverlays();
}
