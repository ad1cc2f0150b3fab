#include "proxies/XHalvorinPanelDeviceProxies.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered
        = XObjectFactory::XregisterClassWithCreator<XHalvorinTouchDeviceProxy, XDeviceID> (XClassKey::XHalvorinTouchDeviceProxy)
          && XObjectFactory::XregisterClassWithCreator<XHalvorinPCDeviceProxy, XDeviceID> (XClassKey::XHalvorinPCDeviceProxy)
          && XObjectFactory::XregisterClassWithCreator<XHalvorinSMDeviceProxy, XDeviceID> (XClassKey::XHalvorinSMDeviceProxy)
          && XObjectFactory::XregisterClassWithCreator<XHalvorinMiniDeviceProxy, XDeviceID> (XClassKey::XHalvorinMiniDeviceProxy);
}
