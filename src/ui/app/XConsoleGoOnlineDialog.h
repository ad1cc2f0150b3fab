#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XConsoleGoOnlineScreen;
class XScrollWindow;
struct XGoOnlineLists;

// The go-online dialog: the go-online screen in a scroll window above "Ok"
// and "Cancel". Ok applies the selection (the skip-Dante choice saved, the
// lists released) and ends with 0; Cancel ends with -1 and leaves the rows
// until the next go-online. Content 900 x 490; for a content of w x h, Ok at
// ((w - 4 - 210) / 2, h - 44), Cancel at ((w - 4 + 70) / 2, h - 44), both
// 70 x 30, the scroll window at (0, 0, w - 4, h - 54).
// The project view panel fills it and opens it with dialog id 1.
// Message thread only.
class XConsoleGoOnlineDialog : public juce::Component,
                               public XBaseDialog,
                               private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 900;
    static constexpr int XHEIGHT = 490;

    static XConsoleGoOnlineDialog* XgetInstance();
    static XConsoleGoOnlineDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    // Hands the lists and the skip-Dante flag to the screen, when it exists.
    static void XsetGoOnlineData (XGoOnlineLists* lists, bool* skipDanteConfiguration);

    XConsoleGoOnlineDialog();
    ~XConsoleGoOnlineDialog() override;

    XConsoleGoOnlineScreen* XgetScreen() const { return screen.get(); }
    XScrollWindow* XgetScrollWindow() const { return scrollWindow.get(); }
    juce::TextButton& XgetOkButton() { return okButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;

    std::unique_ptr<XConsoleGoOnlineScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;
    juce::TextButton okButton;
    juce::TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE (XConsoleGoOnlineDialog)
};
