#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XConsole3rdPartyControlConfigScreen;
class XControlBaseComponent;
class XScrollWindow;

// The 3rd-party control naming dialog: its screen (in a scroll window) and
// "Ok" and "Cancel". Ok applies the typed name and ends with 1, unless the
// screen's apply changed nothing or was refused, which keeps the dialog open;
// Cancel ends with 0. The screen's code 0 acts as Ok, 3 as Cancel.
//
// The control views open it (title UI text 477, closed by Escape, kind 2 to
// create a name, 3 to change one). 600 x 380 when made. One per process
// (XgetInstance); XdestroyAllDialogs deletes it. Message thread only.
class XConsole3rdPartyControlConfigDialog : public XBaseDialog,
                                            public juce::Component,
                                            public juce::Button::Listener
{
public:
    static constexpr int XTITLE_TEXT = 477;   // "3rd Party Control Configuration"
    static constexpr int XKIND_CREATE = 2;
    static constexpr int XKIND_CHANGE = 3;
    static constexpr int XCODE_CANCEL = 3;

    static XConsole3rdPartyControlConfigDialog* XgetInstance();
    static XConsole3rdPartyControlConfigDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsole3rdPartyControlConfigDialog();
    ~XConsole3rdPartyControlConfigDialog() override;

    // Passes the control on to the screen's binding.
    void XsetControlObject (XControlBaseComponent* control);
    XControlBaseComponent* XgetControlObject() const;

    XConsole3rdPartyControlConfigScreen& XgetScreen() { return *screen; }
    XScrollWindow& XgetScrollWindow() { return *scrollWindow; }

    juce::Component* XgetContent() override { return this; }
    // 0: as Ok; 3: as Cancel; other codes do nothing.
    void XdialogScreenResult (int code) override;

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    // The focus goes on to the screen's name editor.
    void focusGained (FocusChangeType cause) override;

    juce::TextButton okButton, cancelButton;

private:
    void xok();

    std::unique_ptr<XConsole3rdPartyControlConfigScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyControlConfigDialog)
};
