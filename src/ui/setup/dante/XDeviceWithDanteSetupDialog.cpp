/*
 * Runs an eight-tab dialog whose first tabs show a physical device and whose remaining tabs show
 * the record made for it. XsetPhysicalDevice replaces the record, rebuilds the tabs and binds the
 * selected one; after that currentTabChanged moves the binding along with the selection. The index
 * decides in xbindTab and xreleaseTab alike which set of screens is meant, so both must split at
 * the same place.
 */
#include "ui/setup/dante/XDeviceWithDanteSetupDialog.h"
#include "ui/setup/XDeviceSetupScreen.h"
#include "ui/setup/dante/XDanteDeviceSetupScreen.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XDeviceWithDanteSetupDialog* instanceDeviceWithDanteSetupDialog = nullptr;

    juce::Component* bindDeviceWithDanteSetupDialog (XPhysicalDevice& device)
    {
        auto* dialog = XDeviceWithDanteSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    const bool registeredDeviceWithDanteSetupDialog = XregisterNVSetupDialog (XNVSetupDialog::XDEVICE_WITH_DANTE, &bindDeviceWithDanteSetupDialog);
}

XDeviceWithDanteSetupDialog* XDeviceWithDanteSetupDialog::XgetInstance()
{
    if (instanceDeviceWithDanteSetupDialog == nullptr)
        instanceDeviceWithDanteSetupDialog = new XDeviceWithDanteSetupDialog();
    return instanceDeviceWithDanteSetupDialog;
}

XDeviceWithDanteSetupDialog* XDeviceWithDanteSetupDialog::XgetInstanceIfExists()
{
    return instanceDeviceWithDanteSetupDialog;
}

void XDeviceWithDanteSetupDialog::XdeleteInstance()
{
    delete std::exchange (instanceDeviceWithDanteSetupDialog, nullptr);
}

// Lays out again here because a virtual call made during the base constructor cannot reach this
// class's xlayOutOtherScreens.
XDeviceWithDanteSetupDialog::XDeviceWithDanteSetupDialog()
{
    setName ("DeviceWithDanteSetupDialog");
    // The tabs are built by XsetPhysicalDevice.
    resized();
}

XDeviceWithDanteSetupDialog::~XDeviceWithDanteSetupDialog()
{
    // Has to come first: it may release a device screen through xreleaseTab, and xdeleteScreens
    // then deletes those screens.
    xdestroy();
    xdeleteScreens();
}

void XDeviceWithDanteSetupDialog::XsetPhysicalDevice (XPhysicalDevice* device)
{
    xsetPhysicalDevice (device);
    // xreplaceRecord stands on the left so that it also runs for a null device, where it releases
    // the bound tab and drops the old record.
    if (xreplaceRecord (device) == nullptr || device == nullptr)
        return;
    clearTabs();   // index -1 binds nothing
    XaddDeviceTabs (*this, *device);   // the first tab added is selected: General bound
    xaddDanteTabs();
    // Adding further tabs does not move the selection, so this is the first tab, index 0.
    boundTab = getCurrentTabIndex();
    xbindTab (boundTab);
}

juce::Component* XDeviceWithDanteSetupDialog::XgetTabScreen (int tabIndex) const
{
    // Dante tabs are counted from the end of the device tabs: index 5 gives 5 - 4 = 1,
    // XDANTE_NETWORK.
    if (tabIndex >= XNUM_DEVICE_TABS && tabIndex < XNUM_TABS)
        return XgetDanteScreen ((XDanteScreen) (tabIndex - XNUM_DEVICE_TABS));
    return XgetScreen (tabIndex);
}

void XDeviceWithDanteSetupDialog::currentTabChanged (int newIndex, const juce::String&)
{
    // The tabs stay after the dialog is released, so a selection can arrive with nothing to bind;
    // clearing the tabs in xdestroy is covered too.
    if (physicalDevice == nullptr || XgetOwnedRecord() == nullptr)
        return;
    xreleaseTab (boundTab);
    boundTab = newIndex;
    xbindTab (newIndex);
}

void XDeviceWithDanteSetupDialog::xbindTab (int tabIndex)
{
    if (tabIndex >= XNUM_DEVICE_TABS && tabIndex < XNUM_TABS)
    {
        // Without a record the Dante screen is simply left unbound.
        if (auto* record = XgetOwnedRecord())
            XgetDanteScreen ((XDanteScreen) (tabIndex - XNUM_DEVICE_TABS))->XsetDevice (record, false);
    }
    else
        XbindTabScreen (tabIndex, physicalDevice);
}

void XDeviceWithDanteSetupDialog::xreleaseTab (int tabIndex)
{
    // No record test is needed, as the owned record is deleted only after this release. Index -1
    // goes to the other branch.
    if (tabIndex >= XNUM_DEVICE_TABS && tabIndex < XNUM_TABS)
        XgetDanteScreen ((XDanteScreen) (tabIndex - XNUM_DEVICE_TABS))->XreleaseDevice();
    else
        XreleaseTabScreen (tabIndex);
}
