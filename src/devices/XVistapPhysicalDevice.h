#pragma once
#include "devices/XDorvanPhysicalDevice.h"

// A Vistap touch panel (object type 320011, proxy XVistapDeviceProxy). Its
// tile is the control device's. Its firmware upgrade takes kind 3 images only.
class XVistapPhysicalDevice : public XDorvanPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410009;

    explicit XVistapPhysicalDevice (XDeviceProxy* proxy);
    ~XVistapPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
    bool XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error) override;
};
