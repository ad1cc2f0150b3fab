/*
 * Builds, binds and tears down what two tabbed Dante dialogs share: the screens, their scroll
 * windows and an owned device record. The constructor makes each screen with its window; a derived
 * dialog then adds the tabs and binds through xsetPhysicalDevice and xreplaceRecord. Letting go
 * runs through xreleaseBoundTab, which reaches the derived xreleaseTab by a virtual call. A
 * derived destructor must therefore call xdestroy itself, because its overrides are out of reach
 * once the base destructor runs.
 */
#include "ui/setup/dante/XDanteSetupDialogBase.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "devices/XPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/setup/XDeviceSetupScreens.h"
#include "ui/setup/dante/XDanteDeviceSetupGeneralScreen.h"
#include "ui/setup/dante/XDanteDeviceSetupNetworkScreen.h"

namespace
{
    constexpr int kRecordObjectID = 702000;

    // The screen of each Dante tab. The "Dante Config" and "Dante Channel
    // Setup" tabs show the plain tab base until their screens are made here.
    std::unique_ptr<XDanteDeviceSetupScreen> makeScreen (XDanteSetupDialogBase::XDanteScreen which)
    {
        // The count enumerator has its own case so that no default is needed, and a compiler can
        // then warn about a new screen without a case.
        switch (which)
        {
            case XDanteSetupDialogBase::XDANTE_GENERAL: return std::make_unique<XDanteDeviceSetupGeneralScreen>();
            case XDanteSetupDialogBase::XDANTE_NETWORK: return std::make_unique<XDanteDeviceSetupNetworkScreen>();
            case XDanteSetupDialogBase::XDANTE_CONFIG: return std::make_unique<XDanteDeviceSetupScreen> ("Dante Config");
            case XDanteSetupDialogBase::XDANTE_CHANNEL: return std::make_unique<XDanteDeviceSetupScreen> ("Dante Channel Setup");
            case XDanteSetupDialogBase::XNUM_DANTE_SCREENS: break;
        }
        return nullptr;
    }
}

XDanteSetupDialogBase::XDanteSetupDialogBase() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    for (size_t i = 0; i < XNUM_DANTE_SCREENS; ++i)
    {
        danteScreens[i] = makeScreen ((XDanteScreen) i);
        danteWindows[i] = std::make_unique<XScrollWindow>();
        // The false keeps ownership in danteScreens; a window that deleted its content would free
        // the screen twice.
        danteWindows[i]->setViewedComponent (danteScreens[i].get(), false);
    }
    XDeviceSetupScreens::XsetUpDialog (*this, doneButton, this);
}

XDanteSetupDialogBase::~XDanteSetupDialogBase()
{
    // Does nothing when a derived destructor has already run xdestroy, thanks to the destroyed
    // flag.
    xdestroy();
}

void XDanteSetupDialogBase::xdestroy()
{
    if (destroyed)
        return;
    destroyed = true;
    XreleaseDialog();
    xforgetDevices();
    // The tabs go while their windows still exist, and each window then drops its screen before
    // that screen is deleted.
    clearTabs();
    for (size_t i = 0; i < XNUM_DANTE_SCREENS; ++i)
    {
        danteWindows[i]->setViewedComponent (nullptr, false);
        danteScreens[i].reset();
        danteWindows[i].reset();
    }
    doneButton.removeListener (this);
}

XDanteDeviceSetupGeneralScreen* XDanteSetupDialogBase::XgetDanteGeneralScreen() const
{
    // The cast is unchecked: it holds because makeScreen creates this type for the same index, so
    // change the two together.
    return static_cast<XDanteDeviceSetupGeneralScreen*> (danteScreens[XDANTE_GENERAL].get());
}

XDanteDeviceSetupNetworkScreen* XDanteSetupDialogBase::XgetDanteNetworkScreen() const
{
    return static_cast<XDanteDeviceSetupNetworkScreen*> (danteScreens[XDANTE_NETWORK].get());
}

void XDanteSetupDialogBase::xaddDanteTabs()
{
    const auto colour = juce::Colour (XDeviceSetupScreens::XTAB_COLOUR);
    for (size_t i = 0; i < XNUM_DANTE_SCREENS; ++i)
        addTab (XgetUIText (XDANTE_TAB_TEXTS[i]), colour, danteWindows[i].get(), false);
}

void XDanteSetupDialogBase::xsetPhysicalDevice (XPhysicalDevice* device)
{
    // Binding the same device again changes nothing. Going from one device to another removes the
    // listener from the first before adding it to the second.
    if (physicalDevice == device)
        return;
    if (physicalDevice != nullptr)
        physicalDevice->XremoveStatusListener (this);
    physicalDevice = device;
    if (physicalDevice != nullptr)
        physicalDevice->XaddStatusListener (this);   // kept once
}

void XDanteSetupDialogBase::xforgetDevices()
{
    xsetPhysicalDevice (nullptr);
}

void XDanteSetupDialogBase::xreleaseBoundTab()
{
    // The index may be -1 here when nothing is bound, so each xreleaseTab override must accept it.
    xreleaseTab (boundTab);
    boundTab = -1;
}

XDanteConnectionDetailDevice* XDanteSetupDialogBase::xreplaceRecord (XPhysicalDevice* device)
{
    std::unique_ptr<XDanteConnectionDetailDevice> made;
    if (device != nullptr)
    {
        auto* object = XBaseObject::XcreateObject (kRecordObjectID, nullptr, XObjectCreator (static_cast<XBaseObject*> (device)));
        // An object of another type leaves made null and is deleted here, since nothing else has
        // taken it; a null object makes that delete harmless.
        made.reset (dynamic_cast<XDanteConnectionDetailDevice*> (object));
        if (made == nullptr)
            delete object;
    }
    xreleaseBoundTab();
    record = std::move (made);   // the previous record goes here, its screen released above
    return record.get();
}

void XDanteSetupDialogBase::XreleaseDialog()
{
    // The screen lets go while device and record both exist. A second call finds index -1, no
    // device and no record.
    xreleaseBoundTab();
    xforgetDevices();
    record.reset();
}

void XDanteSetupDialogBase::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;
    XreleaseDialog();
    XfinishDialog (0);
}

void XDanteSetupDialogBase::XphysicalDeviceDeleted (XPhysicalDevice* device)
{
    if (device == nullptr || device != physicalDevice)
        return;
    // This still calls XremoveStatusListener on the device, so the notice has to arrive while the
    // device can take that call.
    XreleaseDialog();
}

void XDanteSetupDialogBase::resized()
{
    XDeviceSetupScreens::XlayOutDialog (*this, doneButton);
    const int w = getWidth();
    const int h = getHeight();
    // The pointers are null once xdestroy has run, hence the test before each use.
    for (size_t i = 0; i < XNUM_DANTE_SCREENS; ++i)
        if (danteWindows[i] != nullptr && danteScreens[i] != nullptr)
            XDeviceSetupScreens::XfitScreen (*danteWindows[i], *danteScreens[i], w, h);
    xlayOutOtherScreens (w, h);
}

void XDanteSetupDialogBase::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    XDeviceSetupScreens::XpaintOutline (g, *this);
}
