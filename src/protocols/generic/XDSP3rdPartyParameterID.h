#pragma once
#include "protocols/generic/XDSPDeviceValueRange.h"
#include "records/XDSPParameterID.h"

// The parameter id of a control that drives another maker's device with raw
// commands the user types (element THIRD_PARTY_CONTROL; readers also accept
// 3RD_PARTY_CONTROL): where the device is (IP, port, TCP or UDP), whether the
// control writes and reads, the command texts, and the device-side range,
// decimals and unit of the value.
//
// This holds what the control panels use of it: the fields below, their XML
// form and the value conversions. The command framing (start and end bytes,
// checksums, value positions) and the parsing of the command texts into bytes
// belong beside it, with the 3rd-party service.
//
// Keys: the 64-bit text hash of the MD5 digest of the read command text's
// bytes (the write command text's when there is no read command); the device
// id holds the port in its low word and the IPv4 address in its high word,
// with bits 16-23 set (the mark of 3rd-party device ids). Both are computed
// by XgetPackedID, and by XgetCachedPackedID when nothing is cached.
//
// The device-side range, decimals and unit are XDSPDeviceValueRange's.
// Texts are written XML-escaped (the reader decodes them).
class XDSP3rdPartyParameterID : public XDSPParameterID, public XDSPDeviceValueRange
{
public:
    XDSP3rdPartyParameterID() = default;
    ~XDSP3rdPartyParameterID() override = default;

    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out) override;
    bool XsaveXMLAttributes (juce::OutputStream& out) override;

    // A 3rd-party id with the same key (the stored keys are compared).
    bool XisSameParameter (const XDSPParameterID* other) const override;
    bool XisEqual (const XDSPParameterID* other) const override;
    // A 3rd-party id with the same IP text.
    bool XisSameDevice (const XDSPParameterID* other) const override;
    void XcopyFrom (const XDSPParameterID* other) override;

    // The device number of a 3rd-party id is always 0.
    juce::int64 XgetDevicePhysicalID() const override { return xdeviceID; }
    juce::int64 XgetCachedPackedID() override;
    juce::int64 XgetPackedID() override;
    // The short id: the 32-bit text hash of the same digest, cached like the key.
    int XgetCachedPackedAddress() override;
    int XgetPackedAddress() override;

    // --- value conversions ------------------------------------------------------------------
    // A device value in [DSP_MIN, DSP_MAX] mapped linearly into [low, high]
    // (64-bit product, truncating quotient); unmapped when DSP_MAX equals DSP_MIN.
    int XmapDSPToControlValue (int high, int low, int deviceValue) const;
    // value / 10^decimals as "%.1f", "%.2f" or "%.3f" for 1 to 3 decimals,
    // else the plain integer.
    juce::String XformatValue (juce::int64 value) const;

    // --- fields -------------------------------------------------------------------------------
    const juce::String& XgetIPAddress() const { return xip; }
    void XsetIPAddress (const juce::String& ip) { xip = ip; }
    int XgetPort() const { return xport; }
    void XsetPort (int port) { xport = port; }
    int XgetTransport() const { return xtransport; }
    void XsetTransport (int transport) { xtransport = transport; }
    bool XisTCPKeepAlive() const { return xtcpKeep; }
    bool XisPeriodicRead() const { return xperiodicRead; }
    void XsetPeriodicRead (bool on) { xperiodicRead = on; }
    bool XisWriteEnabled() const { return xwriteEnabled; }
    bool XisReadEnabled() const { return xreadEnabled; }
    void XsetReadEnable (bool on) { xreadEnabled = on; }
    int XgetValueFormat() const { return xvalueFormat; }
    void XsetValueFormat (int format) { xvalueFormat = format; }
    const juce::String& XgetWriteRawString() const { return xwriteRaw; }
    void XsetWriteRawString (const juce::String& text) { xwriteRaw = text; }
    const juce::String& XgetReadRawString() const { return xreadRaw; }
    void XsetReadRawString (const juce::String& text) { xreadRaw = text; }
    const juce::String& XgetReadResultRawString() const { return xreadResultRaw; }

private:
    juce::int64 xcomputeKey();

    juce::String xip;
    int xport = 0;
    int xtransport = 0;          // 0 TCP, 1 UDP
    bool xtcpKeep = true;
    bool xperiodicRead = true;
    bool xwriteEnabled = true;
    bool xreadEnabled = false;
    int xvalueFormat = 0;        // a new id has none; absent in XML reads as 1
    juce::String xwriteRaw;
    juce::String xreadRaw;
    juce::String xreadResultRaw;
    juce::int64 xdeviceID = 0;
    int xshortID = -1;
};
