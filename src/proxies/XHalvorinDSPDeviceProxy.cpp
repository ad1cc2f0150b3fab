#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XHalvorinDSPDeviceProxy, XDeviceID> (XClassKey::XHalvorinDSPDeviceProxy);
}

XHalvorinDSPDeviceProxy::XHalvorinDSPDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity)
{
}

XHalvorinDSPDeviceProxy::~XHalvorinDSPDeviceProxy() = default;

void XHalvorinDSPDeviceProxy::XsetDevicePresets (XDSPHalvorinPreset* presets)
{
    const juce::ScopedLock sl (xdesignLock);
    xpresets = presets;
}

XDSPHalvorinPreset::Ptr XHalvorinDSPDeviceProxy::XgetDevicePresets() const
{
    const juce::ScopedLock sl (xdesignLock);
    return xpresets;
}

void XHalvorinDSPDeviceProxy::XsetDeviceNetlist (XDSPHalvorinNetlist* netlist)
{
    const juce::ScopedLock sl (xdesignLock);
    xnetlist = netlist;
}

XDSPHalvorinNetlist::Ptr XHalvorinDSPDeviceProxy::XgetDeviceNetlist() const
{
    const juce::ScopedLock sl (xdesignLock);
    return xnetlist;
}
