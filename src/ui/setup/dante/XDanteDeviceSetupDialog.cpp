/*
 * Shares one dialog that shows either a project device it does not own or a record made for a
 * physical device, and registers the functions that open it. Both setters follow one order:
 * release the bound screen, swap the device, then bind the screen of the selected tab. The index
 * of the bound tab is remembered, because a tab change must release the old screen before it binds
 * the new one. When the project device is destroyed, the dialog only forgets it.
 */
#include "ui/setup/dante/XDanteDeviceSetupDialog.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "ui/setup/dante/XDanteDeviceSetupScreen.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/views/XDVDanteGUIComponents.h"
#include "ui/views/XNVSetupDialogs.h"

namespace
{
    // XgetInstance creates it on first use and XdeleteInstance ends it; the next XgetInstance then
    // makes a fresh one.
    XDanteDeviceSetupDialog* instanceDanteDeviceSetupDialog = nullptr;

    juce::Component* bindDanteDeviceSetupDialog (XPhysicalDevice& device)
    {
        auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
        dialog->XsetPhysicalDevice (&device);
        return dialog;
    }

    // The Dante view's overview tile opens the dialog on its project Dante device.
    void openOnProjectDevice (XBaseDevice& device)
    {
        auto* record = dynamic_cast<XDanteConnectionDetailDevice*> (&device);
        if (record == nullptr)
            return;
        auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
        dialog->XsetDevice (record);
        XlaunchDialogWindow (dialog, XgetUIText (185), true, true, 0);
    }

    // Initialising this constant does the registering; the second call is made only when the first
    // returns true.
    const bool registeredDanteDeviceSetupDialog = XregisterNVSetupDialog (XNVSetupDialog::XDANTE, &bindDanteDeviceSetupDialog)
                            && XregisterDanteProjectSetupOpener (&openOnProjectDevice);
}

XDanteDeviceSetupDialog* XDanteDeviceSetupDialog::XgetInstance()
{
    if (instanceDanteDeviceSetupDialog == nullptr)
        instanceDanteDeviceSetupDialog = new XDanteDeviceSetupDialog();
    return instanceDanteDeviceSetupDialog;
}

XDanteDeviceSetupDialog* XDanteDeviceSetupDialog::XgetInstanceIfExists()
{
    return instanceDanteDeviceSetupDialog;
}

void XDanteDeviceSetupDialog::XdeleteInstance()
{
    // The pointer is null before the destructor runs, so XgetInstanceIfExists cannot hand out a
    // dialog that is being torn down.
    delete std::exchange (instanceDanteDeviceSetupDialog, nullptr);
}

XDanteDeviceSetupDialog::XDanteDeviceSetupDialog()
{
    setName ("DanteDeviceSetupDialog");
    // No device yet: selecting the first tab binds nothing.
    xaddDanteTabs();
}

XDanteDeviceSetupDialog::~XDanteDeviceSetupDialog()
{
    xdestroy();
}

XDanteConnectionDetailDevice* XDanteDeviceSetupDialog::XgetShownDevice() const
{
    return projectDevice != nullptr ? projectDevice : XgetOwnedRecord();
}

void XDanteDeviceSetupDialog::xsetProjectDevice (XDanteConnectionDetailDevice* device)
{
    // Leave the old device before the pointers change; giving the same device again therefore ends
    // with one registration, not two.
    if (projectComponent != nullptr)
        projectComponent->XremoveDestroyedListener (this);
    projectDevice = device;
    projectComponent = device;
    if (projectComponent != nullptr)
        projectComponent->XaddDestroyedListener (this);
}

void XDanteDeviceSetupDialog::XsetPhysicalDevice (XPhysicalDevice* device)
{
    xreleaseBoundTab();
    xsetProjectDevice (nullptr);
    xsetPhysicalDevice (device);
    if (xreplaceRecord (device) == nullptr)
        return;
    boundTab = getCurrentTabIndex();
    xbindTab (boundTab);
}

void XDanteDeviceSetupDialog::XsetDevice (XDanteConnectionDetailDevice* device)
{
    xreleaseBoundTab();
    xsetProjectDevice (device);
    xsetPhysicalDevice (nullptr);
    xreplaceRecord (nullptr);
    if (device == nullptr)
        return;
    boundTab = getCurrentTabIndex();
    xbindTab (boundTab);
}

void XDanteDeviceSetupDialog::currentTabChanged (int newIndex, const juce::String&)
{
    if (XgetShownDevice() == nullptr)
        return;
    // The tab bar has already moved on, so only boundTab knows the old screen: from tab 0 to tab
    // 2, screen 0 is released, then screen 2 is bound.
    xreleaseTab (boundTab);
    boundTab = newIndex;
    xbindTab (newIndex);
}

void XDanteDeviceSetupDialog::xbindTab (int tabIndex)
{
    auto* device = XgetShownDevice();
    if (device == nullptr || tabIndex < 0 || tabIndex >= XNUM_DANTE_SCREENS)
        return;
    XgetDanteScreen ((XDanteScreen) tabIndex)->XsetDevice (device, true);
}

void XDanteDeviceSetupDialog::xreleaseTab (int tabIndex)
{
    if (tabIndex >= 0 && tabIndex < XNUM_DANTE_SCREENS)
        XgetDanteScreen ((XDanteScreen) tabIndex)->XreleaseDevice();
}

void XDanteDeviceSetupDialog::xforgetDevices()
{
    xsetProjectDevice (nullptr);
    XDanteSetupDialogBase::xforgetDevices();
}

void XDanteDeviceSetupDialog::XcomponentDestroyed (XComponent* component)
{
    if (component == nullptr || component != projectComponent)
        return;
    // The bound screen hears of it too and releases itself; its record is
    // half gone, so the dialog does not touch the screen.
    projectDevice = nullptr;
    projectComponent = nullptr;
    // The range check in xreleaseTab ignores -1, so no screen is released on behalf of the
    // destroyed device.
    boundTab = -1;
}
