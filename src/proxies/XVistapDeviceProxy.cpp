#include "proxies/XVistapDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "net/XBernowFirmware.h"
#include "text/XLocalisedText.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XVistapDeviceProxy, XDeviceID> (XClassKey::XVistapDeviceProxy);
    constexpr int messageFirmwareLoadError = 214;
}

XVistapDeviceProxy::XVistapDeviceProxy (XDeviceID* identity) : XDorvanDeviceProxy (identity)
{
}

XVistapDeviceProxy::~XVistapDeviceProxy() = default;

bool XVistapDeviceProxy::XstartFirmwareUpgrade (XBernowFirmware* image, juce::String& error)
{
    if (image == nullptr)
        return false;
    if (XprocessRemoteCommand (XMODE_QUEUE, 23, juce::var (image)))
        return true;
    error = XgetMessageText (messageFirmwareLoadError);
    return false;
}
