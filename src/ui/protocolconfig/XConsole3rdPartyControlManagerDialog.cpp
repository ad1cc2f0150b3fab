/*
 * Frames the list screen in a scroll window with a single button that finishes the dialog with 1.
 * The dialog holds no list data: the caller binds the project through the screen, and renames and
 * deletions take effect there at once, so Ok has nothing to apply and there is no Cancel. The
 * instance is made on first request and lives until XdeleteInstance.
 */
#include "ui/protocolconfig/XConsole3rdPartyControlManagerDialog.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerScreen.h"

namespace
{
    XConsole3rdPartyControlManagerDialog* instanceConsole3rdPartyControlManagerDialog = nullptr;
}

XConsole3rdPartyControlManagerDialog* XConsole3rdPartyControlManagerDialog::XgetInstance()
{
    if (instanceConsole3rdPartyControlManagerDialog == nullptr)
        instanceConsole3rdPartyControlManagerDialog = new XConsole3rdPartyControlManagerDialog();
    return instanceConsole3rdPartyControlManagerDialog;
}

XConsole3rdPartyControlManagerDialog* XConsole3rdPartyControlManagerDialog::XgetInstanceIfExists()
{
    return instanceConsole3rdPartyControlManagerDialog;
}

void XConsole3rdPartyControlManagerDialog::XdeleteInstance()
{
    delete instanceConsole3rdPartyControlManagerDialog;
    instanceConsole3rdPartyControlManagerDialog = nullptr;
}

XConsole3rdPartyControlManagerDialog::XConsole3rdPartyControlManagerDialog()
    : okButton (XgetUIText (79))
{
    setName (XgetUIText (XTITLE_TEXT));
    screen = std::make_unique<XConsole3rdPartyControlManagerScreen>();
    scrollWindow = std::make_unique<XScrollWindow>();
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    // Stays last, as it calls resized, which needs the screen and scroll window.
    setSize (940, 580);
}

XConsole3rdPartyControlManagerDialog::~XConsole3rdPartyControlManagerDialog()
{
    okButton.removeListener (this);
    // Detached first, so the scroll window is not left pointing at a deleted screen.
    scrollWindow->setViewedComponent (nullptr, false);
    screen.reset();
    scrollWindow.reset();
}

void XConsole3rdPartyControlManagerDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XfinishDialog (1);
}

void XConsole3rdPartyControlManagerDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setBounds (0, 0, w - 4, h - 54);
    // Keeps the screen at least 920 wide; at w = 944 both branches agree.
    screen->setSize (w < 944 ? 920 : w - 24, screen->getHeight());
    okButton.setBounds ((w - 74) / 2, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XConsole3rdPartyControlManagerDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffbfc6cd));
}
