/*
 * Shows a fixed notice about a pair of devices and closes on "Ok". Static initialisation registers
 * bindForTile, which makes the dialog on first use, stores the pair in its screen and returns it.
 * The same dialog serves each warning, so only the pair changes between them.
 */
#include "ui/setup/XDeviceCardConfigWarningDialog.h"
#include "text/XLocalisedText.h"
#include "ui/views/XProjectTileDialogs.h"

namespace
{
    XDeviceCardConfigWarningDialog* instance = nullptr;

    constexpr int kMismatchNotice = 263;
    constexpr int kOk = 79;
    constexpr juce::uint32 kBackground = 0xffd3d3d3;

    juce::Component* bindForTile (XBaseDevice* designDevice, XPhysicalDevice* physicalDevice)
    {
        auto* dialog = XDeviceCardConfigWarningDialog::XgetInstance();
        dialog->XgetScreen().XsetDevices (designDevice, physicalDevice);
        return dialog;
    }

    const bool registered = XregisterCardWarningDialog (&bindForTile);
}

void XDeviceCardConfigWarningScreen::XsetDevices (XBaseDevice* design, XPhysicalDevice* physical)
{
    designDevice = design;
    physicalDevice = physical;
    // The dialog is reused, so the screen may still show the previous pair.
    repaint();
}

XDeviceCardConfigWarningDialog* XDeviceCardConfigWarningDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XDeviceCardConfigWarningDialog();
    return instance;
}

XDeviceCardConfigWarningDialog* XDeviceCardConfigWarningDialog::XgetInstanceIfExists()
{
    return instance;
}

void XDeviceCardConfigWarningDialog::XdeleteInstance()
{
    delete instance;
    instance = nullptr;
}

XDeviceCardConfigWarningDialog::XDeviceCardConfigWarningDialog() : okButton (XgetUIText (kOk))
{
    juce::ignoreUnused (registered);
    setName ("DeviceCardConfigWarningDialog");
    addAndMakeVisible (screen);
    notice.setText (XgetMessageText (kMismatchNotice), juce::dontSendNotification);
    notice.setJustificationType (juce::Justification::centred);
    notice.setFont (juce::Font (15.0f));
    notice.setColour (juce::Label::textColourId, juce::Colour (XNOTICE_COLOUR));
    addAndMakeVisible (notice);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    // Comes last because it triggers resized, which places the children set up above.
    setSize (XWIDTH, XHEIGHT);
}

void XDeviceCardConfigWarningDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    // At 600 x 460 the screen gets 600 x 360, the notice 560 x 60 at (20, 360) and "Ok" sits at
    // (265, 420). jmax keeps sizes from going negative in a small window.
    screen.setBounds (0, 0, w, juce::jmax (0, h - 100));
    notice.setBounds (20, h - 100, juce::jmax (0, w - 40), 60);
    okButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XDeviceCardConfigWarningDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (kBackground));
}

void XDeviceCardConfigWarningDialog::buttonClicked (juce::Button* button)
{
    if (button != &okButton)
        return;
    // Outside a dialog window the click does nothing.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
}
