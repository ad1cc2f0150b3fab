#pragma once
#include "core/Juce.h"

class XDorvanDeviceID;
class XDorvanService;
class XHalvorinPanelConfig;

// The control-panel push of the current family's panels without DSP (the
// Vistap touch panels, the Kelpo wall controllers and the Temra wall panels
// that derive from them): the panel configuration file, the user's generic
// protocol definitions (or their removal), the Lua drivers the panel uses,
// the cache file, the device name and the start command, in that order,
// through the current family's service. The two proxy classes differ only
// in the device paths and in the class name their log lines carry:
//
//     static const XDorvanPanelConfigPush::XPaths paths { "XKelpoDeviceProxy", "/./ControlPanelConfig.xml",
//                                                         "/root/data/CustomGenericProtocolConf.xml",
//                                                         "/root/data/LuaDriverCache/" };
//     XDorvanPanelConfigPush::XpushPanelConfig (paths, service, record, config, "3 17", "Lobby");
//
// Every failing step logs one ERROR line and ends the push with false; the
// files already written stay on the device. A driver file that cannot be
// read is skipped; a driver upload that fails is logged and the loop goes on.
// Runs on the worker of the proxy's command; no lock of its own.
struct XDorvanPanelConfigPush
{
    XDorvanPanelConfigPush() = delete;

    struct XPaths
    {
        const char* className;        // "XVistapDeviceProxy", the class its lines name
        const char* panelPath;        // the panel configuration file
        const char* protocolPath;     // the generic protocol definitions
        const char* driverFolder;     // ends in "/": the driver's file name follows
    };

    // A null configuration or record (or no service) fails with its line.
    static bool XpushPanelConfig (const XPaths& paths, XDorvanService* service, const XDorvanDeviceID* record,
                                  XHalvorinPanelConfig* config, const juce::String& driverList, const juce::String& name);

    // The driver ids of a list: its tokens between blanks, tabs and line breaks, in order.
    static juce::Array<int> XparseDriverList (const juce::String& driverList);
};
