/*
 * Converts attribute and value texts of a protocol description to numbers, bytes and list pieces,
 * and back to text for writing. The functions keep no state, and the parsers report no errors but
 * return whatever they could read. Typed values branch on the same text-type test in both
 * directions, and the write functions pass on the stream's result so that callers can stop at a
 * failure.
 */
#include "protocols/generic/XGenericXml.h"
#include "core/util/XUtility.h"
#include "records/XDeviceGenericParameterID.h"
#include "core/util/XUtilityText.h"
#include <limits>

bool XGenericXml::XisTag (const juce::XmlElement& element, const char* tagName)
{
    return element.getTagName().equalsIgnoreCase (tagName);
}

int XGenericXml::XparseInteger (const juce::String& text)
{
    return XUtility::XparseHeaderInteger (text);
}

juce::int64 XGenericXml::XparseInteger64 (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    // Accumulated as a magnitude; the negative end is one further out.
    const juce::uint64 limit = negative ? (juce::uint64) std::numeric_limits<juce::int64>::max() + 1
                                        : (juce::uint64) std::numeric_limits<juce::int64>::max();
    juce::uint64 value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = (juce::uint64) (*p - '0');
        // Tested before multiplying, so the sum cannot wrap. For the positive limit,
        // 922337203685477580 followed by 7 still fits, while 8 makes the bound one smaller and
        // gives the limit. Once there, further digits leave it unchanged.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    // Negated while unsigned, because the magnitude of the lowest 64-bit value has no positive
    // signed counterpart.
    return negative ? (juce::int64) (0 - value) : (juce::int64) value;
}

juce::uint32 XGenericXml::XparseHex (const juce::String& text)
{
    juce::uint32 value = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue (*p);
        // "0x1F" gives 31: the leading 0 adds nothing, the x is skipped, and 1 and F give 16 + 15.
        if (digit >= 0)
            value = (value << 4) + (juce::uint32) digit;
    }
    return value;
}

juce::StringArray XGenericXml::XsplitList (const juce::String& text)
{
    juce::StringArray pieces;
    auto start = text.getCharPointer();
    // The terminator is handled as a separator, so the last piece is added before the loop ends
    // and the pointer never moves past the end.
    for (auto p = start;; ++p)
    {
        const auto c = *p;
        if (c == 0 || c == ' ' || c == '\r' || c == '\n' || c == '\t')
        {
            pieces.add (juce::String (start, p));
            if (c == 0)
                break;
            start = p + 1;
        }
    }
    return pieces;
}

int XGenericXml::XreadInteger (const juce::XmlElement& element, const char* attributeName, int absent)
{
    // The default stands in for a missing attribute only; one that is present but empty is parsed
    // and gives 0.
    if (! element.hasAttribute (attributeName))
        return absent;
    return XparseInteger (element.getStringAttribute (attributeName));
}

bool XGenericXml::XreadFlag (const juce::XmlElement& element, const char* attributeName)
{
    // A missing attribute reads as empty text and so counts as false, as does "true" in lower
    // case.
    return element.getStringAttribute (attributeName) == "TRUE";
}

bool XGenericXml::XwriteAttribute (juce::OutputStream& stream, const char* attributeName, const juce::String& value)
{
    return XUtility::XwriteStringToStream (stream, juce::String (" ") + attributeName + "=\"" + value + "\"");
}

bool XGenericXml::XwriteText (juce::OutputStream& stream, const juce::String& text)
{
    return XUtility::XwriteStringToStream (stream, text);
}

juce::String XGenericXml::XhexPairs (const void* bytes, int count)
{
    if (bytes == nullptr || count < 1)
        return {};
    // A group size of 1 puts the blank between bytes: 0x0A and 0xFF give "0a ff".
    return juce::String::toHexString (bytes, count, 1).toLowerCase();
}

juce::MemoryBlock XGenericXml::XtypedTextToBytes (const juce::String& text, int fieldDataType)
{
    juce::MemoryBlock bytes;
    if (text.isEmpty())
        return bytes;
    if (XisTextType (fieldDataType))
    {
        // The byte count leaves out the terminating zero, so only the characters themselves become
        // part of the value.
        bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return bytes;
    }
    return XDeviceGenericParameterID::XhexByteTextToBytes (text);
}

juce::String XGenericXml::XbytesToTypedText (const void* bytes, int count, int fieldDataType)
{
    if (bytes == nullptr || count < 1)
        return {};
    if (XisTextType (fieldDataType))
        return XUtilityText::XtextFromDeviceBytes (bytes, (size_t) count);
    return XhexPairs (bytes, count);
}
