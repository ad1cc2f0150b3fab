#pragma once
#include "ui/views/XGUIIO.h"

// The point painting rule of the typed point views: red (0xffff0000) while
// a drop would land on the point, 0xffc6802f while it is selected, else the
// kind's connected colour while any link ends there, else that colour at
// alpha 0x66.
juce::Colour XgetPointRuleColour (const XGUIIO& point, juce::uint32 connected);

// Fills the shared shape of the point's direction (input, output, in-out
// shape) in the rule's colour at the view's origin; false, with nothing
// drawn, without a model or for another direction.
bool XfillPointRuleShape (juce::Graphics& g, const XGUIIO& point, juce::uint32 connected, int inputShape,
                          int outputShape, int bothShape);
