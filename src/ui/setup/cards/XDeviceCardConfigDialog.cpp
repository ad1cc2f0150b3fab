#include "ui/setup/cards/XDeviceCardConfigDialog.h"
#include "ui/kit/XModalDialogResults.h"

namespace
{
    XDeviceCardConfigDialog* instance = nullptr;
}

void XDeviceCardConfigScreen::XsetDevice (XBaseDevice* newDevice)
{
    device = newDevice;
    repaint();
}

XDeviceCardConfigDialog* XDeviceCardConfigDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XDeviceCardConfigDialog();
    return instance;
}

XDeviceCardConfigDialog* XDeviceCardConfigDialog::XgetInstanceIfExists()
{
    return instance;
}

void XDeviceCardConfigDialog::XdeleteInstance()
{
    delete instance;
    instance = nullptr;
}

XDeviceCardConfigDialog::XDeviceCardConfigDialog()
{
    setName ("DeviceCardConfigDialog");
    addAndMakeVisible (screen);
    setSize (XWIDTH, XHEIGHT);
}

void XDeviceCardConfigDialog::resized()
{
    screen.setBounds (getLocalBounds());
}

void XDeviceCardConfigDialog::XcloseWithDialogId (int dialogId)
{
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
    XbroadcastModalDialogResult (dialogId, 0);
}
