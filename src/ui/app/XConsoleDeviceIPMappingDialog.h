#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XConsoleDeviceIPMappingScreen;
class XDeviceGenericParameterID;
class XGenericParamDefinition;
class XScrollWindow;

// "Device Control IP Setup": the device control IP screen in a scroll window
// above "Ok" and "Cancel". Created 640 x 130; the caller sizes it 640 x
// (n x 25 + 180) for n parameter rows, else 640 x 130. For a content of
// w x h: the scroll window (0, 0, w - 4, h - 54), the screen 620 wide below
// w = 644, else w - 24; with c = w - 4, Ok at (c / 2 - 110, h - 39) and
// Cancel at (c / 2 + 40, h - 39), both 70 x 30.
//
// Ok copies the edited values over the device's store and ends with 0;
// Cancel ends with 1 and changes nothing. The caller then reads the address
// with XgetControlIP. The project-view Dante tile opens it (through
// XControlIPDialogAccess) with dialog id 100. Message thread only.
class XConsoleDeviceIPMappingDialog : public juce::Component,
                                      public XBaseDialog,
                                      private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 640;
    static constexpr int XHEIGHT = 130;
    static constexpr int XOK_RESULT = 0;
    static constexpr int XCANCEL_RESULT = 1;

    static XConsoleDeviceIPMappingDialog* XgetInstance();
    static XConsoleDeviceIPMappingDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    // The dialog height for n parameter rows.
    static int XgetHeightForRows (int rows) { return rows > 0 ? rows * 25 + 180 : XHEIGHT; }

    XConsoleDeviceIPMappingDialog();
    ~XConsoleDeviceIPMappingDialog() override;

    // Binds the screen to one device (see XConsoleDeviceIPMappingScreen::XbindDevice).
    void XsetDevices (const juce::String& controlIP, XDeviceGenericParameterID* values,
                      juce::Array<XGenericParamDefinition*>* definitions);
    // The screen's accepted address text.
    juce::String XgetControlIP() const;
    // Whether the Ok button ended the dialog since it was last bound (the
    // window's close button ends it with Ok's result too).
    bool XendedWithOk() const { return endedWithOk; }

    XConsoleDeviceIPMappingScreen* XgetScreen() const { return screen.get(); }
    XScrollWindow* XgetScrollWindow() const { return scrollWindow.get(); }
    juce::TextButton& XgetOkButton() { return okButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;

private:
    void buttonClicked (juce::Button* button) override;

    std::unique_ptr<XConsoleDeviceIPMappingScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;
    juce::TextButton okButton;
    juce::TextButton cancelButton;
    bool endedWithOk = false;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDeviceIPMappingDialog)
};
