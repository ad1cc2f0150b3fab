#pragma once
#include "ui/setup/XDeviceSetupScreens.h"
#include "ui/setup/dante/XDanteSetupDialogBase.h"

// "Device Setup" of one of the maker's devices whose Dante interface was
// found as a Dante device of its own (the physical device is paired with a
// Dante proxy): the four device tabs of the device setup dialog (General,
// Network, Device Option Configuration, the model's tab; see
// XDeviceSetupScreens) followed by the four Dante tabs, eight in all. Its
// eleven screens are instances of its own, each in a scroll window, made
// once. The network-view tile opens it:
//
//     auto* d = XDeviceWithDanteSetupDialog::XgetInstance();
//     d->XsetPhysicalDevice (&device);
//     XlaunchDialogWindow (d, XgetUIText (216), true, true, 0);
//
// Binding makes a new record for the device, rebuilds the eight tabs and
// binds the General screen. Tabs 0 to 3 are bound to the physical device,
// tabs 4 to 7 to the record with the standalone flag false. See
// XDanteSetupDialogBase for "Done" and the record's life. Message thread only.
class XDeviceWithDanteSetupDialog : public XDanteSetupDialogBase, public XDeviceSetupScreens
{
public:
    static constexpr int XNUM_TABS = XNUM_DEVICE_TABS + XNUM_DANTE_SCREENS;

    static XDeviceWithDanteSetupDialog* XgetInstance();
    static XDeviceWithDanteSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    ~XDeviceWithDanteSetupDialog() override;

    // Remembers the device and replaces the record; with both, rebuilds the
    // tabs and binds the first. Without a record made the previous tabs stay, unbound.
    void XsetPhysicalDevice (XPhysicalDevice* device);

    // The screen a tab index shows (0 to 3 the device tabs, 4 to 7 the Dante
    // tabs); null for other indexes.
    juce::Component* XgetTabScreen (int tabIndex) const;

    void currentTabChanged (int newIndex, const juce::String& newName) override;

protected:
    void xbindTab (int tabIndex) override;
    void xreleaseTab (int tabIndex) override;
    void xlayOutOtherScreens (int width, int height) override { XlayOutScreens (width, height); }

private:
    XDeviceWithDanteSetupDialog();

    JUCE_DECLARE_NON_COPYABLE (XDeviceWithDanteSetupDialog)
};
