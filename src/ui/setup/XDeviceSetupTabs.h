#pragma once
#include "ui/setup/XDeviceSetupScreen.h"
#include <memory>
#include <vector>

class XPhysicalDevice;

// The tabbed body the setup dialogs share (600 by 460): the screens in tab
// order, owned; screens past the tab count exist without a tab. Binding a
// device binds only the screen of the current tab.
class XDeviceSetupTabs : public juce::TabbedComponent
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 460;

    // One screen per name; the first tabCount of them get a tab.
    XDeviceSetupTabs (const juce::StringArray& screenNames, int tabCount);
    ~XDeviceSetupTabs() override;

    // Stores the device; a null device stops there. Otherwise keeps the
    // current tab index and binds that tab's screen to the device.
    virtual void XsetPhysicalDevice (XPhysicalDevice* device);
    XPhysicalDevice* XgetPhysicalDevice() const { return xdevice; }
    // The tab index current at the last binding (-1 before any).
    int XgetBoundTab() const { return xboundTab; }
    XDeviceSetupScreen* XgetScreen (int index) const;
    int XgetNumScreens() const { return (int) xscreens.size(); }

protected:
    // Binds the screen of the index to the device (the force-Dante dialog also refreshes one).
    virtual void xbindScreen (int index, XPhysicalDevice* device);

private:
    std::vector<std::unique_ptr<XDeviceSetupScreen>> xscreens;
    XPhysicalDevice* xdevice = nullptr;
    int xboundTab = -1;
};
