#pragma once
#include "core/Juce.h"

// What the three card screens (the option card tab, the card conflict
// warning and the design device's card configuration) draw alike. Message
// thread only (they paint).
namespace XCardScreenDrawing
{
    // A framed section of a screen of the given width: a rounded outline
    // (corner 5, line 1) from x 50 to 50 pixels short of the right edge, from
    // its top over its height, and its title at (55, top + 2, 400 x 15) at
    // font height 12.
    void XdrawSection (juce::Graphics& g, int width, int top, int height, const juce::String& title, juce::Colour frame,
                       juce::Colour titleColour);
    // A row caption at (x, y, 120 x 20), font height 15.
    void XdrawCaption (juce::Graphics& g, const juce::String& text, int x, int y, juce::Colour colour);
    // "There are no configuration options available for this device." (UI
    // 677) in red at (55, 22, 400 x 15), font height 15.
    void XdrawNoOptionsNotice (juce::Graphics& g);
}
