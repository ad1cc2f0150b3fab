#pragma once
#include "proxies/XDeviceProxyManager.h"

class XDorvanDeviceID;

// The proxy manager of the current family's devices (processors, wall-panel
// IO units, controllers): it owns their proxies by device id and tells its
// listeners (the physical device manager) of added, updated and removed
// proxies. The current family's service and the devices list reader report
// device information through XDeviceInfoReceived.
class XDorvanDeviceProxyManager : public XDeviceProxyManagerInstance<XDorvanDeviceProxyManager>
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
    virtual void XDeviceInfoReceived (juce::uint64 deviceId, XDorvanDeviceID& record, bool online, bool remote);
};
