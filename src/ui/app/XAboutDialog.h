#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XAboutScreen;
class XScrollWindow;

// The About dialog: the About screen in a scroll window (vertical bar when
// needed, never a horizontal one) and "Ok" (result 0). Content 250 x 300;
// for a content of w x h the scroll window gets w x (h - 50), the screen the
// width w and its layout height, and Ok sits at ((w - 70) / 2, h - 40).
// The console fills the screen once at start-up and shows the dialog from its
// About command. Message thread only.
class XAboutDialog : public juce::Component,
                     public XBaseDialog,
                     private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 250;
    static constexpr int XHEIGHT = 300;

    static XAboutDialog* XgetInstance();
    static XAboutDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XAboutDialog();
    ~XAboutDialog() override;

    XAboutScreen* XgetScreen() const { return screen.get(); }
    XScrollWindow* XgetScrollWindow() const { return scrollWindow.get(); }
    juce::TextButton& XgetOkButton() { return okButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;

    std::unique_ptr<XAboutScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;
    juce::TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE (XAboutDialog)
};
