#pragma once
#include "devices/XPhysicalDeviceStatusListener.h"
#include "ui/app/XBaseDialog.h"
#include <array>
#include <memory>

class XDeviceSetupScreen;
class XDeviceSetupGeneralScreen;
class XDeviceSetupNetworkScreen;
class XPhysicalDevice;
class XScrollWindow;

// "Device Setup": the tabbed setup dialog of one physical device of the
// maker's families, 600 x 460 with the tabs along the top (25 deep) and
// "Done" at the bottom. The network-view tiles open it:
//
//     auto* d = XDeviceSetupDialog::XgetInstance();
//     d->XsetPhysicalDevice (&device);
//     XlaunchDialogWindow (d, XgetUIText (216), true, true, 0);
//
// Its seven screens (General, Network, Device Option Configuration, Resource
// Usage, Bluetooth Configuration, USB Config, Amp Config) are made once, each
// in a scroll window, and reused for every device. Binding rebuilds the tabs:
// General, Network, Device Option Configuration, then one tab by the model
// (MODEL_NAME of the proxy's record, compared exactly): "DRASK-IO-BT"
// Bluetooth, "DRASK-IO-USB" USB, "PIREL-AMP" amplifier, anything else (no
// proxy included) Resource Usage. Only the screen of the visible tab is bound
// to the device. "Done" releases it, forgets the device and ends the dialog
// window with 0 (outside one: result 0 to the result listeners).
//
// The dialog is also a status listener of its device: when the device is
// deleted the dialog forgets it (index -1), so later tab changes and "Done"
// touch nothing. Message thread only.
class XDeviceSetupDialog : public XBaseDialog,
                           public juce::TabbedComponent,
                           private juce::Button::Listener,
                           private XPhysicalDeviceStatusListener
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 460;
    static constexpr int XTAB_DEPTH = 25;
    static constexpr juce::uint32 XTAB_COLOUR = 0xffbfc6cd;
    static constexpr juce::uint32 XOUTLINE_COLOUR = 0xff808080;
    static constexpr int XNUM_SCREENS = 7;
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

    static XDeviceSetupDialog* XgetInstance();
    static XDeviceSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    ~XDeviceSetupDialog() override;

    // Stores the device; null stops there. Otherwise rebuilds the tabs for
    // its model and binds the screen of the current tab (General).
    void XsetPhysicalDevice (XPhysicalDevice* device);
    XPhysicalDevice* XgetPhysicalDevice() const { return device; }
    // The tab index whose screen is bound; -1 when none.
    int XgetCurrentTabIndex() const { return currentTab; }

    // The screen a tab index shows (0 General, 1 Network, 2 Device Option
    // Configuration, 3 the model's tab); null for other indexes.
    XDeviceSetupScreen* XgetScreen (int tabIndex) const;
    // The screens by their XScreen number.
    XDeviceSetupScreen* XgetScreenOf (XScreen which) const { return screens[(size_t) which].get(); }
    XScrollWindow* XgetScrollWindowOf (XScreen which) const { return scrollWindows[(size_t) which].get(); }
    XDeviceSetupGeneralScreen* XgetGeneralScreen() const;
    XDeviceSetupNetworkScreen* XgetNetworkScreen() const;
    juce::TextButton& XgetDoneButton() { return doneButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void currentTabChanged (int newIndex, const juce::String& newName) override;

private:
    XDeviceSetupDialog();
    void buttonClicked (juce::Button* button) override;
    void XphysicalDeviceDeleted (XPhysicalDevice* deleted) override;

    void xreleaseScreen (int tabIndex);
    void xbindScreen (int tabIndex);
    void xforgetDevice();

    std::array<std::unique_ptr<XDeviceSetupScreen>, XNUM_SCREENS> screens;
    std::array<std::unique_ptr<XScrollWindow>, XNUM_SCREENS> scrollWindows;
    juce::TextButton doneButton;
    XPhysicalDevice* device = nullptr;             // not owned
    XDeviceSetupScreen* fourthTabScreen = nullptr;  // one of screens
    int currentTab = -1;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupDialog)
};
