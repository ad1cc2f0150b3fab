#pragma once
#include "devices/XHalvorinPhysicalDevice.h"

// A current-family control device (object type 320009, proxy
// XDorvanControlDeviceProxy); it speaks the older family's protocol, so it
// keeps the older family's firmware operations. Its tile is the Vistap panel's.
class XDorvanControlPhysicalDevice : public XHalvorinPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410009;

    explicit XDorvanControlPhysicalDevice (XDeviceProxy* proxy);
    ~XDorvanControlPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
};
