#include "ui/app/XAboutDialog.h"
#include "text/XLocalisedText.h"
#include "ui/app/XAboutScreen.h"
#include "ui/kit/XScrollWindow.h"

namespace
{
    XAboutDialog* instance = nullptr;
}

XAboutDialog* XAboutDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XAboutDialog();
    return instance;
}

XAboutDialog* XAboutDialog::XgetInstanceIfExists()
{
    return instance;
}

void XAboutDialog::XdeleteInstance()
{
    delete instance;
    instance = nullptr;
}

XAboutDialog::XAboutDialog()
    : screen (std::make_unique<XAboutScreen>()),
      scrollWindow (std::make_unique<XScrollWindow>()),
      okButton (XgetUIText (79))
{
    setName ("AboutDialog");
    scrollWindow->XshowVerticalScrollBarOnly();
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (XWIDTH, XHEIGHT);
}

XAboutDialog::~XAboutDialog()
{
    scrollWindow->setViewedComponent (nullptr, false);
}

void XAboutDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setSize (w, h - 50);
    screen->XsetLayoutWidth (w);
    okButton.setBounds ((w - XBUTTON_WIDTH) / 2, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XAboutDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
}

void XAboutDialog::buttonClicked (juce::Button*)
{
    XfinishDialog (0);
}
