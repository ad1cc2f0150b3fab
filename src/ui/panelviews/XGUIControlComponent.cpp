/*
 * Keeps a view in step with its control and lays drop, blocking and selection overlays over it
 * according to mode and state. Data is pulled from the control into plain fields by
 * xcopyFromModel, and derived widgets extend that through the virtual XobtainDataFromModel, which
 * XrefreshFromModel calls. Display mode 0 is design and mode 1 is operating, and most overlay and
 * paint decisions turn on that value. Drops pass through XhandleControlDrop, which checks
 * compatibility before XacceptControlDrop merges parameter ids. Selection and preset requests go
 * out to the view's listeners, while preset storage itself is done by the control.
 */
#include "ui/panelviews/XGUIControlComponent.h"
#include "core/util/XTypeCast.h"
#include "core/util/XUtility.h"
#include "panels/XControlBaseComponent.h"
#include "project/XProjectContainer.h"
#include "records/XDSPParameterID.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XMessageBoxes.h"

XGUIControlComponent::XGUIControlComponent (XComponent* model) : XGUIDragableComponent (model)
{
    // Only raises the limits: a larger minimum already set by the base stays.
    xminWidth = juce::jmax (xminWidth, XDEFAULT_MINIMUM_SIZE);
    xminHeight = juce::jmax (xminHeight, XDEFAULT_MINIMUM_SIZE);
    xmaxWidth = XMAX_CONTROL_WIDTH;
    xmaxHeight = XMAX_CONTROL_HEIGHT;
    if (auto* control = XgetControlModel())
        control->XaddControlComponentListener (this);
}

XGUIControlComponent::~XGUIControlComponent()
{
    // A dialog still open must not call a deleted view with its result.
    XremoveModalDialogResultListener (this);
    // The control keeps this view in its listener list, so the view must leave before it is gone.
    if (auto* control = XgetControlModel())
        control->XremoveControlComponentListener (this);
    xselectionThumb.reset();
    xdropThumb.reset();
    xblockingThumb.reset();
}

XControlBaseComponent* XGUIControlComponent::XgetControlModel() const
{
    return XcachedDynamicCast<XControlBaseComponent> (xmodel);
}

XProjectContainer* XGUIControlComponent::xgetModuleProject() const
{
    auto* control = XgetControlModel();
    return control != nullptr ? dynamic_cast<XProjectContainer*> (control->XgetModuleProjectContainer()) : nullptr;
}

// --- data -------------------------------------------------------------------------------------

void XGUIControlComponent::xcopyFromModel()
{
    auto* control = XgetControlModel();
    // Without a control the fields keep their previous values.
    if (control == nullptr)
        return;
    xmaximum = control->XgetEffectiveMax();
    xminimum = control->XgetEffectiveMin();
    xstep = control->XgetEffectiveStep();
    xvalue = control->XgetActionValue();
    xreadOnly = ! control->XisValueEditable();
}

void XGUIControlComponent::XobjectInitialize()
{
    xcopyFromModel();
    XGUIDragableComponent::XobjectInitialize();
    xtextHeight = 0;
    // A marker outside normal control values, meaning that no last value has been recorded yet.
    xlastValue = XNO_LAST_VALUE;
}

void XGUIControlComponent::XobtainDataFromModel()
{
    xcopyFromModel();
    XGUIDragableComponent::XobtainDataFromModel();
}

void XGUIControlComponent::XrefreshFromModel()
{
    auto* control = XgetControlModel();
    // In the operating mode a refresh only puts the blocking thumb on; XcontrolOnlineStateChanged
    // takes it off when the control becomes available.
    if (xdisplayMode == 1)
    {
        if (control != nullptr && ! control->XisEnabled())
            xshowThumb (xblockingThumb, XControlSelectThumb::XBLOCKING);
    }
    else if (xdisplayMode == 0 && ! xrefreshWithoutDropThumb)
        xshowThumb (xdropThumb, XControlSelectThumb::XDROP);
    // A virtual call, so a widget's own override runs here, before the bounds are set.
    XobtainDataFromModel();
    xsetScreenBounds();
}

void XGUIControlComponent::XinitializeInViewMode (int mode, int option)
{
    // True only for a change from design to run mode. With mode 1 and xdisplayMode 0 the refresh
    // skips the drop thumb; with mode 0 it is shown as usual. The flag is cleared right after the
    // refresh so that later refreshes are not affected.
    xrefreshWithoutDropThumb = mode == 1 && xdisplayMode == 0;
    XrefreshFromModel();
    xrefreshWithoutDropThumb = false;
    XsetViewMode (mode, option);
}

// --- overlays -----------------------------------------------------------------------------------

void XGUIControlComponent::xshowThumb (std::unique_ptr<XControlSelectThumb>& thumb, int kind)
{
    // The owning pointer is passed by reference so that the helper can fill it on first use and
    // find the same thumb again later.
    XControlSelectThumb::XshowOver (thumb, kind, *this, xwidth, xheight);
}

void XGUIControlComponent::xdetachThumb (XControlSelectThumb* thumb)
{
    // The unique_ptr members still own the thumb after this. The pointer may be null, for instance
    // when the view entered run mode without ever making a drop thumb.
    XControlSelectThumb::XdetachFrom (thumb, *this);
}

void XGUIControlComponent::XsetDisplayMode (int mode, bool editable)
{
    if (mode == xdisplayMode)
        return;
    XGUIDragableComponent::XsetDisplayMode (mode, editable);
    if (mode == 1)
        xdetachThumb (xdropThumb.get());
    else if (mode == 0)
        xshowThumb (xdropThumb, XControlSelectThumb::XDROP);
}

void XGUIControlComponent::XsetSelected (bool selected)
{
    // The state is compared before and after the base call instead of trusting the argument, so
    // the overlay follows what the base really set and repeated calls do nothing.
    const bool was = xselected;
    XGUIDragableComponent::XsetSelected (selected);
    if (was == xselected)
        return;
    if (xselected)
        xshowThumb (xselectionThumb, XControlSelectThumb::XSELECTION);
    else
        xdetachThumb (xselectionThumb.get());
}

void XGUIControlComponent::XsetHighlighted (bool highlighted)
{
    if (xdisplayMode == 1)
        XGUIDragableComponent::XsetHighlighted (highlighted);
}

void XGUIControlComponent::XupdateControlChildren()
{
    // A detached thumb still exists but has no parent, so the parent test keeps it from being
    // raised. Passing false to toFront leaves the keyboard focus where it is.
    const auto raise = [this] (XControlSelectThumb* thumb) {
        if (thumb != nullptr && thumb->getParentComponent() == this)
            thumb->toFront (false);
    };
    if (xdisplayMode == 1)
        raise (xblockingThumb.get());
    if (xdisplayMode == 0)
        raise (xdropThumb.get());
    // Raised last, so the selection thumb ends up above the blocking or drop thumb.
    if (xselected)
        raise (xselectionThumb.get());
}

// --- listeners -----------------------------------------------------------------------------------

void XGUIControlComponent::XcontrolValueChanged (XControlBaseComponent*)
{
    // A hidden view needs no repaint, since it is painted anyway when it appears.
    if (isShowing())
        repaint();
}

void XGUIControlComponent::XcontrolOnlineStateChanged (XControlBaseComponent*, bool enabled)
{
    if (enabled)
        xdetachThumb (xblockingThumb.get());
    else
        xshowThumb (xblockingThumb, XControlSelectThumb::XBLOCKING);
}

void XGUIControlComponent::xregisterForDialogResult()
{
    XaddModalDialogResultListener (this);   // at most once: the list keeps no duplicates
}

void XGUIControlComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    // Each registration serves one result, so the view leaves the list before acting on it.
    XremoveModalDialogResultListener (this);
    switch (dialogId)
    {
        case XDIALOG_NEW_PRESET:
            // Preset indices run from 0 to 199; a result such as -1 or 200 does nothing. The value
            // is stored through the listeners so that it can reach more views than this one.
            if (result >= 0 && result <= 199)
                xforEachListener ([result] (XGUIComponentListener& l) { l.XcopyValueToPreset (result); });
            break;
        case XDIALOG_3RD_PARTY_CONTROL:
        case XDIALOG_GENERIC_CONTROL:
            // Result 0 is the one that marks the model modified; other results leave it as it was.
            if (result == 0 && xmodel != nullptr)
                xmodel->XmarkModified (true);
            break;
        default:
            break;
    }
}

// --- paint and size ------------------------------------------------------------------------------

void XGUIControlComponent::paint (juce::Graphics& g)
{
    XGUIDragableComponent::paint (g);
    if (xdisplayMode != 1)
        return;
    if (xselected)
    {
        // Half-transparent orange over what the base painted. Child components, the overlays among
        // them, are painted after this and lie above it.
        g.setColour (juce::Colour (0xFFFFA500).withAlpha (0.5f));
        g.fillRect (g.getClipBounds());
    }
    if (xmarked)
    {
        g.setColour (juce::Colour (0xFFFFFFFF));
        // The white ring spans 2 to 10 in both directions and the red dot 3 to 9, so the ring
        // frames the dot.
        g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
        g.setColour (juce::Colour (0xFFFF0000));
        g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
    }
}

void XGUIControlComponent::resized()
{
    XGUIDragableComponent::resized();
    // Detached thumbs are resized too, so they fit when they are shown again; those not yet made
    // are null.
    for (auto* thumb : { xblockingThumb.get(), xselectionThumb.get(), xdropThumb.get() })
        if (thumb != nullptr)
            thumb->XsetThumbSize (getWidth(), getHeight());
    // One and a half times the font size, cut to a whole number: size 13 gives 19.5 and so 19.
    if (auto* model = xgetSizableModel())
        xtextHeight = (int) (1.5 * model->XgetFontSize());
}

// --- drops ---------------------------------------------------------------------------------------------

const XGUIDragableComponent::XDraggedViews* XGUIControlComponent::XdraggedViewsOf (const juce::var& description)
{
    auto* data = XDragAndDropData::XfromVar (description);
    // The kind must be tested before the cast below, because static_cast does not check that the
    // object really is a list of views.
    if (data == nullptr || data->XgetKind() != XGUIDragableComponent::XDRAG_KIND_VIEWS)
        return nullptr;
    return static_cast<const XGUIDragableComponent::XDraggedViews*> (data->XgetObject());
}

// Controls gang when either has no parameter, or their first parameters
// are the same parameter of modules of one definition (any channel, any
// module instance), or equal ids.
bool XGUIControlComponent::XareControlsCompatible (XControlBaseComponent& control, XControlBaseComponent& other)
{
    auto* mine = control.XgetFirstParameterID();
    auto* theirs = other.XgetFirstParameterID();
    if (mine == nullptr || theirs == nullptr)
        return true;
    return mine->XisSameModuleParameter (theirs) || control.XisSameParameter (&other);
}

bool XGUIControlComponent::XcanAcceptControlDrop (const juce::var& description)
{
    auto* control = XgetControlModel();
    const auto* views = XdraggedViewsOf (description);
    if (control == nullptr || views == nullptr || ! control->XisControllable())
        return false;
    // One unsuitable view refuses the whole drag. A view that is not a control view yields a null
    // control and is refused as well.
    for (auto* view : *views)
    {
        auto* dragged = dynamic_cast<XGUIControlComponent*> (view);
        auto* other = dragged != nullptr ? dragged->XgetControlModel() : nullptr;
        if (other == nullptr || ! XareControlsCompatible (*control, *other))
            return false;
    }
    return true;
}

// Does not test compatibility itself; XhandleControlDrop calls XcanAcceptControlDrop first, and
// other callers must do the same.
bool XGUIControlComponent::XacceptControlDrop (const juce::var& description)
{
    auto* control = XgetControlModel();
    const auto* views = XdraggedViewsOf (description);
    if (control == nullptr || views == nullptr)
        return false;

    for (auto* view : *views)
    {
        auto* dragged = dynamic_cast<XGUIControlComponent*> (view);
        auto* other = dragged != nullptr ? dragged->XgetControlModel() : nullptr;
        // Skips the control itself, which happens when the dragged selection includes this view or
        // another view of the same control.
        if (other == nullptr || other == control)
            continue;
        // One id at a time, so that one dragged control with many ids cannot
        // carry this one past the limit; ids it holds already are skipped.
        for (int i = 0; i < other->XgetNumParameterIDs(); ++i)
        {
            auto* id = other->XgetParameterID (i);
            bool held = false;
            // The count is read afresh each time, so ids added earlier in this drop are compared
            // too: two dragged controls sharing one id add it once.
            for (int j = 0; j < control->XgetNumParameterIDs() && ! held; ++j)
                held = control->XgetParameterID (j)->XisEqual (id);
            if (held)
                continue;
            // With 31 ids held and three new ones dragged, the first makes 32 and the second
            // brings the message and ends the drop. Ids already held are skipped above, so they
            // never cause the message even at the limit.
            if (control->XgetNumParameterIDs() >= XMAX_PARAMETER_IDS)
            {
                XshowWarningOkCancelBox (XgetMessageText (358));
                return true;
            }
            if (! control->XaddDSPParameterIDs (juce::Array<XDSPParameterID*> { id }))
                return false;
        }
    }
    // The selection is requested before the change is announced, so listeners told of the change
    // can already see the new selection.
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentSelectRequestHandler (this); });
    xforEachListener ([] (XGUIComponentListener& l) { l.XguiSelectionChangedHandler(); });
    return true;
}

bool XGUIControlComponent::XhandleControlDrop (int phase, const juce::var& description)
{
    if (phase == 0)
        return XcanAcceptControlDrop (description);
    if (phase != 1)
        return false;
    // The test is repeated at the drop itself, and short-circuiting keeps XacceptControlDrop from
    // running when it fails.
    if (! XcanAcceptControlDrop (description) || ! XacceptControlDrop (description))
        return false;
    // Only a completed drop gets here, so after a refused one the dragged views stay selected.
    if (const auto* views = XdraggedViewsOf (description))
    {
        const auto dragged = *views;   // a canvas may change the list while it deselects
        for (auto* view : dragged)
            if (auto* control = dynamic_cast<XGUIControlComponent*> (view))
                control->XtriggerContainerDeSelect();
    }
    return false;
}

// --- presets -----------------------------------------------------------------------------------------------

bool XGUIControlComponent::XcopyValueToPreset (juce::uint16 presetIndex)
{
    auto* control = XgetControlModel();
    // Without a control the request is logged and refused, as in XremovePreset.
    if (control == nullptr)
    {
        XUtility::XwriteLog (4, "XGUIControlComponent->XcopyValueToPreset: Invalid data model");
        return false;
    }
    return control->XstoreInModulePreset (presetIndex);
}

bool XGUIControlComponent::XremovePreset (juce::uint16 presetIndex)
{
    auto* control = XgetControlModel();
    if (control == nullptr)
    {
        XUtility::XwriteLog (4, "XGUIControlComponent->XremovePreset: Invalid data model");
        return false;
    }
    return control->XremoveFromModulePreset (presetIndex);
}

int XGUIControlComponent::XcountSelectedViews()
{
    juce::Array<XGUIComponent*> selected;
    // The listeners all add to the same array, so the result is the total over every canvas that
    // answers.
    xforEachListener ([&selected] (XGUIComponentListener& l) { l.XguiCollectSelectionHandler (selected); });
    return selected.size();
}
