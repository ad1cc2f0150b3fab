/*
 * Decodes device bytes in one pass into a zero-terminated UTF-32 buffer and builds the string from
 * that. Each step takes either a whole sequence accepted by sequenceAt or a single byte at face
 * value, so the loop always moves forward.
 */
#include "records/XRecordText.h"
#include <vector>

namespace
{
    // The length (2 to 4) of the well-formed UTF-8 sequence starting at
    // bytes[i], or 0 when there is none; 'codePoint' gets its value.
    int sequenceAt (const juce::uint8* bytes, size_t size, size_t i, juce::juce_wchar& codePoint)
    {
        const juce::uint8 lead = bytes[i];
        int length = 0;
        juce::uint32 value = 0;
        juce::uint32 smallest = 0;
        // C0 and C1 could only start overlong forms, and leads above F4 would pass 10FFFF. For C3
        // A9 the lead leaves 3, and the next byte makes it (3 << 6) | 29 hex = E9.
        if (lead >= 0xC2 && lead <= 0xDF)      { length = 2; value = lead & 0x1Fu; smallest = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; value = lead & 0x0Fu; smallest = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; value = lead & 0x07u; smallest = 0x10000; }
        else
            return 0;

        if (size - i < (size_t) length)
            return 0;
        for (int k = 1; k < length; ++k)
        {
            const juce::uint8 b = bytes[i + (size_t) k];
            // A zero byte fails this test too, so no sequence reaches across the end of the text.
            if ((b & 0xC0u) != 0x80u)
                return 0;
            value = (value << 6) | (b & 0x3Fu);
        }
        // Rejects what the lead byte alone can't: E0 80 80 gives 0, below 800 hex, and ED A0 80
        // gives the surrogate D800.
        if (value < smallest || value > 0x10FFFFu || (value >= 0xD800u && value <= 0xDFFFu))
            return 0;
        codePoint = (juce::juce_wchar) value;
        return length;
    }
}

juce::String XRecordText::XtextFromBytes (const void* bytes, size_t numBytes)
{
    if (bytes == nullptr || numBytes == 0)
        return {};

    const auto* data = static_cast<const juce::uint8*> (bytes);
    std::vector<juce::juce_wchar> codePoints;
    // Each byte yields at most one code point, plus one place for the closing zero.
    codePoints.reserve (numBytes + 1);
    for (size_t i = 0; i < numBytes && data[i] != 0;)
    {
        juce::juce_wchar c = 0;
        if (data[i] < 0x80)
        {
            codePoints.push_back ((juce::juce_wchar) data[i]);
            ++i;
        }
        else if (const int length = sequenceAt (data, numBytes, i, c); length > 0)
        {
            codePoints.push_back (c);
            i += (size_t) length;
        }
        else
        {
            // Only this byte is consumed, so the one after it can still start a valid sequence.
            codePoints.push_back ((juce::juce_wchar) data[i]);
            ++i;
        }
    }
    codePoints.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (codePoints.data()));
}
