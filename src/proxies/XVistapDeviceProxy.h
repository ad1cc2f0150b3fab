#pragma once
#include "proxies/XDorvanDeviceProxy.h"

class XBernowFirmware;
class XHalvorinPanelConfig;

// The online proxy of a Vistap touch panel (object type 300011): a
// current-family device without DSP that takes a control-panel
// configuration. What differs from XDorvanDeviceProxy:
//   - command 6 (no argument) sets status value 1 without asking the device,
//     command 7 only answers true;
//   - command 19 (panel configuration, Lua driver list, device name) pushes
//     the panel (XDorvanPanelConfigPush) to the Vistap paths under "/./";
//     status value 1 after a push that succeeded, 2 after one that failed:
//
//     proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XLOAD_PANEL_CONFIG,
//                                   juce::var (config.get()), juce::var ("3 17"), juce::var ("Lobby"));
//
//   - firmware goes to "/./Firmware.zip" (the run still names the usual path).
// Every other command goes to XDorvanDeviceProxy unchanged.
class XVistapDeviceProxy : public XDorvanDeviceProxy
{
public:
    static constexpr const char* XVISTAP_FIRMWARE_UPLOAD_PATH = "/./Firmware.zip";
    static constexpr const char* XPANEL_CONFIG_PATH = "/./ControlPanelConfig.xml";
    static constexpr const char* XGENERIC_PROTOCOL_PATH = "/./ConfigXML/CustomGenericProtocolConf.xml";
    static constexpr const char* XLUA_DRIVER_FOLDER = "/./LuaDriverCache/";

    explicit XVistapDeviceProxy (XDeviceID* identity);
    ~XVistapDeviceProxy() override;

    using XDorvanDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (int command) override;
    // 19 with a panel configuration; another object: false, nothing changed.
    bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3) override;

    // The push itself; each failing step logs its line and gives false.
    bool xloadDevicePanelConfig (XHalvorinPanelConfig* config, const juce::String& driverList, const juce::String& name);

    // Queues remote command 23 with the image as its one argument (the queued
    // command holds its own reference). A missing image: false, nothing
    // changed. When it cannot be queued: message 214 in the error, false.
    bool XstartFirmwareUpgrade (XBernowFirmware* image, juce::String& error);
};
