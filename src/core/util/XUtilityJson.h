#pragma once
#include "core/Juce.h"

// The check in front of the framework's JSON parser for texts from outside
// (device replies, imported layouts). The parser recurses once per level of
// nesting, adds up the digits of an integer in a 64-bit number and those of an
// exponent in an int, neither with a bound; a text that would take it past
// those limits is refused before it is parsed. Outside strings (double- or
// single-quoted, as the parser reads them) a text is refused for:
//   - nesting of "[" and "{" deeper than the given depth;
//   - a number whose integer part has more than XMAX_JSON_INTEGER_DIGITS digits;
//   - an exponent of more than XMAX_JSON_EXPONENT_DIGITS digits;
//   - a "-" that no digit follows (the parser would take the next character,
//     whatever it is, as the number's first digit);
//   - a text that is not strict UTF-8 (the parser's reads and its skipping of
//     blanks step over a damaged sequence differently).
// Every valid JSON text within those limits passes unchanged. Stateless and
// reentrant; writes no log line.
struct XUtilityJson
{
    static constexpr int XMAX_JSON_DEPTH = 64;
    static constexpr int XMAX_JSON_INTEGER_DIGITS = 18;
    static constexpr int XMAX_JSON_EXPONENT_DIGITS = 9;

    // Strict UTF-8: no stray continuation byte, no sequence cut off by the
    // end, no overlong form, surrogate or code point past U+10FFFF.
    static bool XisStrictUTF8 (const void* data, size_t length);

    // Why the text must not reach the parser, or an empty text when it may.
    static juce::String XrefusalOfJson (const juce::String& text, int maxDepth = XMAX_JSON_DEPTH);

    // The checked parse: a refused text fails with its refusal as the message
    // and leaves result void; otherwise the framework's parse of the text.
    static juce::Result XparseJson (const juce::String& text, juce::var& result, int maxDepth = XMAX_JSON_DEPTH);
};
