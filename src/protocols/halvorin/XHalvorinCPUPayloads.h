#pragma once
#include "protocols/halvorin/XHalvorinPayload.h"

// The fixed-size CPU payloads: the three CPU words (offsets 0-5), then the
// class's fields. Texts are fixed-width fields (cut to the width, zero-filled;
// read up to the first zero or 0xFF byte); addresses are copied byte for byte.
// As for every payload, a field outside the bytes bound is neither written nor
// read (reads leave their outputs).

// A fixed payload of a given size.
class XHalvorinCPUFixedPayload : public XHalvorinCPUPayload
{
public:
    juce::uint32 XgetPayloadSize() const override { return xsize; }
    juce::uint32 XgetMaxPayloadSize() const override { return xsize; }

protected:
    explicit XHalvorinCPUFixedPayload (juce::uint32 size) : xsize (size) {}

private:
    const juce::uint32 xsize;
};

// 6: load type (always 0).
class XHalvorinCPULoadBeginPayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPULoadBeginPayload() : XHalvorinCPUFixedPayload (7) {}
    void XloadLoadType() { xwrite8 (6, 0); }
};

// 6: path (120), 126: hash (32), 158: size (4).
class XHalvorinCPUFileLoadBeginPayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPUFileLoadBeginPayload() : XHalvorinCPUFixedPayload (162) {}
    void XloadFileLoadInfo (const juce::String& path, juce::uint32 size, const juce::String& hash);
    void XreadFileLoadInfo (juce::String& path, juce::uint32& size, juce::String& hash) const;
};

// 6: path (120).
class XHalvorinCPUFileInfoReadPayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPUFileInfoReadPayload() : XHalvorinCPUFixedPayload (126) {}
    void XloadFilePath (const juce::String& path) { xwriteText (6, 120, path); }
    void XreadFilePath (juce::String& path) const { xreadText (6, 120, path); }
};

// 6: hash (32), 38: size (4) - the hash before the size.
class XHalvorinCPUFileInfoPayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPUFileInfoPayload() : XHalvorinCPUFixedPayload (42) {}
    void XloadFileInfo (juce::uint32 size, const juce::String& hash) { xwriteText (6, 32, hash); xwrite32 (38, size); }
    void XreadFileInfo (juce::uint32& size, juce::String& hash) const { xreadText (6, 32, hash); xread32 (38, size); }
};

// 6: size (4), 10: hash (32) - the size before the hash (schematic and netlist).
class XHalvorinCPUSizeHashPayload : public XHalvorinCPUFixedPayload
{
public:
    void XloadSizeAndHash (juce::uint32 size, const juce::String& hash) { xwrite32 (6, size); xwriteText (10, 32, hash); }
    void XreadSizeAndHash (juce::uint32& size, juce::String& hash) const { xread32 (6, size); xreadText (10, 32, hash); }

protected:
    XHalvorinCPUSizeHashPayload() : XHalvorinCPUFixedPayload (42) {}
};

class XHalvorinCPUSchematicInfoPayload : public XHalvorinCPUSizeHashPayload
{
public:
    XHalvorinCPUSchematicInfoPayload() = default;
};

class XHalvorinCPUNetlistInfoPayload : public XHalvorinCPUSizeHashPayload
{
public:
    XHalvorinCPUNetlistInfoPayload() = default;
};

// 6: device name (32).
class XHalvorinCPUDeviceNamePayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPUDeviceNamePayload() : XHalvorinCPUFixedPayload (38) {}
    void XloadDeviceName (const juce::String& name) { xwriteText (6, 32, name); }
    void XreadDeviceName (juce::String& name) const { xreadText (6, 32, name); }
};

// 6: password (8). Never logged.
class XHalvorinCPUPasswordPayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPUPasswordPayload() : XHalvorinCPUFixedPayload (14) {}
    void XloadPassword (const juce::String& password) { xwriteText (6, 8, password); }
    void XreadPassword (juce::String& password) const { xreadText (6, 8, password); }
};

// 6: date and time text (19).
class XHalvorinCPURTCPayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPURTCPayload() : XHalvorinCPUFixedPayload (25) {}
    void XloadRTClock (const juce::String& text) { xwriteText (6, 19, text); }
    void XreadRTClock (juce::String& text) const { xreadText (6, 19, text); }
};

// 6: NTP flag (1 = on), 7: time-zone text (80).
class XHalvorinCPUDeviceTimeZoneSetupPayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPUDeviceTimeZoneSetupPayload() : XHalvorinCPUFixedPayload (87) {}
    void XloadTimeZone (bool ntpFlag, const juce::String& timeZone) { xwrite8 (6, ntpFlag ? 1 : 0); xwriteText (7, 80, timeZone); }
    void XreadTimeZone (bool& ntpFlag, juce::String& timeZone) const;
};

// 6: DNS server address (4).
class XHalvorinCPUDeviceDNSSetupPayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPUDeviceDNSSetupPayload() : XHalvorinCPUFixedPayload (10) {}
    // Nothing for a null address.
    void XloadDNSAddress (const juce::uint8* address) { xwriteBytes (6, address, 4); }
    void XreadDNSAddress (juce::uint8* address) const { xreadBytes (6, address, 4); }
};

// 6: one enable byte for each preset number 0 to 69.
class XHalvorinCPUPresetEnableMaskPayload : public XHalvorinCPUFixedPayload
{
public:
    static constexpr int XNUM_PRESETS = 70;
    XHalvorinCPUPresetEnableMaskPayload() : XHalvorinCPUFixedPayload (76) {}
    // The caller's 70 bytes unchanged; nothing for null.
    void XloadPresetEnableMask (const juce::uint8* mask) { xwriteBytes (6, mask, XNUM_PRESETS); }
    void XreadPresetEnableMask (juce::uint8* mask) const { xreadBytes (6, mask, XNUM_PRESETS); }
};

// 6: action byte.
class XHalvorinCPUActionPayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPUActionPayload() : XHalvorinCPUFixedPayload (7) {}
    void XloadAction (juce::uint8 action) { xwrite8 (6, action); }
    void XreadAction (juce::uint8& action) const { xread8 (6, action); }
};

// 6: status (0xFF: no preset at this number), 7: preset text (32), 39: hash text (32).
class XHalvorinCPUPresetInfoPayload : public XHalvorinCPUFixedPayload
{
public:
    static constexpr juce::uint8 XNO_PRESET = 0xFF;
    XHalvorinCPUPresetInfoPayload() : XHalvorinCPUFixedPayload (71) {}
    void XloadPresetInfo (juce::uint8 status, const juce::String& text, const juce::String& hash);
    void XreadPresetInfo (juce::uint8& status, juce::String& text, juce::String& hash) const;
};

// Three sets of address settings, the device's own interface and its first and
// second audio-network interface, 13 bytes each from offset 6: address,
// gateway, mask (4 each) and the DHCP flag.
class XHalvorinCPUEthernetInfoPayload : public XHalvorinCPUFixedPayload
{
public:
    XHalvorinCPUEthernetInfoPayload() : XHalvorinCPUFixedPayload (45) {}
    // Set 0, 1 or 2. A null address leaves its 4 bytes; the DHCP byte (1 or 0)
    // is always written.
    void XloadSet (int set, const juce::uint8* ip, const juce::uint8* gateway, const juce::uint8* subnetMask, bool dhcp);
    void XreadSet (int set, juce::uint8* ip, juce::uint8* gateway, juce::uint8* subnetMask, bool& dhcp) const;
};
