#pragma once
#include "protocols/halvorin/XHalvorinDeviceServiceListener.h"
#include "proxies/XDeviceProxyManager.h"

class XHalvorinDeviceID;

// The proxy manager of the older family's devices (processors and panels,
// and the current family's control devices that speak the older protocol).
// It owns their proxies by device id and tells its listeners (the physical
// device manager) of added and removed proxies.
class XHalvorinDeviceProxyManager : public XDeviceProxyManagerInstance<XHalvorinDeviceProxyManager>,
                                    public XHalvorinDeviceServiceListener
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
    void XDeviceInfoReceived (juce::uint64 deviceId, XHalvorinDeviceID& record, bool online) override;

    // The service's other reports reach the proxies with the family's
    // discovery; until then the manager takes them without acting.
    void XDeviceHeartBeatReceived (juce::uint64, juce::uint16) override {}
    void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
    void XDeviceCurrentValueChanged (juce::uint64) override {}
    void XDeviceOnlineCheckRequested (juce::uint64) override {}
    void XPCPanelConfigReceived() override {}
    void XPCControlFirmwareReceived() override {}
    void XPCActionReceived (bool) override {}
    void XDeviceUDPTestResponseReceived (juce::uint64) override {}

protected:
    juce::String xremovalFailureText() const override;
};
