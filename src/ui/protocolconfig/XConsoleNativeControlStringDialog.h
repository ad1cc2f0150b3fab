#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XConsoleNativeControlStringScreen;
class XControlBaseComponent;
class XScrollWindow;

// The native control string dialog: its screen (in a scroll window) shows the
// device messages that write and read one control's parameter; "Ok" ends it
// with result 1. Opened by the control views' "Display Native Control String
// ..." (title UI text 660, kind 6), an item the settings never enable.
//
// 600 x 340 when made. One per process (XgetInstance); XdestroyAllDialogs
// deletes it. Message thread only.
class XConsoleNativeControlStringDialog : public XBaseDialog,
                                          public juce::Component,
                                          public juce::Button::Listener
{
public:
    static constexpr int XTITLE_TEXT = 660;   // "Control Object Native Control String"
    static constexpr int XDIALOG_KIND = 6;

    static XConsoleNativeControlStringDialog* XgetInstance();
    static XConsoleNativeControlStringDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsoleNativeControlStringDialog();
    ~XConsoleNativeControlStringDialog() override;

    // Passes the control on to the screen's binding.
    void XsetControlObject (XControlBaseComponent* control);

    XConsoleNativeControlStringScreen& XgetScreen() { return *screen; }
    XScrollWindow& XgetScrollWindow() { return *scrollWindow; }

    juce::Component* XgetContent() override { return this; }

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::TextButton okButton;

private:
    std::unique_ptr<XConsoleNativeControlStringScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;

    JUCE_DECLARE_NON_COPYABLE (XConsoleNativeControlStringDialog)
};
