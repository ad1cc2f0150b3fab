#pragma once
#include "core/Juce.h"
#include "core/util/XXmlBytes.h"
#include <cstddef>
#include <string_view>

// Attribute writing and reading shared by the model objects. Every attribute
// is written as one text: a blank, the name, "=" and the value between double
// quotes. Readers take a missing or malformed value as the default given.
struct XModelXml
{
    XModelXml() = delete;

    // " NAME=\"value\"" as one write; the value as given. Names are mostly
    // literals: the writers are put in the caller, so their lengths are known
    // there.
    [[gnu::always_inline]] static bool XwriteAttribute (juce::OutputStream& out, std::string_view name, const juce::String& value)
    {
        const auto bytes = XxmlBytesOf (value);
        return XwriteXmlAttributeBytes (out, name, bytes.data(), bytes.size());
    }
    // A literal value ("TRUE", mostly), without making a string of it.
    template <size_t N>
    [[gnu::always_inline]] static bool XwriteAttribute (juce::OutputStream& out, std::string_view name, const char (&value)[N])
    {
        const std::string_view text (value);
        return XwriteXmlAttributeBytes (out, name, text.data(), text.size());
    }
    // The same with the XML special characters of the value replaced by
    // entities, and control characters (line breaks and tabs included) by
    // numeric references: written raw they would make the file unreadable or
    // be read back as blanks.
    static bool XwriteEscapedAttribute (juce::OutputStream& out, std::string_view name, const juce::String& value);
    static juce::String XescapeControlCharacters (const juce::String& text);
    [[gnu::always_inline]] static bool XwriteAttribute (juce::OutputStream& out, std::string_view name, int value)
    {
        return XwriteXmlNumberAttribute (out, name, value);
    }

    // An optional sign and decimal digits (blanks around allowed); values past
    // the int range saturate. Anything else, or a missing attribute, gives the default.
    static int XreadInt (const juce::XmlElement& element, const char* name, int defaultValue);
    // A decimal number (sign, digits, one point); otherwise the default.
    static double XreadDouble (const juce::XmlElement& element, const char* name, double defaultValue);
    // True exactly when the text is "TRUE".
    static bool XreadTrueFlag (const juce::XmlElement& element, const char* name);
    // The text, or the default when the attribute is missing.
    static juce::String XreadText (const juce::XmlElement& element, const char* name, const juce::String& defaultValue);
};
