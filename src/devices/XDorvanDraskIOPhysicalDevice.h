#pragma once
#include "devices/XDorvanDSPPhysicalDevice.h"

// A current-family wall-panel I/O device (object type 320013, proxy
// XDorvanDraskIODeviceProxy). Its firmware upgrade installs a package.
class XDorvanDraskIOPhysicalDevice : public XDorvanDSPPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410012;

    explicit XDorvanDraskIOPhysicalDevice (XDeviceProxy* proxy);
    ~XDorvanDraskIOPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
    bool XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error) override;
};
