/*
 * Registers bind during static initialisation under XNVSetupDialog::XDANTE, so calling it yields
 * the shared dialog already set to the given device.
 */
#include "ui/setup/XDanteDeviceSetupDialog.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XDanteDeviceSetupDialog* instance = nullptr;

    juce::Component* bind (XPhysicalDevice& device)
    {
        auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    const bool registered = XregisterNVSetupDialog (XNVSetupDialog::XDANTE, &bind);
}

XDanteDeviceSetupDialog::XDanteDeviceSetupDialog() : XDeviceSetupTabs ({ "General", "Network", "Configuration", "Channels" }, 4)
{
}

XDanteDeviceSetupDialog* XDanteDeviceSetupDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XDanteDeviceSetupDialog();
    return instance;
}

XDanteDeviceSetupDialog* XDanteDeviceSetupDialog::XgetInstanceIfExists()
{
    return instance;
}

void XDanteDeviceSetupDialog::XdeleteInstance()
{
    delete instance;
    // Null again, so a later XgetInstance makes a new dialog instead of returning the deleted one.
    instance = nullptr;
}
