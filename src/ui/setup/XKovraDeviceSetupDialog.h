#pragma once
#include "ui/setup/XDeviceSetupTabs.h"

// The setup dialog of a serial-over-IP adapter: screens 0 general, 1 network,
// 2 serial interface.
// One per process (XgetInstance makes it on first use); the console deletes
// it at shutdown. The network-view tiles open it for their device.
class XKovraDeviceSetupDialog : public XDeviceSetupTabs
{
public:
    static XKovraDeviceSetupDialog* XgetInstance();
    static XKovraDeviceSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

private:
    XKovraDeviceSetupDialog();
};
