/*
 * Ties the visible tab's screen to one device and moves that binding as tabs, device or dialog
 * change. XsetPhysicalDevice and currentTabChanged bind through xbindScreen, while "Done" and the
 * device's deletion release the screen and then call xforgetDevice. The vectors screens and
 * scrollWindows run in parallel: the same number means a screen and its window, and both own their
 * entries.
 */
#include "ui/setup/XBaseSetupDialog.h"
#include "devices/XPhysicalDevice.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/setup/XDeviceSetupScreen.h"
#include "ui/setup/XDeviceSetupScreens.h"

XBaseSetupDialog::XBaseSetupDialog (const juce::String& name, int refreshed)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), refreshedTab (refreshed)
{
    setName (name);
    XDeviceSetupScreens::XsetUpDialog (*this, doneButton, this);
}

XBaseSetupDialog::~XBaseSetupDialog()
{
    if (device != nullptr)
        device->XremoveStatusListener (this);
    // Null before clearTabs, so a tab change it causes returns at once in currentTabChanged.
    device = nullptr;
    clearTabs();
    // Each screen before its scroll window.
    for (size_t i = 0; i < screens.size(); ++i)
    {
        // Detaches the screen from its window before the screen is deleted, so the window keeps no
        // dangling pointer.
        scrollWindows[i]->setViewedComponent (nullptr, false);
        screens[i].reset();
        scrollWindows[i].reset();
    }
    doneButton.removeListener (this);
}

int XBaseSetupDialog::xaddScreen (std::unique_ptr<XDeviceSetupScreen> screen)
{
    auto window = std::make_unique<XScrollWindow>();
    // False leaves ownership with the screens vector; the window only shows the screen.
    window->setViewedComponent (screen.get(), false);
    XDeviceSetupScreens::XfitScreen (*window, *screen, getWidth(), getHeight());
    screens.push_back (std::move (screen));
    scrollWindows.push_back (std::move (window));
    return (int) screens.size() - 1;
}

void XBaseSetupDialog::xaddTab (const juce::String& text, int screenNumber)
{
    // False keeps the window alive when its tab is removed, so tabs can be rebuilt around the same
    // screens.
    addTab (text, juce::Colour (XDeviceSetupScreens::XTAB_COLOUR), XgetScrollWindowAt (screenNumber), false);
}

XDeviceSetupScreen* XBaseSetupDialog::XgetScreenAt (int number) const
{
    return number >= 0 && number < (int) screens.size() ? screens[(size_t) number].get() : nullptr;
}

XScrollWindow* XBaseSetupDialog::XgetScrollWindowAt (int number) const
{
    return number >= 0 && number < (int) scrollWindows.size() ? scrollWindows[(size_t) number].get() : nullptr;
}

XDeviceSetupScreen* XBaseSetupDialog::XgetScreen (int tabIndex) const
{
    return XgetScreenAt (tabIndex);
}

void XBaseSetupDialog::xreleaseScreen (int tabIndex)
{
    // An index without a screen, such as -1, is ignored.
    if (auto* screen = XgetScreen (tabIndex))
        screen->XreleasePhysicalDevice();
}

void XBaseSetupDialog::xbindScreen (int tabIndex)
{
    if (device == nullptr)
        return;
    if (auto* screen = XgetScreen (tabIndex))
    {
        screen->XsetPhysicalDevice (device);
        if (tabIndex == refreshedTab)
            screen->XrefreshScreen();
    }
}

void XBaseSetupDialog::XsetPhysicalDevice (XPhysicalDevice* newDevice)
{
    if (device != nullptr && device != newDevice)
        device->XremoveStatusListener (this);
    device = newDevice;
    if (device == nullptr)
        return;
    // Setting the same device again keeps its registration, so it is not added twice.
    if (! device->XhasStatusListener (this))
        device->XaddStatusListener (this);
    // Tabs come first, since rebuilding them can change the current index read next.
    xprepareTabs (*device);
    currentTab = getCurrentTabIndex();
    xbindScreen (currentTab);
}

void XBaseSetupDialog::currentTabChanged (int newIndex, const juce::String&)
{
    // Adding the first tab already reports a change, before there is a device.
    if (device == nullptr)
        return;
    xreleaseScreen (currentTab);
    currentTab = newIndex;
    xbindScreen (newIndex);
}

void XBaseSetupDialog::xforgetDevice()
{
    if (device != nullptr)
        device->XremoveStatusListener (this);
    device = nullptr;
    currentTab = -1;
}

void XBaseSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;
    // Release comes before forgetting, which resets currentTab to -1.
    xreleaseScreen (getCurrentTabIndex());
    xforgetDevice();
    XfinishDialog (0);
}

void XBaseSetupDialog::XphysicalDeviceDeleted (XPhysicalDevice* deleted)
{
    if (deleted == nullptr || deleted != device)
        return;
    // The visible screen may hear of it too and release itself.
    xreleaseScreen (currentTab);
    xforgetDevice();
}

void XBaseSetupDialog::resized()
{
    XDeviceSetupScreens::XlayOutDialog (*this, doneButton);
    // Relies on both vectors having equal length, which xaddScreen keeps.
    for (size_t i = 0; i < screens.size(); ++i)
        XDeviceSetupScreens::XfitScreen (*scrollWindows[i], *screens[i], getWidth(), getHeight());
}

void XBaseSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    XDeviceSetupScreens::XpaintOutline (g, *this);
}
