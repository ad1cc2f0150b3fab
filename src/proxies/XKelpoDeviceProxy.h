#pragma once
#include "proxies/XDorvanDeviceProxy.h"

class XHalvorinPanelConfig;

// The online proxy of a Kelpo wall controller (object type 300012): a
// current-family device without DSP that takes a control-panel
// configuration. The Temra wall panel's proxy derives from it. What differs
// from XDorvanDeviceProxy:
//   - command 6 (no argument) checks whether the device keeps a runtime log
//     ("/root/tmp/bernow_runtime.log" with a size above 0; asked only while
//     the family's device-file check mode is 0, else the flag is cleared)
//     and sets status value 1; command 7 clears the runtime-log flag;
//   - command 19 (panel configuration, Lua driver list, device name) pushes
//     the panel (XDorvanPanelConfigPush) to the Kelpo paths under
//     "/root/data/"; status value 1 after a push that succeeded, 2 after one
//     that failed; another object than a panel configuration: false, nothing
//     changed.
// Every other command goes to XDorvanDeviceProxy unchanged.
class XKelpoDeviceProxy : public XDorvanDeviceProxy
{
public:
    static constexpr const char* XPANEL_CONFIG_PATH = "/./ControlPanelConfig.xml";
    static constexpr const char* XGENERIC_PROTOCOL_PATH = "/root/data/CustomGenericProtocolConf.xml";
    static constexpr const char* XLUA_DRIVER_FOLDER = "/root/data/LuaDriverCache/";

    explicit XKelpoDeviceProxy (XDeviceID* identity);
    ~XKelpoDeviceProxy() override;

    using XDorvanDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (int command) override;
    bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3) override;

    // The push itself; each failing step logs its line and gives false.
    bool xloadDevicePanelConfig (XHalvorinPanelConfig* config, const juce::String& driverList, const juce::String& name);

protected:
    // The runtime-log check of command 6 (nothing without a current-family record).
    void xcheckRuntimeLog();
};
