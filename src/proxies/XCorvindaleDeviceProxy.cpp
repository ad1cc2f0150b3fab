#include "proxies/XCorvindaleDeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered
        = XObjectFactory::XregisterClassWithCreator<XCorvindaleDSPDeviceProxy, XDeviceID> (XClassKey::XCorvindaleDSPDeviceProxy);
}
