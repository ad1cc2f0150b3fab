#pragma once
#include "core/Juce.h"

// A combo box on a title bar (the project bar's preset selector). A click
// opens its list and leaves the keyboard focus where it was: the arrow keys,
// Ctrl+Z and the other shortcuts typed afterwards still reach the editor below
// the bar, not the box. While the list is open its own keys work as with any
// combo box (the list is the modal component and takes the keys of the window
// whoever holds the focus); closed, the box takes no keys and is not in the
// Tab order.
//
// The framework makes the box's text label anew whenever the look-and-feel,
// a colour or the parent changes; each new label is kept from taking the
// focus on a click as well. Message thread only.
class XTitleBarComboBox : public juce::ComboBox
{
public:
    XTitleBarComboBox();

    void lookAndFeelChanged() override;

private:
    void keepKeyboardFocusAway();
};
