#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XConsoleGenericControlScreen;
class XControlBaseComponent;
class XDSPGenericParameterID;
class XScrollWindow;

// The generic-protocol control dialog: binds one control of a control panel
// (dial, button, meter, LED or text box with a generic parameter id) to a
// parameter of another maker's device reached through a protocol of the
// generic-protocol library. Its screen, in a scroll window, edits a working
// copy; "Ok" (result 0) copies it into the control's id and completes the
// control's range, "Cancel" (result 1) leaves both alone. The control views
// open it with XlaunchDialogWindow, title UI text 427, kind 5.
//
// 845 x 610 when made. One per process (XgetInstance makes it with its screen
// and scroll window); XdestroyAllDialogs deletes it. Message thread only.
class XConsoleGenericControlDialog : public XBaseDialog,
                                     public juce::Component,
                                     public juce::Button::Listener
{
public:
    static constexpr int XTITLE_TEXT = 427;   // "3rd Party Control Device Config"
    static constexpr int XDIALOG_KIND = 5;

    static XConsoleGenericControlDialog* XgetInstance();
    static XConsoleGenericControlDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsoleGenericControlDialog();
    ~XConsoleGenericControlDialog() override;

    // Stores the control and its id here and binds the screen to them.
    void XsetControlObject (XControlBaseComponent* control, XDSPGenericParameterID* parameterId);
    // Only the two pointers (the text box view binds the screen itself).
    void XstoreControlObject (XControlBaseComponent* controlObject, XDSPGenericParameterID* id)
    {
        control = controlObject;
        parameterId = id;
    }

    XControlBaseComponent* XgetControlObject() const { return control; }
    XDSPGenericParameterID* XgetParameterID() const { return parameterId; }
    XConsoleGenericControlScreen& XgetScreen() { return *screen; }
    XScrollWindow& XgetScrollWindow() { return *scrollWindow; }

    juce::Component* XgetContent() override { return this; }

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::TextButton okButton, cancelButton;

private:
    XControlBaseComponent* control = nullptr;         // not owned
    XDSPGenericParameterID* parameterId = nullptr;    // not owned
    std::unique_ptr<XConsoleGenericControlScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;

    JUCE_DECLARE_NON_COPYABLE (XConsoleGenericControlDialog)
};
