// Setting commands of the current family's service: the one-segment setters,
// preset deletion, design information, firmware start, reset and network
// configuration (with their broadcast fall-backs), device information over TCP
// and the device's connections.
#include "protocols/dorvan/XDorvanService.h"
#include "core/util/XUtility.h"
#include "net/XTCPDorvanClient.h"
#include "protocols/dorvan/XDorvanServiceSegments.h"
#include "records/XDorvanDeviceID.h"
#include <cstring>

namespace S = XDorvanSegments;
using V = XDorvanVocabulary;

namespace
{
    // Booleans travel as the texts "1" and "0", never as "true" or "false".
    juce::String flag (bool on) { return on ? "1" : "0"; }
    // The 64-bit parameter lets both signed and unsigned 32-bit arguments through unchanged: a
    // preset of 4294967295 is written as that number and not as -1.
    juce::String number (juce::int64 n) { return juce::String (n); }
}

// --- device settings and actions ----------------------------------------------------------------------

bool XDorvanService::XsetDeviceName (const XDeviceID* d, const juce::String& name) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/Dev/Name", name); }
// The text is passed on exactly as the caller gave it; no length or character check happens at
// this level.
bool XDorvanService::XsetDevicePassword (const XDeviceID* d, const juce::String& password) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/Dev/Password", password); }
// The call without a command code takes the segment name and a value already turned into text,
// which is why the flag and number setters convert first.
bool XDorvanService::XsetDeviceFlash (const XDeviceID* d, bool on) { return XsendTCPCommand (d, "/Dev/Flash", flag (on)); }
// Presets are 32 bits wide here but 16 bits in XsetDevicePowerOnPreset and XremoveDevicePreset, so
// a number above 65535 can be passed only to this one.
bool XDorvanService::XsetDeviceCurrentPreset (const XDeviceID* d, juce::uint32 preset) { return XsendTCPCommand (d, "/Dev/CurrentPreset", number (preset)); }
bool XDorvanService::XsetDevicePowerOnPreset (const XDeviceID* d, juce::uint16 preset) { return XsendTCPCommand (d, "/Dev/PowerOnPreset", number (preset)); }
// Goes out through the no-reply call, unlike the setters around it, so do not read a true result
// as the device's confirmation of the new rate.
bool XDorvanService::XsetDeviceSamplingRate (const XDeviceID* d, juce::int32 rate) { return XsendTCPCommandNoReply (d, "/Dev/SamplingRate", number (rate)); }
bool XDorvanService::XsetDeviceSchedulerEnable (const XDeviceID* d, bool on) { return XsendTCPCommand (d, "/Dev/Scheduler/Enable", flag (on)); }
bool XDorvanService::XsetDeviceControllerEnable (const XDeviceID* d, bool on) { return XsendTCPCommand (d, "/Dev/Controller/Enable", flag (on)); }
// This and the two netlist actions below use the run command instead of a set command. They have
// no argument of their own, so the value is a fixed "1".
bool XDorvanService::XclearDeviceData (const XDeviceID* d) { return XsendTCPStringCommand (d, V::XCMD_RUN, "/Dev/ClearData", "1"); }
bool XDorvanService::XinitDeviceNetlist (const XDeviceID* d) { return XsendTCPStringCommand (d, V::XCMD_RUN, "/Dev/NetlistInit", "1"); }
bool XDorvanService::XrunDeviceNetlist (const XDeviceID* d) { return XsendTCPStringCommand (d, V::XCMD_RUN, "/Dev/NetlistRun", "1"); }

// --- system settings ----------------------------------------------------------------------------------

bool XDorvanService::XsetDeviceNTPEnable (const XDeviceID* d, bool on) { return XsendTCPCommand (d, "/Sys/NTPEnable", flag (on)); }
bool XDorvanService::XsetDeviceTimeZone (const XDeviceID* d, const juce::String& zone) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/Sys/TimeZone", zone); }
// Expects the address as raw bytes and sends it as text. XsetDeviceNetworkConfig also carries a
// DNS address, as four bytes inside its binary block and as text in its broadcast.
bool XDorvanService::XsetDeviceDNSIp (const XDeviceID* d, const juce::uint8* dns) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/Sys/DNSIp", XUtility::XipAddressToString (dns)); }
bool XDorvanService::XsetDeviceClock (const XDeviceID* d, const juce::String& clock) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/Sys/Clock", clock); }

// --- USB interface ------------------------------------------------------------------------------------

bool XDorvanService::XsetDeviceUSBEnable (const XDeviceID* d, bool on) { return XsendTCPCommand (d, "/CPU/USB/Enable", flag (on)); }
bool XDorvanService::XsetDeviceUSBName (const XDeviceID* d, const juce::String& name) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/CPU/USB/Name", name); }
bool XDorvanService::XsetDeviceUSBID (const XDeviceID* d, juce::int32 id) { return XsendTCPCommand (d, "/CPU/USB/ID", number (id)); }
// None of the USB setters above calls this, so applying the configuration is a separate step that
// the caller has to take after them.
bool XDorvanService::XapplyDeviceUSBConfig (const XDeviceID* d) { return XsendTCPCommand (d, "/CPU/USB/ConfigApply", "1"); }

// --- Bluetooth receiver -------------------------------------------------------------------------------

bool XDorvanService::XsetDeviceBluetoothEnable (const XDeviceID* d, bool on) { return XsendTCPCommand (d, "/CPU/BT/Enable", flag (on)); }
bool XDorvanService::XsetDeviceBluetoothBroadcastName (const XDeviceID* d, const juce::String& name) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/CPU/BT/BroadcastName", name); }
bool XDorvanService::XsetDeviceBluetoothPairing (const XDeviceID* d, bool on) { return XsendTCPCommand (d, "/CPU/BT/Pairing", flag (on)); }
// The mode goes out as the plain integer, with no range check here; the same holds for the
// supported profile below.
bool XDorvanService::XsetDeviceBluetoothConnectionMode (const XDeviceID* d, juce::int32 mode) { return XsendTCPCommand (d, "/CPU/BT/ConnectionMode", number (mode)); }
bool XDorvanService::XsetDeviceBluetoothLED (const XDeviceID* d, bool on) { return XsendTCPCommand (d, "/CPU/BT/LED", flag (on)); }
bool XDorvanService::XsetDeviceBluetoothSupportedProfile (const XDeviceID* d, juce::int32 profile) { return XsendTCPCommand (d, "/CPU/BT/SupportedProfile", number (profile)); }
// Sends only an on/off flag; the code itself goes through XsetDeviceBluetoothPinCode.
bool XDorvanService::XsetDeviceBluetoothPIN (const XDeviceID* d, bool on) { return XsendTCPCommand (d, "/CPU/BT/PIN", flag (on)); }
// The code stays a string all the way, so leading zeros survive: "0042" is sent as "0042", where a
// number would become "42".
bool XDorvanService::XsetDeviceBluetoothPinCode (const XDeviceID* d, const juce::String& code) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/CPU/BT/PinCode", code); }
bool XDorvanService::XclearDeviceBluetoothPairing (const XDeviceID* d) { return XsendTCPCommand (d, "/CPU/BT/ClearPairing", "1"); }
bool XDorvanService::XdisconnectDeviceBluetooth (const XDeviceID* d) { return XsendTCPCommand (d, "/CPU/BT/Disconnect", "1"); }
// As with USB, the Bluetooth setters do not call this themselves; a caller changing several
// settings can send them all and then apply once.
bool XDorvanService::XapplyDeviceBluetoothConfig (const XDeviceID* d) { return XsendTCPCommand (d, "/CPU/BT/ConfigApply", "1"); }

// --- amplifier ----------------------------------------------------------------------------------------

bool XDorvanService::XsetDeviceAmpMicName (const XDeviceID* d, const juce::String& n) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/CPU/PIREL-AMP/MicName", n); }
// Each channel has its own segment name, so another channel needs a new setter here and a matching
// entry in XreadDeviceAmpInfo.
bool XDorvanService::XsetDeviceAmpChannel1Name (const XDeviceID* d, const juce::String& n) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/CPU/PIREL-AMP/Ch1Name", n); }
bool XDorvanService::XsetDeviceAmpChannel2Name (const XDeviceID* d, const juce::String& n) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/CPU/PIREL-AMP/Ch2Name", n); }
bool XDorvanService::XsetDeviceAmpChannel3Name (const XDeviceID* d, const juce::String& n) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/CPU/PIREL-AMP/Ch3Name", n); }
bool XDorvanService::XsetDeviceAmpChannel4Name (const XDeviceID* d, const juce::String& n) { return XsendTCPStringCommand (d, V::XCMD_SET_STR, "/CPU/PIREL-AMP/Ch4Name", n); }
// The test values are integers and not flags, and they are forwarded without a range check.
// XreadDeviceAmpInfo reads them back under the same segment names.
bool XDorvanService::XsetDeviceAmpChannel1Test (const XDeviceID* d, juce::int32 v) { return XsendTCPCommand (d, "/CPU/PIREL-AMP/Ch1Test", number (v)); }
bool XDorvanService::XsetDeviceAmpChannel2Test (const XDeviceID* d, juce::int32 v) { return XsendTCPCommand (d, "/CPU/PIREL-AMP/Ch2Test", number (v)); }
bool XDorvanService::XsetDeviceAmpChannel3Test (const XDeviceID* d, juce::int32 v) { return XsendTCPCommand (d, "/CPU/PIREL-AMP/Ch3Test", number (v)); }
bool XDorvanService::XsetDeviceAmpChannel4Test (const XDeviceID* d, juce::int32 v) { return XsendTCPCommand (d, "/CPU/PIREL-AMP/Ch4Test", number (v)); }
bool XDorvanService::XsetDeviceAmpTestTone (const XDeviceID* d, juce::int32 v) { return XsendTCPCommand (d, "/CPU/PIREL-AMP/TestTone", number (v)); }
bool XDorvanService::XsetDeviceAmpTestVolume (const XDeviceID* d, juce::int32 v) { return XsendTCPCommand (d, "/CPU/PIREL-AMP/TestVol", number (v)); }
bool XDorvanService::XsetDeviceAmpStartTest (const XDeviceID* d, juce::int32 v) { return XsendTCPCommand (d, "/CPU/PIREL-AMP/StartTest", number (v)); }

// --- the other operations -----------------------------------------------------------------------------

bool XDorvanService::XremoveDevicePreset (const XDeviceID* device, const juce::Array<juce::uint16>& presets)
{
    // The exchange needs a buffer for the answer, but its content is not looked at afterwards;
    // only the success of the exchange counts.
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    XDorvanNumericMessage m;
    m.XinitializeMessage (V::XCMD_SET);
    const char* const failure = "XDorvanService->XremoveDevicePreset: Error sending message";
    // Every preset becomes its own segment under the same name, all in one message: presets 3 and
    // 7 give two "/Dev/PresetDelete" segments with the values "3" and "7". A segment that cannot
    // be added ends the call before anything is sent, so a list is never sent in part. An empty
    // list still sends a message, one without segments.
    for (auto preset : presets)
        if (m.XaddSegment (V::XCMD_SET, juce::String ("/Dev/PresetDelete"), number (preset)) <= 0)
        {
            XUtility::XwriteLog (1, failure);
            return false;
        }
    int replyLength = 0;
    if (! xtcpSendControlCommandAndGetReply (device, m, reply, replyLength))
    {
        XUtility::XwriteLog (1, failure);
        return false;
    }
    return true;
}

// Sends the project ID and the hash and size of both files in one message instead of five separate
// commands. The sizes are turned into decimal text because the whole message is a string command;
// XreadDeviceConfigInfo asks for the same five names, also as strings.
bool XDorvanService::XsetDeviceNetlistSchematicInfo (const XDeviceID* device, const juce::String& projectID,
                                                     const juce::String& netlistHash, juce::uint32 netlistSize,
                                                     const juce::String& schematicHash, juce::uint32 schematicSize)
{
    // Names and values are paired by position, so the two lists must keep the same length and
    // order. An entry added to one needs its partner at the same place in the other.
    return XsendTCPMultiSegmentStringCommand (device,
                                              { "/Dev/ProjectID", "/Dev/Netlist/Hash", "/Dev/Netlist/Size", "/Dev/Schematic/Hash", "/Dev/Schematic/Size" },
                                              { projectID, netlistHash, number (netlistSize), schematicHash, number (schematicSize) });
}

// Announces the kind of upgrade under "/Dev/FirmwareRun" with a string set command;
// XrunDeviceFirmwareUpgrade uses the same segment name with the run command.
bool XDorvanService::XsendDeviceFirmwareUpgradeSetRequest (const XDeviceID* device, juce::int32 type)
{
    // Types 0 to 8 are accepted, both ends included. A value such as -1 or 9 is logged and refused
    // before any traffic.
    if (type < 0 || type > 8)
    {
        XUtility::XwriteLog (1, "XDorvanService->XsendDeviceFirmwareUpgradeSetRequest: Error invalid Dorvan FW upgrade type");
        return false;
    }
    return XsendTCPStringCommandNoReply (device, V::XCMD_SET_STR, "/Dev/FirmwareRun", number (type));
}

bool XDorvanService::XrunDeviceFirmwareUpgrade (const XDeviceID* device)
{
    // The value here is a file path and not the "1" of the other run commands. Nothing in this
    // method uploads the file or checks that it is there.
    return XsendTCPStringCommandNoReply (device, V::XCMD_RUN, "/Dev/FirmwareRun", "/root/tmp/Firmware.zip");
}

// Tries the control connection first and turns to a UDP broadcast only when that exchange fails.
// After the fall-back the result is that of the broadcast, with no answer from the device behind
// it.
bool XDorvanService::XsendDeviceResetCommand (const XDeviceID* device)
{
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    XDorvanStringMessage reset;
    // The reset message carries no segments, since over TCP the connection already determines
    // which device receives it.
    reset.XinitializeMessage (V::XCMD_RESET);
    int replyLength = 0;
    if (xtcpSendControlCommandAndGetReply (device, reset, reply, replyLength))
        return true;

    XUtility::XwriteLog (1, "XDorvanService->XsendSimpleTCPStringCommand: Error sending message");
    // A broadcast reaches more than the wanted device, so this second message has to name sender
    // and target by MAC address, which the TCP form leaves out.
    XDorvanStringMessage broadcast;
    broadcast.XinitializeMessage (V::XCMD_RESET);
    broadcast.XaddSegment (V::XCMD_RESET, juce::String (S::srcMac), ownMAC);
    broadcast.XaddSegment (V::XCMD_RESET, juce::String (S::destMac),
                           device != nullptr ? XUtility::XmacAddressToString (device->XgetMACAddress()) : juce::String());
    return xudpSendBroadcastCommandToAllInterfaces (broadcast);
}

// Sends all network settings together, first as one binary block over TCP and, if that fails, as
// separate text segments in a broadcast. The four address pointers must each give at least four
// readable bytes, also when DHCP is on, because they are copied without a check.
bool XDorvanService::XsetDeviceNetworkConfig (const XDeviceID* device, const juce::uint8* ip, const juce::uint8* gateway,
                                              const juce::uint8* subnet, bool dhcp, const juce::uint8* dns)
{
    // The block has a fixed layout: IP address in bytes 0 to 3, gateway in 4 to 7, subnet in 8 to
    // 11, the DHCP flag in byte 12 and DNS in 13 to 16, which makes 3 * 4 + 1 + 4 = 17. The
    // offsets below depend on it.
    juce::uint8 block[17] {};
    std::memcpy (block, ip, 4);
    std::memcpy (block + 4, gateway, 4);
    std::memcpy (block + 8, subnet, 4);
    block[12] = dhcp ? 1 : 0;
    std::memcpy (block + 13, dns, 4);
    // A successful upload ends the call here, so the broadcast is not sent on top of it.
    if (XsendTCPBinaryCommand (device, V::XCMD_UPLOAD, "/Sys/NetworkConfig", block, (int) sizeof (block)))
        return true;

    // The same command code is used to start the message and to add every segment, so it is kept
    // in one place.
    const int c = V::XCMD_SET_ETHERNET;
    XDorvanStringMessage m;
    m.XinitializeMessage (c);
    // The broadcast does not depend on the device's present IP address; the MAC addresses say who
    // sends it and for whom it is meant.
    m.XaddSegment (c, juce::String (S::srcMac), ownMAC);
    m.XaddSegment (c, juce::String (S::destMac), device != nullptr ? XUtility::XmacAddressToString (device->XgetMACAddress()) : juce::String());
    // From here on come the same five settings as in the block, now as text: bytes 192, 168, 1, 20
    // become a dotted address, and DHCP becomes "1" or "0".
    m.XaddSegment (c, juce::String (S::ip), XUtility::XipAddressToString (ip));
    m.XaddSegment (c, juce::String (S::gateway), XUtility::XipAddressToString (gateway));
    m.XaddSegment (c, juce::String (S::subnet), XUtility::XipAddressToString (subnet));
    m.XaddSegment (c, juce::String (S::dhcp), flag (dhcp));
    m.XaddSegment (c, juce::String (S::dns), XUtility::XipAddressToString (dns));
    return xudpSendBroadcastCommandToAllInterfaces (m);
}

// Asks a known device for its information over the control connection and passes the parsed answer
// to xhandleDeviceInfoMessage. True means that the answer was received, parsed and accepted by
// that handler.
bool XDorvanService::XsendDeviceInfoRequest (const XDeviceID* device)
{
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    const auto* d = xasDorvan (device);
    // A device that xasDorvan does not yield a record for is turned away quietly, without the log
    // entry that the other failures get.
    if (d == nullptr)
        return false;
    if (controlClient != nullptr)
    {
        int length = 0, replyLength = 0;
        // The request is a member shared with XsendWanDeviceInfoQueryRequest, not built per call;
        // the call hands out its bytes and fills in the length.
        const char* frame = deviceInfoRequest.XgetMessageBuffer (length);
        const int n = controlClient->XsendMessageAndGetReply ((juce::int64) d->XgetDeviceID(), d->XgetIPAddressText(),
                                                             (int) d->XgetControlPort(), frame, length, reply, replyLength);
        XDorvanStringMessage parsed;
        // The order matters: the checks stop at the first failure, so an empty reply is not parsed
        // and an unparsed one does not reach the handler.
        if (n > 0 && replyLength > 0 && parsed.XinterpretMessageBuffer (reply.getData(), replyLength)
            && xhandleDeviceInfoMessage (parsed))
            return true;
    }
    XUtility::XwriteLog (1, "XDorvanService::XsendDeviceInfoRequest: Error getting device info from device");
    return false;
}

// The counterpart for a device without a device object: the caller supplies ID and address, and
// the port comes from the configured endpoints. The answer goes into the caller's record instead
// of the shared handler, so use the record only after a true result.
bool XDorvanService::XsendWanDeviceInfoQueryRequest (juce::uint64 id, const juce::String& ip, XDorvanDeviceID& record)
{
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    if (controlClient != nullptr)
    {
        int length = 0, replyLength = 0;
        const char* frame = deviceInfoRequest.XgetMessageBuffer (length);
        const int n = controlClient->XsendMessageAndGetReply ((juce::int64) id, ip, endpoints.wanControlPort, frame, length,
                                                             reply, replyLength);
        XDorvanStringMessage parsed;
        if (n > 0 && replyLength > 0 && parsed.XinterpretMessageBuffer (reply.getData(), replyLength)
            && XprocessDeviceInfoMessage (parsed, id, record))
            return true;
    }
    XUtility::XwriteLog (1, "XDorvanService::XsendWanDeviceInfoQueryRequest: Error getting device info from device");
    return false;
}

// Uses the update port, which is separate from the control port used for commands. A null or
// unsuitable device gives false.
bool XDorvanService::XopenDeviceUpdateConnection (const XDeviceID* device)
{
    const auto* d = xasDorvan (device);
    return d != nullptr && xcheckAndCreateUpdateTCPConnection (d->XgetDeviceID(), d->XgetIPAddressText(), (int) d->XgetUpdatePort());
}

// Only looks the connection up and does not open one. The lookup uses ID, address and port
// together, so it asks with the values the record holds now.
bool XDorvanService::XhasDeviceUpdateConnection (const XDeviceID* device)
{
    const auto* d = xasDorvan (device);
    return d != nullptr && updateClient != nullptr
           && updateClient->XlookupConnection ((juce::int64) d->XgetDeviceID(), d->XgetIPAddressText(), (int) d->XgetUpdatePort());
}

// Closes the update connection in every case, but the control connection only when releaseControl
// is set, so a caller can finish an update and keep sending commands.
bool XDorvanService::XreleaseDeviceTCPConnections (const XDeviceID* device, bool releaseControl)
{
    const auto* d = xasDorvan (device);
    if (d == nullptr)
        return false;
    const auto id = d->XgetDeviceID();
    const auto& ip = d->XgetIPAddressText();
    if (releaseControl && controlClient != nullptr)
        controlClient->XdeactivateConnection ((juce::int64) id, ip, (int) d->XgetControlPort());
    if (updateClient != nullptr)
    {
        // Subscriptions are dropped before the connection they belong to is deactivated; keep this
        // order.
        xunscribeAllforUpdateTCPConnection (id, ip, (int) d->XgetUpdatePort());
        updateClient->XdeactivateConnection ((juce::int64) id, ip, (int) d->XgetUpdatePort());
    }
    // True says that the device was valid, not that a connection was open: with neither client
    // present the result is still true.
    return true;
}
