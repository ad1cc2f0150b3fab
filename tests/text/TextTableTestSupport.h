/*
 * Builds sets of row ids and inspects characters of cell texts, so that the table tests can state
 * their expectations as id ranges and text shapes.
 */
#pragma once
#include "core/Juce.h"
#include <initializer_list>
#include <set>

// Small helpers shared by the checks of the text tables.
namespace texttest
{
    inline juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // Both ends are included, and a first above last gives an empty set.
    inline std::set<int> idRange (int first, int last)
    {
        std::set<int> ids;
        for (int id = first; id <= last; ++id)
            ids.insert (id);
        return ids;
    }

    inline std::set<int> unite (std::initializer_list<std::set<int>> parts)
    {
        std::set<int> all;
        for (const auto& p : parts)
            all.insert (p.begin(), p.end());
        return all;
    }

    // CJK ideographs and punctuation, and the full-width forms.
    inline bool hasCjk (const juce::String& text)
    {
        // Dereferencing yields a whole decoded character, not a UTF-8 byte, so the bounds are code
        // points; the full-width colon U+FF1A counts.
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            if ((*p >= 0x3000 && *p <= 0x9fff) || (*p >= 0xff00 && *p <= 0xffef))
                return true;
        return false;
    }

    inline int lineBreaks (const juce::String& text)
    {
        int n = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            n += (*p == '\n') ? 1 : 0;
        return n;
    }
}
