#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XConsole3rdPartyScreen;
class XControlBaseComponent;
class XDSP3rdPartyParameterID;
class XScrollWindow;

// The 3rd-party device control dialog: binds one control of a control panel
// (dial, button, meter or LED with a 3rd-party parameter id) to another
// maker's device driven by raw commands. Its screen, in a scroll window,
// edits a working copy; "Ok" (result 0) copies it into the control's id and
// completes the control's range, "Cancel" (result 1) leaves both alone. The
// control views open it with XlaunchDialogWindow, title UI text 427, kind 4.
//
// 845 x 610 when made. One per process (XgetInstance makes it with its screen
// and scroll window); XdestroyAllDialogs deletes it. Message thread only.
class XConsole3rdPartyDialog : public XBaseDialog,
                               public juce::Component,
                               public juce::Button::Listener
{
public:
    static constexpr int XTITLE_TEXT = 427;   // "3rd Party Control Device Config"
    static constexpr int XDIALOG_KIND = 4;

    static XConsole3rdPartyDialog* XgetInstance();
    static XConsole3rdPartyDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsole3rdPartyDialog();
    ~XConsole3rdPartyDialog() override;

    // Stores the control and its id here and in the screen and binds the screen.
    void XsetControlObject (XControlBaseComponent* control, XDSP3rdPartyParameterID* parameterId, bool readAllowed,
                            bool writeAllowed);

    XControlBaseComponent* XgetControlObject() const { return control; }
    XDSP3rdPartyParameterID* XgetParameterID() const { return parameterId; }
    XConsole3rdPartyScreen& XgetScreen() { return *screen; }
    XScrollWindow& XgetScrollWindow() { return *scrollWindow; }

    juce::Component* XgetContent() override { return this; }

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::TextButton okButton, cancelButton;

private:
    XControlBaseComponent* control = nullptr;         // not owned
    XDSP3rdPartyParameterID* parameterId = nullptr;   // not owned
    std::unique_ptr<XConsole3rdPartyScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyDialog)
};
