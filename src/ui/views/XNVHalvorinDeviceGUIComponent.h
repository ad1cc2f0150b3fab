#pragma once
#include "ui/views/XNVDeviceGUIComponent.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/views/XNVTileMenus.h"

class XHalvorinDeviceProxy;
class XHalvorinPhysicalDevice;

// The network-view tile of a device of the maker's families (410001 for the
// older family's plain devices; the base of the DSP, panel and current-family
// tiles). Beside the tile base it offers the family menu (login and logout
// when the device has a password, the setup dialog, flashing, the firmware
// rows, re-synchronisation, the WAN re-connect and the reboot), shows
// whether the console is logged in (tooltip, lock or unlock image), the
// clock and firmware-version icons of the condition word, and covers the
// tile while a firmware upgrade runs.
//
// Its firmware actions (XNVHalvorinDeviceFirmware.cpp): the firmware update
// (item 4: a question, then the tile's own result callback with dialog id
// 3) and the USB firmware recovery (item 16: two questions, the image, then
// the serial-port choice in a selection dialog of dialog id 1, whose result
// starts the load and opens the USB recovery dialog with dialog id 2). The
// tile is a result listener only while its port choice is open, and leaves
// the list when it goes.
class XNVHalvorinDeviceGUIComponent : public XNVDeviceGUIComponent,
                                      public XModalDialogResultListener
{
public:
    explicit XNVHalvorinDeviceGUIComponent (XComponent* model);
    ~XNVHalvorinDeviceGUIComponent() override;

    // The proxy's upgrade-in-progress flag first, then the base reading.
    void XobtainDataFromModel() override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    // 1 login, 2 logout, 3 setup dialog, 4 firmware update, 10/11 flashing,
    // 14 reboot, 16 USB recovery, 21 re-synchronisation, 22 WAN re-connect;
    // other ids to the base.
    void XperformPopupAction (int actionId) override;
    // The base handling, then the clock, outdated and incompatible firmware icons.
    void XupdateConditionFlags (juce::uint32 conditionWord) override;
    // The login tooltip: device-message text 32 logged in, 26 locked; empty
    // without a device password.
    void XupdateControlState() override;

    void paint (juce::Graphics& g) override;
    // The upgrade cover lies over the tile's buttons, icons and labels too.
    void paintOverChildren (juce::Graphics& g) override;

    bool XisUpgradeInProgress() const { return xupgradeInProgress; }

    // Leaves the result listeners whatever the id; then 3 (any result but
    // 1) goes on with the firmware update, 1 with result 0 with the USB
    // recovery on the port chosen.
    void XmodalDialogResultCallback (int dialogId, int result) override;

    // The image file of the USB recovery and the ports offered for it.
    const juce::String& XgetRecoveryFilePath() const { return xrecoveryFilePath; }
    const juce::StringArray& XgetOfferedPorts() const { return xofferedPorts; }

protected:
    XHalvorinPhysicalDevice* xgetFamilyDevice() const;
    XHalvorinDeviceProxy* xgetFamilyProxy() const;
    // The rows of the family menu this tile offers.
    virtual XNVTileMenus::XMenuRows xgetMenuRows() const;
    // The base row, then the clock icons.
    juce::Array<juce::Component*> xgetIconRow() const override;

    // The actions of the ids the family tiles share.
    void xlogin();
    void xlogout();
    void xopenSetupDialog();
    // Mute (true) or unmute: the question (message text 32 or 33), then command 3.
    void xmute (bool mute);
    // Item 4: the question, then the continuation with dialog id 3.
    void xupdateFirmware();
    // Item 16, up to the serial-port choice.
    void xstartUSBRecovery();
    // The port chosen: the checks, the load and the progress dialog.
    void xcontinueUSBRecovery();

    bool xupgradeInProgress = false;
    juce::String xrecoveryFilePath;
    juce::StringArray xofferedPorts;   // the display texts the port choice shows, in order
};
