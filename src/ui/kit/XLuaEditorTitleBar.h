#pragma once
#include "ui/kit/XTitleBar.h"

// The title bar of the driver script editor: close and save buttons, the mode
// label and the driver-testing toggle (only when the system found a network
// interface). Clicks report close 0, save 1, the toggle 12. Presses and drags
// on the bar itself do nothing. Message thread only.
class XLuaEditorTitleBar : public XTitleBar
{
public:
    XLuaEditorTitleBar();
    ~XLuaEditorTitleBar() override;

    // Testing mode on or off: the toggle's colour, text and tooltip, the label.
    void XsetOnlineMode (bool testing);

    void XshowButton (int kind) override;
    void XhideButton (int kind) override;
    void XshowZoomSlider() override;
    void XhideZoomSlider() override;
    void XupdateLayout() override;

    bool XisTesting() const { return testing; }
    juce::ImageButton* XgetCloseButton() const { return closeButton.get(); }
    juce::ImageButton* XgetSaveButton() const { return saveButton.get(); }
    juce::TextButton& XgetTestingToggle() { return testingToggle; }
    juce::Label& XgetModeLabel() { return modeLabel; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}

    void buttonClicked (juce::Button* button) override;

private:
    std::unique_ptr<juce::ImageButton> closeButton, saveButton;
    juce::TextButton testingToggle;
    juce::Label modeLabel;
    bool testing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLuaEditorTitleBar)
};
