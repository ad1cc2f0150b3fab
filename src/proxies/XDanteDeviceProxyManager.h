#pragma once
#include "proxies/XDeviceProxyManager.h"

// The proxy manager of the devices on the Dante audio network: it owns their
// XDanteDeviceProxy objects by device id and tells its listeners (the
// physical device manager) of added, updated and removed proxies. It has no
// service listener role of its own.
class XDanteDeviceProxyManager : public XDeviceProxyManagerInstance<XDanteDeviceProxyManager>
{
public:
    XDanteDeviceProxyManager();
    ~XDanteDeviceProxyManager() override;

protected:
    juce::String xremovalFailureText() const override;
};
