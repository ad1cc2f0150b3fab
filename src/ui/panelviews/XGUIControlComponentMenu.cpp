// The popup menu of the control views, its actions, and the "Detail Config"
// property row of the widgets bound to outside devices.
#include "core/app/XSystemSettings.h"
#include "dsp/XDSPModuleComponent.h"
#include "panels/XControlBaseComponent.h"
#include "project/XProjectContainer.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/panelviews/XControlViewDialogs.h"
#include "ui/panelviews/XGUIControlComponent.h"

namespace
{
    // UI texts of the menu and the dialogs.
    enum
    {
        kCopyText = 87,
        kDeleteText = 89,
        kRemoveFromPresetText = 242,
        kSavePresetSubmenuText = 247,
        kCreatePresetItemText = 299,
        kNewPresetTitleText = 307,
        kNewPresetCaptionText = 309,
        kDetailConfigTitleText = 427,
        kMoveToTopText = 438,
        kMoveToBackText = 439,
        kDetailConfigRowText = 470,
        kThirdPartyNameTitleText = 477,
        kChangeNameText = 499,
        kRemoveNameText = 500,
        kCreateNameText = 501,
        kNativeStringText = 659,
        kNativeStringTitleText = 660,
        kTargetStringText = 833,
        kPrecisionText = 834
    };

    // Message texts.
    constexpr int kRemoveNameFailedMessage = 153;

    // The preset slots a control offers: 200 on a device of DSP type other than 0, else 70.
    int presetLimitOf (const XControlBaseComponent& control)
    {
        return control.XgetDSPType() != 0 ? 200 : 70;
    }

    // Gives null both for a control with no bound module and for a module of another class, so
    // callers have to test the result.
    XDSPModuleComponent* moduleOf (const XControlBaseComponent& control)
    {
        return dynamic_cast<XDSPModuleComponent*> (control.XgetBoundModule());
    }

    void launch (juce::Component* content, int titleText, int dialogId)
    {
        XlaunchDialogWindow (content, XgetUIText (titleText), false, true, dialogId);
    }
}

// --- menu ------------------------------------------------------------------------------------------

bool XGUIControlComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    // Display mode 1 offers the actions on the control's value, mode 0 the editing actions, so one
    // call never adds both groups. The result tells the caller whether this call added an item;
    // without a model nothing is added and the answer is false.
    auto* control = XgetControlModel();
    if (control == nullptr)
        return false;
    // The menu may arrive with items already in it, so the answer comes from comparing two counts.
    // JUCE leaves separators out of getNumItems, so a separator on its own does not count as
    // something added.
    const int before = menu.getNumItems();

    if (xdisplayMode == 1)
    {
        // Needs online mode, the system setting, exactly one parameter ID and exactly one selected
        // view, because the dialog behind this item is bound to this single control.
        if (control->XisOnlineMode() && XSystemSettings::XgetSystemSettings().nativeControlText.load()
            && control->XgetBindingKind() == XControlBaseComponent::XKIND_OWN_DSP && control->XgetNumParameterIDs() == 1
            && XcountSelectedViews() == 1)
            menu.addItem (XMENU_NATIVE_CONTROL_STRING, XgetUIText (kNativeStringText));
        if (! control->XisOnlineMode())
        {
            xaddPresetItems (menu, *control);
            xaddThirdPartyItems (menu, *control);
        }
    }

    // The view's own flag and the model must both permit editing.
    if (xdisplayMode == 0 && xeditable && control->XisEditable())
    {
        // JUCE ignores a separator added to an empty menu or straight after another one, so this
        // leaves no stray line at the top.
        menu.addSeparator();
        menu.addItem (XEDIT_MENU_COPY, XgetUIText (kCopyText));
        menu.addItem (XEDIT_MENU_DELETE, XgetUIText (kDeleteText));
        menu.addSeparator();
        menu.addItem (XEDIT_MENU_MOVE_TO_TOP, XgetUIText (kMoveToTopText));
        menu.addItem (XEDIT_MENU_MOVE_TO_BACK, XgetUIText (kMoveToBackText));
    }
    return menu.getNumItems() > before;
}

void XGUIControlComponent::xaddPresetItems (juce::PopupMenu& menu, XControlBaseComponent& control)
{
    // Adds nothing at all unless the control is bound to its own DSP, may be stored in presets and
    // belongs to a project with a preset container.
    if (control.XgetBindingKind() != XControlBaseComponent::XKIND_OWN_DSP || ! control.XisPresetAllowed())
        return;
    auto* project = xgetModuleProject();
    auto* presets = project != nullptr ? project->XgetPresetContainer() : nullptr;
    if (presets == nullptr)
        return;

    juce::PopupMenu slots;
    bool anyFree = false;
    const int limit = presetLimitOf (control);
    // The item id carries the zero-based slot, while the text counts from one: slot 4 becomes id
    // XMENU_PRESET_FIRST + 4 with the text "(5) - name". XperformPopupAction subtracts the same
    // base to get the slot back. The tick marks presets that already hold this control's
    // parameter.
    for (int i = 0; i < limit; ++i)
    {
        auto* preset = presets->XgetTablePreset (i);
        // A slot without a preset and a preset without a name both count as free; they get no item
        // of their own but enable the create item below.
        if (preset == nullptr || preset->XgetName().isEmpty())
        {
            anyFree = true;
            continue;
        }
        slots.addItem (XMENU_PRESET_FIRST + i, "(" + juce::String (i + 1) + ") - " + preset->XgetName(), true,
                       control.XisPresetParameter (i));
    }
    if (anyFree)
    {
        slots.addSeparator();
        slots.addItem (XMENU_NEW_PRESET, XgetUIText (kCreatePresetItemText));
    }
    // The submenu cannot be empty: each slot either added its own item or was free and so brought
    // in the create item.
    menu.addSubMenu (XgetUIText (kSavePresetSubmenuText), slots);

    // Removal concerns the last offline preset. The item stays visible but is greyed out when
    // there is no such preset or the control is not part of it; the sentinel is tested first so
    // that it is never used as a preset index.
    const int current = presets->XgetLastOfflinePreset();
    menu.addItem (XMENU_REMOVE_FROM_PRESET, XgetUIText (kRemoveFromPresetText),
                  current != XNO_CURRENT_PRESET && control.XisPresetParameter (current));
    menu.addSeparator();
}

void XGUIControlComponent::xaddThirdPartyItems (juce::PopupMenu& menu, XControlBaseComponent& control)
{
    auto* module = moduleOf (control);
    // The name belongs to one parameter of one module, hence the demand for a single ID and a
    // single selected view. These tests also guarantee the module pointer and the first ID used
    // below.
    if (control.XgetBindingKind() != XControlBaseComponent::XKIND_OWN_DSP || control.XgetNumParameterIDs() != 1
        || module == nullptr || control.XgetFirstProcessorType() != 0 || control.XgetThirdPartyType() == 0
        || ! control.XisModuleParameter() || XcountSelectedViews() != 1)
        return;

    const int key = XControlBaseComponent::XgetParameterKey (control.XgetFirstParameterID());
    juce::String name;
    // The call fills name, which is used only when it returns true. That result also picks between
    // the change and create items and decides whether the remove item is enabled.
    const bool named = module->XgetThirdPartyControlName (key, name);
    if (named)
        menu.addItem (XMENU_CHANGE_3RD_PARTY_NAME, XgetUIText (kChangeNameText) + name + "\"");
    else
        menu.addItem (XMENU_CREATE_3RD_PARTY_NAME, XgetUIText (kCreateNameText));
    menu.addItem (XMENU_REMOVE_3RD_PARTY_NAME, XgetUIText (kRemoveNameText), named);

    if (control.XgetDSPType() == 1)
    {
        menu.addItem (XMENU_TARGET_STRING, XgetUIText (kTargetStringText) + " : " + control.XgetFirstControlPath());
        juce::String precision = control.XgetValueFormatText();
        // An empty format text means that the value is shown unscaled, so the row says so instead
        // of ending after the colon.
        if (precision.isEmpty())
            precision = "No decimal (value x 1)";
        menu.addItem (XMENU_VALUE_PRECISION, XgetUIText (kPrecisionText) + " : " + precision);
    }
}

// --- actions ----------------------------------------------------------------------------------------

void XGUIControlComponent::XperformPopupAction (int actionId)
{
    // May be null here. Each case that needs the model tests it for itself, as the preset and edit
    // actions work without it.
    auto* control = XgetControlModel();
    switch (actionId)
    {
        case XEDIT_MENU_DELETE:
        case XEDIT_MENU_COPY:
        case XEDIT_MENU_MOVE_TO_TOP:
        case XEDIT_MENU_MOVE_TO_BACK:
            xrequestEditAction (actionId);
            return;

        case XMENU_REMOVE_FROM_PRESET:
        {
            auto* project = xgetModuleProject();
            auto* presets = project != nullptr ? project->XgetPresetContainer() : nullptr;
            if (presets == nullptr)
                return;
            // Read again instead of being carried over from the menu, so the sentinel has to be
            // tested here too.
            const int current = presets->XgetLastOfflinePreset();
            if (current == XNO_CURRENT_PRESET)
                return;
            // The view does not change the preset itself: its listeners get the index and do the
            // removal, after which the project is marked as modified.
            xforEachListener ([current] (XGUIComponentListener& l) { l.XremovePreset (current); });
            project->XsetModified (true);
            return;
        }

        // Creating and changing a name share one dialog content; just the dialog id passed to
        // launch differs.
        case XMENU_CREATE_3RD_PARTY_NAME:
        case XMENU_CHANGE_3RD_PARTY_NAME:
        {
            if (control == nullptr)
                return;
            auto* content = XControlViewDialogs::XbindThirdPartyNameDialog (control);
            if (content == nullptr)
                return;
            // Registration waits until the content exists, so a dialog that could not be built
            // leaves no registration behind.
            xregisterForDialogResult();
            launch (content, kThirdPartyNameTitleText,
                    actionId == XMENU_CREATE_3RD_PARTY_NAME ? XDIALOG_CREATE_3RD_PARTY_NAME : XDIALOG_CHANGE_3RD_PARTY_NAME);
            return;
        }

        case XMENU_REMOVE_3RD_PARTY_NAME:
        {
            // A missing model and a removal that returns false both end in the same message.
            if (control == nullptr || ! control->XremoveThirdPartyControlName())
                XshowWarningOkCancelBox (XgetMessageText (kRemoveNameFailedMessage));
            return;
        }

        case XMENU_NATIVE_CONTROL_STRING:
        {
            if (control == nullptr)
                return;
            launch (XControlViewDialogs::XbindNativeControlStringDialog (control), kNativeStringTitleText,
                    XDIALOG_NATIVE_CONTROL_STRING);
            return;
        }

        // These two rows carry their information in the item text, so choosing one changes
        // nothing.
        case XMENU_TARGET_STRING:
        case XMENU_VALUE_PRECISION:
            return;

        case XMENU_NEW_PRESET:
            xopenNewPresetDialog();
            return;

        default:
            break;
    }

    // Preset slots form a range of ids, which the switch cannot express. With id
    // XMENU_PRESET_FIRST + 4 the listeners are asked to copy the value to slot 4, shown as number
    // 5 in the menu.
    if (actionId >= XMENU_PRESET_FIRST && actionId <= XMENU_PRESET_LAST)
    {
        const int index = actionId - XMENU_PRESET_FIRST;
        xforEachListener ([index] (XGUIComponentListener& l) { l.XcopyValueToPreset (index); });
        if (auto* project = xgetModuleProject())
            project->XsetModified (true);
        return;
    }
    // Ids that this class does not know go on to the base class.
    XGUIDragableComponent::XperformPopupAction (actionId);
}

void XGUIControlComponent::xopenNewPresetDialog()
{
    auto* control = XgetControlModel();
    auto* project = xgetModuleProject();
    if (control == nullptr || project == nullptr)
        return;
    // Takes its limit from the same function as the submenu, so both work on the same number of
    // slots.
    auto* content = XControlViewDialogs::XbindNewPresetDialog (project->XgetPresetContainer(), presetLimitOf (*control),
                                                               XgetUIText (kNewPresetCaptionText));
    if (content == nullptr)
        return;
    xregisterForDialogResult();
    launch (content, kNewPresetTitleText, XDIALOG_NEW_PRESET);
}

// --- "Detail Config" ---------------------------------------------------------------------------------

bool XGUIControlComponent::xdetailConfigApplies() const
{
    // Decides both whether the row is listed and whether it may be opened. A third-party parameter
    // qualifies on its type alone; a generic one also needs the generic binding and the super user
    // setting. A null first ID fails both casts and gives false.
    auto* control = XgetControlModel();
    if (! xoffersDetailConfig || control == nullptr)
        return false;
    auto* first = control->XgetFirstParameterID();
    if (dynamic_cast<XDSP3rdPartyParameterID*> (first) != nullptr)
        return true;
    return dynamic_cast<XDSPGenericParameterID*> (first) != nullptr
           && control->XgetBindingKind() == XControlBaseComponent::XKIND_GENERIC
           && XSystemSettings::XgetSystemSettings().superUser.load();
}

bool XGUIControlComponent::XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed)
{
    if (! XGUIDragableComponent::XgetPropertyList (list, editAllowed, editingAllowed))
        return false;
    if (xdetailConfigApplies())
        list.XaddProperty (XDETAIL_CONFIG_ROW, false, XgetUIText (kDetailConfigRowText));
    return true;
}

// Setting the row is the request to open its dialog, so value is not read for it. The condition is
// tested again because the super user setting or the binding may have changed since the list was
// built.
bool XGUIControlComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XGUIDragableComponent::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId != XDETAIL_CONFIG_ROW || ! xdetailConfigApplies())
        return false;
    xopenDetailConfig();
    return true;
}

void XGUIControlComponent::xopenDetailConfig()
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;
    // The class of the first parameter ID selects the dialog; with any other class, or no ID,
    // nothing opens.
    auto* first = control->XgetFirstParameterID();
    if (auto* thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (first))
    {
        auto* content = XControlViewDialogs::XbindThirdPartyControlDialog (control, thirdParty, XgetDetailConfigFirstOption(),
                                                                           XgetDetailConfigSecondOption());
        if (content == nullptr)
            return;
        xregisterForDialogResult();
        launch (content, kDetailConfigTitleText, XDIALOG_3RD_PARTY_CONTROL);
    }
    else if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (first))
    {
        auto* content = XControlViewDialogs::XbindGenericControlDialog (control, generic);
        if (content == nullptr)
            return;
        xregisterForDialogResult();
        launch (content, kDetailConfigTitleText, XDIALOG_GENERIC_CONTROL);
    }
}
