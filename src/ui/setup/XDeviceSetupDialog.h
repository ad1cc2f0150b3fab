#pragma once
#include "ui/setup/XDeviceSetupTabs.h"

// The setup dialog of a device of the maker's families: its tabs bound to one
// physical device at a time.
// One per process (XgetInstance makes it on first use); the console deletes
// it at shutdown. The network-view tiles open it for their device.
class XDeviceSetupDialog : public XDeviceSetupTabs
{
public:
    static XDeviceSetupDialog* XgetInstance();
    static XDeviceSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

private:
    XDeviceSetupDialog();
};
