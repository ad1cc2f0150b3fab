#include "model/XModelXml.h"
#include "core/util/XUtility.h"
#include <charconv>
#include <cstring>
#include <string>

namespace
{
    // " NAME=\"value\"" assembled in one buffer and written with one write.
    bool writeAttributeBytes (juce::OutputStream& out, const char* name, const char* value, size_t valueBytes)
    {
        const auto nameBytes = std::strlen (name);
        std::string text;
        text.reserve (nameBytes + valueBytes + 4);
        text += ' ';
        text.append (name, nameBytes);
        text += "=\"";
        text.append (value, valueBytes);
        text += '"';
        return out.write (text.data(), text.size());
    }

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

bool XModelXml::XwriteAttribute (juce::OutputStream& out, const char* name, const juce::String& value)
{
    return writeAttributeBytes (out, name, value.toRawUTF8(), value.getNumBytesAsUTF8());
}

bool XModelXml::XwriteEscapedAttribute (juce::OutputStream& out, const char* name, const juce::String& value)
{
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

bool XModelXml::XwriteAttribute (juce::OutputStream& out, const char* name, int value)
{
    char digits[16];
    const auto end = std::to_chars (digits, digits + sizeof (digits), value).ptr;
    return writeAttributeBytes (out, name, digits, (size_t) (end - digits));
}

int XModelXml::XreadInt (const juce::XmlElement& element, const char* name, int defaultValue)
{
    if (! element.hasAttribute (name))
        return defaultValue;
    auto text = element.getStringAttribute (name).trim();
    const auto digits = text.startsWithChar ('+') ? text.substring (1) : text;
    if (! XUtility::XisIntegerNumber (digits) || digits == "-")
        return defaultValue;
    return XUtility::XreadLeadingInteger (text);
}

double XModelXml::XreadDouble (const juce::XmlElement& element, const char* name, double defaultValue)
{
    if (! element.hasAttribute (name))
        return defaultValue;
    auto text = element.getStringAttribute (name).trim();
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
    return element.hasAttribute (name) ? element.getStringAttribute (name) : defaultValue;
}
