#include "ui/kit/XInstalledFonts.h"

namespace
{
    // Set by tests on the message thread, read when a look-and-feel is made.
    XInstalledFonts::Source& currentSource()
    {
        static XInstalledFonts::Source source;
        return source;
    }
}

juce::StringArray XInstalledFonts::XgetInstalledFaceNames()
{
    if (const auto& source = currentSource())
        return source();
    // The framework scans the machine's fonts once per process, so its list
    // cannot change during a run: one copy serves every look-and-feel.
    static const juce::StringArray machineFaces = juce::Font::findAllTypefaceNames();
    return machineFaces;
}

void XInstalledFonts::XsetSource (Source source)
{
    currentSource() = std::move (source);
}

void XInstalledFonts::XresetSource()
{
    currentSource() = nullptr;
}
