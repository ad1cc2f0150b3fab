#pragma once
#include "core/Juce.h"
#include <functional>

// Named resources carried in the executable. A resource is named after its
// file with '.' replaced by '_' (e.g. "device_default_png").
class XResources
{
public:
    // Returns the bytes of the named resource and sets size, or nullptr (size 0)
    // when there is no such resource.
    static const char* XgetNamedResource (const char* resourceName, int& size);
    static const char* XgetNamedResource (const juce::String& resourceName, int& size);

    // The resource as a memory block; empty when missing.
    static juce::MemoryBlock XgetResourceData (const juce::String& resourceName);
    static bool XhasResource (const juce::String& resourceName);

    // --- seam for tests -----------------------------------------------------
    // A lookup consulted before the embedded resources; return nullptr to fall
    // through to them.
    using Lookup = std::function<const char* (const juce::String& name, int& size)>;
    static void XsetOverride (Lookup lookup);
    static void XresetOverride();
};
