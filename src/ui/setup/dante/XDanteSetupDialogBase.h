#pragma once
#include "devices/XPhysicalDeviceStatusListener.h"
#include "ui/app/XBaseDialog.h"
#include <array>
#include <memory>

class XDanteConnectionDetailDevice;
class XDanteDeviceSetupScreen;
class XDanteDeviceSetupGeneralScreen;
class XDanteDeviceSetupNetworkScreen;
class XPhysicalDevice;
class XScrollWindow;

// What the two Dante setup dialogs share (XDanteDeviceSetupDialog and
// XDeviceWithDanteSetupDialog): a tabbed dialog of 600 by 460 with the tabs
// along the top (25 deep) and "Done" at the bottom, the four Dante tabs
// ("Dante", "Dante Network Setup", "Dante Config", "Dante Channel Setup"),
// each screen in a scroll window and made once, and the project Dante device
// record (object 702000, an XDanteConnectionDetailDevice mapped to the
// physical device) that the dialog makes through the object factory for the
// physical device it shows and owns until the next binding, "Done" or its
// destruction.
//
// At most one screen is bound: the one of the tab at the bound index. The
// bound screen is always released before its device goes: before a record
// is replaced or deleted, at "Done", and in the destructor before the
// screens are deleted. "Done" releases the bound screen, sets the index to
// -1, forgets the devices, deletes the record and ends the enclosing dialog
// window with 0 (outside one: result 0 to the dialog's result listeners).
// Closing the window otherwise leaves the binding as it is.
//
// The dialog follows its physical device: when the device is deleted it
// releases the bound screen, forgets the device (index -1) and deletes the
// record. Message thread only.
class XDanteSetupDialogBase : public XBaseDialog,
                              public juce::TabbedComponent,
                              public juce::Button::Listener,
                              private XPhysicalDeviceStatusListener
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 460;
    // The Dante screens, in the order of their tabs.
    enum XDanteScreen
    {
        XDANTE_GENERAL,
        XDANTE_NETWORK,
        XDANTE_CONFIG,
        XDANTE_CHANNEL,
        XNUM_DANTE_SCREENS
    };
    // The UI texts of the four Dante tabs.
    static constexpr int XDANTE_TAB_TEXTS[XNUM_DANTE_SCREENS] { 186, 187, 354, 190 };

    ~XDanteSetupDialogBase() override;

    juce::Component* XgetContent() override { return this; }

    // The tab index whose screen is bound; -1 when none.
    int XgetBoundTab() const { return boundTab; }
    XPhysicalDevice* XgetPhysicalDevice() const { return physicalDevice; }
    // The record the dialog made and owns; null when none.
    XDanteConnectionDetailDevice* XgetOwnedRecord() const { return record.get(); }
    juce::TextButton& XgetDoneButton() { return doneButton; }

    XDanteDeviceSetupScreen* XgetDanteScreen (XDanteScreen which) const { return danteScreens[(size_t) which].get(); }
    XScrollWindow* XgetDanteScrollWindow (XDanteScreen which) const { return danteWindows[(size_t) which].get(); }
    XDanteDeviceSetupGeneralScreen* XgetDanteGeneralScreen() const;
    XDanteDeviceSetupNetworkScreen* XgetDanteNetworkScreen() const;

    // "Done" without closing: the bound screen released, index -1, the
    // devices forgotten, the record deleted.
    void XreleaseDialog();

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

protected:
    XDanteSetupDialogBase();

    // Binds the screen of the tab to what the dialog shows; releases it.
    // Each dialog maps its tab indexes; nothing here.
    virtual void xbindTab (int tabIndex) { juce::ignoreUnused (tabIndex); }
    virtual void xreleaseTab (int tabIndex) { juce::ignoreUnused (tabIndex); }
    // Forgets the devices the dialog was given (the record is not touched).
    virtual void xforgetDevices();
    // More screens to lay out beside the Dante ones.
    virtual void xlayOutOtherScreens (int width, int height) { juce::ignoreUnused (width, height); }

    // Adds the four Dante tabs, in order.
    void xaddDanteTabs();
    // Follows the physical device (null leaves the previous one).
    void xsetPhysicalDevice (XPhysicalDevice* device);
    // Releases the bound screen and sets the index to -1.
    void xreleaseBoundTab();
    // Replaces the owned record by a new one made for the device (null for
    // no device or when the factory makes none); the bound screen is
    // released first. The new record, or null.
    XDanteConnectionDetailDevice* xreplaceRecord (XPhysicalDevice* device);
    // "Done" without closing, then the Dante screens deleted: the
    // destructors of the two dialogs call it first, while their own parts
    // (and their overrides) still exist.
    void xdestroy();

    int boundTab = -1;
    XPhysicalDevice* physicalDevice = nullptr;   // not owned

private:
    void XphysicalDeviceDeleted (XPhysicalDevice* device) override;

    std::array<std::unique_ptr<XDanteDeviceSetupScreen>, XNUM_DANTE_SCREENS> danteScreens;
    std::array<std::unique_ptr<XScrollWindow>, XNUM_DANTE_SCREENS> danteWindows;
    std::unique_ptr<XDanteConnectionDetailDevice> record;
    juce::TextButton doneButton;
    bool destroyed = false;

    JUCE_DECLARE_NON_COPYABLE (XDanteSetupDialogBase)
};
