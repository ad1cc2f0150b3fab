#pragma once
#include "ui/setup/XBaseSetupDialog.h"
#include "ui/setup/XDeviceSetupScreens.h"

// "Device Setup": the tabbed setup dialog of one physical device of the
// maker's families, 600 x 460 with the tabs along the top (25 deep) and
// "Done" at the bottom. The network-view tiles open it:
//
//     auto* d = XDeviceSetupDialog::XgetInstance();
//     d->XsetPhysicalDevice (&device);
//     XlaunchDialogWindow (d, XgetUIText (216), true, true, 0);
//
// Its seven screens (XDeviceSetupScreens) are made once, each in a scroll
// window, and reused for every device. Binding rebuilds the four tabs of the
// device's model. Only the screen of the visible tab is bound to the
// device. "Done" releases it, forgets the device and ends the dialog window
// with 0 (outside one: result 0 to the result listeners).
//
// The dialog is also a status listener of its device: when the device is
// deleted the dialog forgets it (index -1), so later tab changes and "Done"
// touch nothing (XBaseSetupDialog). Message thread only.
class XDeviceSetupDialog : public XBaseSetupDialog,
                           public XDeviceSetupScreens
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 460;

    static XDeviceSetupDialog* XgetInstance();
    static XDeviceSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    ~XDeviceSetupDialog() override;

    // The screen of a device tab (0 General, 1 Network, 2 Device Option
    // Configuration, 3 the model's tab); null for other indexes.
    XDeviceSetupScreen* XgetScreen (int tabIndex) const override { return XDeviceSetupScreens::XgetScreen (tabIndex); }

    void resized() override;

private:
    XDeviceSetupDialog();
    // Rebuilds the four tabs for the device's model.
    void xprepareTabs (XPhysicalDevice& device) override;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupDialog)
};
