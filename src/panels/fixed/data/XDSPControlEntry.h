#pragma once
#include "core/Juce.h"
#include "core/util/XXmlElementWriter.h"

class XDSPBernowParameterID;
class XDSPProxy;

// One device parameter of a fixed processor's DSP design: one "DSP_CONTROL"
// element of the control-config document. It holds the parameter's address
// on the device and the panel channel it belongs to, but no value: values
// live in the DSP proxies (proxies/XDSPProxyManager.h).
//
//     XDSPControlEntry entry;
//     entry.XloadXML (element);
//     entry.XupdateDeviceValue (deviceId, 12);   // sent only when it differs
//
// The channel and RW do not enter the parameter id: entries that differ
// only in those build equal ids and reach one proxy. The first call that
// reaches a proxy for a device builds an id (and deletes it again) and keeps
// its key; later calls for that device look the proxy up by the key. Entries are used on the
// message thread; an entry holds no lock, it takes a proxy's lock only while
// it copies the proxy's value.
class XDSPControlEntry
{
public:
    XDSPControlEntry() = default;

    XDSPControlEntry (const XDSPControlEntry&) = delete;
    XDSPControlEntry& operator= (const XDSPControlEntry&) = delete;

    // Reads every attribute, each cut to its field's width; a missing one
    // takes its default (DSP_TYPE 1, every other 0, RW false). False only
    // without an element.
    bool XloadXML (const juce::XmlElement* element);

    // A new id built from the entry and its current device id; the caller
    // owns it.
    XDSPBernowParameterID* XcreateParameterID();
    // Stores the device id, then as XcreateParameterID.
    XDSPBernowParameterID* XcreateParameterIDForDevice (juce::int64 deviceId);

    // Hands the value to the parameter's proxy unless the proxy already holds
    // an equal value (the framework's variant equality, the given value's
    // type deciding: 3, 3.0 and "3" are equal), then pauses 20 ms on the
    // calling thread. True also when nothing was sent; false when no proxy
    // can be had.
    bool XupdateDeviceValue (juce::int64 deviceId, const juce::var& newValue);

    // Sets "V" of the element to the parameter's current value: two-digit
    // lower-case hex bytes separated by blanks for a maker's proxy holding a
    // byte block (data type 4), else the value as a decimal integer. A proxy
    // that has not received the device's value yet reads it first (on the
    // calling thread). False, with nothing written, without an element or a
    // proxy, or when the device's value cannot be had.
    bool XsaveValueXML (juce::int64 deviceId, juce::XmlElement* element);
    // The same "V" set on the writer's open element.
    bool XwriteValue (juce::int64 deviceId, XXmlElementWriter& out);

    juce::int64 XgetDeviceID() const { return deviceId; }
    juce::uint8 XgetChannel() const { return channel; }
    juce::uint8 XgetProcessorType() const { return processorType; }
    juce::uint8 XgetDSPType() const { return dspType; }
    const juce::String& XgetModuleName() const { return moduleName; }
    juce::uint16 XgetModuleID() const { return moduleId; }
    juce::uint16 XgetDevicePermID() const { return devicePermId; }
    juce::uint8 XgetMT() const { return mt; }
    juce::uint8 XgetC() const { return c; }
    juce::uint8 XgetA() const { return a; }
    juce::uint8 XgetP() const { return p; }
    bool XgetRW() const { return rw; }

private:
    // The proxy of the parameter on the device (made when missing), or null.
    XDSPProxy* xobtainProxy (juce::int64 newDeviceId);

    juce::int64 deviceId = 0;
    juce::int64 xkeyDevice = 0;      // the device the key below was built for (0: none)
    juce::int64 xkey = 0;
    juce::uint8 channel = 0;         // CH
    juce::uint8 processorType = 0;   // DVN_PROC_T: 0 DSP, 1 control processor, 2 data block
    juce::uint8 dspType = 0;         // DSP_TYPE
    juce::String moduleName;         // MN
    juce::uint16 moduleId = 0;       // MID
    juce::uint16 devicePermId = 0;   // DEVICE_PERM_ID
    juce::uint8 mt = 0;
    juce::uint8 c = 0;
    juce::uint8 a = 0;
    juce::uint8 p = 0;
    bool rw = false;
};
