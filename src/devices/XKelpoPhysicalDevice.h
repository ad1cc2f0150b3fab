#pragma once
#include "devices/XDorvanPhysicalDevice.h"

// A Kelpo wall controller (object type 320012, proxy XKelpoDeviceProxy).
class XKelpoPhysicalDevice : public XDorvanPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410011;

    explicit XKelpoPhysicalDevice (XDeviceProxy* proxy);
    ~XKelpoPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
};
