#include "ui/setup/XDeviceSetupDialog.h"
#include "devices/XPhysicalDevice.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/setup/XDeviceSetupBluetoothScreen.h"
#include "ui/setup/XDeviceSetupGeneralScreen.h"
#include "ui/setup/XDeviceSetupNetworkScreen.h"
#include "ui/setup/XDeviceSetupPirelAmpScreen.h"
#include "ui/setup/XDeviceSetupResourceScreen.h"
#include "ui/setup/cards/XDeviceSetupCardConfigScreen.h"
#include "ui/setup/XDeviceSetupUSBScreen.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XDeviceSetupDialog* instance = nullptr;

    constexpr int kDone = 219;
    constexpr int kGeneral = 214;
    constexpr int kNetwork = 215;
    constexpr int kCardConfig = 674;
    constexpr int kResource = 102;
    constexpr int kBluetooth = 962;

    juce::Component* bind (XPhysicalDevice& device)
    {
        auto* dialog = XDeviceSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    const bool registered = XregisterNVSetupDialog (XNVSetupDialog::XDEVICE, &bind);
}

XDeviceSetupDialog* XDeviceSetupDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XDeviceSetupDialog();
    return instance;
}

XDeviceSetupDialog* XDeviceSetupDialog::XgetInstanceIfExists()
{
    return instance;
}

void XDeviceSetupDialog::XdeleteInstance()
{
    delete std::exchange (instance, nullptr);
}

XDeviceSetupDialog::XDeviceSetupDialog()
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), doneButton (XgetUIText (kDone))
{
    setName ("DeviceSetupDialog");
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
        scrollWindows[i]->setViewedComponent (screens[i].get(), false);
    }
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    setTabBarDepth (XTAB_DEPTH);
    setBounds (0, 0, XWIDTH, XHEIGHT);
}

XDeviceSetupDialog::~XDeviceSetupDialog()
{
    if (device != nullptr)
        device->XremoveStatusListener (this);
    device = nullptr;
    clearTabs();
    // Each screen before its scroll window.
    for (size_t i = 0; i < XNUM_SCREENS; ++i)
    {
        scrollWindows[i]->setViewedComponent (nullptr, false);
        screens[i].reset();
        scrollWindows[i].reset();
    }
    doneButton.removeListener (this);
}

XDeviceSetupScreen* XDeviceSetupDialog::XgetScreen (int tabIndex) const
{
    switch (tabIndex)
    {
        case 0: return screens[XGENERAL].get();
        case 1: return screens[XNETWORK].get();
        case 2: return screens[XCARD_CONFIG].get();
        case 3: return fourthTabScreen;
        default: return nullptr;
    }
}

XDeviceSetupGeneralScreen* XDeviceSetupDialog::XgetGeneralScreen() const
{
    return static_cast<XDeviceSetupGeneralScreen*> (screens[XGENERAL].get());
}

XDeviceSetupNetworkScreen* XDeviceSetupDialog::XgetNetworkScreen() const
{
    return static_cast<XDeviceSetupNetworkScreen*> (screens[XNETWORK].get());
}

void XDeviceSetupDialog::xreleaseScreen (int tabIndex)
{
    if (auto* screen = XgetScreen (tabIndex))
        screen->XreleasePhysicalDevice();
}

void XDeviceSetupDialog::xbindScreen (int tabIndex)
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

void XDeviceSetupDialog::XsetPhysicalDevice (XPhysicalDevice* newDevice)
{
    if (device != nullptr && device != newDevice)
        device->XremoveStatusListener (this);
    device = newDevice;
    if (device == nullptr)
        return;
    if (! device->XhasStatusListener (this))
        device->XaddStatusListener (this);

    clearTabs();
    const auto colour = juce::Colour (XTAB_COLOUR);
    addTab (XgetUIText (kGeneral), colour, scrollWindows[XGENERAL].get(), false);
    addTab (XgetUIText (kNetwork), colour, scrollWindows[XNETWORK].get(), false);
    addTab (XgetUIText (kCardConfig), colour, scrollWindows[XCARD_CONFIG].get(), false);

    fourthTabScreen = nullptr;
    // Copied under the proxy's record guard; empty without proxy.
    const juce::String model = device->XgetModelName();
    XScreen fourth = XRESOURCE;
    juce::String fourthText = XgetUIText (kResource);
    if (model == "DRASK-IO-BT")
        fourth = XBLUETOOTH, fourthText = XgetUIText (kBluetooth);
    else if (model == "DRASK-IO-USB")
        fourth = XUSB, fourthText = "USB Config";
    else if (model == "PIREL-AMP")
        fourth = XAMP, fourthText = "Amp Config";
    addTab (fourthText, colour, scrollWindows[(size_t) fourth].get(), false);
    fourthTabScreen = screens[(size_t) fourth].get();

    currentTab = getCurrentTabIndex();
    xbindScreen (currentTab);
}

void XDeviceSetupDialog::currentTabChanged (int newIndex, const juce::String&)
{
    if (device == nullptr)
        return;
    xreleaseScreen (currentTab);
    currentTab = newIndex;
    xbindScreen (newIndex);
}

void XDeviceSetupDialog::xforgetDevice()
{
    if (device != nullptr)
        device->XremoveStatusListener (this);
    device = nullptr;
    currentTab = -1;
}

void XDeviceSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;
    xreleaseScreen (getCurrentTabIndex());
    xforgetDevice();
    XfinishDialog (0);
}

void XDeviceSetupDialog::XphysicalDeviceDeleted (XPhysicalDevice* deleted)
{
    if (deleted == nullptr || deleted != device)
        return;
    // The visible screen hears of it too and releases itself.
    xreleaseScreen (currentTab);
    xforgetDevice();
}

void XDeviceSetupDialog::resized()
{
    juce::TabbedComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    doneButton.setBounds ((w - 74) / 2, h - 44, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    for (size_t i = 0; i < XNUM_SCREENS; ++i)
    {
        if (scrollWindows[i] == nullptr)
            continue;
        scrollWindows[i]->setSize (w - 4, h - 79);
        screens[i]->setSize (w - 4 < 500 ? 480 : w - 24, screens[i]->getHeight());
    }
}

void XDeviceSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colour (XOUTLINE_COLOUR));
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}
