#pragma once
#include "protocols/generic/XCorvindaleDeviceServiceListener.h"
#include "proxies/XDeviceProxyManager.h"

// The proxy manager of the Corvindale (HTTP-controlled) processors: it owns
// their proxies by device id and by name, makes the proxy class each model's
// definition names (and gives the proxy the definition), and tells its
// listeners of added, updated and removed proxies. The DSP side makes it on
// first use; nothing registers it with the Corvindale service.
class XCorvindaleDeviceProxyManager : public XDeviceProxyManagerInstance<XCorvindaleDeviceProxyManager>,
                                      public XCorvindaleDeviceServiceListener
{
public:
    XCorvindaleDeviceProxyManager();
    ~XCorvindaleDeviceProxyManager() override;

    // True when the id has no proxy.
    void XisUnknownDevice (juce::uint64 deviceId, bool& unknown) override;
    // Nothing for an empty name; otherwise a record of the id, the name, the
    // MAC address (the id's low 48 bits), the addresses that parse and the
    // DHCP flag is reported offline.
    void XDeviceInfoTextReceived (juce::uint64 deviceId, const juce::String& name, const juce::String& ip,
                                  const juce::String& gateway, const juce::String& subnetMask, bool dhcp) override;
    // The proxy is online and stores the status word ("e" on a change).
    void XDeviceHeartBeatReceived (juce::uint64 deviceId, juce::uint32 statusWord) override;
    // A held proxy takes the record (XupdateDeviceID) and the added
    // listeners are told it was updated; a new processor gets the proxy of
    // its model (or the unknown-model line and nothing) and the added
    // listeners are told. Then the proxy's online state follows.
    void XDeviceInfoReceived (juce::uint64 deviceId, XCorvindaleDeviceID& record, bool online) override;

protected:
    XDeviceID* xcopyRecordForNewProxy (const XDeviceID& record, XObjectDefinition& definition) override;
    void xgiveDefinition (XDeviceProxy& proxy, XObjectDefinition& definition) override;
    void xlogDuplicateName (juce::uint64 deviceId, const juce::String& name) override;
    juce::String xremovalFailureText() const override;
};
