/*
 * Turns attribute texts into numbers, flags and strings for the definition readers, writes
 * attributes back, and tells whether a log level is active. Reading never reports an error:
 * missing or malformed text simply becomes 0, false or an empty string, so a caller that must tell
 * absence from zero has to check for the attribute itself.
 */
#include "definitions/XDefinitionXml.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include <algorithm>
#include <limits>

bool XDefinitionXml::XisTag (const juce::XmlElement& element, const char* tagName)
{
    return element.getTagName().equalsIgnoreCase (tagName);
}

int XDefinitionXml::XparseInteger (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;

    // A long digit run saturates at the int range.
    const juce::int64 limit = negative ? -(juce::int64) std::numeric_limits<int>::min()
                                       : (juce::int64) std::numeric_limits<int>::max();
    juce::int64 value = 0;
    // Clamping after each digit keeps the 64-bit value from overflowing however long the run is.
    // The negative limit is one larger, so "-99999999999" stops at 2147483648 and returns the
    // lowest int.
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = std::min (limit, value * 10 + (c - '0'));
    return (int) (negative ? -value : value);
}

int XDefinitionXml::XreadInteger (const juce::XmlElement& element, const char* attributeName)
{
    return XparseInteger (element.getStringAttribute (attributeName));
}

int XDefinitionXml::XparseHexInteger (const juce::String& text)
{
    // Unsigned, so that extra digits shift out at the top: "123456789" gives 0x23456789, and
    // "FFFFFFFF" returns -1. A minus sign is skipped like any other character.
    juce::uint32 value = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue (*p);
        if (digit >= 0)
            value = (value << 4) | (juce::uint32) digit;
    }
    return (int) value;
}

int XDefinitionXml::XreadHexInteger (const juce::XmlElement& element, const char* attributeName)
{
    return XparseHexInteger (element.getStringAttribute (attributeName));
}

bool XDefinitionXml::XreadFlag (const juce::XmlElement& element, const char* attributeName)
{
    return element.getStringAttribute (attributeName) == "TRUE";
}

juce::String XDefinitionXml::XreadText (const juce::XmlElement& element, const char* attributeName)
{
    return element.getStringAttribute (attributeName);
}

bool XDefinitionXml::XwriteAttribute (juce::OutputStream& stream, const char* attributeName, const juce::String& value)
{
    return XwriteXmlAttributeBytes (stream, attributeName, value.toRawUTF8(), value.getNumBytesAsUTF8());
}

bool XDefinitionXml::XisLogLevelWritten (int level)
{
    // At threshold 3, levels up to 3 pass and 4 does not; at 5 nothing passes, although the
    // comparison alone would let levels up to 5 through.
    const int threshold = XUtility::XgetLogThreshold();
    return threshold != 5 && level <= threshold;
}
