#include "ui/kit/XPanelColours.h"

namespace
{
    juce::Colour& panelBackground()
    {
        static juce::Colour colour (0xffcdcdcd);
        return colour;
    }
}

juce::Colour XgetPanelBackgroundColour()
{
    return panelBackground();
}

void XsetPanelBackgroundColour (juce::Colour colour)
{
    panelBackground() = colour;
}
