#pragma once
#include "ui/setup/XDeviceSetupScreen.h"

// The tabs of the device setup dialog that are still only their binding: the
// option cards and resource usage tabs. Each grows into a file of its own
// with its rows.
class XDeviceSetupCardConfigScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupCardConfigScreen() : XDeviceSetupScreen ("Device Option Configuration") {}
};

class XDeviceSetupResourceScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupResourceScreen() : XDeviceSetupScreen ("Resource Usage") {}
};
