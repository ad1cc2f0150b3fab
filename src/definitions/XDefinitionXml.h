#pragma once
#include "core/Juce.h"

// How every definition reader takes values from a library's XML: tag names
// match without regard to letter case (the framework's hasTagName asserts on a
// case difference, so it is not used), attribute names exactly, and the first
// occurrence of an attribute counts.
struct XDefinitionXml
{
    XDefinitionXml() = delete;

    // True when the element's tag is the given one, letter case ignored.
    static bool XisTag (const juce::XmlElement& element, const char* tagName);

    // A decimal integer: leading white space, an optional minus sign, then the
    // digits up to the first other character; no digits give 0 ("0x2037" and
    // "+5" read as 0). Values beyond the int range saturate.
    static int XparseInteger (const juce::String& text);
    static int XreadInteger (const juce::XmlElement& element, const char* attributeName);

    // A hexadecimal value: the hexadecimal digits of the text in order, every
    // other character skipped ("0x2037" reads as 0x2037).
    static int XparseHexInteger (const juce::String& text);
    static int XreadHexInteger (const juce::XmlElement& element, const char* attributeName);

    // A flag: set only by the exact text "TRUE".
    static bool XreadFlag (const juce::XmlElement& element, const char* attributeName);

    // A text as it stands after entity decoding; empty when absent.
    static juce::String XreadText (const juce::XmlElement& element, const char* attributeName);

    // Writes one attribute text: a blank, the name, '=', '"', the value and '"',
    // in one write; the value is written as given (callers escape texts).
    static bool XwriteAttribute (juce::OutputStream& stream, const char* attributeName, const juce::String& value);

    // Whether a log line of that level would be written now; lets a caller
    // skip building the text of a filtered line.
    static bool XisLogLevelWritten (int level);
};
