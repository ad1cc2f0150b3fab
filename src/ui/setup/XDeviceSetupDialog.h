#pragma once
#include "ui/setup/XBaseSetupDialog.h"

class XDeviceSetupScreen;
class XDeviceSetupGeneralScreen;
class XDeviceSetupNetworkScreen;
class XPhysicalDevice;
class XScrollWindow;

// "Device Setup": the tabbed setup dialog of one physical device of the
// maker's families, 600 x 460 with the tabs along the top (25 deep) and
// "Done" at the bottom. The network-view tiles open it:
//
//     auto* d = XDeviceSetupDialog::XgetInstance();
//     d->XsetPhysicalDevice (&device);
//     XlaunchDialogWindow (d, XgetUIText (216), true, true, 0);
//
// Its seven screens (General, Network, Device Option Configuration, Resource
// Usage, Bluetooth Configuration, USB Config, Amp Config) are made once, each
// in a scroll window, and reused for every device. Binding rebuilds the tabs:
// General, Network, Device Option Configuration, then one tab by the model
// (MODEL_NAME of the proxy's record, compared exactly): "DRASK-IO-BT"
// Bluetooth, "DRASK-IO-USB" USB, "PIREL-AMP" amplifier, anything else (no
// proxy included) Resource Usage. Only the screen of the visible tab is bound
// to the device. "Done" releases it, forgets the device and ends the dialog
// window with 0 (outside one: result 0 to the result listeners).
//
// The dialog is also a status listener of its device: when the device is
// deleted the dialog forgets it (index -1), so later tab changes and "Done"
// touch nothing (XBaseSetupDialog). Message thread only.
class XDeviceSetupDialog : public XBaseSetupDialog
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 460;
    static constexpr int XNUM_SCREENS = 7;
    // The screens, in the order they are made.
    enum XScreen
    {
        XGENERAL,
        XNETWORK,
        XCARD_CONFIG,
        XRESOURCE,
        XBLUETOOTH,
        XUSB,
        XAMP
    };

    static XDeviceSetupDialog* XgetInstance();
    static XDeviceSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    // Binding a device (XsetPhysicalDevice) rebuilds the tabs for its model
    // and binds the screen of the current tab (General).

    // The screen a tab index shows (0 General, 1 Network, 2 Device Option
    // Configuration, 3 the model's tab); null for other indexes.
    XDeviceSetupScreen* XgetScreen (int tabIndex) const override;
    // The screens by their XScreen number.
    XDeviceSetupScreen* XgetScreenOf (XScreen which) const { return XgetScreenAt ((int) which); }
    XScrollWindow* XgetScrollWindowOf (XScreen which) const { return XgetScrollWindowAt ((int) which); }
    XDeviceSetupGeneralScreen* XgetGeneralScreen() const;
    XDeviceSetupNetworkScreen* XgetNetworkScreen() const;

private:
    XDeviceSetupDialog();
    void xprepareTabs (XPhysicalDevice& device) override;

    XDeviceSetupScreen* fourthTabScreen = nullptr;  // one of the screens

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupDialog)
};
