/*
 * Hosts the remote device screen and turns its results into dialog results. XgetInstance wires the
 * two together, and the destructor undoes this in reverse.
 */
#include "ui/app/XConsoleWanDeviceDialog.h"
#include "ui/app/XConsoleWanDeviceScreen.h"

namespace
{
    XConsoleWanDeviceDialog* instanceConsoleWanDeviceDialog = nullptr;
}

XConsoleWanDeviceDialog* XConsoleWanDeviceDialog::XgetInstance()
{
    if (instanceConsoleWanDeviceDialog == nullptr)
    {
        // The constructor creates no screen, so a dialog made directly has a null one; the
        // destructor and resized check for that.
        instanceConsoleWanDeviceDialog = new XConsoleWanDeviceDialog();
        instanceConsoleWanDeviceDialog->screen = new XConsoleWanDeviceScreen();
        instanceConsoleWanDeviceDialog->screen->XaddScreenListener (instanceConsoleWanDeviceDialog);
        instanceConsoleWanDeviceDialog->addAndMakeVisible (instanceConsoleWanDeviceDialog->screen);
        // Sized last, so that resized finds the screen and sizes it too.
        instanceConsoleWanDeviceDialog->setSize (XWIDTH, XHEIGHT);
    }
    return instanceConsoleWanDeviceDialog;
}

XConsoleWanDeviceDialog* XConsoleWanDeviceDialog::XgetInstanceIfExists()
{
    return instanceConsoleWanDeviceDialog;
}

void XConsoleWanDeviceDialog::XdeleteInstance()
{
    // Clears the pointer before the destructor runs, so XgetInstanceIfExists never returns a
    // dialog being destroyed.
    delete std::exchange (instanceConsoleWanDeviceDialog, nullptr);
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
