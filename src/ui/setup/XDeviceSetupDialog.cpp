#include "ui/setup/XDeviceSetupDialog.h"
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

    const bool registered = XregisterNVSetupDialog (XNVSetupDialog::XDEVICE, &bind);
}

XDeviceSetupDialog::XDeviceSetupDialog() : XDeviceSetupTabs ({ "General", "Network", "Resource Usage" }, 3)
{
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
    delete instance;
    instance = nullptr;
}
