/*
 * Keeps two panel colours that can be changed at run time, each in one static object that its
 * getter copies and its setter overwrites without repainting anything, and returns the other
 * colours as constants.
 */
#include "ui/kit/XPanelColours.h"

namespace
{
    juce::Colour& panelBackground()
    {
        // Built on the first call, so it does not depend on the initialisation order of other
        // files' statics.
        static juce::Colour colour (0xffcdcdcd);
        return colour;
    }

    juce::Colour& lightPanel()
    {
        static juce::Colour colour (0xffeaeaea);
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

juce::Colour XgetLightPanelColour()
{
    return lightPanel();
}

void XsetLightPanelColour (juce::Colour colour)
{
    lightPanel() = colour;
}

juce::Colour XgetDesignTitleColour()
{
    return juce::Colour (0xff555555);
}

juce::Colour XgetOnlineTitleColour()
{
    return juce::Colour (0xffff0000);
}

juce::Colour XgetPanelDragColour()
{
    return juce::Colour (0xffadd8e6);
}

juce::Colour XgetStatusBackgroundColour()
{
    return juce::Colour (0xcc404040);
}

juce::Colour XgetStatusTextColour()
{
    return juce::Colour (0xffffffff);
}
