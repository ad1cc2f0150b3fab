/*
 * Draws the views of CAN and mini controller widgets and decides which dragged controls or presets
 * they take. Both families send their drop tests through acceptsViews and differ in the DSP type,
 * the device check and the pair of definition kinds they pass. The test in XcanAcceptControlDrop
 * leaves the control as it is; the mini button also overrides XacceptControlDrop, to set its key
 * mode before the base class handles the drop. Tint, menu and drop rule ask the control model
 * afresh whether it has parameter ids, so the views keep no binding state of their own here.
 */
#include "ui/panelviews/XGUIControlHardwareComponents.h"
#include "core/object/XObjectFactory.h"
#include "panels/XControlPanelCANContainer.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlHardwarePanelComponents.h"
#include "project/XProjectPreset.h"
#include "records/XDSPBernowParameterID.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDragAndDropData.h"

namespace
{
    // Initialising the constant is what runs the registration; its value carries nothing further,
    // and paint names it so that it counts as used.
    const bool registeredCANButton = XObjectFactory::XregisterClassWithCreator<XGUIControlCANButtonComponent, XComponent> (
        XClassKey::XGUIControlCANButtonComponent);
    const bool registeredCANDial = XObjectFactory::XregisterClassWithCreator<XGUIControlCANDialComponent, XComponent> (
        XClassKey::XGUIControlCANDialComponent);
    const bool registeredMiniButton = XObjectFactory::XregisterClassWithCreator<XGUIControlMiniButtonComponent, XComponent> (
        XClassKey::XGUIControlMiniButtonComponent);
    const bool registeredMiniDial = XObjectFactory::XregisterClassWithCreator<XGUIControlMiniDialComponent, XComponent> (
        XClassKey::XGUIControlMiniDialComponent);

    // Mini-control kinds of a parameter definition.
    enum { kDial = 1, kButton = 2, kBoth = 3 };

    // The DSP types (protocols) of the parameters the two panels take: the
    // CAN panel the current family's, the mini panel the older family's.
    constexpr int canDSPType = 1;
    constexpr int miniDSPType = 0;

    // The number of the device that owns the CAN page holding the control.
    int canDeviceNumberOf (const XControlBaseComponent& control)
    {
        // The walk starts at the parent and stops at the nearest CAN container, so with nested
        // containers the innermost one decides.
        for (auto* parent = control.XgetParent(); parent != nullptr; parent = parent->XgetParent())
            if (auto* page = dynamic_cast<XControlPanelCANContainer*> (parent))
                return page->XgetDeviceNumber();
        // Without a CAN page above the control the result is -1, which acceptsViews then compares
        // with the device field of each dragged id.
        return -1;
    }

    // The hardware-panel rule for every dragged view: an own-DSP control
    // whose first id is a main-family id of the panel's DSP type (and, on a
    // CAN page, of the page's device), with a definition of one of the two
    // kinds, compatible with the widget's parameter or the earlier item's.
    bool acceptsViews (XGUIControlComponent& widget, const juce::var& description, bool can, int kindA, int kindB)
    {
        auto* control = widget.XgetControlModel();
        const auto* views = XGUIControlComponent::XdraggedViewsOf (description);
        if (control == nullptr || views == nullptr)
            return false;
        const int deviceNumber = can ? canDeviceNumberOf (*control) : -1;
        // A bound widget stays the reference for all items. An unbound one starts without a
        // reference, so the first item skips the compatibility test and each item becomes the
        // reference for the next: with A, B and C dragged, B is checked against A and C against B.
        XControlBaseComponent* previous = control->XhasParameterIDs() ? control : nullptr;
        for (auto* view : *views)
        {
            auto* dragged = dynamic_cast<XGUIControlComponent*> (view);
            auto* other = dragged != nullptr ? dragged->XgetControlModel() : nullptr;
            // One unsuitable item refuses the whole drop, so a mixed selection is not taken in
            // part.
            if (other == nullptr || other->XgetBindingKind() != XControlBaseComponent::XKIND_OWN_DSP)
                return false;
            auto* id = dynamic_cast<XDSPBernowParameterID*> (other->XgetFirstParameterID());
            if (id == nullptr)
                return false;
            // The CAN panel needs both the DSP type and the device to match; the mini panel
            // compares the type alone, whatever device the id names.
            if (can ? (id->XgetDSPType() != canDSPType || (int) id->XgetDevicePermID() != deviceNumber)
                    : id->XgetDSPType() != miniDSPType)
                return false;
            // Buttons pass kinds 2 and 3, dials 1 and 3. A definition of kind 3 therefore suits
            // either widget, while one of kind 2 is refused by a dial.
            if (! other->XisMiniControlType (kindA) && ! other->XisMiniControlType (kindB))
                return false;
            if (previous != nullptr && ! XGUIControlComponent::XareControlsCompatible (*previous, *other))
                return false;
            if (! control->XhasParameterIDs())
                previous = other;
        }
        // An empty list also ends here, since no item has failed.
        return true;
    }

    void paintTint (juce::Graphics& g, const XControlBaseComponent* control)
    {
        // A view without a model is tinted as unbound.
        const bool bound = control != nullptr && control->XhasParameterIDs();
        g.setColour (bound ? juce::Colour (XGUIControlCANControlComponent::XBOUND_COLOUR).withAlpha (XGUIControlCANControlComponent::XBOUND_ALPHA)
                           : juce::Colour (XGUIControlCANControlComponent::XUNBOUND_COLOUR)
                                 .withAlpha (XGUIControlCANControlComponent::XUNBOUND_ALPHA));
        // The colour is translucent, so what the base class painted stays visible beneath it;
        // filling the clip bounds limits the work to the area being redrawn.
        g.fillRect (g.getClipBounds());
    }
}

// --- shared ----------------------------------------------------------------------------------------

namespace XHardwareControlViews
{
    bool XaddClearControlItem (juce::PopupMenu& menu, int displayMode, const XControlBaseComponent& control)
    {
        // Display mode 1 is the run mode, where bindings must not be cleared from the menu.
        if (displayMode == 1)
            return false;
        menu.addSeparator();
        menu.addItem (XMENU_CLEAR_CONTROL, XgetUIText (XCLEAR_CONTROL_TEXT), control.XhasParameterIDs());
        menu.addSeparator();
        return true;
    }

    XProjectPreset* XdraggedPreset (const juce::var& description)
    {
        auto* data = XDragAndDropData::XfromVar (description);
        if (data == nullptr || data->XgetKind() != XDRAG_KIND_PROJECT_PRESET)
            return nullptr;
        // The cast is unchecked and rests on the kind test above: whatever is dragged under this
        // kind must be an XProjectPreset.
        return static_cast<XProjectPreset*> (data->XgetObject());
    }

    bool XbindPresetRecall (XControlBaseComponent& control, const XProjectPreset& preset)
    {
        if (control.XhasParameterIDs())
            return false;
        auto id = XDSPBernowParameterID::XcreatePresetRecall();
        // Adding the id is the step that can refuse, so it comes before the flag and the value; a
        // refusal then leaves both as they were.
        if (! control.XaddDSPParameterID (id))
            return false;
        control.XsetToAllDevices (true);
        control.XsetActionValue ((int) preset.XgetPresetID());
        return true;
    }
}

// --- CAN -----------------------------------------------------------------------------------------------

void XGUIControlCANControlComponent::paint (juce::Graphics& g)
{
    juce::ignoreUnused (registeredCANButton, registeredCANDial);
    XGUIControlComponent::paint (g);
    paintTint (g, XgetControlModel());
}

bool XGUIControlCANControlComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    auto* control = XgetControlModel();
    const bool added = control != nullptr && XHardwareControlViews::XaddClearControlItem (menu, xdisplayMode, *control);
    // The base call stands first in the expression so that it runs even when the clear entry was
    // added. With the operands swapped, a true "added" would skip the base class's entries.
    return XGUIControlComponent::XfillPopupMenu (menu) || added;
}

void XGUIControlCANControlComponent::XperformPopupAction (int actionId)
{
    if (actionId != XHardwareControlViews::XMENU_CLEAR_CONTROL)
    {
        XGUIControlComponent::XperformPopupAction (actionId);
        return;
    }
    // The view is redrawn when bindings were really cleared, as that is what changes the tint.
    if (auto* control = XgetControlModel(); control != nullptr && control->XclearAllBindings())
        repaint();
}

bool XGUIControlCANControlComponent::xacceptsViews (const juce::var& description, int kindA, int kindB)
{
    return acceptsViews (*this, description, true, kindA, kindB);
}

bool XGUIControlCANButtonComponent::XcanAcceptControlDrop (const juce::var& description)
{
    return xacceptsViews (description, kButton, kBoth);
}

bool XGUIControlCANDialComponent::XcanAcceptControlDrop (const juce::var& description)
{
    return xacceptsViews (description, kDial, kBoth);
}

// --- mini -------------------------------------------------------------------------------------------------

void XGUIControlMiniControlComponent::paint (juce::Graphics& g)
{
    juce::ignoreUnused (registeredMiniButton, registeredMiniDial);
    XGUIControlComponent::paint (g);
    auto* control = XgetControlModel();
    paintTint (g, control);
    // The label comes after the tint so that it is not dimmed by it; a model that is not a mini
    // control gets the tint alone.
    if (auto* mini = dynamic_cast<XControlMiniControlComponent*> (control))
    {
        g.setColour (juce::Colour (XLABEL_COLOUR));
        g.setFont (juce::Font (XLABEL_HEIGHT));
        g.drawText (mini->XgetLabel(), getLocalBounds(), juce::Justification::centred, true);
    }
}

bool XGUIControlMiniControlComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    auto* control = XgetControlModel();
    const bool added = control != nullptr && XHardwareControlViews::XaddClearControlItem (menu, xdisplayMode, *control);
    return XGUIControlComponent::XfillPopupMenu (menu) || added;
}

void XGUIControlMiniControlComponent::XperformPopupAction (int actionId)
{
    if (actionId != XHardwareControlViews::XMENU_CLEAR_CONTROL)
    {
        XGUIControlComponent::XperformPopupAction (actionId);
        return;
    }
    if (auto* control = XgetControlModel(); control != nullptr && control->XclearAllBindings())
        repaint();
}

bool XGUIControlMiniControlComponent::xacceptsViews (const juce::var& description, int kindA, int kindB)
{
    return acceptsViews (*this, description, false, kindA, kindB);
}

XControlMiniButtonComponent* XGUIControlMiniButtonComponent::xgetMiniButtonModel() const
{
    return dynamic_cast<XControlMiniButtonComponent*> (xmodel);
}

bool XGUIControlMiniButtonComponent::XcanAcceptControlDrop (const juce::var& description)
{
    // A preset carries no control views, so it is judged before the view rule, and the key merely
    // has to be unbound.
    if (XHardwareControlViews::XdraggedPreset (description) != nullptr)
    {
        auto* control = XgetControlModel();
        return control != nullptr && ! control->XhasParameterIDs();
    }
    return xacceptsViews (description, kButton, kBoth);
}

bool XGUIControlMiniButtonComponent::XacceptControlDrop (const juce::var& description)
{
    auto* key = xgetMiniButtonModel();
    if (key == nullptr)
        return false;
    if (auto* preset = XHardwareControlViews::XdraggedPreset (description))
    {
        if (! XHardwareControlViews::XbindPresetRecall (*key, *preset))
            return false;
        // XbindPresetRecall has already stored the preset's index as the value, so just the key
        // mode is left to set. The base class is not called for presets.
        key->XsetAsAction (true);
        return true;
    }

    const auto* views = XdraggedViewsOf (description);
    // This must run before the base class handles the drop, while the key still has no ids. A key
    // that is already bound keeps its mode and value when more controls are dropped on it.
    if (! key->XhasParameterIDs() && views != nullptr && ! views->isEmpty())
    {
        // The first dragged view alone decides the key mode, however many are dropped together.
        auto* dragged = dynamic_cast<XGUIControlComponent*> (views->getFirst());
        auto* first = dragged != nullptr ? dragged->XgetControlModel() : nullptr;
        auto* button = dynamic_cast<XControlButtonComponent*> (first);
        if (button != nullptr
            && (XControlButtonComponent::XisToggleType (button->XgetButtonType())
                || XControlButtonComponent::XisMomentaryType (button->XgetButtonType())))
        {
            key->XsetAsAction (false);
            key->XsetActionValue (-1);
        }
        else if (first != nullptr)
        {
            // Any other control makes an action key with a fixed value: a dragged dial with an
            // effective minimum of -60 gives a key with the value -60.
            key->XsetAsAction (true);
            key->XsetActionValue (first->XgetEffectiveMin());
        }
    }
    return XGUIControlComponent::XacceptControlDrop (description);
}

bool XGUIControlMiniDialComponent::XcanAcceptControlDrop (const juce::var& description)
{
    return xacceptsViews (description, kDial, kBoth);
}
