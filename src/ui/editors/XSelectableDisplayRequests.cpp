// The requests the views raise on their canvas (XGUIComponentListener).
#include "core/util/XUtility.h"
#include "devices/XDSPBaseDevice.h"
#include "model/XCompilableComponent.h"
#include "project/XUndoableContainer.h"
#include "ui/editors/XSelectableDisplay.h"
#include "ui/panelviews/XGUIControlComponent.h"
#include "ui/views/XDorvanDSPDeviceGUIComponent.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"
#include "ui/views/XGUISizableComponent.h"
#include "ui/views/XGUISystemComponent.h"
#include "ui/views/XHalvorinFamilyGUIComponents.h"

namespace
{
    // Picks which selection list a helper works on. xselectView and xtoggleView test for the first
    // two values and treat whatever is left as a link, so a fourth kind would need its own branch
    // in both.
    enum Kind { kComponent = 0, kIO = 1, kLink = 2 };

    void logErrorSelectableDisplayRequests (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // A module view of a schematic (not the equipment of the network view).
    bool isModuleView (XGUIComponent* view)
    {
        // Both casts give null for a null view, so null counts as not a module view. The second
        // cast matters because a system view can pass the first one.
        return dynamic_cast<XGUIModuleConnectivityComponent*> (view) != nullptr
               && dynamic_cast<XGUISystemComponent*> (view) == nullptr;
    }
}

// The prefix is fixed to XBaseEditor:: whichever canvas runs the handler, so search the log by
// handler name. A wrong object given to XguiIODeSelectRequestHandler logs
// "XBaseEditor::XguiIODeSelectRequestHandler: Trying to handle non-GUI object. Skipped!".
void XSelectableDisplay::xlogWrongClass (const char* handler)
{
    logErrorSelectableDisplayRequests (juce::String ("XBaseEditor::") + handler + ": Trying to handle non-GUI object. Skipped!");
}

// One selection array by kind; the view is checked against the class the array holds.
// The views of a page are of a few classes with many bases, and a band over
// a large page asks each of its views and points several times: the answer
// is worked out once per class (XcachedDynamicCast).
template <class View>
static bool xinArray (const XViewSelection<View>& array, XGUIComponent* view, View*& typed)
{
    // typed is set even when the result is false: null means the wrong class, non-null means the
    // right class but not selected. After true it can be used without a further check.
    typed = XcachedDynamicCast<View> (view);
    return typed != nullptr && array.contains (typed);
}

// A request for a view already in its list changes nothing, even when others are selected with it.
// With A and B selected, a request for A keeps both and tells no listener; a request for C clears
// the selection, selects C and sends the notice after that. A view of the wrong class is ignored
// without a log line.
void XSelectableDisplay::xselectView (XGUIComponent* view, int kind)
{
    // Single select: nothing when already selected among its kind.
    auto pick = [this, view] (auto& array) {
        using View = std::remove_pointer_t<std::decay_t<decltype (array.getFirst())>>;
        // The view class is read from the element type of the list passed in, so one lambda serves
        // all three lists and each cast matches its list.
        auto* typed = XcachedDynamicCast<View> (view);
        if (typed == nullptr || array.contains (typed))
            return;
        // Clearing has to come before the new view is marked and added, otherwise the view just
        // picked would be cleared along with the old selection.
        XdeselectAll();
        typed->XsetSelected (true);
        array.addIfNotAlreadyThere (typed);
        XnotifySelectionChanged();
    };
    if (kind == kComponent)
        pick (xselectedComponents);
    else if (kind == kIO)
        pick (xselectedIOs);
    else
        pick (xselectedLinks);
}

// Flips one view and leaves the other selected views alone, unlike xselectView. The view must
// already be known to be of the class that belongs to the kind, because the cast result is used
// unchecked; the three toggle handlers test it before they call. Listeners are told in both
// directions.
void XSelectableDisplay::xtoggleView (XGUIComponent* view, int kind)
{
    auto flip = [this, view] (auto& array) {
        using View = std::remove_pointer_t<std::decay_t<decltype (array.getFirst())>>;
        auto* typed = XcachedDynamicCast<View> (view);
        if (array.contains (typed))
        {
            array.removeAllInstancesOf (typed);
            typed->XsetSelected (false);
        }
        else
        {
            array.add (typed);
            typed->XsetSelected (true);
        }
        XnotifySelectionChanged();
    };
    if (kind == kComponent)
        flip (xselectedComponents);
    else if (kind == kIO)
        flip (xselectedIOs);
    else
        flip (xselectedLinks);
}

// --- 1 to 4 ------------------------------------------------------------------------------------------

void XSelectableDisplay::XguiAutoSelectNewComponentHandler (bool selectNewViews)
{
    xselectAddedViews = selectNewViews;
}

// Each call with true opens an undo group on the edited container and needs a later call with
// false to close it. A container that is not an XUndoableContainer, or a null one, is passed over
// silently.
void XSelectableDisplay::XguiMultiObjectUndoHandler (bool open)
{
    if (auto* undoable = dynamic_cast<XUndoableContainer*> (xcontainer))
    {
        if (open)
            undoable->XbeginUndoGroup();
        else
            undoable->XendUndoGroup();
    }
}

// Nothing happens at this level for either request; both are virtual, so a derived canvas can
// react to them.
void XSelectableDisplay::XguiNotifyHandler (XGUIComponent*) {}
void XSelectableDisplay::XguiPropertyRefreshHandler (XGUIComponent*) {}

// --- 5 to 8: component views -----------------------------------------------------------------------

void XSelectableDisplay::XguiComponentDeSelectRequestHandler (XGUIComponent* view)
{
    // The class is tested first to keep two cases apart: a wrong class is logged, while a view
    // that is simply not selected returns quietly. No listener is told of the change; that takes a
    // separate request 30, XguiSelectionChangedHandler.
    XGUISizableComponent* typed = nullptr;
    if (XcachedDynamicCast<XGUISizableComponent> (view) == nullptr)
        return xlogWrongClass ("XguiComponentDeSelectRequestHandler");
    if (! xinArray (xselectedComponents, view, typed))
        return;
    xselectedComponents.removeAllInstancesOf (typed);
    typed->XsetSelected (false);
}

void XSelectableDisplay::XguiComponentSelectRequestHandler (XGUIComponent* view)
{
    xselectView (view, kComponent);
}

void XSelectableDisplay::XguiComponentMultipleSelectRequestHandler (XGUIComponent* view)
{
    // Adds to the selection without clearing it and without telling the listeners, so a caller can
    // add several views and then raise request 30 once. Repeating the request leaves a single
    // entry.
    auto* typed = XcachedDynamicCast<XGUISizableComponent> (view);
    if (typed == nullptr)
        return xlogWrongClass ("XguiComponentMultipleSelectRequestHandler");
    xselectedComponents.addIfNotAlreadyThere (typed);
    typed->XsetSelected (true);
}

void XSelectableDisplay::XguiComponentToggleSelectRequestHandler (XGUIComponent* view)
{
    // This test is what allows xtoggleView to use its cast result without checking for null.
    if (XcachedDynamicCast<XGUISizableComponent> (view) == nullptr)
        return xlogWrongClass ("XguiComponentToggleSelectRequestHandler");
    xtoggleView (view, kComponent);
}

// --- 9 to 12: IO-point views ----------------------------------------------------------------------

void XSelectableDisplay::XguiIODeSelectRequestHandler (XGUIComponent* pointView)
{
    // Same steps as for component views, but on the list of IO points; the component and link
    // lists are not touched.
    XGUIIO* typed = nullptr;
    if (XcachedDynamicCast<XGUIIO> (pointView) == nullptr)
        return xlogWrongClass ("XguiIODeSelectRequestHandler");
    if (! xinArray (xselectedIOs, pointView, typed))
        return;
    xselectedIOs.removeAllInstancesOf (typed);
    typed->XsetSelected (false);
}

void XSelectableDisplay::XguiIOSelectRequestHandler (XGUIComponent* pointView)
{
    // A pointView that is not an XGUIIO is dropped silently inside xselectView, whereas the other
    // three point handlers log it.
    xselectView (pointView, kIO);
}

void XSelectableDisplay::XguiIOMultipleSelectRequestHandler (XGUIComponent* pointView)
{
    auto* typed = XcachedDynamicCast<XGUIIO> (pointView);
    if (typed == nullptr)
        return xlogWrongClass ("XguiIOMultipleSelectRequestHandler");
    xselectedIOs.addIfNotAlreadyThere (typed);
    typed->XsetSelected (true);
}

void XSelectableDisplay::XguiIOToggleSelectRequestHandler (XGUIComponent* pointView)
{
    if (XcachedDynamicCast<XGUIIO> (pointView) == nullptr)
        return xlogWrongClass ("XguiIOToggleSelectRequestHandler");
    xtoggleView (pointView, kIO);
}

// --- 13 to 18: link views ---------------------------------------------------------------------------

void XSelectableDisplay::XguiLinkDeSelectRequestHandler (XGUIComponent* linkView)
{
    XGUILink* typed = nullptr;
    if (XcachedDynamicCast<XGUILink> (linkView) == nullptr)
        return xlogWrongClass ("XguiLinkDeSelectRequestHandler");
    if (! xinArray (xselectedLinks, linkView, typed))
        return;
    // Only the list of selected links changes here. The start-end list is kept separately, so a
    // link deselected by this request can stay in it.
    xselectedLinks.removeAllInstancesOf (typed);
    typed->XsetSelected (false);
}

void XSelectableDisplay::XguiLinkSelectRequestHandler (XGUIComponent* linkView)
{
    xselectView (linkView, kLink);
}

void XSelectableDisplay::XguiLinkMultipleSelectRequestHandler (XGUIComponent* linkView)
{
    auto* typed = XcachedDynamicCast<XGUILink> (linkView);
    if (typed == nullptr)
        return xlogWrongClass ("XguiLinkMultipleSelectRequestHandler");
    xselectedLinks.addIfNotAlreadyThere (typed);
    typed->XsetSelected (true);
}

void XSelectableDisplay::XguiLinkToggleSelectRequestHandler (XGUIComponent* linkView)
{
    if (XcachedDynamicCast<XGUILink> (linkView) == nullptr)
        return xlogWrongClass ("XguiLinkToggleSelectRequestHandler");
    xtoggleView (linkView, kLink);
}

void XSelectableDisplay::XguiLinkStartEndSelectRequestHandler (XGUIComponent* linkView)
{
    auto* typed = XcachedDynamicCast<XGUILink> (linkView);
    if (typed == nullptr)
        return xlogWrongClass ("XguiLinkStartEndSelectRequestHandler");
    // XdeselectAll empties the list once its points are deselected.
    if (xdeselectingAll)
        return;
    // Being in this list does not mark the link itself as selected: XsetSelected is not called and
    // no listener is told. A link requested twice is held once, so one deselect request takes it
    // out.
    xstartEndLinks.addIfNotAlreadyThere (typed);
}

void XSelectableDisplay::XguiLinkStartEndDeSelectRequestHandler (XGUIComponent* linkView)
{
    auto* typed = XcachedDynamicCast<XGUILink> (linkView);
    if (typed == nullptr)
        return xlogWrongClass ("XguiLinkStartEndDeSelectRequestHandler");
    if (xdeselectingAll)
        return;
    xstartEndLinks.removeAllInstancesOf (typed);
}

// --- 19 to 30 -------------------------------------------------------------------------------------

void XSelectableDisplay::XguiComponentOpenRequestHandler (XGUIComponent*) {}
void XSelectableDisplay::XguiComponentEditContainerRequestHandler (XBaseObject*, int) {}
void XSelectableDisplay::XguiComponentCloseEditorRequestHandler (XGUIComponent*) {}

void XSelectableDisplay::XguiComponentEditorOpenQueryHandler (XGUIComponent*, bool& answer)
{
    // The answer is always written, so the caller's variable is defined even though this level
    // keeps no record of open editors.
    answer = false;
}

// Must be called while the view is still a complete object. Once destruction has gone past its
// XGUISizableComponent part, the cast gives null and the pointer would stay in the list. The view
// is not told to deselect itself, and listeners get no notice. The same holds for points and links
// below.
void XSelectableDisplay::XguiComponentRemovedHandler (XGUIComponent* view)
{
    if (auto* typed = dynamic_cast<XGUISizableComponent*> (view))
        xselectedComponents.removeAllInstancesOf (typed);
}

void XSelectableDisplay::XguiIORemovedHandler (XGUIComponent* pointView)
{
    if (auto* typed = dynamic_cast<XGUIIO*> (pointView))
        xselectedIOs.removeAllInstancesOf (typed);
}

void XSelectableDisplay::XguiLinkRemovedHandler (XGUIComponent* linkView)
{
    if (auto* typed = dynamic_cast<XGUILink*> (linkView))
    {
        // A link can be in either list or in both, so both are searched; removing one that is
        // absent does nothing.
        xselectedLinks.removeAllInstancesOf (typed);
        xstartEndLinks.removeAllInstancesOf (typed);
    }
}

void XSelectableDisplay::XguiComponentDanteConnectionRequestHandler (XGUIComponent*, int, int) {}

void XSelectableDisplay::XguiComponentDanteLocateIOObjectRequestHandler (XGUIComponent*, int, int, XGUIComponent*& found)
{
    // Null tells the caller that no point was located; the out parameter is written on every call.
    found = nullptr;
}

void XSelectableDisplay::XguiRepaintRequestHandler()
{
    repaint();
}

void XSelectableDisplay::XguiCollectSelectionHandler (juce::Array<XGUIComponent*>& views)
{
    // Appends to what the caller already collected and skips duplicates. Selected points and links
    // are not included.
    for (auto* view : xselectedComponents)
        views.addIfNotAlreadyThere (view);
}

void XSelectableDisplay::XguiSelectionChangedHandler()
{
    XnotifySelectionChanged();
}

// --- 31 to 38: the editors' ----------------------------------------------------------------------

void XSelectableDisplay::XguiMoveStartHandler (XGUIComponent*) {}
void XSelectableDisplay::XguiMoveEndHandler (XGUIComponent*) {}
void XSelectableDisplay::XguiMoveResizeHandler (XGUIComponent*, int, int, int, int) {}
void XSelectableDisplay::XguiDeleteSelectionRequestHandler() {}
void XSelectableDisplay::XguiCopySelectionRequestHandler() {}
void XSelectableDisplay::XguiPasteRequestHandler() {}
void XSelectableDisplay::XguiMoveToTopRequestHandler() {}
void XSelectableDisplay::XguiMoveToBackRequestHandler() {}

// --- 39 and 40: presets ----------------------------------------------------------------------------

void XSelectableDisplay::XcopyValueToPreset (int presetNumber)
{
    // The 16-bit number goes to control views and listeners, while devices and modules get the
    // int. The two agree from 0 to 65535; 65536 would wrap to 0.
    const auto preset = (juce::uint16) presetNumber;
    // The loop runs over a copy of the selection, so a call that changes the selection cannot
    // upset the iteration. The copy holds plain pointers and does not keep the views alive.
    for (auto* view : juce::Array<XGUISizableComponent*> (xselectedComponents))
    {
        auto* model = view->XgetDataModel();
        if (auto* control = dynamic_cast<XGUIControlComponent*> (view))
        {
            control->XcopyValueToPreset (preset);
        }
        // The main family's DSP view is a kind of the older family's view: asked first.
        else if (dynamic_cast<XDorvanDSPDeviceGUIComponent*> (view) != nullptr)
        {
            // The cast fails for a null model and for one of another class, so both are logged
            // here. The two branches below log only a null model and pass over other classes
            // silently.
            if (auto* device = dynamic_cast<XDSPBaseDevice*> (model))
                device->XsetCurrentValueToPreset (presetNumber);
            else
                logErrorSelectableDisplayRequests ("XDorvanDSPDeviceGUIComponent::XcopyValueToPreset: Invalid data model");
        }
        else if (dynamic_cast<XHalvorinDeviceGUIComponent*> (view) != nullptr)
        {
            if (model == nullptr)
                logErrorSelectableDisplayRequests ("XHalvorinDeviceGUIComponent::XcopyValueToPreset: Invalid data model");
            // Only devices with presets answer the query: the DSP devices.
            else if (auto* device = dynamic_cast<XDSPBaseDevice*> (model))
                device->XsetCurrentValueToPreset (presetNumber);
        }
        else if (isModuleView (view))
        {
            if (auto* module = dynamic_cast<XCompilableComponent*> (model))
                module->XsetCurrentValueToPreset (presetNumber);
            else if (model == nullptr)
                logErrorSelectableDisplayRequests ("XGUIDSPModuleComponent->XcopyValueToPreset: Invalid data model");
        }
    }
    // Sent once after the loop, also when nothing was selected.
    xforEachDisplayListener ([preset] (XSelectableDisplayListener& l) { l.XpresetDataChanged (preset); });
}

void XSelectableDisplay::XremovePreset (int presetNumber)
{
    const auto preset = (juce::uint16) presetNumber;
    // The range is tested on the int, before narrowing could turn -1 into 65535. Presets 0 to 199
    // pass; -1 and 200 do not. It limits control and module views only: for 200 they are skipped,
    // while the DSP device branches still pass the number on.
    const bool modulePreset = presetNumber >= 0 && presetNumber < 200;
    for (auto* view : juce::Array<XGUISizableComponent*> (xselectedComponents))
    {
        auto* model = view->XgetDataModel();
        if (auto* control = dynamic_cast<XGUIControlComponent*> (view))
        {
            // A missing model is reported whatever the preset number is; a number out of range is
            // skipped without a line.
            if (model == nullptr)
                logErrorSelectableDisplayRequests ("XGUIControlComponent->XremovePreset: Invalid data model");
            else if (modulePreset)
                control->XremovePreset (preset);
        }
        else if (dynamic_cast<XHalvorinDSPDeviceGUIComponent*> (view) != nullptr)
        {
            if (model == nullptr)
                logErrorSelectableDisplayRequests ("XHalvorinDeviceGUIComponent::XremovePreset: Invalid data model");
            else if (auto* device = dynamic_cast<XDSPBaseDevice*> (model))
                device->XremovePreset (presetNumber);
        }
        else if (dynamic_cast<XDorvanDSPDeviceGUIComponent*> (view) != nullptr)
        {
            if (auto* device = dynamic_cast<XDSPBaseDevice*> (model))
                device->XremovePreset (presetNumber);
            else
                logErrorSelectableDisplayRequests ("XDorvanDSPDeviceGUIComponent::XremovePreset: Invalid data model");
        }
        else if (isModuleView (view))
        {
            if (auto* module = dynamic_cast<XCompilableComponent*> (model))
            {
                // The range test sits inside the cast branch, so a number out of range on a valid
                // module does not fall through to the invalid-model line.
                if (modulePreset)
                    module->XdeletePreset (presetNumber);
            }
            else if (model == nullptr)
            {
                logErrorSelectableDisplayRequests ("XGUIDSPModuleComponent->XremovePreset: Invalid data model");
            }
        }
    }
    // Listeners are told even if the range test skipped every selected view, so the notice does
    // not prove that a preset was removed.
    xforEachDisplayListener ([preset] (XSelectableDisplayListener& l) { l.XpresetDataChanged (preset); });
}
