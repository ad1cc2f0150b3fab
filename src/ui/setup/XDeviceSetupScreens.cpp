/*
 * Builds one set of setup screens, each shown in its own scroll window, and hands four of those
 * windows to a tabbed dialog. XaddDeviceTabs picks the fourth by model and stores it in
 * fourthTabScreen; binding and releasing then find their screen by tab index through XgetScreen.
 * The arrays own screens and windows, while the dialog's tabs only refer to them. The static
 * helpers give the dialogs a common size, button placement and outline.
 */
#include "ui/setup/XDeviceSetupScreens.h"
#include "devices/XPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/setup/XDeviceSetupBluetoothScreen.h"
#include "ui/setup/XDeviceSetupGeneralScreen.h"
#include "ui/setup/XDeviceSetupNetworkScreen.h"
#include "ui/setup/XDeviceSetupPirelAmpScreen.h"
#include "ui/setup/XDeviceSetupResourceScreen.h"
#include "ui/setup/XDeviceSetupUSBScreen.h"
#include "ui/setup/cards/XDeviceSetupCardConfigScreen.h"

namespace
{
    constexpr int kDone = 219;
    constexpr int kGeneral = 214;
    constexpr int kNetwork = 215;
    constexpr int kCardConfig = 674;
    constexpr int kResource = 102;
    constexpr int kBluetooth = 962;
    constexpr int kWidth = 600;
    constexpr int kHeight = 460;
    constexpr int kTabDepth = 25;
    constexpr juce::uint32 kOutline = 0xff808080;
}

XDeviceSetupScreens::XDeviceSetupScreens()
{
    screens[XGENERAL] = std::make_unique<XDeviceSetupGeneralScreen>();
    screens[XNETWORK] = std::make_unique<XDeviceSetupNetworkScreen>();
    screens[XCARD_CONFIG] = std::make_unique<XDeviceSetupCardConfigScreen>();
    screens[XRESOURCE] = std::make_unique<XDeviceSetupResourceScreen>();
    screens[XBLUETOOTH] = std::make_unique<XDeviceSetupBluetoothScreen>();
    screens[XUSB] = std::make_unique<XDeviceSetupUSBScreen>();
    screens[XAMP] = std::make_unique<XDeviceSetupPirelAmpScreen>();
    for (size_t i = 0; i < XNUM_SCREENS; ++i)
    {
        scrollWindows[i] = std::make_unique<XScrollWindow>();
        // The screens array owns the screen, so the window is told not to delete it.
        scrollWindows[i]->setViewedComponent (screens[i].get(), false);
    }
}

XDeviceSetupScreens::~XDeviceSetupScreens()
{
    xdeleteScreens();
}

void XDeviceSetupScreens::xdeleteScreens()
{
    // Cleared first so that XgetScreen (3) gives null and not a pointer to a deleted screen.
    fourthTabScreen = nullptr;
    for (size_t i = 0; i < XNUM_SCREENS; ++i)
    {
        // The window lets go of its screen before the screen is deleted. The null test makes a
        // second run harmless, as when an owner's destructor has called this before the destructor
        // here does.
        if (scrollWindows[i] != nullptr)
            scrollWindows[i]->setViewedComponent (nullptr, false);
        screens[i].reset();
        scrollWindows[i].reset();
    }
}

void XDeviceSetupScreens::XaddDeviceTabs (juce::TabbedComponent& tabs, XPhysicalDevice& device)
{
    const auto colour = juce::Colour (XTAB_COLOUR);
    // addTab appends, so the indexes 0 to 3 that XgetScreen expects hold only if the component had
    // no tabs before. The last argument, false, leaves the windows owned by this class.
    tabs.addTab (XgetUIText (kGeneral), colour, scrollWindows[XGENERAL].get(), false);
    tabs.addTab (XgetUIText (kNetwork), colour, scrollWindows[XNETWORK].get(), false);
    tabs.addTab (XgetUIText (kCardConfig), colour, scrollWindows[XCARD_CONFIG].get(), false);

    // Copied under the proxy's record guard; empty without proxy.
    const juce::String model = device.XgetModelName();
    // Resource Usage stands unless a model matches. For "DRASK-IO-USB" fourth becomes XUSB, so tab
    // index 3 leads to screens[5]; a tab index is therefore not an XScreen number.
    XScreen fourth = XRESOURCE;
    juce::String fourthText = XgetUIText (kResource);
    if (model == "DRASK-IO-BT")
        fourth = XBLUETOOTH, fourthText = XgetUIText (kBluetooth);
    else if (model == "DRASK-IO-USB")
        fourth = XUSB, fourthText = "USB Config";
    else if (model == "PIREL-AMP")
        fourth = XAMP, fourthText = "Amp Config";
    fourthTabScreen = screens[(size_t) fourth].get();
    tabs.addTab (fourthText, colour, scrollWindows[(size_t) fourth].get(), false);
}

XDeviceSetupScreen* XDeviceSetupScreens::XgetScreen (int tabIndex) const
{
    switch (tabIndex)
    {
        case 0: return screens[XGENERAL].get();
        case 1: return screens[XNETWORK].get();
        case 2: return screens[XCARD_CONFIG].get();
        // Null until XaddDeviceTabs has run, so binding or releasing tab 3 before that does
        // nothing.
        case 3: return fourthTabScreen;
        default: return nullptr;
    }
}

void XDeviceSetupScreens::XbindTabScreen (int tabIndex, XPhysicalDevice* device)
{
    if (device == nullptr)
        return;
    if (auto* screen = XgetScreen (tabIndex))
    {
        screen->XsetPhysicalDevice (device);
        if (tabIndex == 2)
            screen->XrefreshScreen();
    }
}

void XDeviceSetupScreens::XreleaseTabScreen (int tabIndex)
{
    if (auto* screen = XgetScreen (tabIndex))
        screen->XreleasePhysicalDevice();
}

XDeviceSetupGeneralScreen* XDeviceSetupScreens::XgetGeneralScreen() const
{
    // The cast holds because the constructor puts exactly this type in the slot; changing the
    // slots there means changing the casts too.
    return static_cast<XDeviceSetupGeneralScreen*> (screens[XGENERAL].get());
}

XDeviceSetupNetworkScreen* XDeviceSetupScreens::XgetNetworkScreen() const
{
    return static_cast<XDeviceSetupNetworkScreen*> (screens[XNETWORK].get());
}

void XDeviceSetupScreens::XlayOutScreens (int dialogWidth, int dialogHeight)
{
    for (size_t i = 0; i < XNUM_SCREENS; ++i)
        if (scrollWindows[i] != nullptr && screens[i] != nullptr)
            XfitScreen (*scrollWindows[i], *screens[i], dialogWidth, dialogHeight);
}

void XDeviceSetupScreens::XsetUpDialog (juce::TabbedComponent& dialog, juce::Button& done, juce::Button::Listener* listener)
{
    done.setButtonText (XgetUIText (kDone));
    done.addListener (listener);
    dialog.addAndMakeVisible (done);
    dialog.setTabBarDepth (kTabDepth);
    // Sized last, so a resized call it triggers finds the button already added and the bar depth
    // set.
    dialog.setBounds (0, 0, kWidth, kHeight);
}

void XDeviceSetupScreens::XlayOutDialog (juce::TabbedComponent& dialog, juce::Button& done)
{
    // Named explicitly to run the base layout: a virtual call made from a dialog's own resized
    // would lead back here without end.
    dialog.juce::TabbedComponent::resized();
    // At 600 by 460 the button's corner is at x (600 - 74) / 2 = 263 and y 460 - 44 = 416.
    done.setBounds ((dialog.getWidth() - 74) / 2, dialog.getHeight() - 44, XBaseDialog::XBUTTON_WIDTH, XBaseDialog::XBUTTON_HEIGHT);
}

void XDeviceSetupScreens::XfitScreen (XScrollWindow& window, juce::Component& screen, int dialogWidth, int dialogHeight)
{
    window.setSize (dialogWidth - 4, dialogHeight - 79);
    // The screen never gets narrower than 480. A dialog 600 wide gives a window of 596 and a
    // screen of 576, 20 less; at 504 both branches would meet, since 504 - 24 is 480. The height
    // stays what the screen chose when it was made or bound.
    screen.setSize (dialogWidth - 4 < 500 ? 480 : dialogWidth - 24, screen.getHeight());
}

void XDeviceSetupScreens::XpaintOutline (juce::Graphics& g, const juce::Component& dialog)
{
    g.setColour (juce::Colour (kOutline));
    g.drawRect (dialog.getLocalBounds().toFloat(), 1.0f);
}
