#include "ui/setup/dante/XDeviceForceDanteSetupDialog.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XDeviceForceDanteSetupDialog* instance = nullptr;

    juce::Component* bind (XPhysicalDevice& device)
    {
        auto* dialog = XDeviceForceDanteSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    const bool registered = XregisterNVSetupDialog (XNVSetupDialog::XFORCE_DANTE, &bind);
}

XDeviceForceDanteSetupDialog::XDeviceForceDanteSetupDialog() : XDeviceSetupTabs ({ "General", "Network", "Device Option Configuration", "Resource Usage", "Dante Network" }, 4)
{
}

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XDeviceForceDanteSetupDialog();
    return instance;
}

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::XgetInstanceIfExists()
{
    return instance;
}

void XDeviceForceDanteSetupDialog::XdeleteInstance()
{
    delete instance;
    instance = nullptr;
}

void XDeviceForceDanteSetupDialog::xbindScreen (int index, XPhysicalDevice* device)
{
    XDeviceSetupTabs::xbindScreen (index, device);
    if (index == 2)
        if (auto* screen = XgetScreen (index))
            screen->XrefreshScreen();
}
