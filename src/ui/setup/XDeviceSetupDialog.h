#pragma once
#include "devices/XPhysicalDeviceStatusListener.h"
#include "ui/app/XBaseDialog.h"
#include "ui/setup/XDeviceSetupScreens.h"

// "Device Setup": the tabbed setup dialog of one physical device of the
// maker's families, 600 x 460 with the tabs along the top (25 deep) and
// "Done" at the bottom. The network-view tiles open it:
//
//     auto* d = XDeviceSetupDialog::XgetInstance();
//     d->XsetPhysicalDevice (&device);
//     XlaunchDialogWindow (d, XgetUIText (216), true, true, 0);
//
// Its seven screens (XDeviceSetupScreens) are made once, each in a scroll
// window, and reused for every device. Binding rebuilds the four tabs of the
// device's model. Only the screen of the visible tab is bound to the device. "Done" releases it, forgets the device and ends the dialog
// window with 0 (outside one: result 0 to the result listeners).
//
// The dialog is also a status listener of its device: when the device is
// deleted the dialog forgets it (index -1), so later tab changes and "Done"
// touch nothing. Message thread only.
class XDeviceSetupDialog : public XBaseDialog,
                           public juce::TabbedComponent,
                           public XDeviceSetupScreens,
                           private juce::Button::Listener,
                           private XPhysicalDeviceStatusListener
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 460;
    static constexpr int XTAB_DEPTH = 25;
    static constexpr juce::uint32 XOUTLINE_COLOUR = 0xff808080;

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

    juce::TextButton& XgetDoneButton() { return doneButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void currentTabChanged (int newIndex, const juce::String& newName) override;

private:
    XDeviceSetupDialog();
    void buttonClicked (juce::Button* button) override;
    void XphysicalDeviceDeleted (XPhysicalDevice* deleted) override;

    void xforgetDevice();

    juce::TextButton doneButton;
    XPhysicalDevice* device = nullptr;             // not owned
    int currentTab = -1;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupDialog)
};
