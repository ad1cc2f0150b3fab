#pragma once
#include "protocols/halvorin/XHalvorinDeviceServiceListener.h"
#include "proxies/XDeviceProxyManager.h"

class XHalvorinDeviceID;
class XHalvorinService;

// The proxy manager of the older family's devices (processors and panels,
// and the current family's control devices that speak the older protocol).
// It owns their proxies by device id and by name, makes the proxy class each
// model's definition names, and tells its listeners (the physical device
// manager) of added and removed proxies.
//
// A heartbeat of a device without proxy (or of an offline proxy whose flags
// have bit 0 set) counts as missed: the family's service broadcasts a
// device-information request at the 1st, 2nd, 4th ... 128th missed
// heartbeat (each with an error line), then at every 128th.
class XHalvorinDeviceProxyManager : public XDeviceProxyManagerInstance<XHalvorinDeviceProxyManager>,
                                    public XHalvorinDeviceServiceListener
{
public:
    static constexpr int XMISSED_LOG_LIMIT = 128;

    XHalvorinDeviceProxyManager();
    ~XHalvorinDeviceProxyManager() override;

    // A device's information (the record lives for the call only); online
    // false for a device read from the devices list. A held proxy takes the
    // record (XupdateDeviceID; listeners are not told; kept for the next
    // heartbeat while a command reads the proxy's record); a new device gets
    // the proxy of its model (or the unknown-model line and nothing) and the
    // added listeners are told. Then the proxy's online state follows.
    void XDeviceInfoReceived (juce::uint64 deviceId, XHalvorinDeviceID& record, bool online) override;

    // A heartbeat with the device's status flags (see above for missed ones):
    // the flags are stored and the proxy is online; then a report the proxy
    // could not take while a command read its record is given again.
    void XDeviceHeartBeatReceived (juce::uint64 deviceId, juce::uint16 status) override;
    // The proxy's progress (the first flag has no effect); an unknown
    // device logs an error line.
    void XDeviceLocalProgressUpdate (juce::uint64 deviceId, bool first, bool stepDone,
                                     const juce::String& text, double fraction) override;
    // For a DSP proxy: its current-value read (remote command 15) now, and
    // its result; 0 otherwise.
    int XreadDeviceCurrentValues (juce::uint64 deviceId);
    // For a DSP proxy: the check once (remote command 8) queued on a worker.
    void XrequestDeviceCheck (juce::uint64 deviceId);
    void XDeviceCurrentValueChanged (juce::uint64 deviceId) override { XreadDeviceCurrentValues (deviceId); }
    void XDeviceOnlineCheckRequested (juce::uint64 deviceId) override { XrequestDeviceCheck (deviceId); }
    void XPCPanelConfigReceived() override {}
    void XPCControlFirmwareReceived() override {}
    void XPCActionReceived (bool) override {}
    // The proxy takes the answer to its UDP test; nothing for an unknown device.
    void XDeviceUDPTestResponseReceived (juce::uint64 deviceId) override;

    // The missed heartbeats counted for the id (0: none).
    int XgetMissedHeartbeats (juce::uint64 deviceId) const;
    // The service the requests go through: the process's, or the one a test
    // set (null: the process's again).
    void xuseServiceForTests (XHalvorinService* service) { xtestService = service; }

protected:
    // The family's own definitions (its processors and panels), and the
    // current-family control devices that speak the older protocol; the
    // proxy class is the one the definition's device model names.
    XObjectDefinition* xfindDefinition (const juce::String& modelName, int& proxyClass) const override;
    XDeviceID* xcopyRecordForNewProxy (const XDeviceID& record, XObjectDefinition& definition) override;
    void xlogDuplicateName (juce::uint64 deviceId, const juce::String& name) override;
    juce::String xremovalFailureText() const override;

private:
    juce::HashMap<juce::uint64, int> xmissed { 101 };   // under xlock
    std::atomic<XHalvorinService*> xtestService { nullptr };
};
