#pragma once
#include "ui/setup/XDeviceSetupScreen.h"

// The "Network" tab of the device setup dialogs. This form is only its
// binding; the control network, connectivity test and statistic sections grow here.
class XDeviceSetupNetworkScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupNetworkScreen() : XDeviceSetupScreen ("Network") {}
};
