#include "core/util/XXmlBytes.h"
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

bool XwriteXmlPieces (juce::OutputStream& out, std::initializer_list<std::string_view> pieces)
{
    // Assembled on the stack when it fits, so that a short piece of markup costs no allocation.
    size_t total = 0;
    for (const auto& piece : pieces)
        total += piece.size();
    char local[256];
    std::vector<char> large;
    char* text = local;
    if (total > sizeof (local))
    {
        large.resize (total);
        text = large.data();
    }
    size_t at = 0;
    for (const auto& piece : pieces)
    {
        if (! piece.empty())
            std::memcpy (text + at, piece.data(), piece.size());
        at += piece.size();
    }
    return out.write (text, total);
}

bool XwriteXmlAttributeBytes (juce::OutputStream& out, const char* name, const char* value, size_t valueBytes)
{
    return XwriteXmlPieces (out, { " ", name, "=\"", { value, valueBytes }, "\"" });
}

bool XwriteXmlEscapedAttributeBytes (juce::OutputStream& out, const char* name, const char* value, size_t valueBytes)
{
    const auto entity = [] (char c) -> std::string_view {
        switch (c)
        {
            case '&':  return "&amp;";
            case '"':  return "&quot;";
            case '\'': return "&apos;";
            case '<':  return "&lt;";
            case '>':  return "&gt;";
            default:   return {};
        }
    };

    // Most values hold none of the characters: their bytes go out as they
    // are. The test is a table look-up per byte with no branch on the bytes:
    // hashes mix digits and letters at random, and a compare the compiler
    // turns into a branch on the byte's range mispredicts on every other one.
    static constexpr auto special = [] {
        std::array<unsigned char, 256> table {};
        for (const unsigned char c : { '&', '"', '\'', '<', '>' })
            table[c] = 1;
        return table;
    }();
    unsigned found = 0;
    for (size_t i = 0; i < valueBytes; ++i)
        found |= special[(unsigned char) value[i]];
    if (found == 0)
        return XwriteXmlAttributeBytes (out, name, value, valueBytes);

    size_t first = 0;
    while (entity (value[first]).empty())
        ++first;
    std::string escaped (value, first);
    escaped.reserve (valueBytes + 16);
    for (size_t i = first; i < valueBytes; ++i)
    {
        const auto replacement = entity (value[i]);
        if (replacement.empty())
            escaped.push_back (value[i]);
        else
            escaped.append (replacement);
    }
    return XwriteXmlAttributeBytes (out, name, escaped.data(), escaped.size());
}

size_t XformatXmlDouble (double value, char (&buffer)[32])
{
    const auto end = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 6).ptr;
    return (size_t) (end - buffer);
}

bool XwriteXmlBytes (juce::OutputStream& out, const char* text)
{
    return out.write (text != nullptr ? text : "", text != nullptr ? std::strlen (text) : 0);
}
