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
        // An open-addressed index of at least twice as many slots as names,
        // so that a lookup costs one or two probes whatever the row's length.
        size_t slots = 16;
        while (slots < (size_t) count * 2)
            slots *= 2;
        index.assign (slots, -1);
        for (int i = 0; i < count; ++i)
        {
            const auto& name = element.getAttributeName (i);
            const auto h = xhash (name.toRawUTF8());
            auto& slot = index[xslotOf (h, name.toRawUTF8())];
            if (slot < 0)
            {
                slot = (int) entries.size();
                entries.push_back ({ h, &name, &element.getAttributeValue (i) });
            }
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

    // The slot that holds the name, or the empty slot where it would go.
    size_t xslotOf (juce::uint64 h, const char* name) const
    {
        const auto mask = index.size() - 1;
        for (auto i = (size_t) h & mask;; i = (i + 1) & mask)
        {
            const int e = index[i];
            if (e < 0 || (entries[(size_t) e].hash == h && *entries[(size_t) e].name == name))
                return i;
        }
    }

    const juce::String* xfind (const char* name) const
    {
        const int e = index[xslotOf (xhash (name), name)];
        return e >= 0 ? entries[(size_t) e].value : nullptr;
    }

    std::vector<Entry> entries;
    std::vector<int> index;
};
