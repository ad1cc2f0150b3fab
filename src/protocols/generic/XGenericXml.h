#pragma once
#include "core/Juce.h"

// The reading and writing rules that every element of a generic protocol
// description follows: child tags match without regard to letter case,
// attribute names exactly (the first occurrence counts); an integer is
// decimal with leading blanks and a sign allowed, read up to the first other
// character (no digits give 0) and takes a default when absent; a flag is set
// only by the exact text "TRUE". Written text form: each element starts with
// a line feed, "<" and its name, each attribute is a blank, its name, "=" and
// the value in double quotes.
struct XGenericXml
{
    XGenericXml() = delete;

    static bool XisTag (const juce::XmlElement& element, const char* tagName);
    static int XparseInteger (const juce::String& text);
    static int XreadInteger (const juce::XmlElement& element, const char* attributeName, int absent);
    static bool XreadFlag (const juce::XmlElement& element, const char* attributeName);

    // A blank, the name, '=', '"', the value and '"', in one write; the value
    // as given (callers escape texts).
    static bool XwriteAttribute (juce::OutputStream& stream, const char* attributeName, const juce::String& value);

    // Writes an element that is kept as it was read, in the written text form:
    // its attributes in their order, escaped; an element without child
    // elements closed at once on its line, one with children after a line
    // feed. Text content is not part of the format and is not written. False
    // at the first write the stream refuses.
    static bool XwriteElement (juce::OutputStream& stream, const juce::XmlElement& element);
};
