#pragma once
#include "devices/XDorvanPhysicalDevice.h"

class XHalvorinPanelConfig;

// A Vistap touch panel (object type 320011, proxy XVistapDeviceProxy). Its
// tile is the control device's. Its firmware upgrade takes kind 3 images only.
class XVistapPhysicalDevice : public XDorvanPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410009;

    explicit XVistapPhysicalDevice (XDeviceProxy* proxy);
    ~XVistapPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }

    // Command 19 on the XVistapDeviceProxy: the panel configuration record, the
    // driver text and the device name; once queued the status is set
    // pending. False without a proxy of the kind.
    bool XrequestPanelConfigPush (XHalvorinPanelConfig* panel, const juce::String& driverText, const juce::String& deviceName);
    bool XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error) override;
};
