#pragma once
#include "ui/setup/XBaseSetupDialog.h"

class XKovraDeviceSetupGeneralScreen;
class XKovraDeviceSetupNetworkScreen;
class XKovraDeviceSetupSerialScreen;

// "Device Setup" of a serial-over-IP adapter (an XKovraPhysicalDevice),
// 600 x 500, with three fixed tabs: "General" (its identity and name),
// "Network" (its IP settings and Ethernet port) and "Serial Interface" (its
// operating mode, serial line and target device). Every change reaches the
// adapter as one configuration message carrying its whole record (command
// 22 of its proxy). The network-view tile of an adapter opens it:
//
//     auto* d = XKovraDeviceSetupDialog::XgetInstance();
//     d->XsetPhysicalDevice (&adapter);
//     XlaunchDialogWindow (d, XgetUIText (216), true, true, 0);
//
// Binding does not change the selected tab: reopened for another adapter,
// the dialog shows the tab it was closed on, bound to the new adapter. Only
// the visible tab is bound; "Done" and a deleted adapter as for every setup
// dialog (XBaseSetupDialog). One per process; the console deletes it at
// shutdown. Message thread only.
class XKovraDeviceSetupDialog : public XBaseSetupDialog
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 500;
    // The screens, which are also the tab indexes.
    enum XScreen
    {
        XGENERAL,
        XNETWORK,
        XSERIAL
    };

    static XKovraDeviceSetupDialog* XgetInstance();
    static XKovraDeviceSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XKovraDeviceSetupGeneralScreen* XgetGeneralScreen() const;
    XKovraDeviceSetupNetworkScreen* XgetNetworkScreen() const;
    XKovraDeviceSetupSerialScreen* XgetSerialScreen() const;

private:
    XKovraDeviceSetupDialog();

    JUCE_DECLARE_NON_COPYABLE (XKovraDeviceSetupDialog)
};
