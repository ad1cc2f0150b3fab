#pragma once
#include "proxies/XDeviceProxyManager.h"

class XHalvorinDeviceID;

// The proxy manager of the older family's devices (processors and panels,
// and the current family's control devices that speak the older protocol).
// It owns their proxies by device id and tells its listeners (the physical
// device manager) of added and removed proxies.
class XHalvorinDeviceProxyManager : public XDeviceProxyManagerInstance<XHalvorinDeviceProxyManager>
{
public:
    XHalvorinDeviceProxyManager();
    ~XHalvorinDeviceProxyManager() override;

    // A device's information (the record lives for the call only); online
    // false for a device read from the devices list. A device with a proxy:
    // its record takes the new information (keeping its design state) and
    // its online flag follows; listeners are not told. A new device gets no
    // proxy here: choosing and making the proxy class of a model comes with
    // the family's discovery.
    virtual void XDeviceInfoReceived (juce::uint64 deviceId, XHalvorinDeviceID& record, bool online);

protected:
    juce::String xremovalFailureText() const override;
};
