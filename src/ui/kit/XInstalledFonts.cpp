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
    return juce::Font::findAllTypefaceNames();
}

void XInstalledFonts::XsetSource (Source source)
{
    currentSource() = std::move (source);
}

void XInstalledFonts::XresetSource()
{
    currentSource() = nullptr;
}
