#include "model/XModelXml.h"
#include "core/util/XXmlBytes.h"
#include "core/util/XUtility.h"
#include <array>
#include <charconv>

namespace
{
    // An optional minus sign and at least one digit, with at most one point
    // among the digits when allowed, and nothing else: a text the full checks
    // below would accept unchanged.
    bool isPlainNumber (const juce::String& text, bool allowPoint)
    {
        auto p = text.getCharPointer();
        if (*p == '-')
            ++p;
        bool digit = false, point = false;
        for (; ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c >= '0' && c <= '9')
                digit = true;
            else if (c == '.' && allowPoint && ! point)
                point = true;
            else
                return false;
        }
        return digit;
    }

    // The bytes that are not plain ASCII needing no escape: control
    // characters, the five special characters, and every byte of a
    // non-ASCII character (decoded and tested below).
    constexpr auto notPlainAscii = [] {
        std::array<unsigned char, 256> table {};
        for (int c = 0; c < 256; ++c)
            table[(size_t) c] = c < 0x20 || c >= 0x80 ? 1 : 0;
        for (const unsigned char c : { '&', '"', '\'', '<', '>' })
            table[c] = 1;
        return table;
    }();

    // Whether the text holds nothing that escaping would change.
    bool needsNoEscaping (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c < 0x20 || c == '&' || c == '"' || c == '\'' || c == '<' || c == '>')
                return false;
        }
        return true;
    }
}

bool XModelXml::XwriteEscapedAttribute (juce::OutputStream& out, std::string_view name, const juce::String& value)
{
    // Most values are ASCII without a character to escape: one pass over
    // their bytes finds that and their length, and they go out as they are.
    const char* bytes = value.toRawUTF8();
    size_t length = 0;
    unsigned char special = 0;
    for (; bytes[length] != 0; ++length)
        special |= notPlainAscii[(unsigned char) bytes[length]];
    if (special == 0)
        return XwriteXmlAttributeBytes (out, name, bytes, length);

    if (needsNoEscaping (value))
        return XwriteAttribute (out, name, value);
    return XwriteAttribute (out, name, XescapeControlCharacters (XUtility::XescapeXMLText (value)));
}

juce::String XModelXml::XescapeControlCharacters (const juce::String& text)
{
    bool any = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20)
        {
            any = true;
            break;
        }
    if (! any)
        return text;

    juce::String result;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < 0x20)
            result << "&#" << (int) c << ";";
        else
            result << juce::String::charToString (c);
    }
    return result;
}

int XModelXml::XreadInt (const juce::XmlElement& element, const char* name, int defaultValue)
{
    // A missing attribute and an empty one both give the default.
    const auto& raw = element.getStringAttribute (name);
    if (raw.isEmpty())
        return defaultValue;
    // The common form, digits with an optional minus sign, is read without copies.
    if (isPlainNumber (raw, false))
        return XUtility::XreadLeadingInteger (raw);
    auto text = raw.trim();
    const auto digits = text.startsWithChar ('+') ? text.substring (1) : text;
    if (! XUtility::XisIntegerNumber (digits) || digits == "-")
        return defaultValue;
    return XUtility::XreadLeadingInteger (text);
}

double XModelXml::XreadDouble (const juce::XmlElement& element, const char* name, double defaultValue)
{
    const auto& raw = element.getStringAttribute (name);
    if (raw.isEmpty())
        return defaultValue;
    if (isPlainNumber (raw, true))
        return XUtility::XreadLeadingDouble (raw);
    auto text = raw.trim();
    const auto digits = text.startsWithChar ('+') ? text.substring (1) : text;
    if (! XUtility::XisDecimalNumber (digits) || ! digits.containsAnyOf ("0123456789"))
        return defaultValue;
    return XUtility::XreadLeadingDouble (text);
}

bool XModelXml::XreadTrueFlag (const juce::XmlElement& element, const char* name)
{
    return element.getStringAttribute (name) == "TRUE";
}

juce::String XModelXml::XreadText (const juce::XmlElement& element, const char* name, const juce::String& defaultValue)
{
    // One search for a value that is there; a second only to tell an empty value from none.
    const auto& text = element.getStringAttribute (name);
    if (text.isNotEmpty() || element.hasAttribute (name))
        return text;
    return defaultValue;
}
