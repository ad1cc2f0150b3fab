#include "ui/views/XSharedViewResources.h"

namespace
{
    constexpr juce::uint32 kConsoleBackground = 0xffcbcbcb;
    constexpr juce::uint32 kUnsetBackground = 0xffd3d3d3;

    bool created = false;
}

void XcreateSharedViewResources()
{
    created = true;
}

void XreleaseSharedViewResources()
{
    created = false;
}

bool XareSharedViewResourcesCreated()
{
    return created;
}

juce::Colour XgetConsoleBackgroundColour()
{
    return juce::Colour (created ? kConsoleBackground : kUnsetBackground);
}
