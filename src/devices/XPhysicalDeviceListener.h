#pragma once

class XPhysicalDevice;

// Whoever shows the devices found on the network (the network view) learns
// from the physical device manager that a device was added, removed or
// updated. Every call reaches the listener on the message thread, in the
// order the proxies were reported; a removed device is deleted right after
// its removed call.
class XPhysicalDeviceListener
{
public:
    virtual ~XPhysicalDeviceListener() = default;

    virtual void XphysicalDeviceAdded (XPhysicalDevice* device) = 0;
    virtual void XphysicalDeviceRemoved (XPhysicalDevice* device) = 0;
    virtual void XphysicalDeviceUpdated (XPhysicalDevice* device) = 0;
};
