#pragma once
#include "core/Juce.h"

class XPhysicalDevice;

// What a physical device tells the objects that follow it (the project
// devices mapped to it, its views). Every operation does nothing by default.
// Called on the message thread.
class XPhysicalDeviceStatusListener
{
public:
    virtual ~XPhysicalDeviceStatusListener() = default;

    virtual void XphysicalDeviceOnlineStatusChanged (XPhysicalDevice* device, bool online) { juce::ignoreUnused (device, online); }
    virtual void XphysicalDeviceStatusChanged (XPhysicalDevice* device, int status) { juce::ignoreUnused (device, status); }
    virtual void XphysicalDeviceDantePaired (XPhysicalDevice* device) { juce::ignoreUnused (device); }
    virtual void XphysicalDeviceStateChanged (XPhysicalDevice* device) { juce::ignoreUnused (device); }
    virtual void XphysicalDeviceFlagsChanged (XPhysicalDevice* device) { juce::ignoreUnused (device); }
    virtual void XphysicalDeviceTestStateChanged (XPhysicalDevice* device) { juce::ignoreUnused (device); }
    virtual void XphysicalDeviceUSBUpgradeStatus (XPhysicalDevice* device, bool completed, bool failed)
    {
        juce::ignoreUnused (device, completed, failed);
    }
    // The device is being destroyed: forget it.
    virtual void XphysicalDeviceDeleted (XPhysicalDevice* device) { juce::ignoreUnused (device); }
};
