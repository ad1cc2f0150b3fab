#pragma once
#include "ui/setup/XDeviceSetupTabs.h"

// The setup dialog of a processor whose Dante interface has no Dante device
// of its own: screens 0 general, 1 network, 2 card configuration, 3
// resources and 4 the Dante interface's network (which has no tab). Binding
// the card configuration screen also refreshes it.
// One per process (XgetInstance makes it on first use); the console deletes
// it at shutdown. The network-view tiles open it for their device.
class XDeviceForceDanteSetupDialog : public XDeviceSetupTabs
{
public:
    static XDeviceForceDanteSetupDialog* XgetInstance();
    static XDeviceForceDanteSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

protected:
    void xbindScreen (int index, XPhysicalDevice* device) override;

private:
    XDeviceForceDanteSetupDialog();
};
