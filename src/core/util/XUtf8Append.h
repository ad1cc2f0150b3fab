/*
 * Encodes one code point in the shortest UTF-8 form that holds it and adds the bytes to the end of
 * the string.
 */
#pragma once
#include "core/Juce.h"
#include <string>

// Appends the UTF-8 bytes of a code point (at most U+10FFFF, no surrogate).
inline void XappendUTF8 (std::string& out, juce::uint32 cp)
{
    if (cp < 0x80)
        out.push_back ((char) cp);
    else if (cp < 0x800)
    {
        out.push_back ((char) (0xC0 | (cp >> 6)));
        out.push_back ((char) (0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out.push_back ((char) (0xE0 | (cp >> 12)));
        out.push_back ((char) (0x80 | ((cp >> 6) & 0x3F)));
        out.push_back ((char) (0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back ((char) (0xF0 | (cp >> 18)));
        out.push_back ((char) (0x80 | ((cp >> 12) & 0x3F)));
        out.push_back ((char) (0x80 | ((cp >> 6) & 0x3F)));
        out.push_back ((char) (0x80 | (cp & 0x3F)));
    }
}
