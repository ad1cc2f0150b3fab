#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XNetworkInterfaceSelectionScreen;
class XScrollWindow;

// Picks one of several local network interfaces: the selection screen in a
// scroll window (vertical bar when needed, never a horizontal one) above a
// single "Ok", which ends the dialog with the chosen item id. Content
// 460 x 250; for a content of w x h the scroll window gets w x (h - 50), the
// screen the width w and its layout height, Ok sits at ((w - 70) / 2, h - 40).
// Message thread only.
class XNetworkInterfaceSelectionDialog : public juce::Component,
                                         public XBaseDialog,
                                         private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 460;
    static constexpr int XHEIGHT = 250;

    static XNetworkInterfaceSelectionDialog* XgetInstance();
    static XNetworkInterfaceSelectionDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XNetworkInterfaceSelectionDialog();
    ~XNetworkInterfaceSelectionDialog() override;

    XNetworkInterfaceSelectionScreen* XgetScreen() const { return screen.get(); }
    XScrollWindow* XgetScrollWindow() const { return scrollWindow.get(); }
    juce::TextButton& XgetOkButton() { return okButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;

    std::unique_ptr<XNetworkInterfaceSelectionScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;
    juce::TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE (XNetworkInterfaceSelectionDialog)
};
