#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XConsole3rdPartyTestScreen;
class XDSP3rdPartyParameterID;
class XScrollWindow;

// The 3rd-party command test dialog: its screen (in a scroll window) runs one
// write or read test of a parameter id and shows the bytes; "Ok" ends it with
// result 0. The 3rd-party control screen opens it with the working copy of
// its parameter id, titled "Test Write Command" or "Test Read Command", kind 0.
//
// 700 x 430 when made. One per process (XgetInstance); XdestroyAllDialogs
// deletes it before the 3rd-party control dialog whose id it may show.
// Message thread only.
class XConsole3rdPartyTestDialog : public XBaseDialog,
                                   public juce::Component,
                                   public juce::Button::Listener
{
public:
    static XConsole3rdPartyTestDialog* XgetInstance();
    static XConsole3rdPartyTestDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsole3rdPartyTestDialog();
    ~XConsole3rdPartyTestDialog() override;

    void XsetParameterID (XDSP3rdPartyParameterID* id) { parameterId = id; }
    XDSP3rdPartyParameterID* XgetParameterID() const { return parameterId; }
    XConsole3rdPartyTestScreen& XgetScreen() { return *screen; }
    XScrollWindow& XgetScrollWindow() { return *scrollWindow; }

    juce::Component* XgetContent() override { return this; }

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::TextButton okButton;

private:
    XDSP3rdPartyParameterID* parameterId = nullptr;   // not owned
    std::unique_ptr<XConsole3rdPartyTestScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyTestDialog)
};
