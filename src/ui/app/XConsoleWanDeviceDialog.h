#pragma once
#include "ui/app/XBaseDialog.h"

class XConsoleWanDeviceScreen;

// "Search for Remote Device": the one remote device screen, 600 x 280. The
// network view panel resets the screen (XConsoleWanDeviceScreen::
// XresetWanDeviceScreen) and launches the dialog with its own dialog id:
//
//     auto* d = XConsoleWanDeviceDialog::XgetInstance();
//     XConsoleWanDeviceScreen::XresetWanDeviceScreen();
//     XlaunchDialogWindow (d->XgetContent(), XgetUIText (929), false, true, 1);
//
// The dialog listens to its screen: "Connect to device" ends it with 0,
// "Cancel" with -1. It makes the screen with itself and deletes it with
// itself. Message thread only.
class XConsoleWanDeviceDialog : public juce::Component,
                                public XBaseDialog
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 280;
    static constexpr int XCONNECT_RESULT = 0;
    static constexpr int XCANCEL_RESULT = -1;

    // Made on first use: the dialog, then its screen, to whose listeners it is
    // added once; the screen shown inside, the dialog sized 600 x 280.
    static XConsoleWanDeviceDialog* XgetInstance();
    static XConsoleWanDeviceDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsoleWanDeviceDialog();
    ~XConsoleWanDeviceDialog() override;

    XConsoleWanDeviceScreen* XgetScreen() const { return screen; }

    // The screen's 0 ends the dialog with 0, its 3 with -1; others are ignored.
    void XdialogScreenResult (int result) override;

    juce::Component* XgetContent() override { return this; }

    // The screen keeps its place and takes the content size less 4 pixels each way.
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    XConsoleWanDeviceScreen* screen = nullptr;   // owned

    JUCE_DECLARE_NON_COPYABLE (XConsoleWanDeviceDialog)
};
