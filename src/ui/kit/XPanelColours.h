#pragma once
#include "core/Juce.h"

// The colours the workspace panels share. The view framework sets them at
// start-up when it prepares the shared images; until then they read their
// start-up values.
// Message thread only.

// The fill of a scroll window's panel background; 0xffcdcdcd until set.
juce::Colour XgetPanelBackgroundColour();
void XsetPanelBackgroundColour (juce::Colour colour);

// The light panel colour (the tabs of the site manager's title bar);
// 0xffeaeaea until set.
juce::Colour XgetLightPanelColour();
void XsetLightPanelColour (juce::Colour colour);

// The title bar of a workspace panel in design mode (0xff555555) and in any
// other mode (0xffff0000), and the fill of a panel while its title bar
// drags it (0xffadd8e6, painted at alpha 178).
juce::Colour XgetDesignTitleColour();
juce::Colour XgetOnlineTitleColour();
juce::Colour XgetPanelDragColour();

// The status display of the project view while it goes online: the fill
// (0xcc404040, shaded over the canvas) and the text (0xffffffff).
juce::Colour XgetStatusBackgroundColour();
juce::Colour XgetStatusTextColour();
