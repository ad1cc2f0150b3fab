#pragma once
#include "protocols/dorvan/XDorvanServiceListeners.h"
#include "proxies/XDeviceProxyManager.h"

class XDorvanDeviceID;

// The proxy manager of the current family's devices (processors, wall-panel
// IO units, controllers): it owns their proxies by device id and tells its
// listeners (the physical device manager) of added, updated and removed
// proxies. The current family's service and the devices list reader report
// device information through XDeviceInfoReceived.
class XDorvanDeviceProxyManager : public XDeviceProxyManagerInstance<XDorvanDeviceProxyManager>,
                                  public XDorvanDeviceServiceListener
{
public:
    XDorvanDeviceProxyManager();
    ~XDorvanDeviceProxyManager() override;

    // A device's information (the record lives for the call only); online
    // false for a device read from the devices list, remote the record's
    // REMOTE flag there. The record's REMOTE attribute takes the flag. A
    // device with a proxy: its record takes the new information (keeping its
    // design state), the added listeners are told it was updated, and its
    // online flag follows. A new device gets no proxy here: choosing and
    // making the proxy class of a model comes with the family's discovery.
    void XDeviceInfoReceived (juce::uint64 deviceId, XDorvanDeviceID& record, bool online, bool remote) override;

    // The service's other reports reach the proxies with the family's
    // discovery; until then the manager takes them without acting (a
    // heartbeat leaves its three answers as the service set them).
    void XDeviceHeartBeatReceived (juce::uint64, bool&, bool&, bool&) override {}
    void XDeviceDiscovered (juce::uint64, const juce::String&, const juce::String&, const juce::String&,
                            const juce::String&, bool) override {}
    void XDeviceNetworkInfoUpdate (juce::uint64, const juce::String&, const juce::String&, const juce::String&, bool) override {}
    void XDeviceStatusReceived (juce::uint64, juce::int32) override {}
    void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
    void XDeviceUDPTestResponse (juce::uint64) override {}
    void XDeviceUpdateReceived (juce::uint64) override {}
};
