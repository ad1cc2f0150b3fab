#include "model/XModelXml.h"
#include "core/util/XUtility.h"

bool XModelXml::XwriteAttribute (juce::OutputStream& out, const char* name, const juce::String& value)
{
    return XUtility::XwriteStringToStream (out, juce::String (" ") + name + "=\"" + value + "\"");
}

bool XModelXml::XwriteEscapedAttribute (juce::OutputStream& out, const char* name, const juce::String& value)
{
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
    return XwriteAttribute (out, name, juce::String (value));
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
