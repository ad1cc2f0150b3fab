#pragma once
#include "core/Juce.h"

// Attribute writing and reading shared by the model objects. Every attribute
// is written as one text: a blank, the name, "=" and the value between double
// quotes. Readers take a missing or malformed value as the default given.
struct XModelXml
{
    XModelXml() = delete;

    // " NAME=\"value\"" as one write; the value as given.
    static bool XwriteAttribute (juce::OutputStream& out, const char* name, const juce::String& value);
    // The same with the XML special characters of the value replaced by
    // entities, and control characters (line breaks and tabs included) by
    // numeric references: written raw they would make the file unreadable or
    // be read back as blanks.
    static bool XwriteEscapedAttribute (juce::OutputStream& out, const char* name, const juce::String& value);
    static juce::String XescapeControlCharacters (const juce::String& text);
    static bool XwriteAttribute (juce::OutputStream& out, const char* name, int value);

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
