/*
 * Creates, lays out and destroys the single native control string dialog, and offers it to the
 * control views. A function registered during static initialisation fetches the instance, hands it
 * the control and returns its content; the dialog itself is built on the first such request. The
 * instance pointer is unguarded, so calls have to stay on one thread.
 */
#include "ui/protocolconfig/XConsoleNativeControlStringDialog.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/XConsoleNativeControlStringScreen.h"
#include "ui/panelviews/XControlViewDialogs.h"

namespace
{
    XConsoleNativeControlStringDialog* instanceConsoleNativeControlStringDialog = nullptr;
}

XConsoleNativeControlStringDialog* XConsoleNativeControlStringDialog::XgetInstance()
{
    if (instanceConsoleNativeControlStringDialog == nullptr)
        instanceConsoleNativeControlStringDialog = new XConsoleNativeControlStringDialog();
    return instanceConsoleNativeControlStringDialog;
}

XConsoleNativeControlStringDialog* XConsoleNativeControlStringDialog::XgetInstanceIfExists()
{
    return instanceConsoleNativeControlStringDialog;
}

void XConsoleNativeControlStringDialog::XdeleteInstance()
{
    delete instanceConsoleNativeControlStringDialog;
    // Cleared so that XgetInstanceIfExists reports none and the next XgetInstance builds a new
    // dialog.
    instanceConsoleNativeControlStringDialog = nullptr;
}

XConsoleNativeControlStringDialog::XConsoleNativeControlStringDialog()
    : okButton (XgetUIText (79))
{
    setName (XgetUIText (XTITLE_TEXT));
    screen = std::make_unique<XConsoleNativeControlStringScreen>();
    scrollWindow = std::make_unique<XScrollWindow>();
    // The false leaves ownership with the `screen` pointer.
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    // Comes last because it calls resized(), which uses both the scroll window and the screen.
    setSize (600, 340);
}

XConsoleNativeControlStringDialog::~XConsoleNativeControlStringDialog()
{
    okButton.removeListener (this);
    // Detached first, so the scroll window does not hold a pointer to the deleted screen.
    scrollWindow->setViewedComponent (nullptr, false);
    screen.reset();
    scrollWindow.reset();
}

void XConsoleNativeControlStringDialog::XsetControlObject (XControlBaseComponent* control)
{
    screen->XsetControlObject (control);
}

void XConsoleNativeControlStringDialog::buttonClicked (juce::Button*)
{
    XfinishDialog (1);
}

void XConsoleNativeControlStringDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setBounds (0, 0, w - 4, h - 54);
    // The width follows the dialog but stops at 580: 600 gives 580, 700 gives 676. The height is
    // kept, as the screen sets it for each control.
    screen->setSize (w < 604 ? 580 : w - 24, screen->getHeight());
    okButton.setBounds ((w - XBUTTON_WIDTH) / 2, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XConsoleNativeControlStringDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffbfc6cd));
}

// The control views open this dialog through their registry of dialogs.
namespace
{
    juce::Component* bindNativeStringForControlViews (XControlBaseComponent* control)
    {
        auto* dialog = XConsoleNativeControlStringDialog::XgetInstance();
        dialog->XsetControlObject (control);
        return dialog->XgetContent();
    }

    // Initialising this constant performs the registration. Just the function's address is passed,
    // so no dialog is made at this point.
    const bool registeredWithControlViewsConsoleNativeControlStringDialog = XControlViewDialogs::XregisterNativeControlStringDialog (&bindNativeStringForControlViews);
}
