/*
 * Passes a toggle's clicks on as bool reports and keeps the last known state beside the toggle, so
 * that an unchanged state is not reported.
 */
#include "ui/kit/XBooleanCheckBox.h"

XBooleanCheckBox::XBooleanCheckBox()
{
    toggle.addListener (this);
}

XBooleanCheckBox::~XBooleanCheckBox()
{
    toggle.removeListener (this);
}

void XBooleanCheckBox::showState()
{
    toggle.setButtonText (state ? onText : offText);
}

void XBooleanCheckBox::buttonClicked (juce::Button*)
{
    XcommitToggle (toggle);
}

void XBooleanCheckBox::XcommitToggle (juce::Button& source)
{
    const bool s = source.getToggleState();
    if (s == state)
        return;
    state = s;
    showState();
    XreportValue (s);
}

void XBooleanCheckBox::XsetValue (bool b)
{
    // While mixed the caption reads mixedText, so even an unchanged state must go on to showState.
    if (b == state && ! XisMixed())
        return;
    state = b;
    toggle.setToggleState (b, juce::dontSendNotification);
    showState();
}
