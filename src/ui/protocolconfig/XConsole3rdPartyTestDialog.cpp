/*
 * Hosts the test screen in a scroll window above a centred "Ok" button and manages the one shared
 * instance. Storing a parameter id on the dialog does not start anything; the test itself is
 * started on the screen. The constructor makes the screen and the scroll window before it sets the
 * size, because the resulting layout call uses both.
 */
#include "ui/protocolconfig/XConsole3rdPartyTestDialog.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/XConsole3rdPartyTestScreen.h"

namespace
{
    XConsole3rdPartyTestDialog* instanceConsole3rdPartyTestDialog = nullptr;
}

XConsole3rdPartyTestDialog* XConsole3rdPartyTestDialog::XgetInstance()
{
    if (instanceConsole3rdPartyTestDialog == nullptr)
        instanceConsole3rdPartyTestDialog = new XConsole3rdPartyTestDialog();
    return instanceConsole3rdPartyTestDialog;
}

XConsole3rdPartyTestDialog* XConsole3rdPartyTestDialog::XgetInstanceIfExists()
{
    return instanceConsole3rdPartyTestDialog;
}

void XConsole3rdPartyTestDialog::XdeleteInstance()
{
    delete instanceConsole3rdPartyTestDialog;
    instanceConsole3rdPartyTestDialog = nullptr;
}

XConsole3rdPartyTestDialog::XConsole3rdPartyTestDialog()
    : okButton (XgetUIText (79))
{
    screen = std::make_unique<XConsole3rdPartyTestScreen>();
    scrollWindow = std::make_unique<XScrollWindow>();
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (700, 430);
}

XConsole3rdPartyTestDialog::~XConsole3rdPartyTestDialog()
{
    okButton.removeListener (this);
    // The scroll window holds a plain pointer to the screen, so it must let go before the screen
    // is deleted.
    scrollWindow->setViewedComponent (nullptr, false);
    screen.reset();
    scrollWindow.reset();
}

void XConsole3rdPartyTestDialog::buttonClicked (juce::Button*)
{
    XfinishDialog (0);
}

void XConsole3rdPartyTestDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setBounds (0, 0, w - 4, h - 54);
    // The screen is never narrower than 680: a dialog 700 wide takes the fixed width, and from 704
    // on, where 704 - 24 is also 680, the screen grows with the dialog.
    screen->setSize (w < 704 ? 680 : w - 24, screen->getHeight());
    okButton.setBounds ((w - XBUTTON_WIDTH) / 2, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XConsole3rdPartyTestDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffbfc6cd));
}
