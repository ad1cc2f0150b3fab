#pragma once
#include "devices/XHalvorinPhysicalDevice.h"

// An older-family DSP processor (object type 320002, proxy XHalvorinDSPDeviceProxy).
class XHalvorinDSPPhysicalDevice : public XHalvorinPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410002;

    explicit XHalvorinDSPPhysicalDevice (XDeviceProxy* proxy);
    ~XHalvorinDSPPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
};
