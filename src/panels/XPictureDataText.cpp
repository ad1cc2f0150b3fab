/*
 * Converts picture bytes to the framework's text form and back, treating the text as untrusted
 * input when it reads. Decoding checks the count, then the number of usable characters, and only
 * then allocates and unpacks the bits. The caller's block is replaced in one swap at the end, so a
 * refusal at an earlier step leaves it alone.
 */
#include "panels/XPictureDataText.h"
#include "core/util/XUtility.h"
#include <array>

namespace
{
    constexpr const char* alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    constexpr int firstCode = '+';
    constexpr int codeCount = 'z' - '+' + 1;

    // The six-bit value of each character from '+' to 'z'; characters of
    // that range outside the alphabet stand for 0.
    const std::array<int, codeCount>& decodingTable()
    {
        // Built once on first use. The array starts as zeros, which gives characters outside the
        // alphabet their value 0; 'A' lands at index 22 with value 1.
        static const auto table = []
        {
            std::array<int, codeCount> t {};
            for (int i = 0; i < 64; ++i)
                t[(size_t) (alphabet[i] - firstCode)] = i;
            return t;
        }();
        return table;
    }

    bool isDataCharacter (juce::juce_wchar c)
    {
        return c >= (juce::juce_wchar) firstCode && c < (juce::juce_wchar) (firstCode + codeCount);
    }
}

juce::String XPictureDataText::XencodePicture (const juce::MemoryBlock& bytes)
{
    return bytes.toBase64Encoding();
}

bool XPictureDataText::XdecodeText (const juce::String& text, juce::MemoryBlock& bytes)
{
    const int dot = text.indexOfChar ('.');
    // Refuses a missing dot and an empty count. Ten digits at most keep the number well inside 64
    // bits.
    if (dot <= 0 || dot > 10)
        return false;
    const auto countText = text.substring (0, dot);
    if (! countText.containsOnly ("0123456789"))
        return false;
    const juce::int64 count = countText.getLargeIntValue();
    if (count < 0 || count > XMAX_PICTURE_BYTES)
        return false;

    juce::int64 characters = 0;
    for (auto p = text.getCharPointer() + dot + 1; ! p.isEmpty(); ++p)
        if (isDataCharacter (*p))
            ++characters;
    // Two bytes need 16 bits, so three characters (18 bits) pass and two (12 bits) are refused.
    if (count * 8 > characters * 6)
        return false;

    juce::MemoryBlock decoded ((size_t) count, true);
    const auto& table = decodingTable();
    size_t bit = 0;
    const size_t totalBits = (size_t) count * 8;
    for (auto p = text.getCharPointer() + dot + 1; ! p.isEmpty() && bit < totalBits; ++p)
    {
        if (! isDataCharacter (*p))
            continue;
        // The last group may reach past the block, as with bits 12 to 17 of a two-byte picture;
        // setBitRange drops the bits beyond the end.
        decoded.setBitRange (bit, 6, table[(size_t) ((int) *p - firstCode)]);
        bit += 6;
    }
    bytes.swapWith (decoded);
    return true;
}

bool XPictureDataText::XdecodeAttribute (const juce::XmlElement& element, const char* attribute, juce::MemoryBlock& bytes)
{
    if (! element.hasAttribute (attribute))
        return false;
    if (XdecodeText (element.getStringAttribute (attribute), bytes))
        return true;
    XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                               juce::String ("XPictureDataText::XdecodeAttribute: Picture data refused in ") + attribute);
    return false;
}
