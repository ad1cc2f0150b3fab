/*
 * Offers the family menu in a reduced form and carries out the chosen item on the tile's device.
 * An action first passes xacceptsDevice, which derived tiles can override, and then goes to the
 * device, a shared menu helper or the base tile. The firmware update runs through the dialog
 * result callback.
 */
#include "ui/views/XNVDorvanControlDeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceOperations.h"
#include "ui/views/XNVFirmwareActions.h"

namespace
{
    // Registration happens as a side effect of initialising this constant.
    const bool registeredNVDorvanControlDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XNVDorvanControlDeviceGUIComponent, XComponent> (
        XClassKey::XNVDorvanControlDeviceGUIComponent);

    namespace M = XNVTileMenus;
}

XNVDorvanControlDeviceGUIComponent::XNVDorvanControlDeviceGUIComponent (XComponent* model) : XNVDeviceGUIComponent (model)
{
}

XNVDorvanControlDeviceGUIComponent::~XNVDorvanControlDeviceGUIComponent()
{
    XremoveModalDialogResultListener (this);
}

XHalvorinPhysicalDevice* XNVDorvanControlDeviceGUIComponent::xgetFamilyDevice() const
{
    return dynamic_cast<XHalvorinPhysicalDevice*> (xmodel);
}

bool XNVDorvanControlDeviceGUIComponent::xacceptsDevice() const
{
    return xgetFamilyDevice() != nullptr;
}

bool XNVDorvanControlDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    M::XMenuRows rows;
    rows.login = false;
    rows.usbRecovery = false;
    rows.resynchronize = false;
    rows.clearData = true;
    rows.separatorBeforeFirmwareUpdate = false;
    M::XfillFamilyMenu (menu, XgetPhysicalDevice(), rows);
    // Called last, so the base's item for offline devices follows the family rows.
    return XNVDeviceGUIComponent::XfillPopupMenu (menu);
}

void XNVDorvanControlDeviceGUIComponent::XperformPopupAction (int actionId)
{
    // The cases below dereference device without a test, so an override of xacceptsDevice must
    // accept only when xgetFamilyDevice is not null.
    if (! xacceptsDevice())
        return;
    auto* device = xgetFamilyDevice();
    switch (actionId)
    {
        case M::XDEVICE_SETUP:
            M::XshowSetupDialog (XNVSetupDialog::XDEVICE, *device, 216);
            return;
        case M::XFIRMWARE_UPDATE:
            if (XshowQuestionOkCancelBox (XgetMessageText (XNVFirmwareActions::XUPDATE_QUESTION)))
                XmodalDialogResultCallback (3, 0);
            return;
        case M::XFLASH:
        case M::XSTOP_FLASH:
            // One call serves both ids: XFLASH gives true, XSTOP_FLASH gives false.
            XNVDeviceOperations::XsendCommand2 (device, actionId == M::XFLASH);
            return;
        case M::XCLEAR_DATA:
            if (M::XconfirmForDevice (73, *device))
                XNVDeviceOperations::XrunRemoteCommand16 (device);
            return;
        case M::XREBOOT:
            M::XrebootDevice (*device, "XNVDorvanControlDeviceGUIComponent", actionId);
            return;
        case M::XWAN_RECONNECT:
            device->XrequestWanDeviceInfo();
            return;
        default:
            XNVDeviceGUIComponent::XperformPopupAction (actionId);
            return;
    }
}

void XNVDorvanControlDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    XremoveModalDialogResultListener (this);
    // The device is looked up again here, and xacceptsDevice is not consulted on this path.
    if (dialogId == 3 && result != 1)
        if (auto* device = xgetFamilyDevice())
            XNVFirmwareActions::XrunFirmwareUpdate (*device, "XNVDorvanControlDeviceGUIComponent", true);
}
