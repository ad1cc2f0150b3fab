#pragma once
#include "protocols/generic/XKovraDeviceServiceListener.h"
#include "proxies/XDeviceProxyManager.h"

class XKovraDeviceID;

// The proxy manager of the serial-over-IP adapters: one XKovraDeviceProxy
// (object type 300010) per adapter, owned by device id; its listeners (the
// physical device manager) learn of added and removed proxies.
class XKovraDeviceProxyManager : public XDeviceProxyManagerInstance<XKovraDeviceProxyManager>,
                                 public XKovraDeviceServiceListener
{
public:
    XKovraDeviceProxyManager();
    ~XKovraDeviceProxyManager() override;

    // An adapter's information (the record lives for the call only); online
    // false for one read from the devices list. An adapter with a proxy: its
    // record takes the new information (XupdateDeviceID; listeners are not
    // told). A new one: a proxy with its own copy of the record is made
    // through the object factory (no definition, no model check), and the
    // added listeners are told. Then the proxy's online state follows, and
    // its status value becomes 1 online, 0 offline ("b" on a change).
    void XDeviceInfoReceived (juce::uint64 deviceId, XKovraDeviceID& record, bool online) override;

protected:
    // A warning line: the id after one double quote, nothing more.
    void xlogDuplicateID (juce::uint64 deviceId, const juce::String& name) override;
    juce::String xremovalFailureText() const override;
    // The adapters keep no name map, and no parameter proxy follows them.
    bool xkeepsNameMap() const override { return false; }
    bool xresetsParameterReferences() const override { return false; }
};
