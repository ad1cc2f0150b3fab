#pragma once
#include "core/Juce.h"
#include <cstddef>
#include <initializer_list>
#include <string_view>

// Pieces of hand-written XML put on a stream as bytes, without making a
// string of them first: the writers of large files call these for every
// element and attribute. Each call is one write on the stream.

// The pieces one after the other, as one write.
bool XwriteXmlPieces (juce::OutputStream& out, std::initializer_list<std::string_view> pieces);

// The UTF-8 bytes of a text, as a piece.
inline std::string_view XxmlBytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// An attribute: a blank, the name, "=" and the value's bytes between double
// quotes, all as given (no escaping).
bool XwriteXmlAttributeBytes (juce::OutputStream& out, const char* name, const char* value, size_t valueBytes);

// The same with the value XML-escaped: "&", double and single quotes, "<" and
// ">" become their entities, every other byte is written as given.
bool XwriteXmlEscapedAttributeBytes (juce::OutputStream& out, const char* name, const char* value, size_t valueBytes);

// A number as the framework's text of a double gives it (six significant
// digits, trailing zeros dropped, an exponent for very large or small
// values, the C locale), put at the buffer's start without making a string;
// answers the number of characters.
size_t XformatXmlDouble (double value, char (&buffer)[32]);

// The bytes of a text up to its terminating zero (a literal, mostly).
bool XwriteXmlBytes (juce::OutputStream& out, const char* text);
