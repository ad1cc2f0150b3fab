#pragma once
#include "protocols/halvorin/XHalvorinCPUDataLoadPayloads.h"
#include "protocols/halvorin/XHalvorinCPUPayloads.h"
#include "protocols/halvorin/XHalvorinMessage.h"
#include <array>

// Segments of a transfer. XHalvorinCPUDataLoadMessage has no payload of its
// own; the eight segment classes install theirs (segment size in brackets):
// netlist (1024), schematic (512), preset (512), mini panel (1024), 3rd-party
// configuration (512), firmware (512), zipped firmware (4096), file (4096).
// Their operations log "XHalvorinCPUDataLoadMessage->" the name and ": Null
// payload. Command aborted!" when the payload is not a data-load payload.
class XHalvorinCPUDataLoadMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUDataLoadMessage() = default;

    void XsetupCurrentDataSize (juce::uint16 size);
    void XsetupFullMessageSize (juce::uint32 size);
    // Sending: segment number, size and bytes (see XHalvorinCPUDataLoadPayload).
    void XreadDataSegment (juce::uint16 segment, const juce::uint8* source, juce::uint16 size);
    // Receiving: segment number and size out, size bytes to the destination.
    void XreadDataSegment (juce::uint16& segment, juce::uint8* destination, juce::uint16& size);
    // On a received frame: the current data size becomes N - 24 (at most the
    // bytes present); segment, data field and size out.
    void XgetDataSegmentSizeAndBufferFromMessage (juce::uint16& segment, juce::uint8*& data, juce::uint16& size);

protected:
    XHalvorinCPUDataLoadPayload* xdataPayload (const char* operation) const;
};

#define XHALVORIN_SEGMENT_MESSAGE(ClassName, PayloadClass)                       \
    class ClassName : public XHalvorinCPUDataLoadMessage                         \
    {                                                                            \
    public:                                                                      \
        ClassName() { xsetPayload (std::make_unique<PayloadClass>()); }          \
    };

XHALVORIN_SEGMENT_MESSAGE (XHalvorinCPUNetlistLoadMessage, XHalvorinCPUNetlistLoadPayload)
XHALVORIN_SEGMENT_MESSAGE (XHalvorinCPUSchematicLoadMessage, XHalvorinCPUSchematicLoadPayload)
XHALVORIN_SEGMENT_MESSAGE (XHalvorinCPUPresetLoadMessage, XHalvorinCPUPresetLoadPayload)
XHALVORIN_SEGMENT_MESSAGE (XHalvorinCPUPanelMiniLoadMessage, XHalvorinCPUPanelMiniLoadPayload)
XHALVORIN_SEGMENT_MESSAGE (XHalvorinCPU3rdPartyConfigLoadMessage, XHalvorinCPU3rdPartyConfigLoadPayload)
XHALVORIN_SEGMENT_MESSAGE (XHalvorinCPUFirmwareLoadMessage, XHalvorinCPUFirmwareLoadPayload)
XHALVORIN_SEGMENT_MESSAGE (XHalvorinCPUZipFirmwareLoadMessage, XHalvorinCPUZipFirmwareLoadPayload)
XHALVORIN_SEGMENT_MESSAGE (XHalvorinCPUFileLoadMessage, XHalvorinCPUFileLoadPayload)

#undef XHALVORIN_SEGMENT_MESSAGE

// Ten payloads one after the other from frame offset 19: the main one and
// nine further ones, all counted in the message length and buffer size.
template <typename Entry>
class XHalvorinCPUTenPayloadMessage : public XHalvorinCPUMessage
{
public:
    static constexpr int XNUM_ENTRIES = 10;

    juce::uint16 XgetMessageLength() const override { return (juce::uint16) (XHEADER_SIZE + XNUM_ENTRIES * entrySize()); }
    juce::uint16 XgetBufferSize() const override { return (juce::uint16) (XFRAME_OVERHEAD + XNUM_ENTRIES * entrySize()); }

    void XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size) override
    {
        XHalvorinCPUMessage::XinitializeMessage (offset, buffer, size);
        juce::uint32 bufferSize = 0;
        auto* bound = XgetBuffer (bufferSize);
        for (auto& further : xfurther)
        {
            if (bound != nullptr)
                further.XinitializePayload (bound, bufferSize, offset);
            else
                further.XunbindPayload();
        }
    }

protected:
    XHalvorinCPUTenPayloadMessage() { xsetPayload (std::make_unique<Entry>()); }

    // Entry k: 0 the main payload, 1 to 9 the further ones.
    Entry* xentry (int k) const
    {
        if (k == 0)
            return dynamic_cast<Entry*> (XgetPayload());
        return k > 0 && k < XNUM_ENTRIES ? const_cast<Entry*> (&xfurther[(size_t) k - 1]) : nullptr;
    }

private:
    static juce::uint32 entrySize() { return Entry().XgetMaxPayloadSize(); }

    std::array<Entry, XNUM_ENTRIES - 1> xfurther;
};

// Ten preset-information requests (0x000F), N = 78.
class XHalvorinCPUPresetInfoMultiRequestMessage : public XHalvorinCPUTenPayloadMessage<XHalvorinCPUPayload>
{
public:
    XHalvorinCPUPresetInfoMultiRequestMessage() = default;

    // Requests for presets firstPreset to firstPreset + 9, none past 69 (those
    // keep their zeros). 70 or more: logged, nothing written.
    void XloadMultiCommand (juce::uint16 firstPreset);
    // The preset number of request k (0 to 9); 0 when not there.
    juce::uint16 XreadRequestedPreset (int k) const;
};

// Ten preset-information entries, N = 728.
class XHalvorinCPUPresetInfoMultiResponseMessage : public XHalvorinCPUTenPayloadMessage<XHalvorinCPUPresetInfoPayload>
{
public:
    XHalvorinCPUPresetInfoMultiResponseMessage() = default;

    // Entry k (0 to 9) stored at index firstPreset + k; the arrays grow to
    // firstPreset + 10 elements when shorter.
    void XreadMultiPresetInfo (int firstPreset, juce::Array<juce::uint8>& statuses,
                               juce::StringArray& texts, juce::StringArray& hashes) const;
    // Entry k (0 to 9), words and fields.
    void XloadPresetInfo (int k, juce::uint16 presetNumber, juce::uint8 status,
                          const juce::String& text, const juce::String& hash);
};

// A whole PC-panel data file in one extended frame (payload type 3). Its
// length and buffer size are 0xFFFF: it takes a caller buffer and is completed
// with XupdateExtendedMessageLengthAndCRC (L = 60 + data length).
class XHalvorinCPUPCDataLoadMessage : public XHalvorinCPUMessage
{
public:
    XHalvorinCPUPCDataLoadMessage();

    juce::uint16 XgetMessageLength() const override { return XEXTENDED_MARK; }
    juce::uint16 XgetBufferSize() const override { return XEXTENDED_MARK; }
    void XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size) override;

    void XloadData (const juce::String& name, const juce::uint8* data, juce::uint32 length);
    void XgetDataSizeAndBufferFromMessage (juce::String& name, juce::uint8*& data, juce::uint32& length) const;
};
