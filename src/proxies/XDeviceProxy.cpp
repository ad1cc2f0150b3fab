#include "proxies/XDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "records/XDeviceID.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XDeviceProxy, XDeviceID> (XClassKey::XDeviceProxy);
}

XDeviceProxy::XDeviceProxy (XDeviceID* identity) : xidentity (identity)
{
}

XDeviceProxy::~XDeviceProxy() = default;

void XDeviceProxy::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();
    xonline = false;
}

bool XDeviceProxy::XsetOnlineFlag (bool online)
{
    return xonline.exchange (online) != online;
}

juce::String XDeviceProxy::XgetDeviceModelName() const
{
    return xidentity != nullptr ? xidentity->XgetModelName() : juce::String();
}
