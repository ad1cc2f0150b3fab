#pragma once
#include "core/Juce.h"
#include "definitions/XDefinitionXml.h"
#include <vector>

// The attributes of one element, indexed once for a reader that asks for
// many of them (the device definitions read some eighty names from rows of
// up to sixty attributes). Reads as XDefinitionXml does: names exactly, the
// first occurrence of a name counts.
class XAttributeTable
{
public:
    explicit XAttributeTable (const juce::XmlElement& element)
    {
        const int count = element.getNumAttributes();
        entries.reserve ((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            const auto& name = element.getAttributeName (i);
            if (xfind (name.toRawUTF8()) == nullptr)
                entries.push_back ({ xhash (name.toRawUTF8()), &name, &element.getAttributeValue (i) });
        }
    }

    bool has (const char* name) const { return xfind (name) != nullptr; }
    juce::String text (const char* name) const
    {
        auto* value = xfind (name);
        return value != nullptr ? *value : juce::String();
    }
    int integer (const char* name) const { auto* v = xfind (name); return v != nullptr ? XDefinitionXml::XparseInteger (*v) : 0; }
    // The integer's low 16 bits (the counts and ids of the device definitions).
    juce::uint16 word (const char* name) const { return (juce::uint16) integer (name); }
    int hexInteger (const char* name) const { auto* v = xfind (name); return v != nullptr ? XDefinitionXml::XparseHexInteger (*v) : 0; }
    bool flag (const char* name) const { auto* v = xfind (name); return v != nullptr && *v == "TRUE"; }

private:
    struct Entry
    {
        juce::uint64 hash;
        const juce::String* name;
        const juce::String* value;
    };

    static juce::uint64 xhash (const char* text)
    {
        juce::uint64 h = 14695981039346656037ull;
        for (; *text != 0; ++text)
            h = (h ^ (juce::uint8) *text) * 1099511628211ull;
        return h;
    }

    const juce::String* xfind (const char* name) const
    {
        const auto h = xhash (name);
        for (const auto& e : entries)
            if (e.hash == h && *e.name == name)
                return e.value;
        return nullptr;
    }

    std::vector<Entry> entries;
};
