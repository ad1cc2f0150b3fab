#pragma once
#include "core/Juce.h"

// The conversions of reply values that every read of the current family shares.
//   Text:   the bytes up to the first NUL, read as UTF-8 (as texts are sent);
//           a byte outside a well-formed sequence is the character of its
//           code (U+0080 to U+00FF).
//   Number: leading white space, one optional sign, digits up to the first
//           non-digit; 0 without digits; held at the 32-bit limits.
//   Flag:   true exactly for "1".
// A null value (a segment without value) is the empty text, 0 and false.
struct XDorvanValueText
{
    XDorvanValueText() = delete;

    static juce::String XtoText (const char* value, int length);
    static juce::int32 XtoNumber (const char* value, int length);
    static bool XtoFlag (const char* value, int length);
};
