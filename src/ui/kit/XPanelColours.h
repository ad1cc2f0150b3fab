#pragma once
#include "core/Juce.h"

// The background colour the workspace panels share (the fill of a scroll
// window's panel background). The view framework sets it at start-up when it
// prepares the shared images; until then it reads 0xffcdcdcd.
// Message thread only.
juce::Colour XgetPanelBackgroundColour();
void XsetPanelBackgroundColour (juce::Colour colour);
