#include "proxies/XDorvanDSPDeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XDorvanDSPDeviceProxy, XDeviceID> (XClassKey::XDorvanDSPDeviceProxy);
}

XDorvanDSPDeviceProxy::XDorvanDSPDeviceProxy (XDeviceID* identity) : XDorvanDeviceProxy (identity)
{
}

XDorvanDSPDeviceProxy::~XDorvanDSPDeviceProxy() = default;

void XDorvanDSPDeviceProxy::XsetDevicePresets (XDSPDorvanPreset* presets)
{
    const juce::ScopedLock sl (xpresetLock);
    xpresets = presets;
}

XDSPDorvanPreset::Ptr XDorvanDSPDeviceProxy::XgetDevicePresets() const
{
    const juce::ScopedLock sl (xpresetLock);
    return xpresets;
}
