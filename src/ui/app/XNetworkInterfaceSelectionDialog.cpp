#include "ui/app/XNetworkInterfaceSelectionDialog.h"
#include "text/XLocalisedText.h"
#include "ui/app/XNetworkInterfaceSelectionScreen.h"
#include "ui/kit/XScrollWindow.h"

namespace
{
    XNetworkInterfaceSelectionDialog* instance = nullptr;
}

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XNetworkInterfaceSelectionDialog();
    return instance;
}

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::XgetInstanceIfExists()
{
    return instance;
}

void XNetworkInterfaceSelectionDialog::XdeleteInstance()
{
    delete instance;
    instance = nullptr;
}

XNetworkInterfaceSelectionDialog::XNetworkInterfaceSelectionDialog()
    : screen (std::make_unique<XNetworkInterfaceSelectionScreen>()),
      scrollWindow (std::make_unique<XScrollWindow>()),
      okButton (XgetUIText (79))
{
    setName ("NetworkInterfaceSelectionDialog");
    scrollWindow->XshowVerticalScrollBarOnly();
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (XWIDTH, XHEIGHT);
}

XNetworkInterfaceSelectionDialog::~XNetworkInterfaceSelectionDialog()
{
    scrollWindow->setViewedComponent (nullptr, false);
}

void XNetworkInterfaceSelectionDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setSize (w, h - 50);
    screen->XsetLayoutWidth (w);
    okButton.setBounds ((w - XBUTTON_WIDTH) / 2, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XNetworkInterfaceSelectionDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
}

void XNetworkInterfaceSelectionDialog::buttonClicked (juce::Button*)
{
    XfinishDialog (screen->XgetSelectedInterfaceId());
}
