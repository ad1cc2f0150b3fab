#pragma once

class XPhysicalDevice;

// Whoever shows the devices found on the network (the network view) learns
// from the physical device manager that a device was added, removed or
// updated. Added reaches the listener on the message thread; updated and
// removed on the thread that reported the proxy.
class XPhysicalDeviceListener
{
public:
    virtual ~XPhysicalDeviceListener() = default;

    virtual void XphysicalDeviceAdded (XPhysicalDevice* device) = 0;
    virtual void XphysicalDeviceRemoved (XPhysicalDevice* device) = 0;
    virtual void XphysicalDeviceUpdated (XPhysicalDevice* device) = 0;
};
