#pragma once
#include "ui/kit/XPropertyInputBox.h"

// Edits a bool with a toggle that reads "ON" or "OFF" (empty until the first
// value or click, "<-->" when mixed); a click reports the new state.
class XBooleanCheckBox : public XPropertyInputBox,
                         public juce::Button::Listener
{
public:
    XBooleanCheckBox();
    ~XBooleanCheckBox() override;

    XPROPERTY_BOX_PLACING (toggle)
    void XsetEnabled (bool shouldBeEnabled) override { toggle.setEnabled (shouldBeEnabled); }
    juce::Component* XgetComponent() override { return &toggle; }
    void XshowMixedValues() override { toggle.setButtonText (mixedText); }

    // Reports the toggle's state when it differs from the one last set or
    // reported.
    virtual void XcommitToggle (juce::Button& source);

    // Sets the toggle without notification (reports nothing).
    void XsetValue (bool b);
    bool XgetValue() const { return state; }
    juce::ToggleButton& XgetToggle() { return toggle; }

    void buttonClicked (juce::Button*) override;

private:
    void showState();

    juce::ToggleButton toggle;
    juce::String onText { "ON" };
    juce::String offText { "OFF" };
    bool state = false;
};
