#pragma once
#include "ui/setup/XDeviceSetupScreen.h"
#include "ui/setup/XDeviceSetupResourceScreen.h"
#include "ui/setup/cards/XDeviceSetupCardConfigScreen.h"

// The tabs of the device setup dialog that are still only their binding: the
// Bluetooth, USB and amplifier tabs. Each grows into a file of its own with
// its rows.
class XDeviceSetupBluetoothScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupBluetoothScreen() : XDeviceSetupScreen ("Bluetooth Configuration") {}
};

class XDeviceSetupUSBScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupUSBScreen() : XDeviceSetupScreen ("USB Config") {}
};

class XDeviceSetupPirelAmpScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupPirelAmpScreen() : XDeviceSetupScreen ("Amp Config") {}
};
