#pragma once
#include "devices/XKelpoPhysicalDevice.h"

// The Temra wall panel of the Drask wall-panel I/O line (object type 320014,
// proxy XDraskTemraDeviceProxy); it shares the Kelpo tile. Its firmware
// upgrade installs a package.
class XDraskTemraPhysicalDevice : public XKelpoPhysicalDevice
{
public:
    explicit XDraskTemraPhysicalDevice (XDeviceProxy* proxy);
    ~XDraskTemraPhysicalDevice() override;
    bool XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error) override;
};
