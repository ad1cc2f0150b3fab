#pragma once
#include "ui/views/XNVDorvanDSPDeviceGUIComponent.h"

// The network-view tile of the current family's wall-panel I/O device
// (410012): the Dorvan DSP tile whose open-panel button turns into "Reload
// Device Settings" while the device is online and reports (condition bit
// 0x80) that its settings differ from this version of the software. A click
// then asks and queues the reload (command 16); otherwise it is the second
// open request.
class XNVDorvanDraskIODeviceGUIComponent : public XNVDorvanDSPDeviceGUIComponent
{
public:
    static constexpr juce::uint32 XRELOAD_SETTINGS_BIT = 0x80;

    using XNVDorvanDSPDeviceGUIComponent::XNVDorvanDSPDeviceGUIComponent;

    void XupdateControlState() override;

protected:
    void xopenPanelClicked() override;
};
