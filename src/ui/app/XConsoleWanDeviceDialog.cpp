#include "ui/app/XConsoleWanDeviceDialog.h"
#include "ui/app/XConsoleWanDeviceScreen.h"

namespace
{
    XConsoleWanDeviceDialog* instance = nullptr;
}

XConsoleWanDeviceDialog* XConsoleWanDeviceDialog::XgetInstance()
{
    if (instance == nullptr)
    {
        instance = new XConsoleWanDeviceDialog();
        instance->screen = new XConsoleWanDeviceScreen();
        instance->screen->XaddScreenListener (instance);
        instance->addAndMakeVisible (instance->screen);
        instance->setSize (XWIDTH, XHEIGHT);
    }
    return instance;
}

XConsoleWanDeviceDialog* XConsoleWanDeviceDialog::XgetInstanceIfExists()
{
    return instance;
}

void XConsoleWanDeviceDialog::XdeleteInstance()
{
    delete std::exchange (instance, nullptr);
}

XConsoleWanDeviceDialog::XConsoleWanDeviceDialog()
{
    setName ("WanDeviceDialog");
}

XConsoleWanDeviceDialog::~XConsoleWanDeviceDialog()
{
    if (screen != nullptr)
    {
        screen->XremoveScreenListener (this);
        delete std::exchange (screen, nullptr);
    }
}

void XConsoleWanDeviceDialog::XdialogScreenResult (int result)
{
    if (result == 0)
        XfinishDialog (XCONNECT_RESULT);
    else if (result == 3)
        XfinishDialog (XCANCEL_RESULT);
}

void XConsoleWanDeviceDialog::resized()
{
    if (screen != nullptr)
        screen->setSize (getWidth() - 4, getHeight() - 4);
}

void XConsoleWanDeviceDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
}
