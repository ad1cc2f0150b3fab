/*
 * Adapts the Dorvan control tile to a device that can be in recovery mode. While it is, the menu
 * holds the recovery item alone, and that item's action is handled here; other menus and actions
 * come from the base tile. The upgrade flag is read with the model data and used again when
 * painting, so the cover follows the last reading.
 */
#include "ui/views/XNVKelpoDeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "ui/views/XNVDeviceOperations.h"
#include "ui/views/XNVFirmwareActions.h"

namespace
{
    const bool registeredNVKelpoDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XNVKelpoDeviceGUIComponent, XComponent> (
        XClassKey::XNVKelpoDeviceGUIComponent);
}

bool XNVKelpoDeviceGUIComponent::xacceptsDevice() const
{
    return dynamic_cast<XKelpoPhysicalDevice*> (xmodel) != nullptr;
}

void XNVKelpoDeviceGUIComponent::XobtainDataFromModel()
{
    // Set ahead of the base reading, so that code run by that reading already finds the new flag.
    // Without a family proxy the tile counts as not upgrading.
    auto* proxy = XNVDeviceOperations::XgetFamilyProxy (XgetPhysicalDevice());
    xupgradeInProgress = proxy != nullptr && proxy->XisUpgrading();
    XNVDorvanControlDeviceGUIComponent::XobtainDataFromModel();
}

bool XNVKelpoDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    auto* device = dynamic_cast<XKelpoPhysicalDevice*> (XgetPhysicalDevice());
    if (device != nullptr && XNVTileMenus::XisInRecoveryMode (device))
    {
        XNVTileMenus::XfillRecoveryMenu (menu, device);
        return true;
    }
    return XNVDorvanControlDeviceGUIComponent::XfillPopupMenu (menu);
}

void XNVKelpoDeviceGUIComponent::XperformPopupAction (int actionId)
{
    if (actionId != XNVTileMenus::XFIRMWARE_RECOVERY)
    {
        XNVDorvanControlDeviceGUIComponent::XperformPopupAction (actionId);
        return;
    }
    if (auto* device = dynamic_cast<XKelpoPhysicalDevice*> (XgetPhysicalDevice()))
        XNVFirmwareActions::XrunNetworkRecovery (*device, 5, "XNVKelpoDeviceGUIComponent::XperformPopupAction ");
}

void XNVKelpoDeviceGUIComponent::paintOverChildren (juce::Graphics& g)
{
    if (xupgradeInProgress)
        XNVTileMenus::XpaintUpgradeOverlay (g, getLocalBounds());
}
