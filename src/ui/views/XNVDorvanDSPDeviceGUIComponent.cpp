/*
 * Drives one tile's popup menu, its open-panel button and its upgrades. A chosen upgrade item
 * leaves its kind in xupgradeKind and then calls the result callback directly, which looks the
 * device up again and hands the kind to XNVFirmwareActions. Mute, recovery and panel requests take
 * their own paths, and other items go on to the family tile. The button's state is recomputed in
 * XupdateControlState, and panel requests go out to the tile's listeners.
 */
#include "ui/views/XNVDorvanDSPDeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceOperations.h"
#include "ui/views/XNVFirmwareActions.h"
#include "ui/views/XNVHalvorinDSPDeviceGUIComponent.h"

namespace
{
    // Initialising this constant registers the class with the factory, so the line is needed
    // although nothing reads the value.
    const bool registeredNVDorvanDSPDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XNVDorvanDSPDeviceGUIComponent, XComponent> (
        XClassKey::XNVDorvanDSPDeviceGUIComponent);

    namespace M = XNVTileMenus;
}

XNVDorvanDSPDeviceGUIComponent::XNVDorvanDSPDeviceGUIComponent (XComponent* model)
    : XNVDorvanDeviceGUIComponent (model), xopenPanelButton (XgetUIText (570))
{
    // Stays off until XupdateControlState has looked at the device.
    xopenPanelButton.setEnabled (false);
    xopenPanelButton.addListener (this);
    xkeepPainted (xopenPanelButton);
    addAndMakeVisible (xopenPanelButton);
}

XNVDorvanDSPDeviceGUIComponent::~XNVDorvanDSPDeviceGUIComponent()
{
    xopenPanelButton.removeListener (this);
}

XNVTileMenus::XMenuRows XNVDorvanDSPDeviceGUIComponent::xgetMenuRows() const
{
    auto rows = XNVDorvanDeviceGUIComponent::xgetMenuRows();
    rows.mute = true;
    rows.cardUpgrades = true;
    // Goes with XperformPopupAction, which drops the USB item.
    rows.usbRecovery = false;
    return rows;
}

bool XNVDorvanDSPDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    auto* device = dynamic_cast<XDorvanDSPPhysicalDevice*> (XgetPhysicalDevice());
    if (device != nullptr && M::XisInRecoveryMode (device))
    {
        M::XfillRecoveryMenu (menu, device);
        return true;
    }
    return XNVDorvanDeviceGUIComponent::XfillPopupMenu (menu);
}

void XNVDorvanDSPDeviceGUIComponent::XperformPopupAction (int actionId)
{
    auto* dorvan = dynamic_cast<XDorvanPhysicalDevice*> (XgetPhysicalDevice());
    switch (actionId)
    {
        case M::XMUTE:
        case M::XUNMUTE:
            xmute (actionId == M::XMUTE);
            return;
        case M::XFIRMWARE_UPDATE:
        case M::XIO_CARD_UPDATE_ALL:
        case M::XIO_CARD_UPDATE_SINGLE:
        case M::XFRONT_PANEL_UPGRADE:
            // The callback below reads the kind, so it must be stored before that call.
            xupgradeKind = actionId == M::XFIRMWARE_UPDATE ? 2 : actionId == M::XIO_CARD_UPDATE_ALL ? 7 : 3;
            if (dorvan == nullptr)
                return;
            if (actionId == M::XFIRMWARE_UPDATE && ! XshowQuestionOkCancelBox (XgetMessageText (XNVFirmwareActions::XUPDATE_QUESTION)))
                return;
            // No dialog is open here: the call passes 0, and since the callback stops only on 1
            // the upgrade goes on to the file chooser.
            XmodalDialogResultCallback (1, 0);
            return;
        case M::XFIRMWARE_RECOVERY:
            if (dorvan != nullptr)
                XNVFirmwareActions::XrunNetworkRecovery (*dorvan, 4, "XNVDorvanDSPDeviceGUIComponent->XperformPopupAction ");
            return;
        // Swallowed here because the family tile's USB recovery reports its port choice with
        // dialog id 1, which this class's callback would take for an upgrade.
        case M::XUSB_RECOVERY:
            return;
        default:
            XNVDorvanDeviceGUIComponent::XperformPopupAction (actionId);
            return;
    }
}

void XNVDorvanDSPDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    XremoveModalDialogResultListener (this);
    auto* dorvan = dynamic_cast<XDorvanPhysicalDevice*> (XgetPhysicalDevice());
    if (dialogId == 1 && result != 1 && dorvan != nullptr)
        XNVFirmwareActions::XrunKindUpgrade (*dorvan, xupgradeKind);
}

void XNVDorvanDSPDeviceGUIComponent::XupdateControlState()
{
    XNVDorvanDeviceGUIComponent::XupdateControlState();
    XNVHalvorinDSPDeviceGUIComponent::XupdateOpenPanelButton (xopenPanelButton, XgetPhysicalDevice());
}

void XNVDorvanDSPDeviceGUIComponent::xrequestOpenPanel()
{
    if (auto* device = XgetPhysicalDevice())
    {
        // The position is read once, before the listeners run, so they all get the same x and y.
        const int x = XgetComponentX(), y = XgetComponentY();
        xcallDeviceListeners ([device, x, y] (XNVDeviceGUIComponentListener& l) { l.XdeviceOpenPanelRequestHandler (device, x, y); });
    }
}

void XNVDorvanDSPDeviceGUIComponent::xopenPanelClicked()
{
    xrequestOpenPanel();
}

void XNVDorvanDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    if (button == &xopenPanelButton)
        xopenPanelClicked();
    else
        XNVDorvanDeviceGUIComponent::buttonClicked (button);
}

void XNVDorvanDSPDeviceGUIComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = XNVDeviceOperations::XgetFamilyProxy (device);
    // These are the same tests that lead XupdateOpenPanelButton to reason 4; change both together,
    // or the double click and the button will disagree.
    if (device != nullptr && device->XisProxyOnline() && proxy != nullptr && proxy->XgetStatusValue() == 1
        && XNVDeviceOperations::XgetDeviceMode (device) != 0 && proxy->XisPasswordAccepted())
        xrequestOpenPanel();
}

void XNVDorvanDSPDeviceGUIComponent::resized()
{
    XNVDorvanDeviceGUIComponent::resized();
    xopenPanelButton.setBounds (XgetOpenPanelButtonBounds (xopenPanelButton));
}
