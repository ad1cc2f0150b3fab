#pragma once
#include "proxies/XHalvorinDeviceProxy.h"

class XHalvorinPanelConfig;

// The online proxy of a current-family control device (object type 300009):
// a device without DSP design that shows a control panel. Although of the
// current family it speaks the older family's protocol, so it derives from
// the older family's proxy and its record is an XHalvorinDeviceID.
//
// Beside the base's commands: 6 sets status value 1 without asking the
// device, 7 does nothing, and 19 (panel configuration, device name) loads
// "ControlPanelConfig.xml", caches it, sets the name and resets the device
// (status value 1, or 2 when a step failed):
//
//     proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XLOAD_PANEL_CONFIG,
//                                   juce::var (panel), juce::var ("Lobby"));
class XDorvanControlDeviceProxy : public XHalvorinDeviceProxy
{
public:
    explicit XDorvanControlDeviceProxy (XDeviceID* identity);
    ~XDorvanControlDeviceProxy() override;

    using XHalvorinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (int command) override;
    bool XperformRemoteCommand (int command, XArg a1, XArg a2) override;

    // The panel load; each failing step logs its line and gives false.
    bool xloadDevicePanelConfig (XHalvorinPanelConfig& panel, const juce::String& name);
};
