/*
 * Binds a payload to its place in a frame buffer and moves bytes, 32-bit words, text and raw
 * blocks between callers and that place. Each accessor first asks xfield() for its range and gives
 * false, touching no memory, when the range is not wholly bound. The CPU words are built on the
 * same kind of accessor, so binding has to come first: on an unbound payload the loads do nothing.
 */
#include "protocols/halvorin/XHalvorinPayload.h"
#include "core/util/XUtility.h"
#include <cstring>

// With a 26-byte buffer and offset 19 the test is 19 < 25, so 6 bytes are available, just the
// three CPU words, and offset comes back as 25. Testing size > 0 first keeps size - 1 from
// wrapping. The offset advances even when nothing was bound.
void XHalvorinPayload::XinitializePayload (juce::uint8* buffer, juce::uint32 size, juce::uint16& offset)
{
    // The end byte takes the buffer's last place.
    if (buffer != nullptr && size > 0 && (juce::uint32) offset < size - 1)
    {
        xdata = buffer + offset;
        xavailable = size - 1 - offset;
    }
    else
    {
        XunbindPayload();
    }
    offset = (juce::uint16) (offset + XgetBindSize());
}

bool XHalvorinPayload::xwrite8 (juce::uint32 offset, juce::uint8 value)
{
    auto* p = xfield (offset, 1);
    if (p == nullptr)
        return false;
    p[0] = value;
    return true;
}

bool XHalvorinPayload::xread8 (juce::uint32 offset, juce::uint8& value) const
{
    const auto* p = xfield (offset, 1);
    if (p == nullptr)
        return false;
    value = p[0];
    return true;
}

bool XHalvorinPayload::xwrite32 (juce::uint32 offset, juce::uint32 value)
{
    auto* p = xfield (offset, 4);
    if (p == nullptr)
        return false;
    XUtility::XwriteUInt32BigEndian (value, p);
    return true;
}

bool XHalvorinPayload::xread32 (juce::uint32 offset, juce::uint32& value) const
{
    const auto* p = xfield (offset, 4);
    if (p == nullptr)
        return false;
    // The casts come before the shifts because a byte promoted to int could reach the sign bit at
    // 24.
    value = ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    return true;
}

bool XHalvorinPayload::xwriteText (juce::uint32 offset, juce::uint32 width, const juce::String& text)
{
    auto* p = xfield (offset, width);
    if (p == nullptr)
        return false;
    XUtility::XcopyTextToFixedField (reinterpret_cast<char*> (p), width, text);
    return true;
}

bool XHalvorinPayload::xreadText (juce::uint32 offset, juce::uint32 width, juce::String& text) const
{
    const auto* p = xfield (offset, width);
    if (p == nullptr)
        return false;
    text = XUtility::XgetTextFromFixedField (p, (int) width);
    return true;
}

bool XHalvorinPayload::xwriteBytes (juce::uint32 offset, const void* source, juce::uint32 size)
{
    auto* p = xfield (offset, size);
    if (p == nullptr || source == nullptr)
        return false;
    // memmove allows the source to overlap the frame.
    if (size > 0)
        std::memmove (p, source, size);
    return true;
}

bool XHalvorinPayload::xreadBytes (juce::uint32 offset, void* destination, juce::uint32 size) const
{
    const auto* p = xfield (offset, size);
    if (p == nullptr || destination == nullptr)
        return false;
    if (size > 0)
        std::memmove (destination, p, size);
    return true;
}

void XHalvorinCPUPayload::XloadCommand (juce::uint16 command, juce::uint16 presetNumber, juce::uint16 payloadSequence)
{
    xwrite16 (0, command);
    xwrite16 (2, presetNumber);
    xwrite16 (4, payloadSequence);
}

void XHalvorinCPUPayload::XreadCommand (juce::uint16& command, juce::uint16& presetNumber, juce::uint16& payloadSequence) const
{
    xread16 (0, command);
    xread16 (2, presetNumber);
    xread16 (4, payloadSequence);
}

void XHalvorinCPUPayload::XloadPayloadNubmer (juce::uint16 payloadSequence)
{
    xwrite16 (4, payloadSequence);
}

juce::uint16 XHalvorinCPUPayload::XgetPayloadNumber() const
{
    // Stays 0 when the third word is not available, since xread16() then leaves it alone.
    juce::uint16 value = 0;
    xread16 (4, value);
    return value;
}
