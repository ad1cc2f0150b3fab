#include "ui/setup/XDeviceSetupDialog.h"
#include "devices/XPhysicalDevice.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/setup/XDeviceSetupBluetoothScreen.h"
#include "ui/setup/XDeviceSetupGeneralScreen.h"
#include "ui/setup/XDeviceSetupNetworkScreen.h"
#include "ui/setup/XDeviceSetupPirelAmpScreen.h"
#include "ui/setup/XDeviceSetupResourceScreen.h"
#include "ui/setup/cards/XDeviceSetupCardConfigScreen.h"
#include "ui/setup/XDeviceSetupUSBScreen.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XDeviceSetupDialog* instance = nullptr;

    constexpr int kGeneral = 214;
    constexpr int kNetwork = 215;
    constexpr int kCardConfig = 674;
    constexpr int kResource = 102;
    constexpr int kBluetooth = 962;

    juce::Component* bind (XPhysicalDevice& device)
    {
        auto* dialog = XDeviceSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    const bool registered = XregisterNVSetupDialog (XNVSetupDialog::XDEVICE, &bind);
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
    delete std::exchange (instance, nullptr);
}

XDeviceSetupDialog::XDeviceSetupDialog() : XBaseSetupDialog ("DeviceSetupDialog", XCARD_CONFIG)
{
    // In XScreen order.
    xaddScreen (std::make_unique<XDeviceSetupGeneralScreen>());
    xaddScreen (std::make_unique<XDeviceSetupNetworkScreen>());
    xaddScreen (std::make_unique<XDeviceSetupCardConfigScreen>());
    xaddScreen (std::make_unique<XDeviceSetupResourceScreen>());
    xaddScreen (std::make_unique<XDeviceSetupBluetoothScreen>());
    xaddScreen (std::make_unique<XDeviceSetupUSBScreen>());
    xaddScreen (std::make_unique<XDeviceSetupPirelAmpScreen>());
    setBounds (0, 0, XWIDTH, XHEIGHT);
}

XDeviceSetupScreen* XDeviceSetupDialog::XgetScreen (int tabIndex) const
{
    switch (tabIndex)
    {
        case 0: return XgetScreenOf (XGENERAL);
        case 1: return XgetScreenOf (XNETWORK);
        case 2: return XgetScreenOf (XCARD_CONFIG);
        case 3: return fourthTabScreen;
        default: return nullptr;
    }
}

XDeviceSetupGeneralScreen* XDeviceSetupDialog::XgetGeneralScreen() const
{
    return static_cast<XDeviceSetupGeneralScreen*> (XgetScreenOf (XGENERAL));
}

XDeviceSetupNetworkScreen* XDeviceSetupDialog::XgetNetworkScreen() const
{
    return static_cast<XDeviceSetupNetworkScreen*> (XgetScreenOf (XNETWORK));
}

void XDeviceSetupDialog::xprepareTabs (XPhysicalDevice& newDevice)
{
    clearTabs();
    xaddTab (XgetUIText (kGeneral), XGENERAL);
    xaddTab (XgetUIText (kNetwork), XNETWORK);
    xaddTab (XgetUIText (kCardConfig), XCARD_CONFIG);

    fourthTabScreen = nullptr;
    // Copied under the proxy's record guard; empty without proxy.
    const juce::String model = newDevice.XgetModelName();
    XScreen fourth = XRESOURCE;
    juce::String fourthText = XgetUIText (kResource);
    if (model == "DRASK-IO-BT")
        fourth = XBLUETOOTH, fourthText = XgetUIText (kBluetooth);
    else if (model == "DRASK-IO-USB")
        fourth = XUSB, fourthText = "USB Config";
    else if (model == "PIREL-AMP")
        fourth = XAMP, fourthText = "Amp Config";
    xaddTab (fourthText, fourth);
    fourthTabScreen = XgetScreenOf (fourth);
}
