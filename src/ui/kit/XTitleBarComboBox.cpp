#include "ui/kit/XTitleBarComboBox.h"

XTitleBarComboBox::XTitleBarComboBox()
{
    keepKeyboardFocusAway();
}

void XTitleBarComboBox::lookAndFeelChanged()
{
    juce::ComboBox::lookAndFeelChanged();
    keepKeyboardFocusAway();
}

void XTitleBarComboBox::keepKeyboardFocusAway()
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // The text label covers most of the box: a click on it would otherwise
    // look for a taker of the focus from the label upwards, and find the bar's
    // neighbours when the box itself wants none.
    for (auto* child : getChildren())
        child->setMouseClickGrabsKeyboardFocus (false);
}
