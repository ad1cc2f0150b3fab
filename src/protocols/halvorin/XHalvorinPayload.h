#pragma once
#include "core/Juce.h"

// The payload of an older-family frame: the bytes between the 19-byte header
// (start byte and header fields) and the end byte. A payload owns no memory;
// it is bound to the message's frame buffer and reads and writes its wire
// fields there, big-endian, until the buffer is released or rebound.
//
// Every field access is checked against the bytes bound: a field that does not
// lie wholly inside them is neither written nor read (a reader then leaves its
// outputs as they were). A payload bound to a received frame therefore never
// reads past the frame, however short the frame is.
//
//     payload.XinitializePayload (buffer, size, offset);   // binds at buffer + offset,
//                                                          // offset += bytes bound
class XHalvorinPayload
{
public:
    XHalvorinPayload() = default;
    virtual ~XHalvorinPayload() = default;

    XHalvorinPayload (const XHalvorinPayload&) = delete;
    XHalvorinPayload& operator= (const XHalvorinPayload&) = delete;

    // --- virtual operations, in their fixed order ------------------------------------------

    // Binds the payload at buffer + offset. The bytes available to it run up to
    // the end byte's place, the last byte of the buffer (none for a null buffer
    // or an offset past it). Advances the offset by XgetBindSize().
    virtual void XinitializePayload (juce::uint8* buffer, juce::uint32 size, juce::uint16& offset);
    // The payload's current size on the wire.
    virtual juce::uint32 XgetPayloadSize() const { return 0; }
    // The largest size it can take.
    virtual juce::uint32 XgetMaxPayloadSize() const { return 0; }
    // The size an extended frame counts.
    virtual juce::uint32 XgetExtendedPayloadSize() const { return 0; }

    // --- binding ------------------------------------------------------------------------------

    // The bytes one binding takes from the buffer (the maximum size).
    virtual juce::uint32 XgetBindSize() const { return XgetMaxPayloadSize(); }
    bool XisBound() const { return xdata != nullptr; }
    // Bytes of the buffer from the payload's start up to the end byte's place.
    juce::uint32 XgetAvailableBytes() const { return xavailable; }
    // Forgets the buffer.
    void XunbindPayload() { xdata = nullptr; xavailable = 0; }

protected:
    // The field of the given payload offset and size, or null when it does not
    // lie wholly inside the bytes available.
    juce::uint8* xfield (juce::uint32 offset, juce::uint32 size) const
    {
        if (xdata == nullptr || (juce::uint64) offset + size > xavailable)
            return nullptr;
        return xdata + offset;
    }

    // Big-endian words at payload offsets; reads give false (and leave the
    // output) and writes do nothing when the field is not available.
    // (The word accessors are inline: a multi frame's count word is read once an entry.)
    bool xwrite16 (juce::uint32 offset, juce::uint16 value)
    {
        auto* p = xfield (offset, 2);
        if (p == nullptr)
            return false;
        p[0] = (juce::uint8) (value >> 8);
        p[1] = (juce::uint8) value;
        return true;
    }
    bool xread16 (juce::uint32 offset, juce::uint16& value) const
    {
        const auto* p = xfield (offset, 2);
        if (p == nullptr)
            return false;
        value = (juce::uint16) ((p[0] << 8) | p[1]);
        return true;
    }
    bool xwrite32 (juce::uint32 offset, juce::uint32 value);
    bool xread32 (juce::uint32 offset, juce::uint32& value) const;
    bool xwrite8 (juce::uint32 offset, juce::uint8 value);
    bool xread8 (juce::uint32 offset, juce::uint8& value) const;
    // Fixed-width text: the text's UTF-8 bytes, at most the width, zero-filled.
    bool xwriteText (juce::uint32 offset, juce::uint32 width, const juce::String& text);
    // The bytes up to the first zero (or 0xFF) within the width.
    bool xreadText (juce::uint32 offset, juce::uint32 width, juce::String& text) const;
    // Raw bytes; a null source or destination copies nothing.
    bool xwriteBytes (juce::uint32 offset, const void* source, juce::uint32 size);
    bool xreadBytes (juce::uint32 offset, void* destination, juce::uint32 size) const;

    juce::uint8* xdata = nullptr;
    juce::uint32 xavailable = 0;
};

// The CPU payload: three big-endian words, command, preset number and payload
// sequence, at payload offsets 0, 2 and 4; every CPU payload class adds its
// fields from offset 6.
class XHalvorinCPUPayload : public XHalvorinPayload
{
public:
    static constexpr juce::uint32 XWORDS_SIZE = 6;

    juce::uint32 XgetPayloadSize() const override { return XWORDS_SIZE; }
    juce::uint32 XgetMaxPayloadSize() const override { return XWORDS_SIZE; }

    void XloadCommand (juce::uint16 command, juce::uint16 presetNumber, juce::uint16 payloadSequence);
    void XreadCommand (juce::uint16& command, juce::uint16& presetNumber, juce::uint16& payloadSequence) const;
    // The third word alone.
    void XloadPayloadNubmer (juce::uint16 payloadSequence);
    juce::uint16 XgetPayloadNumber() const;
};
