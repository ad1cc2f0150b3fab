/*
 * Draws item names in a font that grows with the row: an 18-pixel branch row at level 0 and font
 * scale 1 gives 18 x 0.9 = 16.2.
 */
#include "ui/kit/XTreeItemText.h"
#include "ui/kit/XFontSizes.h"

void XTreeItemText::XdrawName (juce::Graphics& g, const juce::String& name, juce::Colour colour,
                               int width, int height, float heightFactor)
{
    g.setColour (colour);
    g.setFont (juce::Font ((float) height * heightFactor * XgetFontScale()));
    g.drawText (name, 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

float XTreeItemText::XbranchFactor (int level)
{
    static constexpr float factors[] = { 0.9f, 0.8f, 0.8f, 0.7f };
    // Keeps levels such as -1 or 4 from reading outside the table.
    if (level < 0 || level >= (int) std::size (factors))
        return factors[0];
    return factors[level];
}
