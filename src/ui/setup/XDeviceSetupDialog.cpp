#include "ui/setup/XDeviceSetupDialog.h"
#include "devices/XPhysicalDevice.h"
#include "ui/setup/XDeviceSetupScreen.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    XDeviceSetupDialog* instance = nullptr;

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

XDeviceSetupDialog::XDeviceSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    setName ("DeviceSetupDialog");
    XsetUpDialog (*this, doneButton, this);
}

XDeviceSetupDialog::~XDeviceSetupDialog()
{
    if (device != nullptr)
        device->XremoveStatusListener (this);
    device = nullptr;
    clearTabs();
    xdeleteScreens();
    doneButton.removeListener (this);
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
    XaddDeviceTabs (*this, *device);
    currentTab = getCurrentTabIndex();
    XbindTabScreen (currentTab, device);
}

void XDeviceSetupDialog::currentTabChanged (int newIndex, const juce::String&)
{
    if (device == nullptr)
        return;
    XreleaseTabScreen (currentTab);
    currentTab = newIndex;
    XbindTabScreen (newIndex, device);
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
    XreleaseTabScreen (getCurrentTabIndex());
    xforgetDevice();
    XfinishDialog (0);
}

void XDeviceSetupDialog::XphysicalDeviceDeleted (XPhysicalDevice* deleted)
{
    if (deleted == nullptr || deleted != device)
        return;
    // The visible screen hears of it too and releases itself.
    XreleaseTabScreen (currentTab);
    xforgetDevice();
}

void XDeviceSetupDialog::resized()
{
    XlayOutDialog (*this, doneButton);
    XlayOutScreens (getWidth(), getHeight());
}

void XDeviceSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    XpaintOutline (g, *this);
}
