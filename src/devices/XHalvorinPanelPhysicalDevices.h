#pragma once
#include "devices/XHalvorinPhysicalDevice.h"

class XDSPBernowSchematic;
class XHalvorinMiniPanelConfig;
class XHalvorinPanelConfig;
class XHalvorinPanelImageConfig;
class XHalvorinWebFileListConfig;

// The older family's four control-device kinds, each with its tile: the mini
// control panel (object type 320003, view 410003, proxy
// XHalvorinMiniDeviceProxy), the touch panel (320004, 410004,
// XHalvorinTouchDeviceProxy), the PC control panel (320005, 410005,
// XHalvorinPCDeviceProxy) and the site manager (320006, 410006,
// XHalvorinSMDeviceProxy). They keep the older family's firmware operations.
//
// Each pushes its panel configuration with one remote command queued on its
// own proxy kind: true once queued, and the status is then set pending;
// without a proxy of the kind, or when no worker could be had, false and
// the status stays.
template <int viewId>
class XHalvorinPanelPhysicalDevice : public XHalvorinPhysicalDevice
{
public:
    static constexpr int XNETWORK_VIEW_ID = viewId;

    explicit XHalvorinPanelPhysicalDevice (XDeviceProxy* proxy) : XHalvorinPhysicalDevice (proxy) {}
    int XgetNetworkViewGUIObjectID() override { return XNETWORK_VIEW_ID; }
};

class XHalvorinMiniPhysicalDevice : public XHalvorinPanelPhysicalDevice<410003>
{
public:
    using XHalvorinPanelPhysicalDevice::XHalvorinPanelPhysicalDevice;
    // Command 18: the mini panel record, the record holding the saved mini
    // panel XML, the device name and true.
    bool XrequestPanelConfigPush (XHalvorinMiniPanelConfig* panel, XDSPBernowSchematic* panelXml, const juce::String& deviceName);
};

class XHalvorinTouchPhysicalDevice : public XHalvorinPanelPhysicalDevice<410004>
{
public:
    using XHalvorinPanelPhysicalDevice::XHalvorinPanelPhysicalDevice;
    // Command 17: the panel record, the image record and the device name.
    bool XrequestPanelConfigPush (XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images, const juce::String& deviceName);
};

class XHalvorinPCPhysicalDevice : public XHalvorinPanelPhysicalDevice<410005>
{
public:
    using XHalvorinPanelPhysicalDevice::XHalvorinPanelPhysicalDevice;
    // Command 17: the panel record, the image record and the device name.
    bool XrequestPanelConfigPush (XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images, const juce::String& deviceName);
};

class XHalvorinSMPhysicalDevice : public XHalvorinPanelPhysicalDevice<410006>
{
public:
    using XHalvorinPanelPhysicalDevice::XHalvorinPanelPhysicalDevice;
    // Command 20: the web file list record, the image record and the device name.
    bool XrequestPanelConfigPush (XHalvorinWebFileListConfig* files, XHalvorinPanelImageConfig* images,
                                  const juce::String& deviceName);
};
