#pragma once
#include "devices/XDorvanPhysicalDevice.h"

class XHalvorinPanelConfig;

// A Kelpo wall controller (object type 320012, proxy XKelpoDeviceProxy).
class XKelpoPhysicalDevice : public XDorvanPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410011;

    explicit XKelpoPhysicalDevice (XDeviceProxy* proxy);
    ~XKelpoPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }

    // Command 19 on the XKelpoDeviceProxy: the panel configuration record, the
    // driver text and the device name; once queued the status is set
    // pending. False without a proxy of the kind.
    bool XrequestPanelConfigPush (XHalvorinPanelConfig* panel, const juce::String& driverText, const juce::String& deviceName);
};
