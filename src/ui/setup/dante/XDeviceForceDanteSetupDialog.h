#pragma once
#include "ui/setup/XBaseSetupDialog.h"

class XDeviceSetupForceDanteNetworkScreen;

// "Device Setup" of a processor of the older family (the current family
// included) that carries a Dante interface whose own Dante device was not
// found on the network. The network-view tile opens it in place of the
// device setup dialog:
//
//     auto* d = XDeviceForceDanteSetupDialog::XgetInstance();
//     d->XsetPhysicalDevice (&device);
//     XlaunchDialogWindow (d, XgetUIText (216), true, true, 0);
//
// The same kind of dialog as the device setup dialog (600 x 460, "Done",
// only the visible tab bound, XBaseSetupDialog) with its own General,
// Network, Device Option Configuration and Resource Usage screens, always
// these four tabs (binding does not change the selected tab), and a fifth
// screen, for forcing the network settings of the first Dante interface,
// that is made, sized and bound on index 4 but has no tab.
//
// One per process (XgetInstance makes it on first use); the console deletes
// it at shutdown. Message thread only.
class XDeviceForceDanteSetupDialog : public XBaseSetupDialog
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 460;
    // The screens; the first four are also the tab indexes.
    enum XScreen
    {
        XGENERAL,
        XNETWORK,
        XCARD_CONFIG,
        XRESOURCE,
        XDANTE_NETWORK
    };

    static XDeviceForceDanteSetupDialog* XgetInstance();
    static XDeviceForceDanteSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XDeviceSetupForceDanteNetworkScreen* XgetDanteNetworkScreen() const;

private:
    XDeviceForceDanteSetupDialog();

    JUCE_DECLARE_NON_COPYABLE (XDeviceForceDanteSetupDialog)
};
