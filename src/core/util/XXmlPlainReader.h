#pragma once
#include "core/Juce.h"
#include <cstddef>
#include <memory>

// The quick way through the XML reader (XUtilityXml) for the plain documents
// this system writes and ships: elements, quoted attributes, comments, CDATA,
// text, the five named entities and character references to real characters,
// an optional leading "<?xml ... ?>" declaration.
//
// Builds the very tree the reader's checked path builds for the same text
// (same tags, attributes in the same order, the same text elements), in one
// pass, sharing one name object per distinct tag or attribute name and one
// string per distinct short attribute value (strings are copied on write, so
// a shared value reads and changes as an own one). Gives
// null, without a log line, for anything outside that form or any text the
// framework would read with an error, read leniently or that the reader's
// checks refuse (declarations, processing instructions, unknown entities,
// unterminated markup, unquoted values, names with characters past ASCII,
// nesting deeper than kMaxPlainDepth, ...): the caller then takes the checked
// path with the framework's parser, which decides.
//
// An element that repeats an attribute name (the framework keeps every copy,
// which no other way of building a tree can) is handed whole, from its "<" to
// the end of its closing tag, to the given element reader; its tree takes the
// element's place. Without a reader, or when the reader gives null, the whole
// document is left to the caller.
//
// The text must be valid UTF-8 without NUL bytes and without a byte-order
// mark. Reentrant.
struct XXmlPlainReader
{
    static constexpr int kMaxPlainDepth = 48;

    // Reads the one element in [text, text + length) as the checked path would.
    using ElementReader = std::unique_ptr<juce::XmlElement> (*) (const char* text, size_t length);

    static std::unique_ptr<juce::XmlElement> Xread (const char* text, size_t length,
                                                    ElementReader repeatedAttributes = nullptr);
};
