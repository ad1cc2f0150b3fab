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
class XNVDorvanDSPDeviceGUIComponent : public XNVDorvanDeviceGUIComponent
{
public:
    explicit XNVDorvanDSPDeviceGUIComponent (XComponent* model);
    ~XNVDorvanDSPDeviceGUIComponent() override;

    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    // 8/9 mute and unmute; other ids to the family tile.
    void XperformPopupAction (int actionId) override;
    void XupdateControlState() override;
    void buttonClicked (juce::Button* button) override;
    // An open-panel request when the device is online, ready, runs firmware
    // that supports the panel and the console is logged in; else nothing.
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;

    juce::TextButton& XgetOpenPanelButton() { return xopenPanelButton; }

protected:
    XNVTileMenus::XMenuRows xgetMenuRows() const override;
    // What a click on the open-panel button does: the open-panel request.
    virtual void xopenPanelClicked();
    // Every listener gets the open-panel request with the tile's position.
    void xrequestOpenPanel();

    juce::TextButton xopenPanelButton;
};
