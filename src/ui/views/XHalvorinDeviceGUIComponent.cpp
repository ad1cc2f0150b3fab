/*
 * Builds the popup menu of a device tile and carries out the action picked from it. Filling the
 * menu and acting on it are two separate steps joined by item ids: XperformPopupAction offers the
 * id to the Halvorin handler first and to the base class only when that one declines. A mapping id
 * is an index into the candidate lists that belong to the last filled menu, so the menu must be
 * filled before a mapping action runs. Preset changes are not made here but passed to the
 * listeners, and dialogs answer later through XmodalDialogResultCallback.
 */
#include "ui/views/XHalvorinDeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDSPBaseDevice.h"
#include "devices/XDorvanDevice.h"
#include "devices/XDorvanPhysicalDevice.h"
#include "devices/XHalvorinDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "project/XProjectContainer.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XProjectTileDialogs.h"

namespace
{
    // Runs during static initialisation and ties the class key to this class, so the factory can
    // create the tile as an XComponent.
    const bool registeredHalvorinDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XHalvorinDeviceGUIComponent, XComponent> (
        XClassKey::XHalvorinDeviceGUIComponent);

    // Ids for XgetUIText. Message box texts come from XgetMessageText, a separate lookup, so
    // kImportedMessage does not belong in this list.
    enum UITextHalvorinDeviceGUIComponent
    {
        createNewPreset = 299,
        copyToPreset = 311,
        removeFromPreset = 242,
        removeThirdParty = 505,
        items = 506,
        importFromFile = 248,
        importFromDevice = 249,
        exportToFile = 250,
        cardsDoNotMatch = 675,
        newPresetCaption = 309,
        newPresetTitle = 307,
        cardWarningTitle = 700
    };

    constexpr int kMaxDesignSlots = 24;
    constexpr int kImportedMessage = 141;
}

XHalvorinDeviceGUIComponent::XHalvorinDeviceGUIComponent (XComponent* model) : XDeviceGUIComponent (model)
{
}

XHalvorinDeviceGUIComponent::~XHalvorinDeviceGUIComponent()
{
    // A dialog still open must not report to a tile that is gone.
    XremoveModalDialogResultListener (this);
}

XDSPBaseDevice* XHalvorinDeviceGUIComponent::xgetDSPDevice() const
{
    // Null both without a model and for a model that is no DSP device; callers test the result
    // before they use it.
    return dynamic_cast<XDSPBaseDevice*> (xmodel);
}

XProjectPresetContainer* XHalvorinDeviceGUIComponent::XgetPresetContainer() const
{
    auto* project = xmodel != nullptr ? dynamic_cast<XProjectContainer*> (xmodel->XgetProjectContainer()) : nullptr;
    return project != nullptr ? project->XgetPresetContainer() : nullptr;
}

int XHalvorinDeviceGUIComponent::XgetPresetLimit() const
{
    auto* device = XgetProjectDevice();
    // The limit counts preset numbers from 0, so 70 allows numbers 0 to 69, shown to the user as 1
    // to 70. A model that is no project device also gets 70.
    return device != nullptr && device->XgetDSPDeviceType() != 0 ? 200 : 70;
}

void XHalvorinDeviceGUIComponent::XgetDesignCards (juce::Array<int>& slots, int& networkCard) const
{
    // Both outputs are reset first, so each early return leaves a defined answer: no slots and no
    // network card.
    slots.clearQuick();
    networkCard = 0;
    auto* device = dynamic_cast<XHalvorinDevice*> (xmodel);
    auto* definition = device != nullptr ? dynamic_cast<XDorvanDeviceDefinition*> (device->XgetDorvanDefinition()) : nullptr;
    if (definition == nullptr || ! definition->XisIOCardConfigurable())
        return;
    // Folds the ways of saying "no card" into 0: ids of 0 or less and XNO_CARD (9999999) become 0,
    // while an id such as 12 stays 12. The compatibility check then sees one value for an empty
    // slot.
    const auto plain = [] (int id) { return id <= 0 || id == XNO_CARD ? 0 : id; };
    // A definition that reports 30 slots is read for slots 0 to 23 only; one that reports 8 gives
    // 8 entries.
    const int count = juce::jmin (definition->XgetIOCardMax(), kMaxDesignSlots);
    for (int slot = 0; slot < count; ++slot)
        slots.add (plain (device->XgetSlotCardID (slot)));
    networkCard = plain (device->XgetDanteCardID());
}

// --- the popup menu ----------------------------------------------------------------------------

bool XHalvorinDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    // Uses the registration constant once so that the compiler does not warn about an unused
    // variable.
    juce::ignoreUnused (registeredHalvorinDeviceGUIComponent);
    xaddHalvorinItems (menu);
    XDeviceGUIComponent::XfillPopupMenu (menu);
    return true;
}

void XHalvorinDeviceGUIComponent::xaddHalvorinItems (juce::PopupMenu& menu)
{
    auto* device = XgetProjectDevice();
    if (xdisplayMode == 1 || device == nullptr)
        return;

    const int limit = XgetPresetLimit();
    auto* dsp = xgetDSPDevice();
    if (dsp != nullptr && device->XisDSPDevice())
    {
        menu.addSeparator();
        xaddPresetItems (menu, *dsp, limit);

        // Data type 0 is the same test that gives the limit of 70, so a device with 200 presets
        // does not get this item.
        if (auto* halvorin = dynamic_cast<XHalvorinDevice*> (xmodel); halvorin != nullptr && halvorin->XgetDSPDeviceType() == 0)
        {
            menu.addSeparator();
            if (dsp->XhasThirdPartyControls())
            {
                int count = 0;
                // The count comes back through the reference argument and appears in the item
                // text, for example "- (3 ...)".
                dsp->XcountThirdPartyControls (count);
                menu.addItem (XMENU_REMOVE_THIRD_PARTY,
                              XgetUIText (removeThirdParty) + " - (" + juce::String (count) + " " + XgetUIText (items) + ")",
                              true, false);
            }
            else
                menu.addItem (XMENU_REMOVE_THIRD_PARTY, XgetUIText (removeThirdParty), false, false);
        }
        // JUCE merges adjacent separators and hides those at either end of a menu, so the sections
        // can each add their own without checking what came before.
        menu.addSeparator();

        bool added = false;
        if (device->XcanImportDesign())
        {
            menu.addItem (XMENU_IMPORT_FILE, XgetUIText (importFromFile), true, false);
            // The list is a member that outlives this call, so ids from the previous opening of
            // the menu are dropped before it is filled again.
            ximportCandidates.clearQuick();
            if (XPhysicalDeviceManager::getInstance()->XgetDeviceIDListByModel (device->XgetDeviceModelName(), ximportCandidates))
                menu.addItem (XMENU_IMPORT_DEVICE, XgetUIText (importFromDevice), true, false);
            added = true;
        }
        if (device->XcanExportDesign())
        {
            menu.addItem (XMENU_EXPORT_FILE, XgetUIText (exportToFile), true, false);
            added = true;
        }
        if (added)
            menu.addSeparator();
    }

    if (device->XisConfigMappable())
        xaddMappingItems (menu);
}

void XHalvorinDeviceGUIComponent::xaddPresetItems (juce::PopupMenu& menu, XDSPBaseDevice& dsp, int limit)
{
    // The container may be null. Each number then counts as free, and the submenu holds only the
    // item for a new preset.
    auto* presets = XgetPresetContainer();
    juce::PopupMenu submenu;
    bool anyFree = false;
    for (int number = 0; number < limit; ++number)
    {
        auto* preset = presets != nullptr ? presets->XgetPresetByID (number) : nullptr;
        const auto name = preset != nullptr ? preset->XgetName() : juce::String();
        // A number without a preset and a preset with an empty name are treated alike: both are
        // free and get no item of their own.
        if (name.isEmpty())
        {
            anyFree = true;
            continue;
        }
        // The id carries the zero-based number and the text the one-based one: preset 4 becomes
        // item 204 with the text "(5) - name". The id range ends at 399, so a limit above 200
        // would run past XMENU_LAST_PRESET.
        submenu.addItem (XMENU_FIRST_PRESET + number, "(" + juce::String (number + 1) + ") - " + name, true,
                         dsp.XhasPreset (number));
    }
    if (anyFree)
    {
        submenu.addSeparator();
        submenu.addItem (XMENU_NEW_PRESET, XgetUIText (createNewPreset), true, false);
    }
    menu.addSubMenu (XgetUIText (copyToPreset), submenu, true);

    // Without a container the current preset is XNO_PRESET. That value is tested before
    // XhasPreset, so the device is not asked about a preset that does not exist.
    const int current = presets != nullptr ? (int) presets->XgetLastOfflinePreset() : (int) XNO_PRESET;
    menu.addItem (XMENU_REMOVE_FROM_PRESET, XgetUIText (removeFromPreset), current != XNO_PRESET && dsp.XhasPreset (current),
                  false);
}

void XHalvorinDeviceGUIComponent::xaddMappingItems (juce::PopupMenu& menu)
{
    auto* device = XgetProjectDevice();
    juce::Array<int> slots;
    int networkCard = 0;
    XgetDesignCards (slots, networkCard);

    // The first function supplies the candidate ids and the second describes one row. The design's
    // cards are read once above and captured by value, so the rows are all compared with the same
    // design.
    xaddMappingSubmenu (
        menu,
        [device] (juce::Array<juce::uint64>& ids) {
            return XPhysicalDeviceManager::getInstance()->XgetDeviceIDListByModel (device->XgetDeviceModelName(), ids);
        },
        [this, device, slots, networkCard] (XPhysicalDevice& physical, int index) {
            XMappingItem item;
            auto* dorvan = dynamic_cast<XDorvanPhysicalDevice*> (&physical);
            // A mismatch needs evidence: a device of another type, or one that has not reported
            // its cards, counts as fitting.
            const bool fits = dorvan == nullptr || ! dorvan->XhasCardInformation()
                              || dorvan->XcheckCardCompatibility (slots, networkCard);
            const bool online = XisPhysicalDeviceOnline (&physical);
            // The text is left open after the MAC address; both branches below close the bracket
            // and add their own ending.
            item.text = physical.XgetDeviceName() + " <" + XgetMacText (&physical);
            if (fits)
                item.text << ">" << (online ? "" : " [OFF]");
            else
                item.text << "> " << (online ? "" : "[OFF] ") << XgetUIText (cardsDoNotMatch);
            // A device that does not fit can still be chosen. The cleared flag is what makes
            // xperformMapping show the warning afterwards.
            item.flag = fits;
            // Relies on index being the row's position in xmappingCandidates, the list that
            // xperformMapping indexes later.
            item.ticked = device->XisMapped() && device->XgetMappedDeviceID() == xmappingCandidates[index];
            return item;
        });
}

// --- the popup actions ---------------------------------------------------------------------------

void XHalvorinDeviceGUIComponent::XperformPopupAction (int actionId)
{
    if (! xperformHalvorinAction (actionId))
        XDeviceGUIComponent::XperformPopupAction (actionId);
}

bool XHalvorinDeviceGUIComponent::xperformHalvorinAction (int actionId)
{
    // Preset ids are a range and are taken before the switch. Item 200 gives preset 0 and item 399
    // gives preset 199; 401 lies outside and reaches the switch.
    if (actionId >= XMENU_FIRST_PRESET && actionId <= XMENU_LAST_PRESET)
    {
        const auto preset = (int) (juce::uint16) (actionId - XMENU_FIRST_PRESET);
        xforEachListener ([preset] (XGUIComponentListener& l) { l.XcopyValueToPreset (preset); });
        return true;
    }
    switch (actionId)
    {
        case XMENU_NEW_PRESET:
            xopenNewPresetDialog();
            return true;
        case XMENU_REMOVE_FROM_PRESET:
            // The current preset is read again at the click, not remembered from the menu, so the
            // preset removed is the one current now. With none current, the action counts as
            // handled and does nothing.
            if (auto* presets = XgetPresetContainer(); presets != nullptr && presets->XgetLastOfflinePreset() != XNO_PRESET)
            {
                const int current = presets->XgetLastOfflinePreset();
                xforEachListener ([current] (XGUIComponentListener& l) { l.XremovePreset (current); });
            }
            return true;
        case XMENU_REMOVE_THIRD_PARTY:
            if (xgetDSPDevice() != nullptr && xmodel != nullptr)
                xmodel->XrelayDeviceSetting (-1, XgetComponentID(), 0);
            return true;
        // Returning true keeps the id from reaching the base class, although nothing is done.
        case XMENU_NOTHING:
            return true;
        case XMENU_IMPORT_FILE:
            ximportFromFile();
            return true;
        case XMENU_IMPORT_DEVICE:
            xchooseImportDevice();
            return true;
        case XMENU_EXPORT_FILE:
            xexportToFile();
            return true;
        default:
            break;
    }
    // Tested after the fixed ids, so those win. Every id from XMENU_NO_DEVICE upwards counts as
    // handled, even when no candidate belongs to it.
    if (actionId >= XMENU_NO_DEVICE)
    {
        xperformMapping (actionId);
        return true;
    }
    return false;
}

void XHalvorinDeviceGUIComponent::xperformMapping (int actionId)
{
    // The mapping is carried out first; the code below only decides whether a warning follows and
    // does not undo it.
    xperformMappingAction (actionId, XMappingFamily::halvorin, true);

    const juce::int64 index = (juce::int64) actionId - XMENU_FIRST_CANDIDATE;
    // An id below the first candidate gives a negative index. Both lists are checked because
    // getUnchecked does no range check of its own. A flag other than 0 means that the cards fit,
    // so no warning is due.
    if (index < 0 || index >= xmappingCandidates.size() || index >= xcandidateFlags.size()
        || xcandidateFlags.getUnchecked ((int) index) != 0)
        return;
    auto* physical = dynamic_cast<XDorvanPhysicalDevice*> (
        XPhysicalDeviceManager::getInstance()->XgetPhysicalDevice (xmappingCandidates.getUnchecked ((int) index)));
    if (dynamic_cast<XDorvanDevice*> (xmodel) == nullptr || physical == nullptr)
        return;
    // No content means there is no dialog to show, and only the repaint remains.
    if (auto* content = XbindCardWarningDialog (XgetProjectDevice(), physical))
        XlaunchDialogWindow (content, XgetUIText (cardWarningTitle), false, true, 0);
    repaint();
}

void XHalvorinDeviceGUIComponent::xopenNewPresetDialog()
{
    const int limit = dynamic_cast<XHalvorinDevice*> (xmodel) != nullptr ? XgetPresetLimit() : 70;
    auto* content = XprepareNewPresetDialog (XgetPresetContainer(), limit, XgetUIText (newPresetCaption));
    if (content == nullptr)
        return;
    // Registered before the launch so that the result cannot be missed, and only once there is
    // content; otherwise no result would arrive to end the registration.
    XaddModalDialogResultListener (this);
    XlaunchDialogWindow (content, XgetUIText (newPresetTitle), false, true, XNEW_PRESET_DIALOG);
}

void XHalvorinDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    // One registration serves one dialog. It is removed before the result is handled, because a
    // handler that opens a further dialog and registers again would otherwise lose that new
    // registration.
    XremoveModalDialogResultListener (this);
    switch (dialogId)
    {
        case XNEW_PRESET_DIALOG:
            // A preset the dialog made; closing the window (result 0) names no new preset.
            if (auto* presets = XgetPresetContainer();
                result >= 0 && result <= 199 && presets != nullptr && presets->XgetPresetByID (result) != nullptr)
                xforEachListener ([result] (XGUIComponentListener& l) { l.XcopyValueToPreset (result); });
            break;
        case XIMPORTED_NOTICE:
            XshowInformationBox (XgetMessageText (kImportedMessage));
            break;
        case XIMPORT_DEVICE_DIALOG:
            ximportFromPhysicalDevice (result);
            break;
        default:
            break;
    }
}
