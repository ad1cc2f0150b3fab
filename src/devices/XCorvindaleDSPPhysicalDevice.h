#pragma once
#include "devices/XPhysicalDevice.h"

// A Corvindale DSP processor (object type 320015, proxy
// XCorvindaleDSPDeviceProxy): a tile of its own, the base size.
class XCorvindaleDSPPhysicalDevice : public XPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410013;

    explicit XCorvindaleDSPPhysicalDevice (XDeviceProxy* proxy);
    ~XCorvindaleDSPPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
};
