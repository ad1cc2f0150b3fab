/*
 * Registers a function by which the shared dialog is fetched, bound to a device and handed back
 * for showing. The dialog itself adds just its three tab names to XDeviceSetupTabs.
 */
#include "ui/setup/XDeviceWithDanteSetupDialog.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XDeviceWithDanteSetupDialog* instance = nullptr;

    juce::Component* bind (XPhysicalDevice& device)
    {
        auto* dialog = XDeviceWithDanteSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    const bool registered = XregisterNVSetupDialog (XNVSetupDialog::XDEVICE_WITH_DANTE, &bind);
}

XDeviceWithDanteSetupDialog::XDeviceWithDanteSetupDialog() : XDeviceSetupTabs ({ "General", "Network", "Dante" }, 3)
{
}

XDeviceWithDanteSetupDialog* XDeviceWithDanteSetupDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XDeviceWithDanteSetupDialog();
    return instance;
}

XDeviceWithDanteSetupDialog* XDeviceWithDanteSetupDialog::XgetInstanceIfExists()
{
    return instance;
}

void XDeviceWithDanteSetupDialog::XdeleteInstance()
{
    // Deleting null does nothing; the pointer is cleared so that a later XgetInstance makes a new
    // dialog.
    delete instance;
    instance = nullptr;
}
