#pragma once
#include "protocols/halvorin/XHalvorinPayload.h"

// Segments of a transfer: the three CPU words (the sequence word is the
// segment number from 0, the preset number word the preset of a preset
// transfer), then up to one segment of data from offset 6. Beside the wire the
// payload keeps the segment size (set by the class), the data bytes of this
// message and the size of the whole transfer.
class XHalvorinCPUDataLoadPayload : public XHalvorinCPUPayload
{
public:
    XHalvorinCPUDataLoadPayload() : XHalvorinCPUDataLoadPayload (0) {}

    juce::uint32 XgetPayloadSize() const override { return XWORDS_SIZE + xcurrentDataSize; }
    juce::uint32 XgetMaxPayloadSize() const override { return XWORDS_SIZE + xsegmentSize; }

    juce::uint16 XgetSegmentSize() const { return xsegmentSize; }
    juce::uint16 XgetCurrentDataSize() const { return xcurrentDataSize; }
    juce::uint32 XgetFullMessageSize() const { return xfullSize; }
    void XsetupCurrentDataSize (juce::uint16 size) { xcurrentDataSize = size; }
    void XsetupFullMessageSize (juce::uint32 size) { xfullSize = size; }

    // Sending: the segment number into the sequence word, the size as the
    // current data size and the bytes into the data field. Bytes that do not
    // fit the buffer are not copied (the length update then fails).
    bool XreadDataSegment (juce::uint16 segment, const juce::uint8* source, juce::uint16 size);
    // Receiving: segment from the sequence word; size the segment size, or
    // what remains of the whole transfer for the last one; copies size bytes to
    // the destination. A segment at or beyond the end of the transfer, or data
    // the frame does not hold, copies nothing and gives size 0 (false).
    bool XreadDataSegment (juce::uint16& segment, juce::uint8* destination, juce::uint16& size);
    // A received frame whose length is N: the current data size becomes N - 24,
    // at most the bytes present; outputs the segment number, the data field and
    // the size.
    void XgetDataSegmentSizeAndBuffer (juce::uint16 messageLength, juce::uint16& segment,
                                       juce::uint8*& data, juce::uint16& size);

protected:
    explicit XHalvorinCPUDataLoadPayload (juce::uint16 segmentSize) : xsegmentSize (segmentSize) {}

private:
    const juce::uint16 xsegmentSize;
    juce::uint16 xcurrentDataSize = 0;
    juce::uint32 xfullSize = 0;
};

#define XHALVORIN_SEGMENT_PAYLOAD(ClassName, segmentSize)                        \
    class ClassName : public XHalvorinCPUDataLoadPayload                         \
    {                                                                            \
    public:                                                                      \
        static constexpr juce::uint16 XSEGMENT_SIZE = segmentSize;               \
        ClassName() : XHalvorinCPUDataLoadPayload (XSEGMENT_SIZE) {}             \
    };

XHALVORIN_SEGMENT_PAYLOAD (XHalvorinCPUNetlistLoadPayload, 1024)
XHALVORIN_SEGMENT_PAYLOAD (XHalvorinCPUSchematicLoadPayload, 512)
XHALVORIN_SEGMENT_PAYLOAD (XHalvorinCPUPresetLoadPayload, 512)
XHALVORIN_SEGMENT_PAYLOAD (XHalvorinCPUPanelMiniLoadPayload, 1024)
XHALVORIN_SEGMENT_PAYLOAD (XHalvorinCPU3rdPartyConfigLoadPayload, 512)
XHALVORIN_SEGMENT_PAYLOAD (XHalvorinCPUFirmwareLoadPayload, 512)
XHALVORIN_SEGMENT_PAYLOAD (XHalvorinCPUZipFirmwareLoadPayload, 4096)
XHALVORIN_SEGMENT_PAYLOAD (XHalvorinCPUFileLoadPayload, 4096)

#undef XHALVORIN_SEGMENT_PAYLOAD

// A whole PC-panel data file in one extended frame: 6 name (32), 38 data
// length (4), 42 the data. Its size is 42; the extended frame counts 42 plus
// the data length in the buffer, so L = 60 + data length. The preset and
// sequence words (frame offsets 21-24) carry L once the frame is completed.
class XHalvorinCPUPCDataLoadPayload : public XHalvorinCPUPayload
{
public:
    static constexpr juce::uint32 XHEAD_SIZE = 42;

    juce::uint32 XgetPayloadSize() const override { return XHEAD_SIZE; }
    juce::uint32 XgetMaxPayloadSize() const override { return XHEAD_SIZE; }
    juce::uint32 XgetExtendedPayloadSize() const override;

    // Name and length always (when bound); the data only when it fits the
    // buffer (false otherwise: the extended update then fails).
    bool XloadData (const juce::String& name, const juce::uint8* data, juce::uint32 length);
    // The name, where the data lies and its length, at most the bytes present.
    void XgetDataSizeAndBuffer (juce::String& name, juce::uint8*& data, juce::uint32& length) const;
};
