/*
 * Fills and reads frames that carry a transfer segment, ten preset entries or one whole data file.
 * The message classes find their payload object by dynamic_cast and hand it the work, so byte
 * offsets and bounds are settled in the payload code. Fields reach a frame only after
 * XinitializeMessage has bound the payloads to a buffer. A missing or mismatched payload is logged
 * by the segment and PC data operations, while the ten-entry ones skip that entry.
 */
#include "protocols/halvorin/XHalvorinCPUDataLoadMessages.h"
#include "core/util/XUtility.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"

// --- segments --------------------------------------------------------------------------------

XHalvorinCPUDataLoadPayload* XHalvorinCPUDataLoadMessage::xdataPayload (const char* operation) const
{
    // The cast gives null both for no payload and for a payload of another kind, so callers need a
    // single test.
    auto* p = dynamic_cast<XHalvorinCPUDataLoadPayload*> (XgetPayload());
    if (p == nullptr)
        XUtility::XwriteLogString (1, juce::String ("XHalvorinCPUDataLoadMessage->") + operation + ": Null payload. Command aborted!");
    return p;
}

void XHalvorinCPUDataLoadMessage::XsetupCurrentDataSize (juce::uint16 size)
{
    if (auto* p = xdataPayload ("XsetupCurrentDataSize"))
        p->XsetupCurrentDataSize (size);
}

// A receiver needs this before XreadDataSegment: the full size starts at 0, and then any segment
// counts as past the end and yields size 0.
void XHalvorinCPUDataLoadMessage::XsetupFullMessageSize (juce::uint32 size)
{
    if (auto* p = xdataPayload ("XsetupFullMessageSize"))
        p->XsetupFullMessageSize (size);
}

void XHalvorinCPUDataLoadMessage::XreadDataSegment (juce::uint16 segment, const juce::uint8* source, juce::uint16 size)
{
    if (auto* p = xdataPayload ("XreadDataSegment"))
        p->XreadDataSegment (segment, source, size);
}

void XHalvorinCPUDataLoadMessage::XreadDataSegment (juce::uint16& segment, juce::uint8* destination, juce::uint16& size)
{
    // The payload's false result is dropped here, so a failed copy shows only as size 0. Without a
    // data-load payload, segment and size keep the caller's values.
    if (auto* p = xdataPayload ("XreadDataSegment"))
        p->XreadDataSegment (segment, destination, size);
}

void XHalvorinCPUDataLoadMessage::XgetDataSegmentSizeAndBufferFromMessage (juce::uint16& segment, juce::uint8*& data, juce::uint16& size)
{
    // N is read from the frame and passed down because the payload subtracts the 24 bytes ahead of
    // the data from it: N = 1048 leaves 1024.
    if (auto* p = xdataPayload ("XgetDataSegmentSizeAndBufferFromMessage"))
        p->XgetDataSegmentSizeAndBuffer (XreadMessageLength(), segment, data, size);
}

// --- preset information ----------------------------------------------------------------------

void XHalvorinCPUPresetInfoMultiRequestMessage::XloadMultiCommand (juce::uint16 firstPreset)
{
    if (firstPreset >= 70)
    {
        XUtility::XwriteLog (1, "XHalvorinCPUPresetInfoMultiRequestMessage->XloadMultiCommand: Invalid preset ID. Command aborted!");
        return;
    }
    XloadCommand (XHalvorinCPUCommands::XPRESET_INFO, firstPreset, 0);
    // Starting at 65, entry 0 asks for 65 and entries 1 to 4 for 66 to 69; the loop stops at 70
    // and leaves entries 5 to 9 unwritten.
    for (int j = 1; j < XNUM_ENTRIES && firstPreset + j < 70; ++j)
        xentry (j)->XloadCommand (XHalvorinCPUCommands::XPRESET_INFO, (juce::uint16) (firstPreset + j), 0);
}

juce::uint16 XHalvorinCPUPresetInfoMultiRequestMessage::XreadRequestedPreset (int k) const
{
    juce::uint16 command = 0, preset = 0, sequence = 0;
    if (auto* e = xentry (k))
        e->XreadCommand (command, preset, sequence);
    // A result of 0 can also mean a real request for preset 0.
    return preset;
}

void XHalvorinCPUPresetInfoMultiResponseMessage::XreadMultiPresetInfo (int firstPreset, juce::Array<juce::uint8>& statuses,
                                                                       juce::StringArray& texts, juce::StringArray& hashes) const
{
    if (firstPreset < 0)
        return;
    // The arrays are padded first because JUCE's set() appends when the index lies past the end,
    // which would put entries at the wrong preset. With firstPreset 60 they grow to 70 elements;
    // longer arrays are not cut.
    const int needed = firstPreset + XNUM_ENTRIES;
    while (statuses.size() < needed)
        statuses.add (0);
    while (texts.size() < needed)
        texts.add ({});
    while (hashes.size() < needed)
        hashes.add ({});

    for (int k = 0; k < XNUM_ENTRIES; ++k)
    {
        auto* e = xentry (k);
        if (e == nullptr)
            continue;
        // The stored values seed the locals, so a field that XreadPresetInfo leaves alone keeps
        // its earlier content.
        juce::uint8 status = statuses[firstPreset + k];
        juce::String text = texts[firstPreset + k], hash = hashes[firstPreset + k];
        e->XreadPresetInfo (status, text, hash);
        statuses.set (firstPreset + k, status);
        texts.set (firstPreset + k, text);
        hashes.set (firstPreset + k, hash);
    }
}

void XHalvorinCPUPresetInfoMultiResponseMessage::XloadPresetInfo (int k, juce::uint16 presetNumber, juce::uint8 status,
                                                                  const juce::String& text, const juce::String& hash)
{
    if (auto* e = xentry (k))
    {
        // The entry carries the reply code 0x800F, which is 0x000F with bit 15 set.
        e->XloadCommand (XHalvorinCPUCommands::XreplyOf (XHalvorinCPUCommands::XPRESET_INFO), presetNumber, 0);
        e->XloadPresetInfo (status, text, hash);
    }
}

// --- PC data ---------------------------------------------------------------------------------

XHalvorinCPUPCDataLoadMessage::XHalvorinCPUPCDataLoadMessage()
{
    xsetPayload (std::make_unique<XHalvorinCPUPCDataLoadPayload>());
}

void XHalvorinCPUPCDataLoadMessage::XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size)
{
    // The base call goes first because it takes the buffer that the payload type is then written
    // into.
    XHalvorinCPUMessage::XinitializeMessage (offset, buffer, size);
    xwritePayloadType (XPAYLOAD_PC_DATA);
}

void XHalvorinCPUPCDataLoadMessage::XloadData (const juce::String& name, const juce::uint8* data, juce::uint32 length)
{
    auto* p = dynamic_cast<XHalvorinCPUPCDataLoadPayload*> (XgetPayload());
    if (p == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinCPUPCDataLoadMessage->XloadData: Null payload. Command aborted!");
        return;
    }
    // The payload writes name and length before it tries the data, so after this failure the frame
    // already announces bytes it does not hold.
    if (! p->XloadData (name, data, length))
        XUtility::XwriteLogString (1, "XHalvorinCPUPCDataLoadMessage->XloadData: Data of " + juce::String (length)
                                          + " bytes does not fit the message buffer");
}

void XHalvorinCPUPCDataLoadMessage::XgetDataSizeAndBufferFromMessage (juce::String& name, juce::uint8*& data, juce::uint32& length) const
{
    auto* p = dynamic_cast<XHalvorinCPUPCDataLoadPayload*> (XgetPayload());
    if (p == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinCPUPCDataLoadMessage->XgetDataSizeAndBufferFromMessage: Null payload. Command aborted!");
        return;
    }
    // No data is copied: the pointer leads to the payload's own data field, so it must not outlive
    // the frame buffer.
    p->XgetDataSizeAndBuffer (name, data, length);
}
