// Data reads of the current family's service: the network tests, the
// controller and scheduler information, the clock, the binary downloads into
// caller buffers and the preset table.
#include "protocols/dorvan/XDorvanService.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "net/XTCPDorvanClient.h"
#include "net/XUDPClient.h"
#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "protocols/dorvan/XDorvanServiceSegments.h"
#include "protocols/dorvan/XDorvanValueText.h"
#include "records/XDorvanDeviceID.h"
#include "text/XLocalisedText.h"
#include "core/util/XUtilityText.h"
#include <cstring>

namespace S = XDorvanSegments;
using V = XDorvanVocabulary;

namespace
{
    // Stride of the preset table. The decoder reads the number at byte 0, the size at 2 and two
    // 32-byte texts at 7 and 39, so it uses nothing from byte 71 on.
    constexpr int kPresetRecordBytes = 80;

    // Puts the most significant byte first: 0x01 0x2C gives 1 * 256 + 44 = 300. The result has 32
    // bits, so with more than four bytes the leading ones would be shifted out.
    juce::uint32 bigEndian (const juce::uint8* p, int bytes)
    {
        juce::uint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    // A UTF-8 field ended by its first NUL, at most `width` bytes.
    juce::String fixedText (const juce::uint8* p, int width)
    {
        int n = 0;
        // The width is tested before the byte is read, so a field filled to its last byte without
        // a NUL does not run into the next one.
        while (n < width && p[n] != 0)
            ++n;
        return XUtilityText::XtextFromDeviceBytes (p, (size_t) n);
    }

    // Shared by both UDP tests so that they send the same three segments. It takes a reference, so
    // callers must have ruled out a null device first.
    void buildUdpTest (XDorvanStringMessage& m, const juce::String& ownMAC, const XDeviceID& device)
    {
        m.XinitializeMessage (V::XCMD_RUN);
        m.XaddSegment (V::XCMD_RUN, juce::String (S::srcMac), ownMAC);
        // The device takes the test only for its own MAC, which it compares in upper case.
        m.XaddSegment (V::XCMD_RUN, juce::String (S::destMac), XUtility::XmacAddressToString (device.XgetMACAddress()).toUpperCase());
        m.XaddSegment (V::XCMD_RUN, juce::String (S::udpTest), juce::String ("1"));
    }
}

// --- network tests ------------------------------------------------------------------------------------

bool XDorvanService::XperformUdpTest (const XDeviceID* device)
{
    // Null is the only device refused. The frame needs nothing but the MAC address, so there is no
    // cast to the Dorvan type as in the TCP reads.
    if (device == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::XperformUdpTest: Null device to send to! Operation aborted!");
        return false;
    }
    XDorvanStringMessage m;
    buildUdpTest (m, ownMAC, *device);
    xudpSendBroadcastCommandToAllInterfaces (m);
    // The broadcast gives no result to pass on, so true means that the test was handed over, not
    // that the device received it.
    return true;
}

// Returns false only for a null device. An empty frame or a failed send goes to the log and still
// gives true, so the result says nothing about delivery.
bool XDorvanService::XperformUdpTestOnInterface (const XDeviceID* device, const juce::String& interfaceAddress)
{
    if (device == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::XperformUdpTestOnInterface: Null device to send to! Operation aborted!");
        return false;
    }
    XDorvanStringMessage m;
    buildUdpTest (m, ownMAC, *device);
    int length = 0;
    const char* frame = m.XgetMessageBuffer (length);
    if (frame == nullptr || length <= 0)
    {
        XUtility::XwriteLog (1, "XDorvanService::xudpSendBroadcastCommandToSpecificInterfaces: empty message. Abort!");
        return true;
    }

    const auto listed = XSystemSettings::XgetSystemSettings().localAddresses.get();
    // An address that is not in the list of local addresses is replaced by an empty binding
    // instead of being passed on. The log line below still names the address that was asked for.
    const juce::String binding = interfaceAddress.isNotEmpty() && listed.contains (interfaceAddress) ? interfaceAddress : juce::String();
    if (udpClient == nullptr
        || ! udpClient->XsendMessageToInterface (endpoints.broadcastAddress, binding, endpoints.broadcastPort, frame, length))
        XUtility::XwriteLogString (1, "XDorvanService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :"
                                          + interfaceAddress);
    return true;
}

// Goes over the control connection and waits for the answer, so unlike the UDP tests a true result
// shows that a request and its reply got through.
bool XDorvanService::XperformTcpTest (const XDeviceID* device)
{
    return XsendTCPStringCommand (device, V::XCMD_RUN, "/Int/TcpTest", "1");
}

// --- enable-and-hash reads ----------------------------------------------------------------------------

bool XDorvanService::xreadEnableInfo (const char* operation, const char* segment, const XDeviceID* device,
                                      const juce::String& path, bool& enabled, juce::String& hash)
{
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    // Both outputs are reset before the first check, so every early return leaves the caller with
    // "disabled" and no hash instead of old values.
    enabled = false;
    hash = {};
    XDorvanNumericMessage get;
    get.XinitializeMessage (V::XCMD_GET);
    get.XaddSegment (V::XCMD_GET, juce::String (segment), juce::String ("0"));

    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLogString (1, juce::String ("XDorvanService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    int replyLength = 0;
    if (! xexchange (*d, get, reply, replyLength))
    {
        XUtility::XwriteLogString (1, juce::String ("XDorvanService->") + operation
                                          + ": Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }

    XDorvanNumericMessage parsed;
    // A reply that cannot be parsed, or lacks the segment, leaves enabled false, and the method
    // then returns true as for a disabled feature.
    if (parsed.XinterpretMessageBuffer (reply.getData(), replyLength))
    {
        const char* name = nullptr;
        const char* value = nullptr;
        int nameLength = 0, valueLength = 0;
        // Every segment is looked at, so if the name occurs twice the last one with a value
        // decides.
        while (parsed.XinterpretNextSegment (name, nameLength, value, valueLength))
            if (S::is (name, nameLength, segment) && value != nullptr)
                enabled = XDorvanValueText::XtoFlag (value, valueLength);
    }
    // The file is asked about only when the feature is on. A disabled one ends here as a success
    // with an empty hash, without a second request.
    if (! enabled)
        return true;

    // XreadDeviceFileInfo needs somewhere to put the size, but only the hash is passed on to the
    // caller.
    juce::int32 size = 0;
    // On this failure enabled is already true, so callers must test the return value before they
    // rely on the flag.
    if (! XreadDeviceFileInfo (device, path, size, hash))
    {
        XUtility::XwriteLogString (1, juce::String ("XDorvanService->") + operation + ": Error reading file hash");
        return false;
    }
    return true;
}

// The segment selects the flag to read and the path the file whose hash is wanted; the operation
// name serves only the log lines.
bool XDorvanService::XreadDeviceControllerInfo (const XDeviceID* device, const juce::String& path, bool& enabled, juce::String& hash)
{
    return xreadEnableInfo ("XreadDeviceControllerInfo", "/Dev/Controller/Enable", device, path, enabled, hash);
}

bool XDorvanService::XreadDeviceSchedulerInfo (const XDeviceID* device, const juce::String& path, bool& enabled, juce::String& hash)
{
    return xreadEnableInfo ("XreadDeviceSchedulerInfo", "/Dev/Scheduler/Enable", device, path, enabled, hash);
}

// The clock text is handed over as the device sent it, without being parsed. The caller's string
// changes only on success.
bool XDorvanService::XreadDeviceRTClock (const XDeviceID* device, juce::String& clock)
{
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    XDorvanStringMessage get;
    get.XinitializeMessage (V::XCMD_GET_STR);
    get.XaddSegment (V::XCMD_GET_STR, juce::String ("/Sys/Clock"), juce::String ("0"));

    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::XreadDeviceRTClock: Null device to send to! Operation aborted!");
        return false;
    }
    int replyLength = 0;
    if (! xexchange (*d, get, reply, replyLength))
    {
        XUtility::XwriteLog (1, "XDorvanService->XreadDeviceRTClock: Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    XDorvanStringMessage parsed;
    if (! parsed.XinterpretMessageBuffer (reply.getData(), replyLength))
        return false;
    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;
    // The first segment with the right name and a non-empty value ends the search; an empty one is
    // passed over and the loop goes on. Running out of segments gives false.
    while (parsed.XinterpretNextSegment (name, nameLength, value, valueLength))
        if (S::is (name, nameLength, "/Sys/Clock") && value != nullptr && valueLength > 0)
        {
            clock = XDorvanValueText::XtoText (value, valueLength);
            return true;
        }
    return false;
}

// --- binary downloads ---------------------------------------------------------------------------------

bool XDorvanService::xdownload (const char* operation, const char* dataError, int textID, const juce::String& segment,
                                const XDeviceID* device, void* buffer, juce::int32 capacity, juce::int32* byteCount)
{
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    XDorvanBinaryMessage request;
    request.XinitializeMessage (V::XCMD_DOWNLOAD);
    // A null pointer with length 0 makes a segment that only names what is wanted.
    request.XaddSegment (V::XCMD_DOWNLOAD, segment, nullptr, 0);
    // Cleared before any check so that each failure reports 0 bytes. The capacity is a separate
    // value parameter, so it survives even when the caller used the same variable for both.
    if (byteCount != nullptr)
        *byteCount = 0;

    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLogString (1, juce::String ("XDorvanService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    const auto id = d->XgetDeviceID();
    const auto& text = XgetUIText (textID);
    // Progress needs the device's ID, so it starts only after the null check.
    xreportProgress (id, true, false, text, 0.0);
    // The block only ever grows: requests up to the default size keep it, and larger ones get a
    // block as big as the caller's buffer.
    if (capacity > XREPLY_BLOCK_BYTES)
        reply.setSize ((size_t) capacity);

    int replyLength = 0;
    if (! xexchange (*d, request, reply, replyLength))
    {
        XUtility::XwriteLogString (1, juce::String ("XDorvanService->") + operation
                                          + ": Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }

    XDorvanBinaryMessage parsed;
    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;
    // Keeps the characters alive for the comparison below, which takes a plain C string.
    const auto wanted = segment.toStdString();
    // The order matters: the frame must be parsed before a segment can be read, and the name and
    // value are set only by that read. Only the first segment is considered. A value larger than
    // the buffer is refused, not cut: with a capacity of 1000, a value of 1001 bytes fails and the
    // buffer stays untouched.
    if (! parsed.XinterpretMessageBuffer (reply.getData(), replyLength)
        || ! parsed.XinterpretNextSegment (name, nameLength, value, valueLength)
        || ! S::is (name, nameLength, wanted.c_str()) || value == nullptr || valueLength <= 0
        || buffer == nullptr || valueLength > capacity)
    {
        XUtility::XwriteLog (1, dataError);
        return false;
    }
    // Copies just the bytes received. If they are fewer than the capacity, the rest of the buffer
    // keeps its old content.
    std::memcpy (buffer, value, (size_t) valueLength);
    if (byteCount != nullptr)
        *byteCount = valueLength;
    xreportProgress (id, false, true, text, 1.0);
    return true;
}

bool XDorvanService::XreadDeviceCurrentDSPValue (const XDeviceID* device, void* buffer, juce::int32& byteCount)
{
    // byteCount carries the buffer size in and the number of bytes out. It is copied first because
    // xdownload sets it to 0, and after a failure it stays 0, so the caller must set it again
    // before another try.
    const auto capacity = byteCount;
    return xdownload ("XreadDeviceCurrentDSPValue",
                      "XDorvanService->XreadDeviceCurrentDSPValue: Error reading back current value data", 256,
                      "/Dev/CurrentValue", device, buffer, capacity, &byteCount);
}

// The size is an upper limit, and a shorter answer is accepted. With no byte count passed, the
// caller is not told how much of the buffer was filled.
bool XDorvanService::XreadDevice3rdPartyConfig (const XDeviceID* device, void* buffer, juce::int32 size)
{
    return xdownload ("XreadDevice3rdPartyConfig", "XDorvanService->XreadDevice3rdPartyConfig: Error reading back 3rd party config data",
                      488, "/Dev/3rdPartyConfig", device, buffer, size, nullptr);
}

bool XDorvanService::XreadDevicePresetData (const XDeviceID* device, juce::uint16 preset, void* buffer, juce::int32 size)
{
    // Only presets 0 to 199 have a segment; a larger number would name another one.
    if (preset >= XNUM_PRESETS)
    {
        XUtility::XwriteLogString (1, "XDorvanService->XreadDevicePresetData: Error invalid preset number " + juce::String ((int) preset));
        return false;
    }
    // Callers count presets from 0 but the segments count from 1: preset 0 reads /Dev/Preset/1 and
    // preset 199 reads /Dev/Preset/200.
    return xdownload ("XreadDevicePresetData", "XDorvanService->XreadDevicePresetData: Error reading back preset data", 262,
                      "/Dev/Preset/" + juce::String ((int) preset + 1), device, buffer, size, nullptr);
}

bool XDorvanService::XreadDeviceSchematic (const XDeviceID* device, void* buffer, juce::int32 size)
{
    return xdownload ("XreadDeviceSchematic", "XDorvanService->XreadDeviceSchematic: Error reading back Schematic data", 260,
                      "/Dev/Schematic", device, buffer, size, nullptr);
}

// As with the other downloads, a netlist larger than the buffer fails as a whole instead of
// arriving in part.
bool XDorvanService::XreadDeviceNetlist (const XDeviceID* device, void* buffer, juce::int32 size)
{
    return xdownload ("XreadDeviceNetlist", "XDorvanService->XreadDeviceNetlist: Error reading back Netlist data", 258,
                      "/Dev/Netlist", device, buffer, size, nullptr);
}

// --- preset table -------------------------------------------------------------------------------------

void XDorvanService::XdecodePresetTable (const void* bytes, int length, juce::uint8* presence, juce::int32* sizes,
                                         juce::String* names, juce::String* hashes)
{
    // Each of the four arrays must have room for XNUM_PRESETS entries. All are first set to
    // absent, because the table below touches only the presets it has records for.
    for (int i = 0; i < XNUM_PRESETS; ++i)
    {
        // 0xFF marks an absent preset and 0 a present one, so this must not be read as an ordinary
        // true or false.
        presence[i] = 0xFF;
        sizes[i] = 0;
        names[i] = {};
        hashes[i] = {};
    }
    // Null input is a valid way to reset the arrays and nothing more; XreadDevicePresetInfo uses
    // it that way.
    if (bytes == nullptr)
        return;
    const auto* p = static_cast<const juce::uint8*> (bytes);
    // Only whole records are read. With 170 bytes the loop takes those at 0 and 80 and stops at
    // 160, leaving the last 10 bytes alone.
    for (int offset = 0; offset + kPresetRecordBytes <= length; offset += kPresetRecordBytes)
    {
        const auto* r = p + offset;
        const auto number = bigEndian (r, 2);
        const auto size = bigEndian (r + 2, 4);
        // The number comes from the device and is used as an index, so it must be checked before
        // the arrays are written. A size of 0 leaves the preset absent. Either way only this
        // record is skipped.
        if (number >= (juce::uint32) XNUM_PRESETS || size == 0)
            continue;
        // The number in the record is the array index as it stands, with no shift by one as in the
        // segment names. If a number occurs twice, the later record replaces the earlier.
        presence[number] = 0;
        sizes[number] = (juce::int32) size;
        // The size ends at byte 5 and the text starts at 7, so byte 6 is skipped. The first text
        // covers bytes 7 to 38 and the second 39 to 70.
        names[number] = fixedText (r + 7, 32);
        hashes[number] = fixedText (r + 39, 32);
    }
}

bool XDorvanService::XreadDevicePresetInfo (const XDeviceID* device, juce::uint8* presence, juce::int32* sizes,
                                            juce::String* names, juce::String* hashes)
{
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    // Resets the arrays before the device is checked, so they hold "absent" throughout after any
    // failure.
    XdecodePresetTable (nullptr, 0, presence, sizes, names, hashes);
    XDorvanBinaryMessage request;
    request.XinitializeMessage (V::XCMD_DOWNLOAD);
    request.XaddSegment (V::XCMD_DOWNLOAD, juce::String ("/Dev/PresetInfo"), nullptr, 0);

    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLog (1, "XDorvanService::XreadDevicePresetInfo: Null device to send to! Operation aborted!");
        return false;
    }
    int replyLength = 0;
    if (! xexchange (*d, request, reply, replyLength))
    {
        XUtility::XwriteLog (1, "XDorvanService->XreadDevicePresetInfo: Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    XDorvanBinaryMessage parsed;
    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;
    // A value shorter than one record is not decoded, and neither is a segment with another name;
    // the arrays then stay as reset.
    if (parsed.XinterpretMessageBuffer (reply.getData(), replyLength)
        && parsed.XinterpretNextSegment (name, nameLength, value, valueLength)
        && S::is (name, nameLength, "/Dev/PresetInfo") && valueLength >= kPresetRecordBytes)
        XdecodePresetTable (value, valueLength, presence, sizes, names, hashes);
    // True means that the exchange worked. A reply without a usable table also ends here, so
    // callers tell an empty result by the presence array.
    return true;
}
