#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"

namespace
{
    using F = XObjectFactory;
    const bool registered = F::XregisterClassWithCreator<XHalvorinMiniPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinMiniPhysicalDevice)
                            && F::XregisterClassWithCreator<XHalvorinTouchPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinTouchPhysicalDevice)
                            && F::XregisterClassWithCreator<XHalvorinPCPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinPCPhysicalDevice)
                            && F::XregisterClassWithCreator<XHalvorinSMPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinSMPhysicalDevice);
}
