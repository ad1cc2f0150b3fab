/*
 * Creates plain setup screens from a list of names, gives the first ones a tab and binds just the
 * current tab's screen when a device is set.
 */
#include "ui/setup/XDeviceSetupTabs.h"

XDeviceSetupTabs::XDeviceSetupTabs (const juce::StringArray& screenNames, int tabCount)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    for (int i = 0; i < screenNames.size(); ++i)
    {
        xscreens.push_back (std::make_unique<XDeviceSetupScreen> (screenNames[i]));
        if (i < tabCount)
            addTab (screenNames[i], juce::Colours::lightgrey, xscreens.back().get(), false);
    }
    setSize (XWIDTH, XHEIGHT);
}

XDeviceSetupTabs::~XDeviceSetupTabs()
{
    // The screens are members and die before the TabbedComponent base, so the tabs must drop their
    // pointers first.
    clearTabs();
}

void XDeviceSetupTabs::XsetPhysicalDevice (XPhysicalDevice* device)
{
    xdevice = device;
    if (device == nullptr)
        return;
    // Recorded before binding, so an override of xbindScreen can already read it through
    // XgetBoundTab.
    xboundTab = getCurrentTabIndex();
    xbindScreen (xboundTab, device);
}

XDeviceSetupScreen* XDeviceSetupTabs::XgetScreen (int index) const
{
    return index >= 0 && index < (int) xscreens.size() ? xscreens[(size_t) index].get() : nullptr;
}

void XDeviceSetupTabs::xbindScreen (int index, XPhysicalDevice* device)
{
    if (auto* screen = XgetScreen (index))
        screen->XsetPhysicalDevice (device);
}
