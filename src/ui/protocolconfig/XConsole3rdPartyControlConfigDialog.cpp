/*
 * Hosts the name screen in a scroll window above two buttons, and turns button clicks and screen
 * codes into a dialog result. Both routes to Ok meet in xok, which lets the screen apply the name
 * first and finishes only when that succeeded. One instance is kept in a file-level pointer. The
 * control views reach it through a function registered during static initialisation, which binds
 * the control before handing back the content.
 */
#include "ui/protocolconfig/XConsole3rdPartyControlConfigDialog.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/panelviews/XControlViewDialogs.h"
#include "ui/protocolconfig/XConsole3rdPartyControlConfigScreen.h"

namespace
{
    XConsole3rdPartyControlConfigDialog* instanceConsole3rdPartyControlConfigDialog = nullptr;
}

XConsole3rdPartyControlConfigDialog* XConsole3rdPartyControlConfigDialog::XgetInstance()
{
    if (instanceConsole3rdPartyControlConfigDialog == nullptr)
        instanceConsole3rdPartyControlConfigDialog = new XConsole3rdPartyControlConfigDialog();
    return instanceConsole3rdPartyControlConfigDialog;
}

XConsole3rdPartyControlConfigDialog* XConsole3rdPartyControlConfigDialog::XgetInstanceIfExists()
{
    return instanceConsole3rdPartyControlConfigDialog;
}

void XConsole3rdPartyControlConfigDialog::XdeleteInstance()
{
    // Deleting a null pointer does nothing, so this may be called without an instance. Clearing
    // the pointer lets the next XgetInstance make a fresh dialog.
    delete instanceConsole3rdPartyControlConfigDialog;
    instanceConsole3rdPartyControlConfigDialog = nullptr;
}

XConsole3rdPartyControlConfigDialog::XConsole3rdPartyControlConfigDialog()
    : okButton (XgetUIText (79)), cancelButton (XgetUIText (80))
{
    setName (XgetUIText (XTITLE_TEXT));
    screen = std::make_unique<XConsole3rdPartyControlConfigScreen>();
    screen->XaddListener (this);
    scrollWindow = std::make_unique<XScrollWindow>();
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    setWantsKeyboardFocus (true);
    // Stays last: setSize calls resized, which uses both the screen and the scroll window.
    setSize (600, 380);
}

XConsole3rdPartyControlConfigDialog::~XConsole3rdPartyControlConfigDialog()
{
    okButton.removeListener (this);
    cancelButton.removeListener (this);
    screen->XremoveListener (this);
    // The scroll window does not own the screen, so it lets go of it before the screen is deleted.
    scrollWindow->setViewedComponent (nullptr, false);
    screen.reset();
    scrollWindow.reset();
}

void XConsole3rdPartyControlConfigDialog::XsetControlObject (XControlBaseComponent* control)
{
    screen->XsetControlObject (control);
}

XControlBaseComponent* XConsole3rdPartyControlConfigDialog::XgetControlObject() const
{
    return screen->XgetControlObject();
}

void XConsole3rdPartyControlConfigDialog::xok()
{
    if (screen != nullptr && ! screen->XapplyName())
        return;
    XfinishDialog (1);
}

void XConsole3rdPartyControlConfigDialog::XdialogScreenResult (int code)
{
    if (code == XConsole3rdPartyControlConfigScreen::XCODE_OK)
        xok();
    else if (code == XCODE_CANCEL)
        XfinishDialog (0);
}

void XConsole3rdPartyControlConfigDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        xok();
    else if (button == &cancelButton)
        XfinishDialog (0);
}

void XConsole3rdPartyControlConfigDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setBounds (0, 0, w - 4, h - 54);
    // The screen follows the dialog's width but stays at least 580 wide; at w = 604 both branches
    // give 580. Its height is kept, since the screen sets that itself when a control is bound.
    screen->setSize (w < 604 ? 580 : w - 24, screen->getHeight());
    const int centre = scrollWindow->getWidth() / 2;
    okButton.setBounds (centre - 110, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    cancelButton.setBounds (centre + 40, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XConsole3rdPartyControlConfigDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffbfc6cd));
}

void XConsole3rdPartyControlConfigDialog::focusGained (FocusChangeType)
{
    if (screen != nullptr && screen->isShowing())
        screen->XgetNameEditor().grabKeyboardFocus();
}

// The control views open this dialog through their registry of dialogs.
namespace
{
    juce::Component* bindNameForControlViews (XControlBaseComponent* control)
    {
        auto* dialog = XConsole3rdPartyControlConfigDialog::XgetInstance();
        dialog->XsetControlObject (control);
        return dialog->XgetContent();
    }

    // The bool exists to run the registration at program start. The dialog itself is made later,
    // when the registered function is first called.
    const bool registeredWithControlViewsConsole3rdPartyControlConfigDialog = XControlViewDialogs::XregisterThirdPartyNameDialog (&bindNameForControlViews);
}
