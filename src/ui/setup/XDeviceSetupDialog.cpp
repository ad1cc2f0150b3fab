/*
 * Keeps one shared setup dialog, created at its first request, and registers the function that
 * binds it to a device and hands it back for opening as the XDEVICE dialog.
 */
#include "ui/setup/XDeviceSetupDialog.h"
#include "ui/setup/XDeviceSetupScreen.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XDeviceSetupDialog* instance = nullptr;

    juce::Component* bind (XPhysicalDevice& device)
    {
        auto* dialog = XDeviceSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    const bool registeredDeviceSetupDialog = XregisterNVSetupDialog (XNVSetupDialog::XDEVICE, &bind);
}

XDeviceSetupDialog* XDeviceSetupDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XDeviceSetupDialog();
    return instance;
}

XDeviceSetupDialog* XDeviceSetupDialog::XgetInstanceIfExists()
{
    return instance;
}

void XDeviceSetupDialog::XdeleteInstance()
{
    // The pointer is cleared before the destructor runs, so XgetInstanceIfExists() answers null
    // during it; with no instance this does nothing.
    delete std::exchange (instance, nullptr);
}

XDeviceSetupDialog::XDeviceSetupDialog() : XBaseSetupDialog ("DeviceSetupDialog", XCARD_CONFIG)
{
    setBounds (0, 0, XWIDTH, XHEIGHT);
    // The screens came after the base's first layout.
    resized();
}

XDeviceSetupDialog::~XDeviceSetupDialog()
{
    // The tabs go (releasing the bound screen) while the screens still exist.
    clearTabs();
    xdeleteScreens();
}

void XDeviceSetupDialog::xprepareTabs (XPhysicalDevice& device)
{
    // The old tabs go first; otherwise the new device's tabs would be added to them.
    clearTabs();
    XaddDeviceTabs (*this, device);
}

void XDeviceSetupDialog::resized()
{
    XBaseSetupDialog::resized();
    XlayOutScreens (getWidth(), getHeight());
}
