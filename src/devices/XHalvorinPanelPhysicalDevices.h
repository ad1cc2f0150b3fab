#pragma once
#include "devices/XHalvorinPhysicalDevice.h"

// The older family's four control-device kinds, each with its tile: the mini
// control panel (object type 320003, view 410003, proxy
// XHalvorinMiniDeviceProxy), the touch panel (320004, 410004,
// XHalvorinTouchDeviceProxy), the PC control panel (320005, 410005,
// XHalvorinPCDeviceProxy) and the site manager (320006, 410006,
// XHalvorinSMDeviceProxy). They keep the older family's firmware operations.
template <int viewId>
class XHalvorinPanelPhysicalDevice : public XHalvorinPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = viewId;

    explicit XHalvorinPanelPhysicalDevice (XDeviceProxy* proxy) : XHalvorinPhysicalDevice (proxy) {}
    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
};

class XHalvorinMiniPhysicalDevice : public XHalvorinPanelPhysicalDevice<410003>
{
public:
    using XHalvorinPanelPhysicalDevice::XHalvorinPanelPhysicalDevice;
};

class XHalvorinTouchPhysicalDevice : public XHalvorinPanelPhysicalDevice<410004>
{
public:
    using XHalvorinPanelPhysicalDevice::XHalvorinPanelPhysicalDevice;
};

class XHalvorinPCPhysicalDevice : public XHalvorinPanelPhysicalDevice<410005>
{
public:
    using XHalvorinPanelPhysicalDevice::XHalvorinPanelPhysicalDevice;
};

class XHalvorinSMPhysicalDevice : public XHalvorinPanelPhysicalDevice<410006>
{
public:
    using XHalvorinPanelPhysicalDevice::XHalvorinPanelPhysicalDevice;
};
