#pragma once
#include "ui/setup/XDeviceSetupTabs.h"

// The setup dialog of a Dante device.
// One per process (XgetInstance makes it on first use); the console deletes
// it at shutdown. The network-view tiles open it for their device.
class XDanteDeviceSetupDialog : public XDeviceSetupTabs
{
public:
    static XDanteDeviceSetupDialog* XgetInstance();
    static XDanteDeviceSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

private:
    XDanteDeviceSetupDialog();
};
