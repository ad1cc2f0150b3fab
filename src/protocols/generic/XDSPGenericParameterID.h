#pragma once
#include "records/XDSPParameterID.h"
#include "records/XDeviceGenericParameterID.h"

class XGenericValueTable;

// The parameter id of a control that drives another maker's device through
// a generic protocol description or a Lua driver (element GENERIC_CONTROL):
// the device's IP address and per-device number, the protocol (or driver)
// definition id, the four message ids that write, acknowledge, read and
// answer the value, the device-side range, decimals and unit, and two typed
// value stores: the key values (KEY_ATTR children, which tell this value
// apart from the protocol's other values; a Lua driver keeps its UI object
// name there as the first text) and the device values.
//
// Definition ids 2000000-3999999 are generic protocols, 4000000-5999999 Lua
// drivers. The value table is a reference into the protocol definition that
// the holder sets (XgetLookupTable of XGenericProtocolDefinition).
//
// Keys: the key is the 64-bit text hash of the MD5 digest of the key store's
// bytes; the device id holds the IPv4 address in its low word and 0x0F000000
// in its high word. Both are computed by XgetPackedID, and by
// XgetCachedPackedID when nothing is cached.
//
// This holds what the control panels use of it; the device values' DEV_ATTR
// children and the message engine's use of the stores belong beside it.
// Texts are written XML-escaped (the reader decodes them).
class XDSPGenericParameterID : public XDSPParameterID
{
public:
    static constexpr int XFIRST_PROTOCOL_ID = 2000000;
    static constexpr int XLAST_PROTOCOL_ID = 3999999;
    static constexpr int XFIRST_LUA_DRIVER_ID = 4000000;
    static constexpr int XLAST_LUA_DRIVER_ID = 5999999;

    XDSPGenericParameterID() = default;
    ~XDSPGenericParameterID() override = default;

    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out) override;
    bool XsaveXMLAttributes (juce::OutputStream& out) override;

    // A generic id with the same stored key.
    bool XisSameParameter (const XDSPParameterID* other) const override;
    // A generic id with the same IP, protocol, message ids, range and key values.
    bool XisEqual (const XDSPParameterID* other) const override;
    // A generic id with the same IP text.
    bool XisSameDevice (const XDSPParameterID* other) const override;
    // The description from any id; the rest (both stores, the value table
    // reference, the device id) from a generic id.
    void XcopyFrom (const XDSPParameterID* other) override;

    juce::int64 XgetDevicePhysicalID() const override { return xdeviceID; }
    // Takes the low word as the IPv4 address (the IP text follows) and marks
    // the high word with 0x0F000000.
    void XsetDevicePhysicalID (juce::int64 id) override;
    juce::uint16 XgetDevicePermID() const override { return xdevicePermID; }
    void XsetDevicePermID (juce::uint16 id) override { xdevicePermID = id; }
    juce::int64 XgetCachedPackedID() override;
    juce::int64 XgetPackedID() override;
    // The short id: the 32-bit text hash of the same digest, cached like the key.
    int XgetCachedPackedAddress() override;
    int XgetPackedAddress() override;

    // --- key values ---------------------------------------------------------------------------
    int XaddKeyStringValue (const juce::String& text);
    bool XsetKeyStringValue (int index, const juce::String& text);
    // False when the index holds no text value.
    bool XgetKeyStringValue (int index, juce::String& text) const;
    void XclearKeyValues() { xkeyValues.Xclear(); }
    const XDeviceGenericParameterID& XgetKeyValues() const { return xkeyValues; }
    XDeviceGenericParameterID& XgetKeyValues() { return xkeyValues; }
    XDeviceGenericParameterID& XgetDeviceValues() { return xdeviceValues; }
    const XDeviceGenericParameterID& XgetDeviceValues() const { return xdeviceValues; }

    // --- value conversions --------------------------------------------------------------------
    // (The value table takes no part yet: its entries are read with the
    // message engine.) Linear maps between [low, high] and [DSP_MIN, DSP_MAX];
    // a zero span leaves the value unmapped.
    int XmapControlToDSPValue (int high, int low, int controlValue) const;
    int XmapDSPToControlValue (int high, int low, int deviceValue) const;
    // number x 10^decimals (1 to 4) rounded half up, then mapped from
    // [low, high] into [DSP_MIN, DSP_MAX].
    int XmapDisplayToDSPValue (double number, int high, int low) const;
    juce::int64 XconvertFromDouble (double number) const;
    double XconvertToDouble (juce::int64 value) const;
    // The value / 10^decimals with that many decimals, else the integer.
    juce::String XgetDisplayString (juce::int64 value) const;
    bool XsetNumberOfDecimals (int decimals, bool& changed);

    // --- fields -------------------------------------------------------------------------------
    const juce::String& XgetIPAddress() const { return xip; }
    void XsetIPAddress (const juce::String& ip) { xip = ip; }
    bool XisPeriodicRead() const { return xperiodicRead; }
    void XsetPeriodicRead (bool on) { xperiodicRead = on; }
    int XgetProtocolID() const { return xprotocolID; }
    void XsetProtocolID (int id) { xprotocolID = id; }
    // A Lua driver's definition id is the protocol id.
    int XgetLuaDriverID() const { return xprotocolID; }
    int XgetWriteMessageID() const { return xwriteMessageID; }
    int XgetWriteReplyMessageID() const { return xwriteReplyID; }
    int XgetReadMessageID() const { return xreadMessageID; }
    int XgetReadReplyMessageID() const { return xreadReplyID; }
    void XsetMessageIDs (int write, int writeReply, int read, int readReply)
    {
        xwriteMessageID = write; xwriteReplyID = writeReply; xreadMessageID = read; xreadReplyID = readReply;
    }
    int XgetDSPMax() const { return xdspMax; }
    int XgetDSPMin() const { return xdspMin; }
    void XsetDSPRange (int minimum, int maximum) { xdspMin = minimum; xdspMax = maximum; }
    int XgetNumberOfDecimals() const { return xdecimals; }
    const juce::String& XgetDSPUnit() const { return xunit; }
    void XsetDSPUnit (const juce::String& unit) { xunit = unit; }
    const XGenericValueTable* XgetValueTable() const { return xvalueTable; }
    void XsetValueTable (const XGenericValueTable* table) { xvalueTable = table; }
    bool XisRefreshNeeded() const { return xrefresh; }
    void XsetRefreshNeeded (bool refresh) { xrefresh = refresh; }

private:
    bool xreadKeyValue (const juce::XmlElement& child);
    bool xwriteKeyValue (juce::OutputStream& out, int index) const;

    XDeviceGenericParameterID xdeviceValues;
    juce::String xip;
    bool xperiodicRead = true;
    juce::uint16 xdevicePermID = 0;
    XDeviceGenericParameterID xkeyValues;
    int xprotocolID = 0;
    int xwriteMessageID = 0;
    int xwriteReplyID = 0;
    int xreadMessageID = 0;
    int xreadReplyID = 0;
    juce::int64 xdeviceID = 0;
    int xshortID = -1;
    const XGenericValueTable* xvalueTable = nullptr;   // owned by the protocol definition
    int xdspMax = 1;
    int xdspMin = 0;
    int xdecimals = 0;
    juce::String xunit;
    bool xrefresh = false;
};
