#pragma once
#include "ui/setup/XDeviceSetupTabs.h"

// The setup dialog of a device whose Dante interface was found as a Dante
// device of its own.
// One per process (XgetInstance makes it on first use); the console deletes
// it at shutdown. The network-view tiles open it for their device.
class XDeviceWithDanteSetupDialog : public XDeviceSetupTabs
{
public:
    static XDeviceWithDanteSetupDialog* XgetInstance();
    static XDeviceWithDanteSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

private:
    XDeviceWithDanteSetupDialog();
};
