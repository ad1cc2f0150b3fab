/*
 * Lets a Dante device of the design be mapped to a physical device and be given a control IP
 * address. The popup rebuilds the candidate list, and a later mapping action is resolved by index
 * in that list. The address takes a longer path: the action binds and launches a dialog, the tile
 * listens for its result, and the text is read back, checked and stored on the device. A refused
 * address leads from the check back to the dialog, so the listener is added and removed once per
 * round.
 */
#include "ui/views/XDanteDeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XDorvanBaseDevice.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "model/XIO.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XControlIPDialogAccess.h"

namespace
{
    const bool registeredDanteDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XDanteDeviceGUIComponent, XComponent> (
        XClassKey::XDanteDeviceGUIComponent);

    constexpr int kMapPhysicalDeviceDanteDeviceGUIComponent = 246;
    constexpr int kNoDeviceAvailableDanteDeviceGUIComponent = 255;
    constexpr int kDanteDeviceMapping = 637;
    constexpr int kControlIPSetting = 638;
    constexpr int kSetupIPAddress = 639;
    constexpr int kDialogTitle = 640;
    constexpr int kInvalidAddress = 53;
    // The point kind whose counts are the Dante channels.
    constexpr int kDantePoints = 2;

    using FDanteDeviceGUIComponent = XDeviceGUIComponent::XMappingFamily;
}

XDanteDeviceGUIComponent::XDanteDeviceGUIComponent (XComponent* model) : XDeviceGUIComponent (model)
{
}

XDanteDeviceGUIComponent::~XDanteDeviceGUIComponent()
{
    // A dialog still open must not report to a tile that is gone.
    XremoveModalDialogResultListener (this);
}

bool XDanteDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    auto* device = XgetProjectDevice();
    if (xdisplayMode != 1 && device != nullptr)
    {
        juce::PopupMenu mapMenu;
        if (device->XisConfigMappable())
        {
            // The list has to match the menu about to be built, because the action later finds its
            // device by index. The flags stay empty, which works since this tile's mapping action
            // does not ask for them.
            xmappingCandidates.clearQuick();
            xcandidateFlags.clearQuick();
            auto* manager = XPhysicalDeviceManager::getInstance();
            manager->XgetDanteDeviceIDListByChannelCount (device->XgetCardSlotValue (kDantePoints, XIO::XINPUT),
                                                          device->XgetCardSlotValue (kDantePoints, XIO::XOUTPUT),
                                                          xmappingCandidates);
            juce::PopupMenu danteMenu;
            for (int index = 0; index < xmappingCandidates.size(); ++index)
            {
                const auto id = xmappingCandidates.getUnchecked (index);
                // A candidate the manager cannot find gets no item, but index still advances. If
                // entry 1 is absent, entries 0 and 2 get the ids 1000001 and 1000003, and each
                // still leads to its own entry.
                if (auto* physical = manager->XgetPhysicalDevice (id))
                    danteMenu.addItem (XMENU_FIRST_CANDIDATE + index, xplainMappingItemText (*physical), true,
                                       id == device->XgetMappedDeviceID());
            }
            if (xmappingCandidates.isEmpty())
                danteMenu.addItem (XMENU_NO_DEVICE, XgetUIText (kNoDeviceAvailableDanteDeviceGUIComponent), false, false);
            mapMenu.addSubMenu (XgetUIText (kDanteDeviceMapping), danteMenu, true);
        }
        if (device->XisControlMappable())
        {
            juce::PopupMenu ipMenu;
            // Both forms carry the same id, so the action works alike whether or not an address is
            // set.
            if (device->XhasControlIP())
                ipMenu.addItem (XMENU_CONTROL_IP, "(" + device->XgetControlIP() + ") - Change IP setting ...", true, true);
            else
                ipMenu.addItem (XMENU_CONTROL_IP, XgetUIText (kSetupIPAddress), true, false);
            mapMenu.addSubMenu (XgetUIText (kControlIPSetting), ipMenu, true);
        }
        if (mapMenu.getNumItems() > 0)
        {
            menu.addSubMenu (XgetUIText (kMapPhysicalDeviceDanteDeviceGUIComponent), mapMenu, true);
            menu.addSeparator();
        }
    }
    XDeviceGUIComponent::XfillPopupMenu (menu);
    return true;
}

void XDanteDeviceGUIComponent::XperformPopupAction (int actionId)
{
    // The control IP item is 999 and XMENU_NO_DEVICE is 1000, so this test takes the whole mapping
    // range and leaves 999 to the next one. The helper's result can be dropped because it handles
    // every id from XMENU_NO_DEVICE up.
    if (actionId >= XMENU_NO_DEVICE)
    {
        auto* device = XgetProjectDevice();
        // Compares ids alone, as the tick in the popup does, instead of also asking XisMapped like
        // the helper's default test. A ticked item is thereby the one that unmaps.
        xperformMappingAction (actionId, FDanteDeviceGUIComponent::dante, false, [device] (juce::uint64 candidate) {
            return device != nullptr && device->XgetMappedDeviceID() == candidate;
        });
        return;
    }
    if (actionId == XMENU_CONTROL_IP)
    {
        if (XgetProjectDevice() != nullptr)
            xopenControlIPDialog();
        return;
    }
    XDeviceGUIComponent::XperformPopupAction (actionId);
}

void XDanteDeviceGUIComponent::xopenControlIPDialog()
{
    auto* device = XgetProjectDevice();
    if (device == nullptr)
        return;
    // Listening starts before the dialog is bound and launched, so the path without content has to
    // take the tile off the list again.
    XaddModalDialogResultListener (this);
    // The cast is unchecked and relies on the device handing out this array type or null.
    auto* definitions = static_cast<juce::Array<XGenericParamDefinition*>*> (device->XgetControlProtocolData());
    auto* content = XbindControlIPDialog (device->XgetControlIP(), device->XgetDeviceGenericParameterID(), definitions);
    if (content == nullptr)
    {
        XremoveModalDialogResultListener (this);
        return;
    }
    // Four definitions give 4 * 25 + 180 = 280; an empty or null list gives 130.
    content->setSize (XDIALOG_WIDTH, XgetDialogHeight (definitions != nullptr ? definitions->size() : 0));
    XlaunchDialogWindow (content, XgetUIText (kDialogTitle), false, false, XCONTROL_IP_DIALOG_ID);
}

void XDanteDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    // This comes first because xapplyControlIP may open the dialog again and add the tile anew;
    // removing it afterwards would cancel that and lose the second result.
    XremoveModalDialogResultListener (this);
    // The window's close button ends the dialog with Ok's result: only Ok applies.
    if (dialogId != XCONTROL_IP_DIALOG_ID || result != 0 || ! XcontrolIPDialogEndedWithOk())
        return;
    // A model of another type does not take the address; its tile is just repainted.
    if (dynamic_cast<XDorvanBaseDevice*> (xmodel) != nullptr)
        xapplyControlIP (XgetControlIPDialogText());
    repaint();
}

// Requires the model to be an XDorvanBaseDevice, which the callback tests before calling. Empty
// and unchanged texts are settled first, so neither is parsed or put to the device query.
void XDanteDeviceGUIComponent::xapplyControlIP (const juce::String& text)
{
    auto* device = dynamic_cast<XDorvanBaseDevice*> (xmodel);
    if (text.isEmpty())
    {
        device->XclearControlIP();
        device->XsetModified (true);
        return;
    }
    if (text == device->XgetControlIP())
    {
        device->XsetModified (true);
        return;
    }
    juce::uint8 address[4] {};
    juce::String message;
    // A text that does not parse never reaches the query, so message stays empty and the general
    // warning is shown. A true result from the query counts as a refusal, explained by message if
    // it was filled.
    if (! XUtility::XparseIPAddress (text, address) || device->XrelayAnyDeviceQuery (text, message))
    {
        XshowWarningOkCancelBox (message.isNotEmpty() ? message : XgetMessageText (kInvalidAddress));
        // Nothing has been written to the device by now, so a refused address neither replaces the
        // old one nor marks the device modified.
        xopenControlIPDialog();
        return;
    }
    device->XsetControlIP (text);
    device->XsetModified (true);
}
