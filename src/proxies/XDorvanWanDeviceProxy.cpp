/*
 * Registers the wide-area proxy class with the object factory during static initialisation and
 * leaves all behaviour to XDorvanDeviceProxy.
 */
#include "proxies/XDorvanWanDeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredDorvanWanDeviceProxy
        = XObjectFactory::XregisterClassWithCreator<XDorvanWanDeviceProxy, XDeviceID> (XClassKey::XDorvanWanDeviceProxy);
}

XDorvanWanDeviceProxy::XDorvanWanDeviceProxy (XDeviceID* identity) : XDorvanDeviceProxy (identity)
{
}

XDorvanWanDeviceProxy::~XDorvanWanDeviceProxy() = default;
