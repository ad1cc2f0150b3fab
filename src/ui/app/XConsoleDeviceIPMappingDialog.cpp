/*
 * Keeps one lazily created dialog for editing a device's control address and parameter values, and
 * registers three functions through which a tile can reach it. Binding passes the address, the
 * value store and the definitions to the screen, which edits a copy. Ok writes that copy back and
 * ends the dialog, while Cancel ends it without writing. A caller binds first, shows the content,
 * then reads the result flag and the address.
 */
#include "ui/app/XConsoleDeviceIPMappingDialog.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleDeviceIPMappingScreen.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/views/XControlIPDialogAccess.h"

namespace
{
    XConsoleDeviceIPMappingDialog* instanceConsoleDeviceIPMappingDialog = nullptr;

    constexpr int kOkConsoleDeviceIPMappingDialog = 79;
    constexpr int kCancelConsoleDeviceIPMappingDialog = 80;

    juce::Component* bindForTileConsoleDeviceIPMappingDialog (const juce::String& controlIP, XDeviceGenericParameterID* values,
                                  juce::Array<XGenericParamDefinition*>* definitions)
    {
        auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstance();
        dialog->XsetDevices (controlIP, values, definitions);
        return dialog->XgetContent();
    }

    juce::String controlIPForTile()
    {
        // Asking for the address must not create a dialog as a side effect; with no instance the
        // answer is an empty string.
        auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstanceIfExists();
        return dialog != nullptr ? dialog->XgetControlIP() : juce::String();
    }

    bool endedWithOkForTile()
    {
        auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstanceIfExists();
        return dialog != nullptr && dialog->XendedWithOk();
    }

    // Runs during static initialisation and hands over function pointers, so no dialog is built at
    // this point.
    const bool registeredConsoleDeviceIPMappingDialog = XregisterControlIPDialog ({ &bindForTileConsoleDeviceIPMappingDialog, &controlIPForTile, &endedWithOkForTile });
}

XConsoleDeviceIPMappingDialog* XConsoleDeviceIPMappingDialog::XgetInstance()
{
    if (instanceConsoleDeviceIPMappingDialog == nullptr)
        instanceConsoleDeviceIPMappingDialog = new XConsoleDeviceIPMappingDialog();
    return instanceConsoleDeviceIPMappingDialog;
}

XConsoleDeviceIPMappingDialog* XConsoleDeviceIPMappingDialog::XgetInstanceIfExists()
{
    return instanceConsoleDeviceIPMappingDialog;
}

void XConsoleDeviceIPMappingDialog::XdeleteInstance()
{
    delete instanceConsoleDeviceIPMappingDialog;
    instanceConsoleDeviceIPMappingDialog = nullptr;
}

XConsoleDeviceIPMappingDialog::XConsoleDeviceIPMappingDialog()
    : screen (std::make_unique<XConsoleDeviceIPMappingScreen>()),
      scrollWindow (std::make_unique<XScrollWindow>()),
      okButton (XgetUIText (kOkConsoleDeviceIPMappingDialog)),
      cancelButton (XgetUIText (kCancelConsoleDeviceIPMappingDialog))
{
    setName ("DeviceIPMappingDialog");
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setWantsKeyboardFocus (true);
    setSize (XWIDTH, XHEIGHT);
}

XConsoleDeviceIPMappingDialog::~XConsoleDeviceIPMappingDialog()
{
    okButton.removeListener (this);
    cancelButton.removeListener (this);
    scrollWindow->setViewedComponent (nullptr, false);
}

void XConsoleDeviceIPMappingDialog::XsetDevices (const juce::String& controlIP, XDeviceGenericParameterID* values,
                                                 juce::Array<XGenericParamDefinition*>* definitions)
{
    // Drops the result of an earlier run, so a Cancel after this bind reports false even if Ok
    // ended the previous one.
    endedWithOk = false;
    screen->XbindDevice (controlIP, values, definitions);
}

juce::String XConsoleDeviceIPMappingDialog::XgetControlIP() const
{
    // An accepted address edit shows here even after Cancel, so XendedWithOk decides whether a
    // caller should use it.
    return screen->XgetControlIP();
}

void XConsoleDeviceIPMappingDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setBounds (0, 0, w - 4, h - 54);
    // The height belongs to XbindDevice, so only the width changes here. The two branches meet at
    // w = 644, where 644 - 24 is also 620.
    screen->setSize (w < 644 ? 620 : w - 24, screen->getHeight());
    const int c = w - 4;
    okButton.setBounds (c / 2 - 110, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    cancelButton.setBounds (c / 2 + 40, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XConsoleDeviceIPMappingDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
}

void XConsoleDeviceIPMappingDialog::focusGained (FocusChangeType)
{
    screen->grabKeyboardFocus();
}

void XConsoleDeviceIPMappingDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // Copy and flag come before XfinishDialog, so code that reacts to the end of the dialog
        // finds the store updated and XendedWithOk true.
        screen->XcopyEditedValuesToDevice();
        endedWithOk = true;
        XfinishDialog (XOK_RESULT);
    }
    else if (button == &cancelButton)
        XfinishDialog (XCANCEL_RESULT);
}
