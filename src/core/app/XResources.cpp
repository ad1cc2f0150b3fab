/*
 * Finds named resources, asking an installed override first and the embedded binary data second.
 * The other readers all go through the juce::String form of XgetNamedResource, which copies the
 * override under the lock and calls it unlocked, so a lookup may itself install or reset an
 * override.
 */
#include "core/app/XResources.h"
#include "MorixBinaryData.h"
#include <mutex>

namespace
{
    std::mutex& overrideLock()
    {
        static std::mutex m;
        return m;
    }

    XResources::Lookup& overrideLookup()
    {
        static XResources::Lookup l;
        return l;
    }
}

const char* XResources::XgetNamedResource (const juce::String& resourceName, int& size)
{
    size = 0;
    XResources::Lookup lookup;
    {
        std::lock_guard<std::mutex> l (overrideLock());
        lookup = overrideLookup();
    }
    if (lookup)
        if (auto* data = lookup (resourceName, size))
            return data;

    // A lookup may have set the size and still returned nullptr; clearing it keeps that value from
    // reaching the caller with the embedded result.
    size = 0;
    return MorixBinaryData::getNamedResource (resourceName.toRawUTF8(), size);
}

const char* XResources::XgetNamedResource (const char* resourceName, int& size)
{
    return XgetNamedResource (juce::String (juce::CharPointer_UTF8 (resourceName)), size);
}

juce::MemoryBlock XResources::XgetResourceData (const juce::String& resourceName)
{
    int size = 0;
    if (auto* data = XgetNamedResource (resourceName, size))
        return juce::MemoryBlock (data, (size_t) size);
    return {};
}

bool XResources::XhasResource (const juce::String& resourceName)
{
    int size = 0;
    return XgetNamedResource (resourceName, size) != nullptr;
}

void XResources::XsetOverride (Lookup lookup)
{
    std::lock_guard<std::mutex> l (overrideLock());
    overrideLookup() = std::move (lookup);
}

void XResources::XresetOverride()
{
    XsetOverride ({});
}
