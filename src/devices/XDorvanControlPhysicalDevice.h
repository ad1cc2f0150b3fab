#pragma once
#include "devices/XHalvorinPhysicalDevice.h"

class XHalvorinPanelConfig;

// A current-family control device (object type 320009, proxy
// XDorvanControlDeviceProxy); it speaks the older family's protocol, so it
// keeps the older family's firmware operations. Its tile is the Vistap panel's.
class XDorvanControlPhysicalDevice : public XHalvorinPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = 410009;

    explicit XDorvanControlPhysicalDevice (XDeviceProxy* proxy);
    ~XDorvanControlPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }

    // Command 19 on the control device's proxy: the panel configuration
    // record and the device name; once queued the status is set pending.
    // False without a proxy of the kind.
    bool XrequestPanelConfigPush (XHalvorinPanelConfig* panel, const juce::String& deviceName);
};
