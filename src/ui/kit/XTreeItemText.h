#pragma once
#include "core/Juce.h"

// How tree items draw their names: in the area (4, 0, width - 4, height) of
// the row, left-aligned and vertically centred, shortened with an ellipsis
// when it does not fit, with a font of height row height x factor x the
// process-wide font scale (XFontSizes).
struct XTreeItemText
{
    static void XdrawName (juce::Graphics& g, const juce::String& name, juce::Colour colour,
                           int width, int height, float heightFactor);

    // The height factor of a leaf's text.
    static constexpr float leafFactor = 0.7f;
    // The height factor of a branch's text by its level 0..3; any other level
    // draws as level 0.
    static float XbranchFactor (int level);
};
