#pragma once
#include "protocols/generic/XDSPDeviceValueRange.h"
#include "records/XDSPParameterID.h"
#include "records/XDeviceGenericParameterID.h"

class XGenericValueTable;

// The parameter id of a control that drives another maker's device through
// a generic protocol description or a Lua driver (element GENERIC_CONTROL):
// the device's IP address and per-device number, the protocol (or driver)
// definition id, the four message ids that write, acknowledge, read and
// answer the value, the device-side range, decimals and unit
// (XDSPDeviceValueRange), and two typed value stores of one layout
// (XDeviceGenericParameterID): the key values (KEY_ATTR children, which tell
// this value apart from the protocol's other values; a Lua driver keeps its
// UI object name there as the first text) and the device values (DEV_ATTR
// children, entered once per device, such as an address or unit number).
//
// Definition ids 2000000-3999999 are generic protocols, 4000000-5999999 Lua
// drivers. The value table is a reference into the protocol definition that
// the holder sets (XgetLookupTable of XGenericProtocolDefinition).
//
// Keys: the key is XgetInt64FromBuffer over the key store's used bytes (the
// 64-bit text hash of their MD5 digest), so equal key values give equal keys
// whatever the IP; the device id tells devices apart: the IPv4 address in its
// low word (first octet most significant, 0 when the IP text is no dotted
// address) and 0x0F000000, the mark of generic-protocol devices, in its high
// word. XgetPackedID computes both, XgetCachedPackedID only when no key is
// cached. The short id (XgetPackedAddress) is XgetIntFromBuffer over the same
// bytes, cached like the key. Nothing clears the caches: whoever changes the
// key values or the IP calls XgetPackedID and XgetPackedAddress. A copy never
// takes the key: it computes its own on first use. Reading XML leaves key,
// short id and device id alone.
//
// Texts (IP, DSP_UNIT, text values) are written XML-escaped, so that a quote
// or '<' cannot break the file; the reader decodes them.
//
// No lock: used on one thread at a time (the parameter proxies read their id
// under their own lock).
class XDSPGenericParameterID : public XDSPParameterID, public XDSPDeviceValueRange
{
public:
    using Store = XDeviceGenericParameterID;

    static constexpr int XFIRST_PROTOCOL_ID = 2000000;
    static constexpr int XLAST_PROTOCOL_ID = 3999999;
    static constexpr int XFIRST_LUA_DRIVER_ID = 4000000;
    static constexpr int XLAST_LUA_DRIVER_ID = 5999999;
    // The high word of every generic-protocol device id.
    static constexpr juce::uint32 XDEVICE_ID_MARK = 0x0F000000u;

    XDSPGenericParameterID() = default;
    ~XDSPGenericParameterID() override = default;

    // --- XML ----------------------------------------------------------------------------------
    // The attributes, then the key store from the KEY_ATTR children (emptied
    // first) and the device store from the DEV_ATTR children; the device
    // store's answer (always true).
    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    // "\n<GENERIC_CONTROL", the attributes and ">", one KEY_ATTR child per key
    // value ("\n<KEY_ATTR T=\"t\" V=\"v\" > </KEY_ATTR>"), one DEV_ATTR child
    // per device value, "\n</GENERIC_CONTROL>".
    bool XsaveXML (juce::OutputStream& out) override;
    // IP always; PERIODIC_READ "FALSE" only when off; DEVICE_PERM_ID, PROTOCOL
    // and the four message ids only when not 0 (unsigned decimal); then the
    // range attributes.
    bool XsaveXMLAttributes (juce::OutputStream& out) override;

    // --- comparisons (another kind of id never compares equal) ----------------------------------
    // A generic id whose stored key equals this one's (nothing is computed).
    bool XisSameParameter (const XDSPParameterID* other) const override;
    // A generic id with the same IP, protocol, message ids, range and key values.
    bool XisEqual (const XDSPParameterID* other) const override;
    // A generic id with the same IP text.
    bool XisSameDevice (const XDSPParameterID* other) const override;
    // A generic id with the same protocol, four message ids, DSP maximum,
    // minimum and decimals.
    bool XisSameParameterType (const XDSPParameterID* other) const;

    // The description from any id; from a generic id also every field, the
    // short id, the device id, the value table reference and both stores
    // (never the key).
    void XcopyFrom (const XDSPParameterID* other) override;

    // --- device id and keys ----------------------------------------------------------------------
    juce::int64 XgetDevicePhysicalID() const override { return xdeviceID; }
    // Writes the low word into the IP text as a dotted address (most
    // significant byte first) and marks the stored high word with 0x0F000000;
    // the stored low word follows the text at the next XgetPackedID. The
    // argument's high word is not used.
    void XsetDevicePhysicalID (juce::int64 id) override;
    juce::uint16 XgetDevicePermID() const override { return xdevicePermID; }
    void XsetDevicePermID (juce::uint16 id) override { xdevicePermID = id; }
    juce::int64 XgetPackedID() override;
    // The short id.
    int XgetCachedPackedAddress() override;
    int XgetPackedAddress() override;

    // --- key values: the operations of XDeviceGenericParameterID on the key store ---------------
    int XaddKeyBytesValue (const void* bytes, int numBytes) { return xkeyValues.XaddBytesValue (bytes, numBytes); }
    int XaddKeyUInt8Value (juce::uint8 value) { return xkeyValues.XaddUInt8Value (value); }
    int XaddKeyUInt16Value (juce::uint16 value) { return xkeyValues.XaddUInt16Value (value); }
    int XaddKeyUInt32Value (juce::uint32 value) { return xkeyValues.XaddUInt32Value (value); }
    int XaddKeyUInt64Value (juce::uint64 value) { return xkeyValues.XaddUInt64Value (value); }
    int XaddKeyInt8Value (juce::int8 value) { return xkeyValues.XaddInt8Value (value); }
    int XaddKeyInt16Value (juce::int16 value) { return xkeyValues.XaddInt16Value (value); }
    int XaddKeyInt32Value (juce::int32 value) { return xkeyValues.XaddInt32Value (value); }
    int XaddKeyInt64Value (juce::int64 value) { return xkeyValues.XaddInt64Value (value); }
    int XaddKeyDoubleValue (double value) { return xkeyValues.XaddDoubleValue (value); }
    int XaddKeyBoolValue (bool value) { return xkeyValues.XaddBoolValue (value); }
    int XaddKeyStringValue (const juce::String& text) { return xkeyValues.XaddStringValue (text); }
    int XaddKeyFloatValue (float value) { return xkeyValues.XaddFloatValue (value); }

    bool XgetKeyBytesValue (int index, const juce::uint8*& start, int& length) const { return xkeyValues.XgetBytesValue (index, start, length); }
    bool XgetKeyUInt8Value (int index, juce::uint8& value) const { return xkeyValues.XgetUInt8Value (index, value); }
    bool XgetKeyUInt16Value (int index, juce::uint16& value) const { return xkeyValues.XgetUInt16Value (index, value); }
    bool XgetKeyUInt32Value (int index, juce::uint32& value) const { return xkeyValues.XgetUInt32Value (index, value); }
    bool XgetKeyUInt64Value (int index, juce::uint64& value) const { return xkeyValues.XgetUInt64Value (index, value); }
    bool XgetKeyInt8Value (int index, juce::int8& value) const { return xkeyValues.XgetInt8Value (index, value); }
    bool XgetKeyInt16Value (int index, juce::int16& value) const { return xkeyValues.XgetInt16Value (index, value); }
    bool XgetKeyInt32Value (int index, juce::int32& value) const { return xkeyValues.XgetInt32Value (index, value); }
    bool XgetKeyInt64Value (int index, juce::int64& value) const { return xkeyValues.XgetInt64Value (index, value); }
    bool XgetKeyDoubleValue (int index, double& value) const { return xkeyValues.XgetDoubleValue (index, value); }
    bool XgetKeyBoolValue (int index, bool& value) const { return xkeyValues.XgetBoolValue (index, value); }
    bool XgetKeyStringValue (int index, juce::String& text) const { return xkeyValues.XgetStringValue (index, text); }
    bool XgetKeyFloatValue (int index, float& value) const { return xkeyValues.XgetFloatValue (index, value); }

    bool XsetKeyBytesValue (int index, const void* bytes, int numBytes) { return xkeyValues.XsetBytesValue (index, bytes, numBytes); }
    bool XsetKeyUInt8Value (int index, juce::uint8 value) { return xkeyValues.XsetUInt8Value (index, value); }
    bool XsetKeyUInt16Value (int index, juce::uint16 value) { return xkeyValues.XsetUInt16Value (index, value); }
    bool XsetKeyUInt32Value (int index, juce::uint32 value) { return xkeyValues.XsetUInt32Value (index, value); }
    bool XsetKeyUInt64Value (int index, juce::uint64 value) { return xkeyValues.XsetUInt64Value (index, value); }
    bool XsetKeyInt8Value (int index, juce::int8 value) { return xkeyValues.XsetInt8Value (index, value); }
    bool XsetKeyInt16Value (int index, juce::int16 value) { return xkeyValues.XsetInt16Value (index, value); }
    bool XsetKeyInt32Value (int index, juce::int32 value) { return xkeyValues.XsetInt32Value (index, value); }
    bool XsetKeyInt64Value (int index, juce::int64 value) { return xkeyValues.XsetInt64Value (index, value); }
    bool XsetKeyDoubleValue (int index, double value) { return xkeyValues.XsetDoubleValue (index, value); }
    bool XsetKeyBoolValue (int index, bool value) { return xkeyValues.XsetBoolValue (index, value); }
    bool XsetKeyStringValue (int index, const juce::String& text) { return xkeyValues.XsetStringValue (index, text); }
    bool XsetKeyFloatValue (int index, float value) { return xkeyValues.XsetFloatValue (index, value); }

    // Empties the key store, then the device store (buffers kept).
    void XclearKeyValues();
    const Store& XgetKeyValues() const { return xkeyValues; }
    Store& XgetKeyValues() { return xkeyValues; }
    Store& XgetDeviceValues() { return xdeviceValues; }
    const Store& XgetDeviceValues() const { return xdeviceValues; }

    // --- value conversions (XDSPDeviceValueRange gives the linear maps and
    // the scaling; with a value table set, the table is looked up first) ----------------------
    // The table's UI value of the DSP value, else the linear map.
    int XmapDSPToControlValue (int high, int low, int dspValue) const;
    // The table's DSP value of the control value, else the linear map.
    int XmapControlToDSPValue (int high, int low, int controlValue) const;
    // XmapDSPToControlValue's value / the scale factor.
    double XgetControlValueAsDouble (int high, int low, int dspValue) const;
    // u = floor (number x the scale factor + 0.5); the table's DSP value of
    // u, else u mapped linearly from the control range.
    int XgetControlValueFromDouble (double number, int high, int low) const;
    // The table's DS text of the DSP value (empty when it has none); without
    // a table the linearly mapped control value in decimal.
    juce::String XgetControlValueText (int high, int low, int dspValue) const;
    // The table's UI value of the number, else floor (x x factor + 0.5).
    juce::int64 XconvertFromDouble (double number) const;
    using XDSPDeviceValueRange::XconvertToDouble;
    // The table's DS text of the DSP value the UI value maps to (empty when
    // either lookup fails); without a table value / 10^decimals with 1 to 4
    // decimals, else the integer.
    juce::String XgetDisplayString (juce::int64 uiValue) const;

    // --- fields: setters with a 'changed' flag set it only when the value
    // changes (never clear it) and answer true ------------------------------------------------------
    const juce::String& XgetIPAddress() const { return xip; }
    void XsetIPAddress (const juce::String& ip) { xip = ip; }
    bool XisPeriodicRead() const { return xperiodicRead; }
    void XsetPeriodicRead (bool on) { xperiodicRead = on; }
    int XgetProtocolID() const { return xprotocolID; }
    void XsetProtocolID (int id) { xprotocolID = id; }
    bool XsetProtocolID (int id, bool& changed) { return xsetField (xprotocolID, id, changed); }
    // A Lua driver's definition id is the protocol id.
    int XgetLuaDriverID() const { return xprotocolID; }
    int XgetWriteMessageID() const { return xwriteMessageID; }
    bool XsetWriteMessageID (int id, bool& changed) { return xsetField (xwriteMessageID, id, changed); }
    int XgetWriteReplyMessageID() const { return xwriteReplyID; }
    bool XsetWriteReplyMessageID (int id, bool& changed) { return xsetField (xwriteReplyID, id, changed); }
    int XgetReadMessageID() const { return xreadMessageID; }
    bool XsetReadMessageID (int id, bool& changed) { return xsetField (xreadMessageID, id, changed); }
    int XgetReadReplyMessageID() const { return xreadReplyID; }
    bool XsetReadReplyMessageID (int id, bool& changed) { return xsetField (xreadReplyID, id, changed); }
    const XGenericValueTable* XgetValueTable() const { return xvalueTable; }
    void XsetValueTable (const XGenericValueTable* table) { xvalueTable = table; }
    bool XisRefreshNeeded() const { return xrefresh; }
    void XsetRefreshNeeded (bool refresh) { xrefresh = refresh; }

private:
    static bool xsetField (int& field, int value, bool& changed)
    {
        if (field != value)
            changed = true;
        field = value;
        return true;
    }

    Store xdeviceValues;
    juce::String xip;
    bool xperiodicRead = true;
    juce::uint16 xdevicePermID = 0;
    Store xkeyValues;
    int xprotocolID = 0;
    int xwriteMessageID = 0;
    int xwriteReplyID = 0;
    int xreadMessageID = 0;
    int xreadReplyID = 0;
    int xshortID = -1;
    juce::int64 xdeviceID = 0;
    const XGenericValueTable* xvalueTable = nullptr;   // owned by the protocol definition
    bool xrefresh = false;
};
