#pragma once
#include "core/Juce.h"
#include <functional>

// Where the look-and-feels learn which font families are installed. By default
// the framework's list of the machine's families (which the framework reads
// once per process); tests inject their own list, so that a pick can be shown
// without the faces being on the machine.
struct XInstalledFonts
{
    using Source = std::function<juce::StringArray()>;

    // The installed families, from the current source.
    static juce::StringArray XgetInstalledFaceNames();

    // Replaces the source; an empty function restores the default.
    static void XsetSource (Source source);
    static void XresetSource();
};
