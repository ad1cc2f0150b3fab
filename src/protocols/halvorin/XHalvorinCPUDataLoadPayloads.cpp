/*
 * Moves data between callers and the data field of a bound frame, either one numbered segment at a
 * time or as a whole named file. Sizes read from a frame are limited to the bytes present before
 * they are returned. The current data size set by the segment methods feeds XgetPayloadSize, so
 * each call also changes the size the payload reports.
 */
#include "protocols/halvorin/XHalvorinCPUDataLoadPayloads.h"

bool XHalvorinCPUDataLoadPayload::XreadDataSegment (juce::uint16 segment, const juce::uint8* source, juce::uint16 size)
{
    XloadPayloadNubmer (segment);
    // Set before the copy and kept if it fails, so the reported payload size still includes the
    // bytes that did not fit.
    xcurrentDataSize = size;
    return size == 0 || xwriteBytes (XWORDS_SIZE, source, size);
}

bool XHalvorinCPUDataLoadPayload::XreadDataSegment (juce::uint16& segment, juce::uint8* destination, juce::uint16& size)
{
    segment = XgetPayloadNumber();
    const juce::uint64 start = (juce::uint64) segment * xsegmentSize;
    juce::uint64 count = xsegmentSize;
    // With a full size of 2500 and 1024-byte segments, segment 2 starts at 2048 and has 452 bytes;
    // segment 3 starts at 3072 and has none.
    if (start + xsegmentSize > xfullSize)
        count = start < xfullSize ? xfullSize - start : 0;

    if (count == 0 || ! xreadBytes (XWORDS_SIZE, destination, (juce::uint32) count))
    {
        size = 0;
        xcurrentDataSize = 0;
        return false;
    }
    size = (juce::uint16) count;
    xcurrentDataSize = size;
    return true;
}

void XHalvorinCPUDataLoadPayload::XgetDataSegmentSizeAndBuffer (juce::uint16 messageLength, juce::uint16& segment,
                                                               juce::uint8*& data, juce::uint16& size)
{
    // Both subtractions are guarded because unsigned values would wrap on a short frame. If N =
    // 1048 claims 1024 bytes but only 506 are available, the size becomes 500.
    const juce::uint32 present = XgetAvailableBytes() > XWORDS_SIZE ? XgetAvailableBytes() - XWORDS_SIZE : 0;
    const juce::uint32 claimed = messageLength > 24 ? (juce::uint32) messageLength - 24 : 0;
    xcurrentDataSize = (juce::uint16) juce::jmin (claimed, present);
    segment = XgetPayloadNumber();
    size = xcurrentDataSize;
    data = xfield (XWORDS_SIZE, 0);
}

juce::uint32 XHalvorinCPUPCDataLoadPayload::XgetExtendedPayloadSize() const
{
    juce::uint32 length = 0;
    xread32 (38, length);
    // The sum is made in 64 bits because 42 + length can pass 32 bits. The cap leaves room for the
    // 18 further bytes counted in L.
    return (juce::uint32) juce::jmin<juce::uint64> ((juce::uint64) XHEAD_SIZE + length, 0xFFFFFFFFull - 18);
}

bool XHalvorinCPUPCDataLoadPayload::XloadData (const juce::String& name, const juce::uint8* data, juce::uint32 length)
{
    xwriteText (6, 32, name);
    xwrite32 (38, length);
    return length == 0 || xwriteBytes (XHEAD_SIZE, data, length);
}

void XHalvorinCPUPCDataLoadPayload::XgetDataSizeAndBuffer (juce::String& name, juce::uint8*& data, juce::uint32& length) const
{
    xreadText (6, 32, name);
    juce::uint32 claimed = 0;
    xread32 (38, claimed);
    const juce::uint32 present = XgetAvailableBytes() > XHEAD_SIZE ? XgetAvailableBytes() - XHEAD_SIZE : 0;
    // A length field of 5000 with 1042 bytes available gives 1000.
    length = juce::jmin (claimed, present);
    data = xfield (XHEAD_SIZE, 0);
}
