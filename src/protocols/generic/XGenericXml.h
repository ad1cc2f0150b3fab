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
//
// Also the conversions of typed value texts shared by the fields' defined
// values and the proxies' hard-coded key values.
struct XGenericXml
{
    XGenericXml() = delete;

    // The field data types whose values are texts (ASCII, quoted, double quoted).
    static bool XisTextType (int fieldDataType) { return fieldDataType >= 30 && fieldDataType <= 32; }

    static bool XisTag (const juce::XmlElement& element, const char* tagName);
    // Decimal; values past the 32-bit range stop at its ends.
    static int XparseInteger (const juce::String& text);
    // Decimal; values past the 64-bit range stop at its ends.
    static juce::int64 XparseInteger64 (const juce::String& text);
    // Hex digits accumulate (each shifts the value four bits left), every
    // other character is skipped; 32-bit arithmetic that wraps, so the low
    // bits are those of the last digits.
    static juce::uint32 XparseHex (const juce::String& text);
    // Cut at every blank, carriage return, line feed and tab: two in a row,
    // or one at either end, give an empty piece. An empty text gives one
    // empty piece.
    static juce::StringArray XsplitList (const juce::String& text);

    static int XreadInteger (const juce::XmlElement& element, const char* attributeName, int absent);
    static bool XreadFlag (const juce::XmlElement& element, const char* attributeName);

    // A blank, the name, '=', '"', the value and '"', in one write; the value
    // as given (callers escape texts).
    static bool XwriteAttribute (juce::OutputStream& stream, const char* attributeName, const juce::String& value);
    static bool XwriteText (juce::OutputStream& stream, const juce::String& text);

    // Bytes as two-digit lower-case hex pairs separated by single blanks.
    static juce::String XhexPairs (const void* bytes, int count);

    // The bytes of a typed value text: an empty text gives none; the text
    // types give the text's UTF-8 bytes; every other type cuts the text as
    // XDeviceGenericParameterID::XhexByteTextToBytes does (one byte per piece).
    static juce::MemoryBlock XtypedTextToBytes (const juce::String& text, int fieldDataType);
    // The text written for such bytes: none (or a count below 1) gives the
    // empty text, the text types the bytes read as UTF-8 (a byte outside a
    // well-formed sequence stands for itself), others XhexPairs.
    static juce::String XbytesToTypedText (const void* bytes, int count, int fieldDataType);
};
