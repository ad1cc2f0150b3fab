#pragma once
#include "devices/XPhysicalDeviceStatusListener.h"
#include "ui/app/XBaseDialog.h"
#include <memory>
#include <vector>

class XDeviceSetupScreen;
class XPhysicalDevice;
class XScrollWindow;

// What the tabbed setup dialogs of one physical device share: a tabbed
// component (tab bar 25 deep along the top) whose tabs show setup screens,
// each screen made once in a scroll window of its own and reused for every
// device, and a "Done" button centred 44 pixels above the bottom edge. Only
// the screen of the visible tab is bound to the device: choosing a tab
// releases the screen of the previous one and binds the new one. "Done"
// releases the visible screen, forgets the device and ends the enclosing
// dialog window with 0 (outside one: result 0 to the result listeners).
//
// A dialog adds its screens in its constructor and its tabs once there, or
// (overriding xprepareTabs) each time a device is bound:
//
//     XMyDialog::XMyDialog() : XBaseSetupDialog ("MyDialog", 2)
//     {
//         xaddScreen (std::make_unique<XDeviceSetupGeneralScreen>());
//         xaddTab (XgetUIText (214), 0);
//         setBounds (0, 0, 600, 460);
//     }
//
// A screen may exist without a tab (it is then never visible). The dialog is
// also a status listener of its device: when the device is deleted it
// releases the visible screen and forgets the device (index -1), so later
// tab changes and "Done" touch nothing. Screens are deleted, each before its
// scroll window, with the dialog. Message thread only.
class XBaseSetupDialog : public XBaseDialog,
                         public juce::TabbedComponent,
                         private juce::Button::Listener,
                         private XPhysicalDeviceStatusListener
{
public:
    ~XBaseSetupDialog() override;

    // Stores the device; null stops there. Otherwise prepares the tabs for
    // it, remembers the current tab index and binds that tab's screen.
    void XsetPhysicalDevice (XPhysicalDevice* device);
    XPhysicalDevice* XgetPhysicalDevice() const { return device; }
    // The tab index whose screen is bound; -1 when none.
    int XgetCurrentTabIndex() const { return currentTab; }

    // The screen a tab index binds: the screen of the same number unless a
    // dialog maps it otherwise; null for an index without one.
    virtual XDeviceSetupScreen* XgetScreen (int tabIndex) const;
    // The screens the dialog added and their scroll windows, by the order
    // they were added (a dialog may keep further screens of its own).
    int XgetNumScreens() const { return (int) screens.size(); }
    XDeviceSetupScreen* XgetScreenAt (int number) const;
    XScrollWindow* XgetScrollWindowAt (int number) const;
    juce::TextButton& XgetDoneButton() { return doneButton; }

    juce::Component* XgetContent() override { return this; }

    // "Done" (W - 74) / 2, H - 44, 70 x 30; each scroll window (W - 4) x
    // (H - 79); each screen W - 24 wide, 480 when the window is below 500
    // (the layout of XDeviceSetupScreens).
    void resized() override;
    // The tabs and a 1-pixel FF808080 outline around the component.
    void paint (juce::Graphics& g) override;
    void currentTabChanged (int newIndex, const juce::String& newName) override;

protected:
    // Binding the tab index refreshedTab (-1: none) also refreshes its
    // screen (the option card tab reads its card list again). 600 x 460 until
    // the dialog sizes itself.
    XBaseSetupDialog (const juce::String& name, int refreshedTab);

    // Takes the screen, puts it into a new scroll window; its number.
    int xaddScreen (std::unique_ptr<XDeviceSetupScreen> screen);
    // A tab in the setup dialogs' tab colour showing the scroll window of the screen.
    void xaddTab (const juce::String& text, int screenNumber);
    // Before a device is bound: a dialog whose tabs depend on the device
    // rebuilds them here. Nothing by default.
    virtual void xprepareTabs (XPhysicalDevice& newDevice) { juce::ignoreUnused (newDevice); }

private:
    void buttonClicked (juce::Button* button) override;
    void XphysicalDeviceDeleted (XPhysicalDevice* deleted) override;

    void xreleaseScreen (int tabIndex);
    void xbindScreen (int tabIndex);
    void xforgetDevice();

    std::vector<std::unique_ptr<XDeviceSetupScreen>> screens;
    std::vector<std::unique_ptr<XScrollWindow>> scrollWindows;
    juce::TextButton doneButton;
    XPhysicalDevice* device = nullptr;   // not owned
    int currentTab = -1;
    const int refreshedTab;

    JUCE_DECLARE_NON_COPYABLE (XBaseSetupDialog)
};
