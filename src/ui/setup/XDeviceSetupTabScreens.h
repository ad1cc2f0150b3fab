#pragma once
#include "ui/setup/XDeviceSetupScreen.h"

// The tabs of the device setup dialog that are still only their binding: the
// option cards, resource usage, Bluetooth, USB and amplifier tabs. Each grows
// into a file of its own with its rows.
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
