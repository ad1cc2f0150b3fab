#pragma once
#include "ui/views/XNVHalvorinDeviceGUIComponent.h"

// The network-view tile of an older-family DSP processor (410002): the
// family tile with the mute rows, the design export (item 12 before the
// family menu) and the "Open Device Panel" button, enabled while the device
// is online, ready, runs firmware that supports the panel and the console is
// logged in.
class XNVHalvorinDSPDeviceGUIComponent : public XNVHalvorinDeviceGUIComponent
{
public:
    explicit XNVHalvorinDSPDeviceGUIComponent (XComponent* model);
    ~XNVHalvorinDSPDeviceGUIComponent() override;

    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    // 8/9 mute and unmute, 12 design export; other ids to the family tile.
    void XperformPopupAction (int actionId) override;
    void XupdateControlState() override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;

    juce::TextButton& XgetOpenPanelButton() { return xopenPanelButton; }

    // The open-panel button's state for a DSP tile: enabled, or the device
    // message of why not (0 offline, 1 not ready, 2 firmware mode 0, 3 not
    // logged in), 4 when enabled.
    static void XupdateOpenPanelButton (juce::TextButton& button, XPhysicalDevice* device);

protected:
    XNVTileMenus::XMenuRows xgetMenuRows() const override;
    // The design export of item 12.
    void xexportDesign();

    juce::TextButton xopenPanelButton;
};
