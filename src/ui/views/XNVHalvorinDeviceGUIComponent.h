#pragma once
#include "ui/views/XNVDeviceGUIComponent.h"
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
class XNVHalvorinDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    explicit XNVHalvorinDeviceGUIComponent (XComponent* model);
    ~XNVHalvorinDeviceGUIComponent() override;

    // The proxy's upgrade-in-progress flag first, then the base reading.
    void XobtainDataFromModel() override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    // 1 login, 2 logout, 3 setup dialog, 10/11 flashing, 14 reboot, 21
    // re-synchronisation, 22 WAN re-connect; other ids to the base.
    void XperformPopupAction (int actionId) override;
    // The base handling, then the clock, outdated and incompatible firmware icons.
    void XupdateConditionFlags (juce::uint32 conditionWord) override;
    // The login tooltip: device-message text 32 logged in, 26 locked; empty
    // without a device password.
    void XupdateControlState() override;

    void paint (juce::Graphics& g) override;

    bool XisUpgradeInProgress() const { return xupgradeInProgress; }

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

    bool xupgradeInProgress = false;
};
