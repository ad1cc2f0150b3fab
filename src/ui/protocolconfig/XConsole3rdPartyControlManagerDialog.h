#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XConsole3rdPartyControlManagerScreen;
class XScrollWindow;

// The project's 3rd-party control manager: the list screen (in a scroll
// window) and "Ok", which ends it with 1. The console's command "Manage
// Project 3rd Party Control Elements ..." binds the open project and opens it
// (title UI text 545, resizable, not closed by Escape, kind 8).
//
// 940 x 580 when made. One per process (XgetInstance); XdestroyAllDialogs
// deletes it. Message thread only.
class XConsole3rdPartyControlManagerDialog : public XBaseDialog,
                                             public juce::Component,
                                             public juce::Button::Listener
{
public:
    static constexpr int XTITLE_TEXT = 545;   // "Device 3rd Party Control Manager"
    static constexpr int XDIALOG_KIND = 8;

    static XConsole3rdPartyControlManagerDialog* XgetInstance();
    static XConsole3rdPartyControlManagerDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsole3rdPartyControlManagerDialog();
    ~XConsole3rdPartyControlManagerDialog() override;

    XConsole3rdPartyControlManagerScreen& XgetScreen() { return *screen; }
    XScrollWindow& XgetScrollWindow() { return *scrollWindow; }

    juce::Component* XgetContent() override { return this; }

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::TextButton okButton;

private:
    std::unique_ptr<XConsole3rdPartyControlManagerScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyControlManagerDialog)
};
