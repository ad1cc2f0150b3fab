#pragma once
#include "model/XNamedComponent.h"
#include <functional>
#include <initializer_list>
#include "project/XProjectPhysicalDeviceInterface.h"

class XBaseProxy;
class XDeviceID;
class XDeviceProxy;
class XDanteDeviceProxy;
class XPhysicalDeviceStatusListener;
class XPhysicalDanteDeviceStatusListener;

// The model object of one device found on the network, one per device proxy
// (object type 320000; the families' classes derive from it). It holds no
// identity of its own: its name mirrors NAME of the proxy's identity record,
// and the id, model, addresses and versions are read through the proxy. What
// it adds is a cache of the proxy's online flag and status code, three
// listener lists that it keeps informed, and the Dante view of the device,
// read from a paired Dante proxy (the Dante module of one of the maker's
// devices, attached by the physical device manager).
//
//     XPhysicalDevice device (proxy);     // proxy not owned, may be null
//     device.XobjectInitialize();         // name taken from the record
//
// The proxies tell it about changes with one-letter action messages, which
// it turns into calls on its listeners (actionListenerCallback). Every list
// is walked from its last listener to its first, each listener told once:
// one removed (by itself or another) before its turn is not told, one added
// meanwhile waits for the next call (XcallLastToFirst). Lists are changed and
// walked on the message thread. Without a proxy (or without a Dante source)
// every getter answers its default and every message is ignored.
class XPhysicalDevice : public XNamedComponent, public XProjectPhysicalDeviceInterface
{
public:
    static constexpr int XOBJECT_ID = 320000;
    static constexpr int XBASE_WIDTH = 200;
    static constexpr int XBASE_HEIGHT = 300;

    // Registers with the proxy's change and action broadcasters and copies
    // its online flag and status code (false and 0 without proxy).
    explicit XPhysicalDevice (XDeviceProxy* proxy);
    // Tells every status listener (last to first), then leaves the proxy and
    // the paired Dante proxy.
    ~XPhysicalDevice() override;

    // The named component's initialisation, then the name of the identity record.
    void XobjectInitialize() override;
    // Refused with a log line: a physical device is never copied.
    void XobjectClone (XBaseObject* target, bool deep) override;

    // The view id of the device's network-view tile: the proxy's (410000 without).
    virtual int XgetNetworkViewGUIObjectID();
    virtual juce::String XgetManufacturerName();
    // The proxy's image key; "device_default_png" without proxy.
    virtual juce::String XgetDeviceImageName();
    virtual juce::String XgetSerialNumber();
    virtual juce::String XgetFirmwareVersion();
    virtual juce::String XgetFirmwareVersionDetails();

    // --- Dante (read from the Dante source; the default without one) -------------------------
    virtual juce::String XgetDanteDeviceName();
    virtual juce::String XgetDanteVendorName();
    virtual juce::String XgetDanteProductType();
    virtual juce::String XgetDanteProductVersion();
    virtual juce::String XgetDanteModelName();
    virtual juce::String XgetDanteSWVersion();
    virtual juce::String XgetDanteFWVersion();
    virtual juce::int64 XgetDanteSamplingRate();
    virtual juce::Array<juce::int64> XgetDanteAvailableSamplingRates();
    virtual juce::int64 XgetDanteEncoding();
    virtual juce::Array<juce::int64> XgetDanteAvailableEncodings();
    virtual juce::int64 XgetDanteClockValueA();
    virtual juce::int64 XgetDanteClockValueB();
    virtual juce::int64 XgetDanteClockValueC();
    virtual juce::uint32 XgetDanteCapabilityMask();
    // Interface operations take 0 or 1; any other number logs its
    // "XPhysicalDevice->…: Invalid interface Number n" line (only when a
    // Dante source exists) and answers the default.
    virtual int XgetDanteDeviceClockState (int interfaceNumber);
    // 6 without a Dante source.
    virtual int XgetDanteClockStatus();
    virtual juce::String XgetDanteDeviceClockStateName (int interfaceNumber);
    virtual juce::String XgetDanteClockText();
    virtual bool XgetDanteClockPreferredMaster();
    virtual juce::int32 XgetDanteClockValueD();
    virtual juce::int32 XgetDanteClockValueE();
    virtual juce::uint16 XgetDanteClockValueF();
    virtual int XgetDanteNumInterfaces();
    virtual bool XgetDanteInterfaceOnline (int interfaceNumber);
    virtual const juce::uint8* XgetDanteDeviceIp (int interfaceNumber);
    virtual const juce::uint8* XgetDanteDeviceSubnetMask (int interfaceNumber);
    virtual const juce::uint8* XgetDanteDeviceGateway (int interfaceNumber);
    virtual const juce::uint8* XgetDanteDeviceDNS (int interfaceNumber);
    virtual bool XgetDanteDeviceDHCP (int interfaceNumber);
    virtual const juce::uint8* XgetDanteDeviceMac (int interfaceNumber);
    virtual int XgetDanteInterfaceSpeed (int interfaceNumber);
    virtual int XgetDanteInterfaceTxUtil (int interfaceNumber);
    virtual int XgetDanteInterfaceTxError (int interfaceNumber);
    virtual int XgetDanteInterfaceRxUtil (int interfaceNumber);
    virtual int XgetDanteInterfaceRxError (int interfaceNumber);
    virtual juce::uint16 XgetDanteInterfaceFlags (int interfaceNumber);
    virtual int XgetDanteNumInputs();
    virtual int XgetDanteNumOutputs();
    // The Dante proxy's whole tables of 128 entries; null without a source.
    virtual const juce::String* XgetDanteTransmitChannelNameList();
    virtual const juce::String* XgetDanteTransmitChannelLabelList();
    virtual const bool* XgetDanteTransmitChannelMuteStateList();
    virtual const bool* XgetDanteTransmitChannelEnableStateList();
    virtual const int* XgetDanteTransmitChannelSamplingRateList();
    virtual const juce::String* XgetDanteReceiveChannelNameList();
    virtual const juce::String* XgetDanteReceiveConnectionNameList();
    virtual const bool* XgetDanteReceiveChannelMuteStateList();
    virtual const int* XgetDanteReceiveChannelSamplingRateList();
    // One channel (the Dante proxy bounds the number); mute states true and
    // enable false without a source.
    virtual juce::String XgetDanteTransmitChannelName (int channel);
    virtual juce::String XgetDanteTransmitChannelLabel (int channel);
    virtual bool XgetDanteTransmitChannelMuteState (int channel);
    virtual bool XgetDanteTransmitChannelEnableState (int channel);
    virtual int XgetDanteTransmitChannelSamplingRate (int channel);
    virtual juce::String XgetDanteReceiveChannelName (int channel);
    virtual juce::String XgetDanteReceiveConnectionName (int channel);
    virtual bool XgetDanteReceiveChannelMuteState (int channel);
    virtual int XgetDanteReceiveChannelSamplingRate (int channel);
    // The proxy's count of IO points of a kind (card slot) and direction (item); 0 without.
    virtual int XgetCardSlotValue (int cardSlot, int item);
    // Stores the byte in the Dante proxy (nothing without one).
    virtual void XsetDanteUpdateFlag (juce::uint8 flag);
    // Stores the interface-statistics flag in the Dante proxy (nothing without one).
    virtual void XsetDanteInterfaceStatisticsEnabled (bool enabled);

    // Dante change requests from the setup screens and the design push. No
    // Dante write leaves this application for a device: each request answers
    // whether it left (false here), so that a screen reports a request as
    // sent only when it was; a class whose requests do leave overrides them
    // and XcanSendDanteRequests. The callers still make them where a setting
    // differs.
    virtual bool XcanSendDanteRequests() const { return false; }
    virtual bool XsetDanteDeviceName (const juce::String& name) { juce::ignoreUnused (name); return false; }
    virtual bool XidentifyDanteDevice() { return false; }
    virtual bool XsoftResetDanteDevice() { return false; }
    virtual bool XresetDanteInterfaceErrorCount() { return false; }
    virtual bool XsetDanteDeviceDHCP (int interfaceNumber) { juce::ignoreUnused (interfaceNumber); return false; }
    // Addresses as 32-bit numbers, the first dotted part most significant.
    virtual bool XsetDanteDeviceStaticIP (int interfaceNumber, juce::uint32 address, juce::uint32 subnetMask, int zero,
                                          juce::uint32 gateway)
    {
        juce::ignoreUnused (interfaceNumber, address, subnetMask, zero, gateway);
        return false;
    }
    virtual bool XsetDanteClockPreferredMaster (bool preferred) { juce::ignoreUnused (preferred); return false; }
    virtual bool XsetDanteSampleRate (juce::int64 rate) { juce::ignoreUnused (rate); return false; }
    virtual bool XsetDanteEncoding (juce::int64 encoding) { juce::ignoreUnused (encoding); return false; }
    // Microseconds.
    virtual bool XsetDanteLatency (juce::int64 latency, juce::int64 otherLatency)
    {
        juce::ignoreUnused (latency, otherLatency);
        return false;
    }
    virtual bool XsetDanteReceiveChannelName (int channel, const juce::String& name)
    {
        juce::ignoreUnused (channel, name);
        return false;
    }
    virtual bool XsetDanteTransmitChannelLabel (int channel, const juce::String& label)
    {
        juce::ignoreUnused (channel, label);
        return false;
    }
    virtual bool XsetDanteTransmitChannelMute (int channel, bool muted) { juce::ignoreUnused (channel, muted); return false; }
    // The design push's requests.
    virtual void XsetDanteTransmitChannelName (int channel, const juce::String& name) { juce::ignoreUnused (channel, name); }
    virtual void XsetDanteTransmitChannelEnable (int channel, bool enabled) { juce::ignoreUnused (channel, enabled); }
    // connection: a transmit channel name, "@" and the transmitting device's name.
    virtual void XsetDanteReceiveSubscription (int channel, const juce::String& connection)
    {
        juce::ignoreUnused (channel, connection);
    }
    virtual void XremoveDanteReceiveSubscription (int channel) { juce::ignoreUnused (channel); }

    // --- XProjectPhysicalDeviceInterface --------------------------------------------------
    juce::int64 XgetDanteSampleRate() override { return XgetDanteSamplingRate(); }
    // 2 for a Dante device, 0 here; the families' classes read their record.
    int XgetFirmwareMode() override;
    // The Dante device class.
    bool XisDanteDevice() override;
    bool XisPasswordProtected() override;
    bool XisLoggedIn() override;
    // The main family's DSP class.
    bool XisMainFamilyDSPDevice() override;
    // False, false and empty here; the main family's DSP class reads its record.
    void XgetReportedRoles (bool& scheduler, bool& controller, juce::String& schedulerHash,
                            juce::String& controllerHash) override;

    // --- listeners ---------------------------------------------------------------------------
    // Added unless null or present; removed at the first occurrence.
    void XaddStatusListener (XPhysicalDeviceStatusListener* listener);
    void XremoveStatusListener (XPhysicalDeviceStatusListener* listener);
    bool XhasStatusListener (XPhysicalDeviceStatusListener* listener) const { return xstatusListeners.contains (listener); }
    int XgetNumStatusListeners() const { return xstatusListeners.size(); }
    // The same for the Dante listeners and the Dante refresh listeners (who
    // registers for Dante notifications registers in both).
    void XaddDanteStatusListener (XPhysicalDanteDeviceStatusListener* listener);
    void XremoveDanteStatusListener (XPhysicalDanteDeviceStatusListener* listener);
    void XaddDanteRefreshListener (XPhysicalDanteDeviceStatusListener* listener);
    void XremoveDanteRefreshListener (XPhysicalDanteDeviceStatusListener* listener);
    int XgetNumDanteStatusListeners() const { return xdanteListeners.size(); }
    int XgetNumDanteRefreshListeners() const { return xdanteRefreshListeners.size(); }

    // Pairs the Dante proxy (null unpairs): leaves the previous one, registers
    // with the new one and tells the status listeners XphysicalDeviceDantePaired.
    void XsetDanteProxy (XDanteDeviceProxy* danteProxy);
    XDanteDeviceProxy* XgetDanteProxy() const { return xdanteProxy; }
    bool XhasDanteProxy() const { return xdanteProxy != nullptr; }
    // After a design or configuration push was queued: the cached status and
    // the proxy's status code become 3; the proxy's "b" then finds the cache
    // already at 3, so the device's own listeners are not called for it.
    void XsetProxyStatusPending();
    // Leaves the proxy and the paired Dante proxy at once (no longer their
    // listener) and forgets both, without telling anyone: the physical device
    // manager does so on the thread that reports a removal, before the proxy
    // is deleted, and deletes the device later on the message thread.
    void XdetachFromProxies();

    // --- the proxy and its identity record -----------------------------------------------------
    XDeviceProxy* XgetProxy() const { return xproxy; }
    // The proxy's identity record; null without proxy.
    XDeviceID* XgetDeviceIDRecord() const;
    // NAME of the identity record; empty without proxy or record.
    juce::String XgetDeviceName() const override;
    // MODEL_NAME of the identity record; empty without proxy or record.
    juce::String XgetModelName() const;
    // The proxy's model text; empty without proxy.
    juce::String XgetProxyModelName() const;
    // The record's 64-bit id; 0 without proxy or record.
    juce::uint64 XgetDeviceID64() const;
    // The proxy's online flag; the cached flag without proxy.
    bool XisOnline() const;
    // The proxy's online flag; false without proxy.
    bool XisProxyOnline() const;
    // The proxy's status code; 0 without proxy.
    int XgetProxyStatus() const;
    // The cached status code (changed only by "b" and XsetProxyStatusPending).
    int XgetCachedStatus() const { return xstatus; }
    // The proxy's operation-in-progress flag; false without proxy.
    bool XisProxyBusy() const;
    bool XisRemoteDevice() const;
    // The proxy's IP address, subnet mask and gateway (four bytes each) and
    // DHCP flag; null or false without proxy.
    const juce::uint8* XgetIPAddress() const;
    const juce::uint8* XgetNetworkSettingA() const;
    const juce::uint8* XgetNetworkSettingB() const;
    bool XgetDHCP() const;
    // The record's 32-bit state word and bits 1, 2 and 11 of it; 0 or false without a record.
    juce::uint32 XgetStateWord() const;
    bool XgetStateWordBit1() const { return ((XgetStateWord() >> 1) & 1u) != 0; }
    bool XgetStateWordBit2() const { return ((XgetStateWord() >> 2) & 1u) != 0; }
    bool XgetStateWordBit11() const { return ((XgetStateWord() >> 11) & 1u) != 0; }
    // The record's 32-bit flags word; 0 without a record.
    juce::uint32 XgetFlagsWord() const;
    // From the flags word f: out = bit 4 of f; result = ((f >> 9) << 8) | bit 1 of f.
    juce::uint32 XgetIDFlags (bool& bit4) const;

    // The proxies' one-letter messages (see the source for the table).
    void actionListenerCallback (const juce::String& message) override;

protected:
    // Where the Dante operations read: the paired Dante proxy here.
    virtual XDanteDeviceProxy* xgetDanteReadSource() const { return xdanteProxy; }
    // What begins the invalid-interface line of an operation: "XPhysicalDevice->" here.
    virtual juce::String xinvalidInterfacePrefix (const char* operation) const;
    // The proxy itself when it is a Dante proxy, else the paired one: where
    // the Dante action messages are read.
    XDanteDeviceProxy* xgetDanteMessageSource() const;

    // Calls f on every status listener, last to first, each once at most
    // whatever the calls remove or add (XcallLastToFirst).
    void xcallStatusListeners (const std::function<void (XPhysicalDeviceStatusListener*)>& f);

    // Queues the numbered remote command with its arguments (0 to 8) on the
    // proxy's workers (mode 0): the proxy's answer, false without proxy.
    static bool xqueueRemoteCommand (XBaseProxy* proxy, int command, std::initializer_list<juce::var> arguments = {});
    // The same for a design or panel push: once queued the status is set
    // pending (XsetProxyStatusPending); refused, the status stays.
    bool xqueuePushCommand (XBaseProxy* proxy, int command, std::initializer_list<juce::var> arguments);

private:
    void xdispatchDanteMessage (XDanteDeviceProxy& dante, const juce::String& message);
    // "XPhysicalDevice->" + operation + ": Invalid interface Number " + number,
    // when a Dante source exists; true for a valid number.
    bool xcheckInterface (int interfaceNumber, const char* operation) const;

    XDeviceProxy* xproxy = nullptr;          // not owned; never replaced, only forgotten (XdetachFromProxies)
    XDanteDeviceProxy* xdanteProxy = nullptr;  // not owned
    bool xonline = false;
    int xstatus = 0;
    juce::Array<XPhysicalDeviceStatusListener*> xstatusListeners;
    juce::Array<XPhysicalDanteDeviceStatusListener*> xdanteListeners;
    juce::Array<XPhysicalDanteDeviceStatusListener*> xdanteRefreshListeners;
};
