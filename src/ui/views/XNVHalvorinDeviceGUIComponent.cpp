/*
 * Handles the menu, login, setup dialog, status icons and painting that a family's tiles share.
 * Derived tiles steer the menu by overriding xgetMenuRows, and the chosen id returns through the
 * virtual XperformPopupAction, where unknown ids go on to the base tile. Upgrade and login state
 * are read from the proxy, while condition bits arrive in XupdateConditionFlags and decide the
 * icons. Family work goes through xgetFamilyDevice, which is null for a model of another class, so
 * its result needs a test before it is dereferenced.
 */
#include "ui/views/XNVHalvorinDeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDantePhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceOperations.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    const bool registeredNVHalvorinDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XNVHalvorinDeviceGUIComponent, XComponent> (
        XClassKey::XNVHalvorinDeviceGUIComponent);

    namespace M = XNVTileMenus;
}

XNVHalvorinDeviceGUIComponent::XNVHalvorinDeviceGUIComponent (XComponent* model) : XNVDeviceGUIComponent (model)
{
}

XNVHalvorinDeviceGUIComponent::~XNVHalvorinDeviceGUIComponent()
{
    // A port choice still open must not report to a tile that is gone.
    XremoveModalDialogResultListener (this);
}

XHalvorinPhysicalDevice* XNVHalvorinDeviceGUIComponent::xgetFamilyDevice() const
{
    // Cast afresh on each call; a null model or another device class gives null.
    return dynamic_cast<XHalvorinPhysicalDevice*> (xmodel);
}

XHalvorinDeviceProxy* XNVHalvorinDeviceGUIComponent::xgetFamilyProxy() const
{
    return XNVDeviceOperations::XgetFamilyProxy (xgetFamilyDevice());
}

XNVTileMenus::XMenuRows XNVHalvorinDeviceGUIComponent::xgetMenuRows() const
{
    return {};
}

void XNVHalvorinDeviceGUIComponent::XobtainDataFromModel()
{
    auto* proxy = xgetFamilyProxy();
    // Kept for paintOverChildren, and set before the base refresh so that anything the refresh
    // triggers sees the new value.
    xupgradeInProgress = proxy != nullptr && proxy->XisUpgrading();
    XNVDeviceGUIComponent::XobtainDataFromModel();
}

bool XNVHalvorinDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    M::XfillFamilyMenu (menu, XgetPhysicalDevice(), xgetMenuRows());
    return XNVDeviceGUIComponent::XfillPopupMenu (menu);
}

void XNVHalvorinDeviceGUIComponent::XperformPopupAction (int actionId)
{
    auto* device = xgetFamilyDevice();
    switch (actionId)
    {
        case M::XLOGIN:
            if (device != nullptr)
                xlogin();
            return;
        case M::XLOGOUT:
            if (device != nullptr)
                xlogout();
            return;
        case M::XDEVICE_SETUP:
            xopenSetupDialog();
            return;
        case M::XFIRMWARE_UPDATE:
            xupdateFirmware();
            return;
        case M::XUSB_RECOVERY:
            xstartUSBRecovery();
            return;
        case M::XFLASH:
        case M::XSTOP_FLASH:
            XNVDeviceOperations::XsendCommand2 (device, actionId == M::XFLASH);
            return;
        case M::XREBOOT:
            if (device != nullptr)
                M::XrebootDevice (*device, "XNVHalvorinDeviceGUIComponent", actionId);
            return;
        case M::XRESYNCHRONIZE:
            XNVDeviceOperations::XresynchronizeDeviceData (device);
            return;
        case M::XWAN_RECONNECT:
            if (device != nullptr)
                device->XrequestWanDeviceInfo();
            return;
        default:
            XNVDeviceGUIComponent::XperformPopupAction (actionId);
            return;
    }
}

void XNVHalvorinDeviceGUIComponent::xlogin()
{
    auto* device = xgetFamilyDevice();
    juce::String password;
    // The typed password is upper-cased before it is passed on, so "abc" goes out as "ABC". A
    // cancelled box stores nothing, yet the tooltip and the lock are refreshed either way.
    if (XshowUserInputBox (XgetUIText (223), XgetMessageText (40), password, true))
        if (! XNVDeviceOperations::XupdateProxyAndSaveDeviceList (device, password.toUpperCase(), false))
            XshowWarningOkCancelBox (XgetMessageText (47));
    XupdateControlState();
    repaint();
}

void XNVHalvorinDeviceGUIComponent::xlogout()
{
    if (XshowQuestionOkCancelBox (XgetMessageText (62)))
        XNVDeviceOperations::XupdateProxyAndSaveDeviceList (xgetFamilyDevice(), {}, false);
    XupdateControlState();
    repaint();
}

void XNVHalvorinDeviceGUIComponent::xopenSetupDialog()
{
    auto* device = XgetPhysicalDevice();
    if (device == nullptr)
        return;
    // Tested before the family check because this branch does not need a family device.
    if (dynamic_cast<XDantePhysicalDevice*> (device) != nullptr)
    {
        M::XshowSetupDialog (XNVSetupDialog::XDANTE, *device, 185);
        return;
    }
    if (xgetFamilyDevice() == nullptr)
        return;
    // The Dante proxy takes precedence: the interface test is reached only when the device has no
    // such proxy.
    if (device->XhasDanteProxy())
        M::XshowSetupDialog (XNVSetupDialog::XDEVICE_WITH_DANTE, *device, 216);
    else if (XNVDeviceOperations::XhasDanteInterface (device))
        M::XshowSetupDialog (XNVSetupDialog::XFORCE_DANTE, *device, 216);
    else
        M::XshowSetupDialog (XNVSetupDialog::XDEVICE, *device, 216);
}

void XNVHalvorinDeviceGUIComponent::xmute (bool mute)
{
    auto* device = xgetFamilyDevice();
    if (device != nullptr && M::XconfirmForDevice (mute ? 32 : 33, *device))
        XNVDeviceOperations::XsendCommand3 (device, mute);
}

void XNVHalvorinDeviceGUIComponent::XupdateConditionFlags (juce::uint32 word)
{
    if (word == XgetConditionFlags())
        return;
    XNVDeviceGUIComponent::XupdateConditionFlags (word);

    // Bit 0x2 counts only for devices whose capabilities include the clock check; the firmware
    // bits count for all. On a device with the clock check, the word 0x6 has 0x2 and 0x4 set and
    // 0x8 clear: the clock warning replaces the clock OK icon, the outdated-firmware icon is shown
    // and the incompatible-firmware icon is taken off.
    auto* definition = XNVDeviceOperations::XgetCapabilities (XgetPhysicalDevice());
    if (definition != nullptr && definition->XisCheckClock())
    {
        if ((word & 0x2) == 0)
        {
            xshowIcon (xclockOkIcon, "ClockOkIcon_png", XgetDeviceMessageText (30));
            xtakeOff (xclockWarningIcon.get());
        }
        else
        {
            xshowIcon (xclockWarningIcon, "ClockWarningIcon_png", XgetDeviceMessageText (31));
            xtakeOff (xclockOkIcon.get());
        }
    }

    if ((word & 0x4) != 0)
        xshowIcon (xoutdatedFirmwareIcon, "WarningIcon_png", XgetDeviceMessageText (24));
    else
        xtakeOff (xoutdatedFirmwareIcon.get());

    if ((word & 0x8) != 0)
        xshowIcon (xincompatibleFirmwareIcon, "ErrorIcon_png", XgetDeviceMessageText (25));
    else
        xtakeOff (xincompatibleFirmwareIcon.get());

    resized();
}

juce::Array<juce::Component*> XNVHalvorinDeviceGUIComponent::xgetIconRow() const
{
    auto row = XNVDeviceGUIComponent::xgetIconRow();
    // Both clock icons have a place in the row, though XupdateConditionFlags shows one and takes
    // off the other.
    row.add (xclockOkIcon.get());
    row.add (xclockWarningIcon.get());
    return row;
}

void XNVHalvorinDeviceGUIComponent::XupdateControlState()
{
    auto* proxy = xgetFamilyProxy();
    // A device without password protection gets no tooltip text; otherwise 32 stands for an
    // accepted password and 26 for one not accepted.
    if (proxy != nullptr && proxy->XisPasswordProtected())
        setTooltip (XgetDeviceMessageText (proxy->XisPasswordAccepted() ? 32 : 26));
    else
        setTooltip ({});
}

void XNVHalvorinDeviceGUIComponent::paint (juce::Graphics& g)
{
    XNVDeviceGUIComponent::paint (g);
    // The lock sits 5 pixels in from the right and bottom edges: in a tile 200 wide, a 16 wide
    // image starts at x 179.
    if (auto* proxy = xgetFamilyProxy(); proxy != nullptr && proxy->XisPasswordProtected())
        if (auto* lock = XgetSharedViewImage (proxy->XisPasswordAccepted() ? "UnlockIcon_png" : "LockIcon_png"))
            if (lock->image.isValid())
                g.drawImageAt (lock->image, getWidth() - lock->width - 5, getHeight() - lock->height - 5);
}

void XNVHalvorinDeviceGUIComponent::paintOverChildren (juce::Graphics& g)
{
    // Drawn here rather than in paint so that the overlay also covers the tile's child components.
    if (xupgradeInProgress)
        M::XpaintUpgradeOverlay (g, getLocalBounds());
}
