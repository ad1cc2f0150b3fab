/*
 * Makes the tabbed dialog on demand and registers bind(), which points that one instance at a
 * device before returning it. Binding another device therefore rebinds the same dialog.
 */
#include "ui/setup/XKovraDeviceSetupDialog.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XKovraDeviceSetupDialog* instance = nullptr;

    juce::Component* bind (XPhysicalDevice& device)
    {
        auto* dialog = XKovraDeviceSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    const bool registered = XregisterNVSetupDialog (XNVSetupDialog::XKOVRA, &bind);
}

XKovraDeviceSetupDialog::XKovraDeviceSetupDialog() : XDeviceSetupTabs ({ "General", "Network", "Serial" }, 3)
{
}

XKovraDeviceSetupDialog* XKovraDeviceSetupDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XKovraDeviceSetupDialog();
    return instance;
}

XKovraDeviceSetupDialog* XKovraDeviceSetupDialog::XgetInstanceIfExists()
{
    return instance;
}

void XKovraDeviceSetupDialog::XdeleteInstance()
{
    // Harmless without an instance; clearing the pointer keeps XgetInstance from returning a
    // deleted dialog.
    delete instance;
    instance = nullptr;
}
