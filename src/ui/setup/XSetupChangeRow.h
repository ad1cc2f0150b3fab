#pragma once
#include "core/Juce.h"

// The button row of a setup section that is edited as a whole: its change
// button ("Change Network Configuration", "Modify Config") while read-only,
// "Apply" and "Cancel" while editing. Message thread only.
namespace XSetupChangeRow
{
    // At y, 25 high: the change button 150 wide and centred, "Apply" 80 wide
    // at the centre - 130, "Cancel" 80 wide at the centre + 50.
    void XlayOut (juce::Button& change, juce::Button& apply, juce::Button& cancel, int width, int y);
    // Editing: "Apply" and "Cancel" shown, the change button taken off the
    // parent. Otherwise the change button shown, the other two taken off.
    void Xshow (juce::Component& parent, juce::Button& change, juce::Button& apply, juce::Button& cancel, bool editing);
}
