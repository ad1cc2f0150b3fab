#include "core/util/XXmlBytes.h"
#include <cstring>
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

bool XwriteXmlBytes (juce::OutputStream& out, const char* text)
{
    return out.write (text != nullptr ? text : "", text != nullptr ? std::strlen (text) : 0);
}
