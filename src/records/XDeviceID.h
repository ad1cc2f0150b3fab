#pragma once
#include "core/Juce.h"
#include <atomic>

// The identity record of one device on the network: its 64-bit id, the names
// and version it reports, its Ethernet and IPv4 settings and the hashes of the
// presets stored on it. Network services build one from a device's information
// messages, every online proxy holds the record of its device, and the devices
// list "Devices.xml" stores one element per record, which each record writes
// and reads itself:
//
//     record.XsaveXML (stream);            // "\n<DEVICE ID=... >\n</DEVICE>"
//     record.XloadXML (*element);          // missing attributes take defaults
//
// The family records derive from it and add fields and attributes; their
// readers, writers, comparisons and copies run these base steps first. The
// identity fields have no lock: a holder that shares them between threads
// guards them. The status word and the state flags, which proxy workers
// change while the views read them, are atomics, and the state message
// (text and value) is read and written as a pair under the record's own lock,
// so a view always sees a text with the value that came with it.
//
// Invariants: the IP text is the dotted form of the IP bytes, and the
// broadcast bytes and text are (IP AND mask) OR (NOT mask), byte by byte;
// everything that changes the IP or the mask recomputes them.
class XDeviceID
{
public:
    static constexpr int XNUM_PRESET_HASHES = 200;

    XDeviceID();
    virtual ~XDeviceID();

    XDeviceID (const XDeviceID&) = delete;
    XDeviceID& operator= (const XDeviceID&) = delete;

    // --- virtual operations, in their fixed order ---------------------------------------

    // Reads the record from its element: XloadXMLAttributes.
    virtual bool XloadXML (const juce::XmlElement& element);
    // Reads the base attributes; missing or malformed ones take their
    // defaults (DHCP then reads as off). True.
    virtual bool XloadXMLAttributes (const juce::XmlElement& element);
    // Writes the whole element ("DEVICE" here); false at the first failed write.
    virtual bool XsaveXML (juce::OutputStream& out);
    // Writes the base attributes; false at the first failed write.
    virtual bool XsaveXMLAttributes (juce::OutputStream& out);
    // Same id, names, version, MAC, IP, gateway, mask and DHCP flag. Preset
    // hashes, derived texts, the status word and the state fields do not count.
    virtual bool XisEqual (const XDeviceID& other) const;
    // Copies the base fields; the preset hashes only when keepDesignState is
    // false. The status word and the state fields are never copied.
    virtual void XcopyFrom (const XDeviceID& other, bool keepDesignState);
    // The firmware version text.
    virtual const juce::String& XgetVersion() const;

    // --- addresses --------------------------------------------------------------------------

    // Stores the IP, sets its dotted text and recomputes the broadcast address.
    void XsetIPAddress (const juce::uint8* address);
    // Stores the gateway; the broadcast address is not recomputed.
    void XsetGateway (const juce::uint8* address);
    // Stores the mask and recomputes the broadcast address.
    void XsetSubnetMask (const juce::uint8* mask);
    void XsetMACAddress (const juce::uint8* mac);
    // Broadcast byte i = (IP i AND mask i) OR (NOT mask i), and its dotted text.
    void xupdateBroadcastAddress();

    // --- comparisons ------------------------------------------------------------------------

    bool XisSameID (const XDeviceID& other) const;
    bool XisSameName (const XDeviceID& other) const;
    bool XisSameModelName (const XDeviceID& other) const;
    // The IP text, dotted gateway and dotted mask equal the texts given, and
    // the DHCP flag the flag given.
    bool XisSameNetworkSettings (const juce::String& ipText, const juce::String& gatewayText,
                                 const juce::String& maskText, bool dhcp) const;

    // --- preset hashes (numbers 0 to 199) ---------------------------------------------------

    // Stores the hash of a preset number below 200; larger numbers are ignored.
    void XsetPresetHash (juce::uint16 presetNumber, const juce::String& hash);
    // The stored hash, or an empty text.
    juce::String XgetPresetHash (juce::uint16 presetNumber) const;
    bool XhasPresetHash (juce::uint16 presetNumber) const;
    void XclearPresetHashes();
    int XgetNumPresetHashes() const { return xpresetHashes.size(); }

    // --- status word and state --------------------------------------------------------------

    // Sets or clears bit 6 of the status word (firmware upgrade in progress);
    // true when the bit changed.
    bool XsetUpgradingFlag (bool upgrading);
    // Setting: when none of the mask's bits is set yet, sets them all and
    // answers true; otherwise false. Clearing: when any is set, clears them all
    // and answers true; otherwise false.
    bool XsetStateFlags (juce::uint32 mask, bool set);
    // Stores the state value and text and sets bit 0 of the state flags.
    void XsetStateMessage (double value, const juce::String& text);
    // Clears bit 0, the value to 0 and the text to empty.
    void XclearStateMessage();

    // Tests of single bits (0 = lowest) of the status word and the state flags
    // (the proxies read bits 1, 2 and 11 of the one and 1 and 4 of the other).
    bool XisStatusBitSet (int bit) const { return bit >= 0 && bit < 32 && (xstatusWord.load() & (1u << bit)) != 0; }
    bool XisStateFlagSet (int bit) const { return bit >= 0 && bit < 32 && (xstateFlags.load() & (1u << bit)) != 0; }

    // --- plain accessors --------------------------------------------------------------------

    juce::uint64 XgetDeviceID() const { return xdeviceID; }
    void XsetDeviceID (juce::uint64 id) { xdeviceID = id; }
    const juce::String& XgetName() const { return xname; }
    void XsetName (const juce::String& name) { xname = name; }
    const juce::String& XgetModelName() const { return xmodelName; }
    void XsetModelName (const juce::String& modelName) { xmodelName = modelName; }
    void XsetVersion (const juce::String& version) { xversion = version; }
    const juce::String& XgetIPAddressText() const { return xipText; }
    const juce::String& XgetBroadcastAddressText() const { return xbroadcastText; }
    const juce::uint8 (&XgetMACAddress() const)[6] { return xmac; }
    const juce::uint8 (&XgetIPAddress() const)[4] { return xip; }
    const juce::uint8 (&XgetGateway() const)[4] { return xgateway; }
    const juce::uint8 (&XgetSubnetMask() const)[4] { return xsubnetMask; }
    const juce::uint8 (&XgetBroadcastAddress() const)[4] { return xbroadcast; }
    bool XgetDHCP() const { return xdhcp != 0; }
    void XsetDHCP (bool dhcp) { xdhcp = dhcp ? 1 : 0; }
    juce::uint32 XgetStatusWord() const { return xstatusWord.load(); }
    void XsetStatusWord (juce::uint32 status) { xstatusWord = status; }
    juce::uint32 XgetStateFlags() const { return xstateFlags.load(); }
    // Copies taken under the record's lock.
    double XgetStateValue() const;
    juce::String XgetStateText() const;
    // Both at once, as they were set together.
    void XgetStateMessage (double& value, juce::String& text) const;

protected:
    // "\n<" name, the record's own attributes, ">\n</" name ">".
    bool xsaveElement (juce::OutputStream& out, const char* elementName);

private:
    juce::uint64 xdeviceID = 0;
    juce::String xname;
    juce::String xmodelName;
    juce::String xversion;
    juce::String xipText;
    juce::String xbroadcastText { "255.255.255.255" };
    juce::uint8 xmac[6] {};
    juce::uint8 xip[4] {};
    juce::uint8 xgateway[4] {};
    juce::uint8 xsubnetMask[4] {};
    juce::uint8 xbroadcast[4] { 255, 255, 255, 255 };
    juce::uint8 xdhcp = 1;
    juce::HashMap<int, juce::String> xpresetHashes { 101 };
    std::atomic<juce::uint32> xstatusWord { 0 };
    std::atomic<juce::uint32> xstateFlags { 0 };
    mutable juce::CriticalSection xstateLock;   // the state text and value; changes of the state flags
    juce::String xstateText;
    double xstateValue = 0.0;
};
