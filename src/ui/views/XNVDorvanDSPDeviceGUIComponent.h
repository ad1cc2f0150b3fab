#pragma once
#include "ui/views/XNVHalvorinDeviceGUIComponent.h"

// The current family's tiles share the older family's (the current family's
// physical devices and proxies derive from the older family's); this
// intermediate base adds nothing and has no view id.
class XNVDorvanDeviceGUIComponent : public XNVHalvorinDeviceGUIComponent
{
public:
    using XNVHalvorinDeviceGUIComponent::XNVHalvorinDeviceGUIComponent;
};

// The network-view tile of a current-family DSP processor (410008): the
// family tile with the mute rows, the card and front-panel upgrade rows
// (not the USB recovery), a menu of the single item "Firmware Recovery"
// while the device is in recovery mode, and the "Open Device Panel" button.
// A double click opens the device panel (when the button would be enabled)
// instead of the setup dialog.
//
// Its upgrades keep the upgrade kind of the item (4 firmware: 2, after
// message 207; 5 all I/O cards: 7; 6 one I/O card and 7 front-panel BIOS:
// 3) and go on in its result callback with dialog id 1; item 18 is the
// network recovery (kind 4). It offers no USB recovery and ignores item 16.
class XNVDorvanDSPDeviceGUIComponent : public XNVDorvanDeviceGUIComponent
{
public:
    explicit XNVDorvanDSPDeviceGUIComponent (XComponent* model);
    ~XNVDorvanDSPDeviceGUIComponent() override;

    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    // 4 to 7 upgrades, 8/9 mute and unmute, 18 network recovery, 16
    // nothing; other ids to the family tile.
    void XperformPopupAction (int actionId) override;
    void XupdateControlState() override;
    void buttonClicked (juce::Button* button) override;
    // An open-panel request when the device is online, ready, runs firmware
    // that supports the panel and the console is logged in; else nothing.
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    // Leaves the result listeners; 1 with any result but 1 goes on with the
    // upgrade of the kept kind (a Dorvan device only).
    void XmodalDialogResultCallback (int dialogId, int result) override;

    int XgetUpgradeKind() const { return xupgradeKind; }
    void resized() override;

    juce::TextButton& XgetOpenPanelButton() { return xopenPanelButton; }

protected:
    XNVTileMenus::XMenuRows xgetMenuRows() const override;
    // What a click on the open-panel button does: the open-panel request.
    virtual void xopenPanelClicked();
    // Every listener gets the open-panel request with the tile's position.
    void xrequestOpenPanel();

    juce::TextButton xopenPanelButton;
    juce::int32 xupgradeKind = 0;   // of the upgrade last started
};
