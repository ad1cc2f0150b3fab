/*
 * Ties each CPU message to its payload object. A constructor creates the payload and hands it to
 * xsetPayload; later load and read calls fetch it with XgetPayload, cast it through one shared
 * helper and pass their arguments on. Offsets and widths are kept in the payload classes, so a
 * layout change belongs there. A failed cast makes the call do nothing, and only the load-begin
 * message logs that.
 */
#include "protocols/halvorin/XHalvorinCPUMessages.h"
#include "core/util/XUtility.h"

namespace
{
    // Gives the payload as the requested class, or null. A dynamic_cast of a null pointer is null
    // too, so one test in the caller covers both a missing payload and one of another class.
    template <typename Payload>
    Payload* asHalvorinCPUMessages (XHalvorinPayload* payload)
    {
        return dynamic_cast<Payload*> (payload);
    }
}

XHalvorinCPUCommandMessage::XHalvorinCPUCommandMessage()
{
    // The plain base payload is enough here: a command carries just the three CPU words, 6 bytes,
    // which gives the frame of 6 + 20 = 26.
    xsetPayload (std::make_unique<XHalvorinCPUPayload>());
}

// --- load begin ------------------------------------------------------------------------------

XHalvorinCPULoadBeginMessage::XHalvorinCPULoadBeginMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPULoadBeginPayload>());
}

// Has to be called for the load type byte to be written, as the constructor only installs the
// payload.
void XHalvorinCPULoadBeginMessage::XloadLoadType()
{
    auto* p = asHalvorinCPUMessages<XHalvorinCPULoadBeginPayload> (XgetPayload());
    // A payload of another class also ends up here, so the "Null payload" text in the log covers
    // both cases.
    if (p == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinCPULoadBeginMessage->XloadLoadType: Null payload. Command aborted!");
        return;
    }
    p->XloadLoadType();
}

// --- files -----------------------------------------------------------------------------------

XHalvorinCPUFileLoadBeginMessage::XHalvorinCPUFileLoadBeginMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUFileLoadBeginPayload>());
}

// The argument order is not the byte order: the hash is stored at 126, ahead of the size at 158. A
// path longer than its 120-byte field is cut without notice.
void XHalvorinCPUFileLoadBeginMessage::XloadFileLoadInfo (const juce::String& path, juce::uint32 size, const juce::String& hash)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUFileLoadBeginPayload> (XgetPayload()))
        p->XloadFileLoadInfo (path, size, hash);
}

// There is no result to show whether anything was read, so a caller that needs to know presets the
// outputs to values it can recognise.
void XHalvorinCPUFileLoadBeginMessage::XreadFileLoadInfo (juce::String& path, juce::uint32& size, juce::String& hash) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUFileLoadBeginPayload> (XgetPayload()))
        p->XreadFileLoadInfo (path, size, hash);
}

XHalvorinCPUFileInfoReadMessage::XHalvorinCPUFileInfoReadMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUFileInfoReadPayload>());
}

// The path field is as wide as the one in the file load begin message, so a long path is cut at
// the same point in both.
void XHalvorinCPUFileInfoReadMessage::XloadFilePath (const juce::String& path)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUFileInfoReadPayload> (XgetPayload()))
        p->XloadFilePath (path);
}

void XHalvorinCPUFileInfoReadMessage::XreadFilePath (juce::String& path) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUFileInfoReadPayload> (XgetPayload()))
        p->XreadFilePath (path);
}

XHalvorinCPUFileInfoMessage::XHalvorinCPUFileInfoMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUFileInfoPayload>());
}

// Stores the hash first and the size at 38, unlike the schematic and netlist messages, whose
// payloads are also 42 bytes long. The layouts cannot be swapped even though the sizes match.
void XHalvorinCPUFileInfoMessage::XloadFileInfo (juce::uint32 size, const juce::String& hash)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUFileInfoPayload> (XgetPayload()))
        p->XloadFileInfo (size, hash);
}

void XHalvorinCPUFileInfoMessage::XreadFileInfo (juce::uint32& size, juce::String& hash) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUFileInfoPayload> (XgetPayload()))
        p->XreadFileInfo (size, hash);
}

// --- schematic and netlist information -------------------------------------------------------

XHalvorinCPUSchematicInfoMessage::XHalvorinCPUSchematicInfoMessage()
{
    // The schematic and netlist payload classes add nothing to their common base; being separate
    // types is what lets the cast tell them apart.
    xsetPayload (std::make_unique<XHalvorinCPUSchematicInfoPayload>());
}

// Goes through the shared size-first layout, so a change to XloadSizeAndHash alters the netlist
// message as well.
void XHalvorinCPUSchematicInfoMessage::XloadSchematicInfo (juce::uint32 size, const juce::String& hash)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUSchematicInfoPayload> (XgetPayload()))
        p->XloadSizeAndHash (size, hash);
}

void XHalvorinCPUSchematicInfoMessage::XreadSchematicInfo (juce::uint32& size, juce::String& hash) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUSchematicInfoPayload> (XgetPayload()))
        p->XreadSizeAndHash (size, hash);
}

XHalvorinCPUNetlistInfoMessage::XHalvorinCPUNetlistInfoMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUNetlistInfoPayload>());
}

void XHalvorinCPUNetlistInfoMessage::XloadNetlistInfo (juce::uint32 size, const juce::String& hash)
{
    // Asks for the netlist class rather than the common base, so a schematic payload is refused
    // although its bytes are laid out alike.
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUNetlistInfoPayload> (XgetPayload()))
        p->XloadSizeAndHash (size, hash);
}

void XHalvorinCPUNetlistInfoMessage::XreadNetlistInfo (juce::uint32& size, juce::String& hash) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUNetlistInfoPayload> (XgetPayload()))
        p->XreadSizeAndHash (size, hash);
}

// --- device information ----------------------------------------------------------------------

XHalvorinCPUDeviceInfoMessage::XHalvorinCPUDeviceInfoMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUDeviceInfoPayload>());
}

// The payload's own result is not passed on: when it is not wholly bound nothing is written, and
// the caller sees no difference.
void XHalvorinCPUDeviceInfoMessage::XloadDeviceInfo (const XHalvorinDeviceID& record)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUDeviceInfoPayload> (XgetPayload()))
        p->XloadDeviceInfo (record);
}

bool XHalvorinCPUDeviceInfoMessage::XreadDeviceInfo (XHalvorinDeviceID& record) const
{
    auto* p = asHalvorinCPUMessages<XHalvorinCPUDeviceInfoPayload> (XgetPayload());
    // The null test comes first, so a wrong payload gives false without a call. True therefore
    // means that the whole record was read and the upgrade byte was 1, while false does not tell
    // whether the record was filled.
    return p != nullptr && p->XreadDeviceInfo (record);
}

XHalvorinCPUDeviceKestumInfoMessage::XHalvorinCPUDeviceKestumInfoMessage()
{
    // Same size as the device information payload but a different class, so neither message can
    // read the other's payload by mistake.
    xsetPayload (std::make_unique<XHalvorinCPUDeviceKestumInfoPayload>());
}

void XHalvorinCPUDeviceKestumInfoMessage::XreadNTPSetting (bool& ntpOn, juce::String& timeZone) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUDeviceKestumInfoPayload> (XgetPayload()))
        p->XreadNTPSetting (ntpOn, timeZone);
}

// The address must have room for 4 bytes, since no length is passed.
void XHalvorinCPUDeviceKestumInfoMessage::XreadDNSServer (juce::uint8* address) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUDeviceKestumInfoPayload> (XgetPayload()))
        p->XreadDNSServer (address);
}

// The fourth text has a field of only 6 bytes; the other five have 33 each.
void XHalvorinCPUDeviceKestumInfoMessage::XreadKestumTexts (juce::String& text1, juce::String& text2, juce::String& text3,
                                                            juce::String& text4, juce::String& text5, juce::String& text6) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUDeviceKestumInfoPayload> (XgetPayload()))
        p->XreadKestumTexts (text1, text2, text3, text4, text5, text6);
}

// --- settings --------------------------------------------------------------------------------

XHalvorinCPUEthernetInfoMessage::XHalvorinCPUEthernetInfoMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUEthernetInfoPayload>());
}

// Fills set 0, bytes 6 to 18, and leaves the other two sets as they are. A message meant to carry
// all three needs all three load calls, in any order.
void XHalvorinCPUEthernetInfoMessage::XloadNetworkSetting (const juce::uint8* ip, const juce::uint8* gateway,
                                                           const juce::uint8* subnetMask, bool dhcp)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUEthernetInfoPayload> (XgetPayload()))
        p->XloadSet (0, ip, gateway, subnetMask, dhcp);
}

// Set 1 starts at 6 + 13 = 19, with its DHCP byte at 31.
void XHalvorinCPUEthernetInfoMessage::XloadDanteNetworkSetting1 (const juce::uint8* ip, const juce::uint8* gateway,
                                                                 const juce::uint8* subnetMask, bool dhcp)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUEthernetInfoPayload> (XgetPayload()))
        p->XloadSet (1, ip, gateway, subnetMask, dhcp);
}

// Set 2 starts at 6 + 26 = 32, and its DHCP byte at 44 is the last of the 45 payload bytes.
void XHalvorinCPUEthernetInfoMessage::XloadDanteNetworkSetting2 (const juce::uint8* ip, const juce::uint8* gateway,
                                                                 const juce::uint8* subnetMask, bool dhcp)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUEthernetInfoPayload> (XgetPayload()))
        p->XloadSet (2, ip, gateway, subnetMask, dhcp);
}

// Each address output needs room for 4 bytes. A set number outside 0 to 2 leaves all outputs
// unchanged.
void XHalvorinCPUEthernetInfoMessage::XreadNetworkSetting (int set, juce::uint8* ip, juce::uint8* gateway,
                                                           juce::uint8* subnetMask, bool& dhcp) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUEthernetInfoPayload> (XgetPayload()))
        p->XreadSet (set, ip, gateway, subnetMask, dhcp);
}

XHalvorinCPUDeviceNameMessage::XHalvorinCPUDeviceNameMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUDeviceNamePayload>());
}

// The field is 32 bytes wide, the same as the name in the device information payload, so both cut
// a long name alike.
void XHalvorinCPUDeviceNameMessage::XloadDeviceName (const juce::String& name)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUDeviceNamePayload> (XgetPayload()))
        p->XloadDeviceName (name);
}

void XHalvorinCPUDeviceNameMessage::XreadDeviceName (juce::String& name) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUDeviceNamePayload> (XgetPayload()))
        p->XreadDeviceName (name);
}

XHalvorinCPUPasswordMessage::XHalvorinCPUPasswordMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUPasswordPayload>());
}

// Only the first 8 bytes fit, the width that the device information payload also gives its
// password.
void XHalvorinCPUPasswordMessage::XloadPassword (const juce::String& password)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUPasswordPayload> (XgetPayload()))
        p->XloadPassword (password);
}

XHalvorinCPURTCMessage::XHalvorinCPURTCMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPURTCPayload>());
}

// The text is stored as given, without a check of its format; whatever goes beyond 19 bytes is
// dropped.
void XHalvorinCPURTCMessage::XloadRTClock (const juce::String& text)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPURTCPayload> (XgetPayload()))
        p->XloadRTClock (text);
}

void XHalvorinCPURTCMessage::XreadRTClock (juce::String& text) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPURTCPayload> (XgetPayload()))
        p->XreadRTClock (text);
}

XHalvorinCPUDeviceTimeZoneSetupMessage::XHalvorinCPUDeviceTimeZoneSetupMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUDeviceTimeZoneSetupPayload>());
}

// Flag and text sit at 6 and 7, the same places from which the Kestum information message reads
// them back.
void XHalvorinCPUDeviceTimeZoneSetupMessage::XloadTimeZone (bool ntpFlag, const juce::String& timeZone)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUDeviceTimeZoneSetupPayload> (XgetPayload()))
        p->XloadTimeZone (ntpFlag, timeZone);
}

XHalvorinCPUDeviceDNSSetupMessage::XHalvorinCPUDeviceDNSSetupMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUDeviceDNSSetupPayload>());
}

// The address goes to offset 6 here, whereas the Kestum information payload holds it at 87.
void XHalvorinCPUDeviceDNSSetupMessage::XloadDNSAddress (const juce::uint8* address)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUDeviceDNSSetupPayload> (XgetPayload()))
        p->XloadDNSAddress (address);
}

XHalvorinCPUPresetEnableMaskMessage::XHalvorinCPUPresetEnableMaskMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUPresetEnableMaskPayload>());
}

// No length is passed, so the mask must point to at least 70 bytes. Preset n lands at 6 + n, which
// puts preset 69 at 75, the last payload byte.
void XHalvorinCPUPresetEnableMaskMessage::XloadPresetEnableMask (const juce::uint8* mask)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUPresetEnableMaskPayload> (XgetPayload()))
        p->XloadPresetEnableMask (mask);
}

XHalvorinCPUActionMessage::XHalvorinCPUActionMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUActionPayload>());
}

// The value is not checked, so any byte from 0 to 255 is passed through.
void XHalvorinCPUActionMessage::XloadAction (juce::uint8 action)
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUActionPayload> (XgetPayload()))
        p->XloadAction (action);
}

void XHalvorinCPUActionMessage::XreadAction (juce::uint8& action) const
{
    if (auto* p = asHalvorinCPUMessages<XHalvorinCPUActionPayload> (XgetPayload()))
        p->XreadAction (action);
}
