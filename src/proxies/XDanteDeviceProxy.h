#pragma once
#include "proxies/XDeviceProxy.h"
#include <array>

class XDanteDeviceID;

// The online proxy of a device on the Dante audio network (object type
// 300006): a standalone Dante device, or the Dante module of one of the
// maker's devices, which the physical device manager pairs with that device.
// It answers the physical devices' and the Dante screens' queries: the Dante
// identity record's texts and counts, per-interface network settings,
// statistics and clock states (interfaces 0 and 1), per-channel names,
// labels, rates, enable and mute states (128 transmit and 128 receive
// channels) and the clocking values. It runs no remote commands of its own.
//
// A number outside the valid range writes one level-1 line naming the query
// and the number, and the query answers its default. Queries take no lock:
// the per-interface and per-channel state is set up before the proxy is
// shared and then only read.
class XDanteDeviceProxy : public XDeviceProxy
{
public:
    static constexpr int XNUM_INTERFACES = 2;
    static constexpr int XNUM_CHANNELS = 128;
    static constexpr int XNETWORK_VIEW_ID = 410007;

    explicit XDanteDeviceProxy (XDeviceID* identity);
    ~XDanteDeviceProxy() override;

    // When the flag changes: stored, "q", and the network tick joined
    // (online) or left (offline) while the timer manager exists. Whether it changed.
    bool XsetOnlineFlag (bool online) override;
    // A Dante device has no heartbeat countdown: the tick does nothing.
    void timerCallback() override {}
    // Interface 0 of the Dante record; null or false for another record.
    const juce::uint8* XgetDeviceMAC() const override;
    const juce::uint8* XgetDeviceIP() const override;
    bool XisDeviceDHCP() const override;
    int XgetNetworkViewId() const override { return XNETWORK_VIEW_ID; }
    juce::String XgetDeviceImageKey() const override { return "device_dante_png"; }
    // IO point type 2: direction 0 the receive channels, 1 the transmit channels.
    int XgetIODimension (int ioType, int direction) const override;

    // --- the identity record (defaults 0 or empty for a record of another class) -------------
    const XDanteDeviceID* XgetDanteDeviceID() const;
    int XgetDanteNumInputs() const;
    int XgetDanteNumOutputs() const;
    int XgetDanteNumInterfaces() const;
    juce::String XgetDanteVendorName() const;
    juce::String XgetDanteProductType() const;
    juce::String XgetDanteModelName() const;
    juce::String XgetDanteDeviceName() const;

    // --- per interface (0 or 1) --------------------------------------------------------------
    const juce::uint8* XgetDanteDeviceMac (int interfaceNumber) const;
    bool XgetDanteDeviceDHCP (int interfaceNumber) const;
    const juce::uint8* XgetDanteDeviceDNS (int interfaceNumber) const;
    const juce::uint8* XgetDanteDeviceGateway (int interfaceNumber) const;
    const juce::uint8* XgetDanteDeviceSubnetMask (int interfaceNumber) const;
    const juce::uint8* XgetDanteDeviceIp (int interfaceNumber) const;
    int XgetDanteInterfaceSpeed (int interfaceNumber) const;
    bool XgetDanteInterfaceOnline (int interfaceNumber) const;
    juce::uint16 XgetDanteIfstatFlags (int interfaceNumber) const;
    int XgetDanteIfstatRxErrorCount (int interfaceNumber) const;
    int XgetDanteIfstatTxErrorCount (int interfaceNumber) const;
    int XgetDanteIfstatRxUtilitization (int interfaceNumber) const;
    int XgetDanteIfstatTxUtilitization (int interfaceNumber) const;
    int XgetDanteDeviceClockState (int interfaceNumber) const;
    juce::String XgetDanteDeviceClockStateName (int interfaceNumber) const;

    // --- per channel (receive below DANTE_NUM_IN, transmit below DANTE_NUM_OUT) ---------------
    juce::String XgetDanteReceiveChannelName (int channel) const;
    juce::String XgetDanteReceiveConnectionName (int channel) const;
    int XgetDanteReceiveChannelSamplingRate (int channel) const;
    bool XgetDanteReceiveChannelMuteState (int channel) const;   // true out of range
    juce::String XgetDanteTransmitChannelName (int channel) const;
    juce::String XgetDanteTransmitChannelLabel (int channel) const;
    int XgetDanteTransmitChannelSamplingRate (int channel) const;
    bool XgetDanteTransmitChannelEnableState (int channel) const;
    bool XgetDanteTransmitChannelMuteState (int channel) const;  // true out of range

    // --- whole tables of 128 entries ---------------------------------------------------------
    const juce::String* XgetDanteTransmitChannelNameList() const { return xtxNames.data(); }
    const juce::String* XgetDanteTransmitChannelLabelList() const { return xtxLabels.data(); }
    const bool* XgetDanteTransmitChannelMuteStateList() const { return xtxMuted.data(); }
    const bool* XgetDanteTransmitChannelEnableStateList() const { return xtxEnabled.data(); }
    const int* XgetDanteTransmitChannelSamplingRateList() const { return xtxRates.data(); }
    const juce::String* XgetDanteReceiveChannelNameList() const { return xrxNames.data(); }
    const juce::String* XgetDanteReceiveConnectionNameList() const { return xrxConnections.data(); }
    const bool* XgetDanteReceiveChannelMuteStateList() const { return xrxMuted.data(); }
    const int* XgetDanteReceiveChannelSamplingRateList() const { return xrxRates.data(); }

    // --- clocking ----------------------------------------------------------------------------
    juce::int64 XgetDanteClockValueA() const { return xclockValueA; }
    juce::int64 XgetDanteClockValueB() const { return xclockValueB; }
    juce::int64 XgetDanteClockValueC() const { return xclockValueC; }
    juce::int32 XgetDanteClockValueD() const { return xclockValueD; }
    juce::int32 XgetDanteClockValueE() const { return xclockValueE; }
    juce::uint16 XgetDanteClockValueF() const { return xclockValueF; }
    int XgetDanteClockStatus() const { return xclockStatus; }
    const juce::String& XgetDanteClockText() const { return xclockText; }

    // The update flag byte that the device's views set.
    void XsetDanteUpdateFlag (juce::uint8 flag) { xupdateFlag = flag; }
    juce::uint8 XgetDanteUpdateFlag() const { return xupdateFlag; }
    // Whether the setup screens want the interfaces' statistics kept up to date.
    void XsetInterfaceStatisticsEnabled (bool enabled) { xinterfaceStatistics = enabled; }
    bool XisInterfaceStatisticsEnabled() const { return xinterfaceStatistics; }

protected:
    struct XInterfaceState
    {
        int clockState = 0;
        juce::String clockStateName;
        int txUtilisation = 0;
        int rxUtilisation = 0;
        int txErrors = 0;
        int rxErrors = 0;
        juce::uint16 statusFlags = 0;
        int linkSpeed = 0;
        bool online = false;
    };

    // Valid interface number; otherwise one line "XDanteDeviceProxy->" +
    // query + ": Invalid interface Number " + number.
    static bool xcheckInterface (int interfaceNumber, const char* query);
    bool xcheckReceiveChannel (int channel, const char* query) const;
    bool xcheckTransmitChannel (int channel, const char* query) const;

    std::array<XInterfaceState, XNUM_INTERFACES> xinterfaces;
    std::array<juce::String, XNUM_CHANNELS> xtxNames, xtxLabels, xrxNames, xrxConnections;
    std::array<int, XNUM_CHANNELS> xtxRates {}, xrxRates {};
    std::array<bool, XNUM_CHANNELS> xtxEnabled {}, xtxMuted {}, xrxMuted {};
    juce::int64 xclockValueA = 0, xclockValueB = 0, xclockValueC = 0;
    juce::int32 xclockValueD = 0, xclockValueE = 0;
    juce::uint16 xclockValueF = 0;
    int xclockStatus = 6;
    juce::String xclockText;
    juce::uint8 xupdateFlag = 0;
    bool xinterfaceStatistics = false;
};
