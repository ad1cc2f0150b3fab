#pragma once
#include "protocols/dorvan/XDorvanServiceListeners.h"
#include "proxies/XDeviceProxyManager.h"
#include <memory>
#include <unordered_map>

class XDorvanDeviceID;
class XDorvanDSPDeviceProxy;

// The proxy manager of the current family's devices (processors, wall-panel
// IO units, controllers, panels): it owns their proxies by device id and by
// name, makes the proxy class each model's definition names, and tells its
// listeners (the physical device manager) of added, updated and removed
// proxies. The current family's service reports through the listener
// interface; the devices list reader feeds stored devices through
// XDeviceInfoReceived (offline), so that they exist as proxies after start-up.
//
// Heartbeats pass a rate gate first (XDeviceHeartBeatReceived): a report of
// the same device within 100 ms of the last one that passed is dropped, and
// a known device's full refresh is due at most once every 10 s.
class XDorvanDeviceProxyManager : public XDeviceProxyManagerInstance<XDorvanDeviceProxyManager>,
                                  public XDorvanDeviceServiceListener
{
public:
    static constexpr juce::int64 XMIN_REPORT_INTERVAL_MS = 100;
    static constexpr juce::int64 XREFRESH_INTERVAL_MS = 10000;
    // Seconds of grace of a device reached across a wide-area network.
    static constexpr int XREMOTE_GRACE_SECONDS = 10;

    XDorvanDeviceProxyManager();
    ~XDorvanDeviceProxyManager() override;

    // The rate gate (the clock's time in ms since the epoch): dropped when
    // the id's last passed report lies less than 100 ms back (or ahead);
    // otherwise the time is kept, and a device without proxy is new with a
    // refresh due, a known one due for a refresh when its last refresh lies
    // more than 10,000 ms back (which then becomes now). The proxy, or null.
    XDeviceProxy* XcheckDeviceReportRate (juce::uint64 deviceId, bool& dropped, bool& newDevice, bool& refreshDue);

    // A device's information (the record lives for the call only); online
    // false for a device read from the devices list, remote the record's
    // REMOTE flag there (written into the record). A held proxy takes the
    // record (XupdateDeviceID) and the added listeners are told it was
    // updated; a new device gets the proxy of its model (or the unknown-model
    // line and nothing). A remote device gets 10 s of grace. An online report
    // of a proxy already online with status value 2 queues the online check
    // (remote command 6); then the proxy's online state follows. A held
    // proxy whose record is busy (a command reads it) keeps its old record:
    // the report is kept and taken again with the device's next heartbeat
    // that passes the gate, until the proxy holds it or a newer one came.
    void XDeviceInfoReceived (juce::uint64 deviceId, XDorvanDeviceID& record, bool online, bool remote) override;

    // A device known by its announced texts: nothing for an empty name;
    // otherwise a record of the id, the name, the MAC address (the id's low
    // 48 bits), the addresses that parse and the DHCP flag is reported
    // offline and not remote.
    void XDeviceInfoTextReceived (juce::uint64 deviceId, const juce::String& name, const juce::String& ip,
                                  const juce::String& gateway, const juce::String& subnetMask, bool dhcp);
    // The device's network settings as it reported them: the proxy stores
    // them (XupdateNetworkSettings) and its status value becomes 2.
    void XDeviceNetworkConfigReceived (juce::uint64 deviceId, const juce::String& ip, const juce::String& gateway,
                                       const juce::String& subnetMask, bool dhcp);
    // A status word: the proxy is online and stores the word; false for an
    // unknown device, else whether the word changed.
    bool XDeviceStatusWordReceived (juce::uint64 deviceId, juce::uint32 statusWord);
    // Waits until a running current-value read of a DSP proxy has ended.
    void XwaitDSPDeviceIdle (juce::uint64 deviceId);
    // Appends every DSP proxy of the family; true when the array is then not empty.
    bool XgetDSPDeviceProxyList (juce::Array<XDorvanDSPDeviceProxy*>& list) const;

    // --- the service's reports ------------------------------------------------------------------
    // 1: the rate gate.
    void XDeviceHeartBeatReceived (juce::uint64 id, bool& drop, bool& newDevice, bool& refresh) override;
    // 2: a new device's heartbeat, which names its model, not its name: it
    // makes nothing. The device-information read the service makes right
    // after it brings the whole record, from which the proxy is made (or an
    // unknown model is logged with the device's name and model).
    void XDeviceDiscovered (juce::uint64 id, const juce::String& model, const juce::String& ip, const juce::String& gateway,
                            const juce::String& subnet, bool dhcp) override;
    // 3: XDeviceNetworkConfigReceived.
    void XDeviceNetworkInfoUpdate (juce::uint64 id, const juce::String& ip, const juce::String& gateway,
                                   const juce::String& subnet, bool dhcp) override;
    // 4: XDeviceStatusWordReceived.
    void XDeviceStatusReceived (juce::uint64 id, juce::int32 status) override;
    // 5: the proxy's progress (the first flag has no effect); an unknown
    // device logs an error line.
    void XDeviceLocalProgressUpdate (juce::uint64 id, bool begin, bool stepDone, const juce::String& text, double fraction) override;
    // 12: the proxy takes the answer to its UDP test; nothing for an unknown device.
    void XDeviceUDPTestResponse (juce::uint64 id) override;
    // 13: XwaitDSPDeviceIdle.
    void XDeviceUpdateReceived (juce::uint64 id) override;

protected:
    XDeviceID* xcopyRecordForNewProxy (const XDeviceID& record, XObjectDefinition& definition) override;
    // A listener (the physical device manager) is there: the family's
    // device-file check mode becomes 0 (every device file is asked for).
    void xproxyListenerAdded() override;

private:
    // When each device last reported (a report not dropped).
    std::unordered_map<juce::uint64, juce::int64> xreportTimes;   // under xlock
};
