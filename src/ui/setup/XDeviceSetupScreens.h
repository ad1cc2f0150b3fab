#pragma once
#include "core/Juce.h"
#include <array>
#include <memory>

class XDeviceSetupScreen;
class XDeviceSetupGeneralScreen;
class XDeviceSetupNetworkScreen;
class XPhysicalDevice;
class XScrollWindow;

// The seven device setup tabs of one dialog (General, Network, Device Option
// Configuration, Resource Usage, Bluetooth Configuration, USB Config, Amp
// Config), each in a scroll window, made once and reused for every device;
// the device setup dialog and the device-with-Dante dialog each own a set.
// A device shows four of them: General, Network, Device Option
// Configuration, then one by the model (MODEL_NAME of the proxy's record,
// compared exactly): "DRASK-IO-BT" Bluetooth, "DRASK-IO-USB" USB,
// "PIREL-AMP" amplifier, anything else (no proxy included) Resource Usage.
// Message thread only.
class XDeviceSetupScreens
{
public:
    static constexpr int XNUM_SCREENS = 7;
    static constexpr int XNUM_DEVICE_TABS = 4;
    static constexpr juce::uint32 XTAB_COLOUR = 0xffbfc6cd;
    // The screens, in the order they are made.
    enum XScreen
    {
        XGENERAL,
        XNETWORK,
        XCARD_CONFIG,
        XRESOURCE,
        XBLUETOOTH,
        XUSB,
        XAMP
    };

    XDeviceSetupScreens();
    // Each screen before its scroll window.
    virtual ~XDeviceSetupScreens();

    // Adds the device's four tabs to the tabbed component, in order, and
    // remembers the model's screen as the fourth.
    void XaddDeviceTabs (juce::TabbedComponent& tabs, XPhysicalDevice& device);

    // The screen of a device tab (0 General, 1 Network, 2 Device Option
    // Configuration, 3 the model's tab); null for other indexes.
    XDeviceSetupScreen* XgetScreen (int tabIndex) const;
    // Binds the screen of the tab to the device (the card configuration tab
    // then reads the device); nothing for other indexes or a null device.
    void XbindTabScreen (int tabIndex, XPhysicalDevice* device);
    // Releases the screen of the tab; nothing for other indexes.
    void XreleaseTabScreen (int tabIndex);

    // The screens by their XScreen number.
    XDeviceSetupScreen* XgetScreenOf (XScreen which) const { return screens[(size_t) which].get(); }
    XScrollWindow* XgetScrollWindowOf (XScreen which) const { return scrollWindows[(size_t) which].get(); }
    XDeviceSetupGeneralScreen* XgetGeneralScreen() const;
    XDeviceSetupNetworkScreen* XgetNetworkScreen() const;

    // Sizes the scroll windows and screens for a dialog of the size.
    void XlayOutScreens (int dialogWidth, int dialogHeight);

    // --- what every tabbed setup dialog shares --------------------------------------------
    // Tab bar 25 deep, "Done" shown and heard, 600 by 460.
    static void XsetUpDialog (juce::TabbedComponent& dialog, juce::Button& done, juce::Button::Listener* listener);
    // The tab bar and content, then "Done" centred 44 above the bottom (70 by 30).
    static void XlayOutDialog (juce::TabbedComponent& dialog, juce::Button& done);
    // A scroll window (width - 4) by (height - 79); its screen 480 wide when
    // width - 4 is below 500, else width - 24, keeping its height.
    static void XfitScreen (XScrollWindow& window, juce::Component& screen, int dialogWidth, int dialogHeight);
    // A 1-pixel outline in FF808080 around the dialog (after the tabbed component's own paint).
    static void XpaintOutline (juce::Graphics& g, const juce::Component& dialog);

protected:
    // Deletes every screen, each before its scroll window (the owner's
    // destructor calls it when its own order requires).
    void xdeleteScreens();

private:
    std::array<std::unique_ptr<XDeviceSetupScreen>, XNUM_SCREENS> screens;
    std::array<std::unique_ptr<XScrollWindow>, XNUM_SCREENS> scrollWindows;
    XDeviceSetupScreen* fourthTabScreen = nullptr;   // one of screens

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupScreens)
};
