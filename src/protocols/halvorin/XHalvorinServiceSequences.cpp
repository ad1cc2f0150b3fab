/*
 * Moves large blocks by cutting them into segments and sending them one by one over TCP, with
 * progress reported after each. The public operations prepare a data message with its command and,
 * for presets, a preset number, then call one of two engines: a general one for loads and reads,
 * and one for named files. The engines take the second command word back out of that message and
 * put it into the begin and end commands, so the message must be prepared before the call. Size
 * and buffer are checked before begin is sent. The first failing step ends the sequence with
 * false, without sending the end command.
 */
#include "protocols/halvorin/XHalvorinService.h"
#include "core/util/XUtility.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinCPUDataLoadMessages.h"
#include "records/XDeviceID.h"
#include "text/XLocalisedText.h"

// The segment sequences of XHalvorinService: a block moved to or from one
// device in numbered segments between a begin and an end command.

namespace
{
    using C = XHalvorinCPUCommands;

    // The segment count goes on the wire in 16 bits.
    constexpr juce::uint64 kMaxSegments = 0xFFFF;

    // Rounds up, so a partial last segment counts as one: 2500 bytes at 1024 give (2500 + 1023) /
    // 1024 = 3. The sum is done in 64 bits because a size near the 32-bit limit would wrap. A size
    // of 0 or a segment length of 0 yields 0, which the callers refuse.
    juce::uint64 segmentsOf (juce::uint32 totalSize, juce::uint32 segmentLength)
    {
        return segmentLength == 0 ? 0 : ((juce::uint64) totalSize + segmentLength - 1) / segmentLength;
    }

    // The data message with its own buffer and its first two words.
    void prepareHalvorinServiceSequences (XHalvorinCPUDataLoadMessage& data, juce::uint16 w0, juce::uint16 w1)
    {
        // w0 is the data command and w1 the preset number, or 0 where there is none. The engines
        // read both back from the message, which is how the two values reach them without extra
        // parameters.
        juce::uint16 offset = 0;
        data.XinitializeMessage (offset, nullptr, 0);
        data.XloadCommand (w0, w1, 0);
    }
}

// Tells the listeners how far a sequence has come. The device is taken by reference, so callers
// that hold a pointer must have a non-null one. A sequence of one segment is reported as first and
// last at once.
void XHalvorinService::xreportProgress (const XDeviceID& device, int segment, int count, int textId)
{
    // Dividing by count - 1 makes the first segment 0.0 and the last 1.0: with three segments the
    // values are 0.0, 0.5 and 1.0. A single segment would divide by zero, so it is reported as
    // complete.
    const double fraction = count > 1 ? (double) segment / (double) (count - 1) : 1.0;
    const auto& text = XgetUIText (textId);
    // The list is fetched once per report, and the loop below walks it from the last entry to the
    // first.
    const auto listeners = xdeviceListeners();
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XDeviceLocalProgressUpdate (device.XgetDeviceID(), segment == 0, segment == count - 1, text, fraction);
}

// The general engine for both directions. Kind selects whether buffer is the source of a load or
// the target of a read; it must hold totalSize bytes either way. For a load the data message is
// what is sent, for a read it receives each reply. The call blocks until the end command has gone
// out or a step fails, and listeners are called from inside it.
bool XHalvorinService::xtcpSendCommandSequenceAndGetReply (const XDeviceID* device, int kind, juce::uint16 beginCommand,
                                                           juce::uint16 endCommand, juce::uint16 segmentLength,
                                                           XHalvorinCPUDataLoadMessage& dataMessage, juce::uint8* buffer,
                                                           juce::uint32 totalSize, bool fitReplyPerSegment, int progressTextId)
{
    const juce::String prefix ("XHalvorinService->xtcpSendCommandSequenceAndGetReply: ");
    if (xtcpClient() == nullptr)
    {
        XUtility::XwriteLogString (1, prefix + "cannot obtain TCP client! Message sending abort");
        return false;
    }

    // Recovers the words stored by prepareHalvorinServiceSequences. w1 is copied into begin and
    // end, so that all commands of a preset transfer name the same preset.
    juce::uint16 w0 = 0, w1 = 0, unused = 0;
    dataMessage.XreadCommand (w0, w1, unused);

    juce::uint16 offset = 0;
    XHalvorinCPULoadBeginMessage begin;
    begin.XinitializeMessage (offset, nullptr, 0);
    begin.XloadCommand (beginCommand, w1, 0);
    begin.XloadLoadType();
    XHalvorinCPUCommandMessage end;
    end.XinitializeMessage (offset, nullptr, 0);
    end.XloadCommand (endCommand, w1, 0);

    XHalvorinCPUCommandMessage segmentRequest;
    // A read needs a separate small request, because the data message is taken up by the replies.
    // A load has no use for one, and any other kind is refused before anything is sent.
    if (kind == XSEQUENCE_READ)
    {
        segmentRequest.XinitializeMessage (offset, nullptr, 0);
        segmentRequest.XloadCommand (w0, w1, 0);
    }
    else if (kind != XSEQUENCE_LOAD)
    {
        XUtility::XwriteLogString (1, prefix + "Invalid Sequence Type:" + juce::String (kind));
        return false;
    }

    dataMessage.XsetupFullMessageSize (totalSize);
    // Counted in 64 bits and checked before narrowing, since a cast made first could turn an
    // oversized count into a small, plausible one.
    const auto segments = segmentsOf (totalSize, segmentLength);
    if (segments == 0)
    {
        XUtility::XwriteLogString (1, prefix + "Number of segment is less than or equal zero");
        return false;
    }
    // At 1024 bytes per segment the limit allows 65535 * 1024 = 67107840 bytes. A null buffer is
    // refused here as well, before the device has been told that a transfer begins.
    if (segments > kMaxSegments || buffer == nullptr)
    {
        XUtility::XwriteLogString (1, prefix + "Number of segment too large for one sequence:" + juce::String ((juce::int64) segments));
        return false;
    }
    // The count is now between 1 and 65535, so it fits an int, and every index below it fits the
    // 16-bit segment number.
    const int count = (int) segments;

    if (! xtcpSendCommand (device, begin))
    {
        XUtility::XwriteLogString (1, prefix + "Error sending begin message:" + juce::String ((int) beginCommand));
        return false;
    }

    for (int i = 0; i < count; ++i)
    {
        // The cast comes before the multiplication: index 40000 with a segment length of 60000
        // gives 2400000000, more than a 32-bit int can hold.
        const juce::uint64 at = (juce::uint64) i * segmentLength;
        // The last segment takes what is left. For 2500 bytes at 1024 the offsets are 0, 1024 and
        // 2048, and the lengths 1024, 1024 and 452. The result cannot exceed segmentLength, so the
        // narrowing loses nothing.
        const auto length = (juce::uint16) juce::jmin<juce::uint64> (segmentLength, totalSize - at);

        if (kind == XSEQUENCE_LOAD)
        {
            // The same message is reused for each segment, so both its number and its data must be
            // renewed before every send.
            dataMessage.XloadPayloadNubmer ((juce::uint16) i);
            dataMessage.XreadDataSegment ((juce::uint16) i, buffer + at, length);
            if (! xtcpSendCommand (device, dataMessage))
            {
                XUtility::XwriteLogString (1, prefix + "Failed to send load command at segment:" + juce::String (i));
                return false;
            }
        }
        else
        {
            // Only the number changes from one request to the next; the command words were loaded
            // once before the loop.
            segmentRequest.XloadPayloadNubmer ((juce::uint16) i);
            // The reply is read into a buffer of the segment's size: the last,
            // shorter one always (a longer buffer would wait for bytes that
            // never come), every one when asked to fit.
            dataMessage.XsetupCurrentDataSize (length);
            if (fitReplyPerSegment || length < segmentLength)
                dataMessage.XresizeMessageBuffer();
            // Request and reply alternate strictly: the next segment is not asked for until this
            // one has arrived and been checked.
            if (! xtcpSendCommandAndGetReply (device, segmentRequest, dataMessage))
            {
                XUtility::XwriteLogString (1, prefix + "Failed to send read command at segment:" + juce::String (i));
                return false;
            }
            juce::uint16 segment = 0, copied = 0;
            dataMessage.XreadDataSegment (segment, buffer + at, copied);
            // Number and length must both match, which catches a reply that belongs to another
            // segment or is too short. The bytes have been copied by then, so after a failure the
            // buffer may hold a partial or mismatched block and should not be used.
            if (segment != i || copied != length)
            {
                XUtility::XwriteLogString (1, prefix + "return buffer wrong at segment:" + juce::String (i));
                return false;
            }
        }
        // Reported after the segment has succeeded, but the last report comes before the end
        // command. Listeners can therefore see 1.0 for a sequence that still returns false. The
        // pointer is dereferenced, so device must not be null.
        xreportProgress (*device, i, count, progressTextId);
    }

    // Sent only when all segments went through. Its success is part of the result.
    if (! xtcpSendCommand (device, end))
    {
        XUtility::XwriteLogString (1, prefix + "Error sending end message:" + juce::String ((int) endCommand));
        return false;
    }
    return true;
}

// The load engine for a named file. It works like the load branch above, but its begin command
// describes the file, and the segment length comes from the payload type instead of the caller.
// There is no read direction, so the buffer can stay const.
bool XHalvorinService::xtcpSendFileLoadCommandSequenceAndGetReply (const XDeviceID* device, const juce::String& fileName,
                                                                   const juce::String& fileHash,
                                                                   XHalvorinCPUFileLoadMessage& dataMessage,
                                                                   const juce::uint8* buffer, juce::uint32 totalSize)
{
    const juce::String prefix ("XHalvorinService->xtcpSendFileLoadCommandSequenceAndGetReply: ");
    if (xtcpClient() == nullptr)
    {
        XUtility::XwriteLogString (1, prefix + "cannot obtain TCP client! Message sending abort");
        return false;
    }
    // Tied to the payload type so that a segment cannot outgrow the space its message has for
    // data.
    constexpr juce::uint32 segmentLength = XHalvorinCPUFileLoadPayload::XSEGMENT_SIZE;

    juce::uint16 w0 = 0, w1 = 0, unused = 0;
    dataMessage.XreadCommand (w0, w1, unused);

    juce::uint16 offset = 0;
    XHalvorinCPUFileLoadBeginMessage begin;
    begin.XinitializeMessage (offset, nullptr, 0);
    begin.XloadCommand (C::XFILE_LOAD_BEGIN, w1, 0);
    // Name, total size and hash go ahead of the data, so the device knows what to expect before
    // the first segment. The hash is passed on as given and is not compared with the buffer here.
    begin.XloadFileLoadInfo (fileName, totalSize, fileHash);
    XHalvorinCPUCommandMessage end;
    end.XinitializeMessage (offset, nullptr, 0);
    end.XloadCommand (C::XFILE_LOAD_END, w1, 0);

    dataMessage.XsetupFullMessageSize (totalSize);
    const auto segments = segmentsOf (totalSize, segmentLength);
    if (segments == 0)
    {
        XUtility::XwriteLogString (1, prefix + "Number of segment is less than or equal zero");
        return false;
    }
    // The same limits as in the general engine, checked before begin is sent, so a refused file
    // causes no traffic.
    if (segments > kMaxSegments || buffer == nullptr)
    {
        XUtility::XwriteLogString (1, prefix + "Number of segment too large for one sequence:" + juce::String ((juce::int64) segments));
        return false;
    }
    const int count = (int) segments;

    if (! xtcpSendCommand (device, begin))
    {
        XUtility::XwriteLogString (1, prefix + "Error sending begin message:" + juce::String ((int) C::XFILE_LOAD_BEGIN));
        return false;
    }
    // Each round renews number and data, sends, then reports. A failed send leaves the loop at
    // once, and the segments sent before it are not taken back.
    for (int i = 0; i < count; ++i)
    {
        const juce::uint64 at = (juce::uint64) i * segmentLength;
        const auto length = (juce::uint16) juce::jmin<juce::uint64> (segmentLength, totalSize - at);
        dataMessage.XloadPayloadNubmer ((juce::uint16) i);
        dataMessage.XreadDataSegment ((juce::uint16) i, buffer + at, length);
        if (! xtcpSendCommand (device, dataMessage))
        {
            XUtility::XwriteLogString (1, prefix + "Failed to send load command at segment:" + juce::String (i));
            return false;
        }
        // 281 is the id of the progress text; unlike in the general engine it is fixed here.
        xreportProgress (*device, i, count, 281);
    }
    if (! xtcpSendCommand (device, end))
    {
        XUtility::XwriteLogString (1, prefix + "Error sending end message:" + juce::String ((int) C::XFILE_LOAD_END));
        return false;
    }
    return true;
}

// --- the sequence operations ---------------------------------------------------------------------

#define XHALVORIN_LOAD(Name, Message, w0, begin, end, segment, text)                                              \
    bool XHalvorinService::Name (const XDeviceID* device, const juce::uint8* buffer, juce::uint32 size)          \
    {                                                                                                            \
        Message data;                                                                                            \
        prepareHalvorinServiceSequences (data, w0, 0);                                                                                   \
        return xtcpSendCommandSequenceAndGetReply (device, XSEQUENCE_LOAD, begin, end, segment, data,             \
                                                   const_cast<juce::uint8*> (buffer), size, false, text);         \
    }
// Differs from the load macro in the sequence kind and in the writable buffer. The load macro has
// to cast const away because the engine has one pointer parameter for both directions. Both pass
// false for the reply fitting, so for reads only a shorter last segment gets a resized buffer.
#define XHALVORIN_READ(Name, Message, w0, begin, end, segment, text)                                              \
    bool XHalvorinService::Name (const XDeviceID* device, juce::uint8* buffer, juce::uint32 size)                \
    {                                                                                                            \
        Message data;                                                                                            \
        prepareHalvorinServiceSequences (data, w0, 0);                                                                                   \
        return xtcpSendCommandSequenceAndGetReply (device, XSEQUENCE_READ, begin, end, segment, data, buffer,    \
                                                   size, false, text);                                           \
    }

// Each load and read pair shares message type and segment length but has its own data, begin and
// end commands. The last two arguments are the segment length in bytes and the id of the progress
// text. Lengths differ between kinds: 2048 bytes make two segments for a netlist and four for a
// schematic.
XHALVORIN_LOAD (XloadNetlistToDevice, XHalvorinCPUNetlistLoadMessage, C::XNETLIST_LOAD_DATA, C::XNETLIST_LOAD_BEGIN, C::XNETLIST_LOAD_END, 1024, 257)
XHALVORIN_READ (XreadNetlistFromDevice, XHalvorinCPUNetlistLoadMessage, C::XNETLIST_READ_DATA, C::XNETLIST_READ_BEGIN, C::XNETLIST_READ_END, 1024, 258)
XHALVORIN_LOAD (XloadSchematicToDevice, XHalvorinCPUSchematicLoadMessage, C::XSCHEMATIC_LOAD_DATA, C::XSCHEMATIC_LOAD_BEGIN, C::XSCHEMATIC_LOAD_END, 512, 259)
XHALVORIN_READ (XreadSchematicFromDevice, XHalvorinCPUSchematicLoadMessage, C::XSCHEMATIC_READ_DATA, C::XSCHEMATIC_READ_BEGIN, C::XSCHEMATIC_READ_END, 512, 260)
XHALVORIN_LOAD (XloadMiniPanelConfigToDevice, XHalvorinCPUPanelMiniLoadMessage, C::XPANEL_MINI_LOAD_DATA, C::XPANEL_MINI_LOAD_BEGIN, C::XPANEL_MINI_LOAD_END, 1024, 279)
XHALVORIN_READ (XreadMiniPanelConfigFromDevice, XHalvorinCPUPanelMiniLoadMessage, C::XPANEL_MINI_READ_DATA, C::XPANEL_MINI_READ_BEGIN, C::XPANEL_MINI_READ_END, 1024, 280)
XHALVORIN_LOAD (Xload3rdPartyConfigToDevice, XHalvorinCPU3rdPartyConfigLoadMessage, C::X3RD_PARTY_LOAD_DATA, C::X3RD_PARTY_LOAD_BEGIN, C::X3RD_PARTY_LOAD_END, 512, 489)
XHALVORIN_READ (Xread3rdPartyConfigFromDevice, XHalvorinCPU3rdPartyConfigLoadMessage, C::X3RD_PARTY_READ_DATA, C::X3RD_PARTY_READ_BEGIN, C::X3RD_PARTY_READ_END, 512, 488)

#undef XHALVORIN_LOAD
#undef XHALVORIN_READ

bool XHalvorinService::XloadPresetToDevice (const XDeviceID* device, juce::uint16 preset, const juce::uint8* buffer, juce::uint32 size)
{
    XHalvorinCPUPresetLoadMessage data;
    // The preset number becomes the second word here and is carried from there into begin and end,
    // so it is not passed to the engine separately.
    prepareHalvorinServiceSequences (data, C::XPRESET_LOAD_DATA, preset);
    return xtcpSendCommandSequenceAndGetReply (device, XSEQUENCE_LOAD, C::XPRESET_LOAD_BEGIN, C::XPRESET_LOAD_END, 512, data,
                                               const_cast<juce::uint8*> (buffer), size, false, 261);
}

bool XHalvorinService::XreadPresetFromDevice (const XDeviceID* device, juce::uint16 preset, juce::uint8* buffer, juce::uint32 size)
{
    XHalvorinCPUPresetLoadMessage data;
    // The read counterpart uses the same message type with the read commands. Size must be known
    // beforehand: the engine asks for exactly that many bytes and fails if a segment comes back
    // with another length.
    prepareHalvorinServiceSequences (data, C::XPRESET_READ_DATA, preset);
    return xtcpSendCommandSequenceAndGetReply (device, XSEQUENCE_READ, C::XPRESET_READ_BEGIN, C::XPRESET_READ_END, 512, data,
                                               buffer, size, false, 262);
}

// Reads the current values through the preset read commands, with a special number in place of a
// preset. There is no size argument, so the buffer must have room for XCURRENT_VALUES_SIZE bytes.
bool XHalvorinService::XreadCurrentValueFromDevice (const XDeviceID* device, juce::uint8* buffer)
{
    XHalvorinCPUPresetLoadMessage data;
    prepareHalvorinServiceSequences (data, C::XPRESET_READ_DATA, C::XCURRENT_VALUES_PRESET);
    return xtcpSendCommandSequenceAndGetReply (device, XSEQUENCE_READ, C::XPRESET_READ_BEGIN, C::XPRESET_READ_END, 512, data,
                                               buffer, XCURRENT_VALUES_SIZE, false, 256);
}

// The caller picks the segment length, which also sets the largest block that fits: at 512 bytes
// it is 65535 * 512 = 33553920. A length of 0 gives no segments and is refused.
bool XHalvorinService::XloadZipFirmwareToDevice (const XDeviceID* device, const juce::uint8* buffer, juce::uint32 size, juce::uint16 segmentLength)
{
    XHalvorinCPUZipFirmwareLoadMessage data;
    prepareHalvorinServiceSequences (data, C::XFIRMWARE_LOAD_DATA, 0);
    return xtcpSendCommandSequenceAndGetReply (device, XSEQUENCE_LOAD, C::XFIRMWARE_LOAD_BEGIN, C::XFIRMWARE_LOAD_END, segmentLength,
                                               data, const_cast<juce::uint8*> (buffer), size, false, 623);
}

bool XHalvorinService::XreadZipFirmwareFromDevice (const XDeviceID* device, juce::uint8* buffer, juce::uint32 size, juce::uint16 segmentLength)
{
    XHalvorinCPUZipFirmwareLoadMessage data;
    prepareHalvorinServiceSequences (data, C::XFIRMWARE_READ_DATA, 0);
    // The true asks the engine to fit the reply buffer for every segment, not just for a shorter
    // last one. This is the only operation here that does so.
    return xtcpSendCommandSequenceAndGetReply (device, XSEQUENCE_READ, C::XFIRMWARE_READ_BEGIN, C::XFIRMWARE_READ_END, segmentLength,
                                               data, buffer, size, true, 623);
}

// Uses the same commands and progress text as the zip variant; the message type is what sets the
// two apart, so they must not be exchanged.
bool XHalvorinService::XloadFirmwareToDevice (const XDeviceID* device, const juce::uint8* buffer, juce::uint32 size, juce::uint16 segmentLength)
{
    XHalvorinCPUFirmwareLoadMessage data;
    prepareHalvorinServiceSequences (data, C::XFIRMWARE_LOAD_DATA, 0);
    return xtcpSendCommandSequenceAndGetReply (device, XSEQUENCE_LOAD, C::XFIRMWARE_LOAD_BEGIN, C::XFIRMWARE_LOAD_END, segmentLength,
                                               data, const_cast<juce::uint8*> (buffer), size, false, 623);
}

bool XHalvorinService::XreadFirmwareFromDevice (const XDeviceID* device, juce::uint8* buffer, juce::uint32 size, juce::uint16 segmentLength)
{
    XHalvorinCPUFirmwareLoadMessage data;
    prepareHalvorinServiceSequences (data, C::XFIRMWARE_READ_DATA, 0);
    // Unlike the zip read, this passes false, so full segments use the reply buffer as it was set
    // up and only a shorter last one is resized.
    return xtcpSendCommandSequenceAndGetReply (device, XSEQUENCE_READ, C::XFIRMWARE_READ_BEGIN, C::XFIRMWARE_READ_END, segmentLength,
                                               data, buffer, size, false, 623);
}

// Prepares the data command and leaves the rest to the file engine. Size must be the length of
// buffer, because it is announced in the begin command and also decides how many segments follow.
bool XHalvorinService::XloadFileToDevice (const XDeviceID* device, const juce::String& fileName, const juce::String& fileHash,
                                          const juce::uint8* buffer, juce::uint32 size)
{
    XHalvorinCPUFileLoadMessage data;
    prepareHalvorinServiceSequences (data, C::XFILE_LOAD_DATA, 0);
    return xtcpSendFileLoadCommandSequenceAndGetReply (device, fileName, fileHash, data, buffer, size);
}
