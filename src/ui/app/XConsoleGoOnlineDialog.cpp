/*
 * Wraps the go-online screen in a scroll window with Ok and Cancel and turns the pressed button
 * into a result. XgetInstance has to come before XsetGoOnlineData, because the data goes to the
 * existing screen and is dropped when there is none. The screen does the work on the lists; the
 * dialog only tells it when to apply.
 */
#include "ui/app/XConsoleGoOnlineDialog.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleGoOnlineScreen.h"
#include "ui/kit/XScrollWindow.h"

namespace
{
    XConsoleGoOnlineDialog* instanceConsoleGoOnlineDialog = nullptr;
}

XConsoleGoOnlineDialog* XConsoleGoOnlineDialog::XgetInstance()
{
    if (instanceConsoleGoOnlineDialog == nullptr)
        instanceConsoleGoOnlineDialog = new XConsoleGoOnlineDialog();
    return instanceConsoleGoOnlineDialog;
}

XConsoleGoOnlineDialog* XConsoleGoOnlineDialog::XgetInstanceIfExists()
{
    return instanceConsoleGoOnlineDialog;
}

void XConsoleGoOnlineDialog::XdeleteInstance()
{
    delete instanceConsoleGoOnlineDialog;
    instanceConsoleGoOnlineDialog = nullptr;
}

void XConsoleGoOnlineDialog::XsetGoOnlineData (XGoOnlineLists* lists, bool* skipDanteConfiguration)
{
    XConsoleGoOnlineScreen::XsetGoOnlineDataOnScreen (lists, skipDanteConfiguration);
}

XConsoleGoOnlineDialog::XConsoleGoOnlineDialog()
    : screen (std::make_unique<XConsoleGoOnlineScreen>()),
      scrollWindow (std::make_unique<XScrollWindow>()),
      okButton (XgetUIText (79)),
      cancelButton (XgetUIText (80))
{
    setName ("GoOnlineDialog");
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    // Last, since it triggers resized(), which needs the children made above.
    setSize (XWIDTH, XHEIGHT);
}

XConsoleGoOnlineDialog::~XConsoleGoOnlineDialog()
{
    // The scroll window is destroyed before the screen, as members go in reverse order; detaching
    // first ends its link to a screen it does not own.
    scrollWindow->setViewedComponent (nullptr, false);
}

void XConsoleGoOnlineDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Two 70 wide buttons with a gap of 70 make the 210 that is centred in w - 4. At w = 900, Ok
    // is at 343 and Cancel at 483.
    okButton.setBounds ((w - 4 - 210) / 2, h - 44, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    cancelButton.setBounds ((w - 4 + 70) / 2, h - 44, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    scrollWindow->setBounds (0, 0, w - 4, h - 54);
}

void XConsoleGoOnlineDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
}

void XConsoleGoOnlineDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // Applied before finishing, while the screen still has its lists and flag.
        screen->XapplySelection();
        XfinishDialog (0);
        return;
    }
    // Nothing is rolled back here: ticks went into the caller's lists as they were clicked, so the
    // result -1 is what tells the caller to disregard them.
    XfinishDialog (-1);
}
