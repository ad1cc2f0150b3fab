#pragma once
#include "devices/XPhysicalDevice.h"

// A Kovra serial-to-Ethernet adapter (object type 320010, proxy
// XKovraDeviceProxy): the maker's own adapter, with a tile of its own.
class XKovraPhysicalDevice : public XPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410010;

    explicit XKovraPhysicalDevice (XDeviceProxy* proxy);
    ~XKovraPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
    juce::String XgetManufacturerName() override { return "Bernow"; }
};
