#pragma once
#include "core/Juce.h"
#include <cstddef>

// Text, number and variant helpers. Reached as XUtility::...
// Stateless and reentrant; no operation throws or writes a log line.
struct XUtilityText
{
    // --- writing and rewriting texts ------------------------------------------------
    // Writes the text's UTF-8 bytes (no terminating zero) with one write call;
    // returns whether the stream took them.
    static bool XwriteStringToStream (juce::OutputStream& stream, const juce::String& text);
    // & " ' < > replaced by their entities, ampersand first.
    static juce::String XescapeXMLText (const juce::String& text);
    // Drops one pair of enclosing double quotes, then puts a backslash before every
    // remaining double quote.
    static juce::String XescapeQuotes (const juce::String& text);
    // Every "-" and "." replaced by "_".
    static juce::String XreplaceSeparatorsWithUnderscore (const juce::String& text);
    // Every blank replaced by "_".
    static juce::String XreplaceBlanksWithUnderscore (const juce::String& text);
    // Carriage return <-> backslash and 'r'.
    static juce::String XescapeCarriageReturns (const juce::String& text);
    static juce::String XunescapeCarriageReturns (const juce::String& text);

    // --- checks of texts ------------------------------------------------------------
    static bool XisIntegerNumber (const juce::String& text);
    static bool XisDecimalNumber (const juce::String& text);
    static bool XisHexByteText (const juce::String& text);
    static bool XisFourDigitCode (const juce::String& text);
    static bool XhasMACAddressLayout (const juce::String& text);
    static bool XisPrintableBlock (const juce::MemoryBlock& block);
    static bool XisShortText (const juce::String& text);
    static bool XisBlankText (const juce::String& text);
    static bool XisPrintableHexText (const juce::String& text);
    // True when the text holds none of '=', '"' and ' '; otherwise 'found' names each
    // of them that occurs, once, in that order.
    static bool XfindForbiddenCharacters (const juce::String& text, juce::String& found);
    // True when every character is a letter, a digit or '-'; otherwise 'invalid' lists
    // the other characters in text order.
    static bool XfindInvalidHostNameCharacters (const juce::String& text, juce::String& invalid);

    // --- renderings of bytes -------------------------------------------------------
    static juce::String XgetPrintableString (const juce::MemoryBlock& block);
    static juce::String XmemoryBlockToHexString (const juce::MemoryBlock& block);
    static juce::String XstringToHexString (const juce::String& text);

    // --- variant values -------------------------------------------------------------
    // Value type codes: 0 integer, 1 boolean, 2 floating point, 3 text, 4 byte block.
    static juce::String XconvertVarToString (int valueType, const juce::var& value);
    static void XconvertStringToVar (juce::var& value, int valueType, const juce::String& text);

    // --- byte checks ------------------------------------------------------------------
    // Offset of the first byte that is not part of a valid UTF-8 sequence (overlong
    // forms, surrogates and values above U+10FFFF are invalid); `size` when every
    // byte is valid.
    static size_t XfindInvalidUTF8 (const void* data, size_t size) noexcept;

    // The text of raw 8-bit bytes from a device or file: UTF-8 sequences are
    // decoded; any byte that does not belong to a well-formed sequence stands
    // for itself (as Latin-1). A zero byte ends the text. Never asserts, never
    // reads past numBytes (the framework's fromUTF8 can, on a cut sequence).
    static juce::String XtextFromDeviceBytes (const void* bytes, size_t numBytes);

    // --- numbers read from files and peers (C locale, exact, never undefined) -----------
    // Leading white space, one sign ('+' or '-'), decimal digits up to the first other
    // character; no digits give 0. Values beyond the int range saturate.
    static int XreadLeadingInteger (const juce::String& text);
    // The leading decimal floating-point number of the text (leading white space, one
    // sign, digits with one point, an exponent; "inf" and "nan" as the C library
    // reads them), correctly rounded; 0 when there is none. A value too large for a
    // double gives infinity, one too small 0 (both with the sign).
    static double XreadLeadingDouble (const juce::String& text);
    // The same on bytes without leading white space: parses from `begin`, never
    // past `end`, and sets `stop` (when given) behind the number (to `begin` when
    // there is none).
    static double XparseDecimalNumber (const char* begin, const char* end, const char** stop = nullptr);

    // --- splitting -------------------------------------------------------------------
    // "channel@device" gives after = "device", before = "channel".
    static void XsplitAtAtSign (const juce::String& text, juce::String& after, juce::String& before);
    static void XsplitNameAndNumber (const juce::String& text, juce::String& name, int& number);

    // --- raw fields -------------------------------------------------------------------------
    // Copies at most 'fieldSize' bytes of the text's UTF-8 form and zero-fills the rest.
    static void XcopyTextToFixedField (char* field, size_t fieldSize, const juce::String& text);
    static void XswapByteOrder32 (juce::uint32& value);
};
