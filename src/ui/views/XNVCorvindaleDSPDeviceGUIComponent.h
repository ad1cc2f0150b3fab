#pragma once
#include "ui/views/XNVDeviceGUIComponent.h"

// The network-view tile of a Corvindale DSP processor (410013): the tile
// base with the "Open Device Panel" button, enabled while the device is
// online and ready.
class XNVCorvindaleDSPDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    explicit XNVCorvindaleDSPDeviceGUIComponent (XComponent* model);
    ~XNVCorvindaleDSPDeviceGUIComponent() override;

    // Enabled with device-message text 4 when online and ready; otherwise
    // disabled with 0 (offline) or 1 (not ready).
    void XupdateControlState() override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;

    juce::TextButton& XgetOpenPanelButton() { return xopenPanelButton; }

private:
    juce::TextButton xopenPanelButton;
};
