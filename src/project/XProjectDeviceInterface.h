#pragma once
#include "core/Juce.h"

// What the project asks of every project device without knowing its family.
// The device model sits above this folder: its device base
// (devices/XBaseDevice) implements this interface, and the project finds
// the devices among its children through it.
class XProjectDeviceInterface
{
public:
    virtual ~XProjectDeviceInterface() = default;

    // Main-family DSP and wall-panel I/O devices, older-family DSP devices and
    // DSP console devices.
    virtual bool XisDSPDevice() = 0;
    // The device is addressed by its control IP address (CTL_MAP of its definition).
    virtual bool XhasControlMap() = 0;
    // True when the device's control IP text equals the address; the message
    // then names the address and the device.
    virtual bool XisControlIPInUse (const juce::String& ipAddress, juce::String& message) = 0;
};
