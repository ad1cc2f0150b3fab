/*
 * Handles a few remote commands itself and passes the rest to the base class. Command 19 goes from
 * the four-argument override through xloadDevicePanelConfig to the shared push, which gets its
 * targets from kelpoPaths. Command 6 sets the runtime-log flag from the device's answer before it
 * sets the status value, and command 7 only clears that flag.
 */
#include "proxies/XKelpoDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDorvanPanelConfigPush.h"
#include "proxies/XProxyModes.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinPanelConfig.h"

namespace
{
    // Registration is a side effect of initialising this constant, so the factory knows the class
    // key without a call from elsewhere.
    const bool registeredKelpoDeviceProxy = XObjectFactory::XregisterClassWithCreator<XKelpoDeviceProxy, XDeviceID> (XClassKey::XKelpoDeviceProxy);

    const XDorvanPanelConfigPush::XPaths kelpoPaths { "XKelpoDeviceProxy", XKelpoDeviceProxy::XPANEL_CONFIG_PATH,
                                                      XKelpoDeviceProxy::XGENERIC_PROTOCOL_PATH,
                                                      XKelpoDeviceProxy::XLUA_DRIVER_FOLDER };
}

XKelpoDeviceProxy::XKelpoDeviceProxy (XDeviceID* identity) : XDorvanDeviceProxy (identity)
{
}

XKelpoDeviceProxy::~XKelpoDeviceProxy() = default;

bool XKelpoDeviceProxy::XperformRemoteCommand (int command)
{
    if (command == XRemoteCommands::XDEVICE_ONLINE)
    {
        xcheckRuntimeLog();
        XsetStatusValue (1);
        return true;
    }
    if (command == XRemoteCommands::XDEVICE_OFFLINE)
    {
        XsetRuntimeLog (false);
        return true;
    }
    return XDorvanDeviceProxy::XperformRemoteCommand (command);
}

bool XKelpoDeviceProxy::XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3)
{
    if (command != XRemoteCommands::XLOAD_PANEL_CONFIG)
        return XDorvanDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);
    // An empty argument or one holding another object casts to null and returns before the status
    // value is touched, so an earlier 1 or 2 stays.
    auto* config = dynamic_cast<XHalvorinPanelConfig*> (a1.getObject());
    if (config == nullptr)
        return false;
    const bool pushed = xloadDevicePanelConfig (config, a2.toString(), a3.toString());
    XsetStatusValue (pushed ? 1 : 2);
    return pushed;
}

bool XKelpoDeviceProxy::xloadDevicePanelConfig (XHalvorinPanelConfig* config, const juce::String& driverList, const juce::String& name)
{
    if (! XDorvanPanelConfigPush::XpushPanelConfig (kelpoPaths, xgetDorvanService(), xgetDorvanRecord(), config, driverList, name))
        return false;
    // Reached only when the whole push succeeded, so a failed one leaves the noted name as it was.
    XnoteNameWrittenToDevice (name);
    return true;
}

void XKelpoDeviceProxy::xcheckRuntimeLog()
{
    const auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return;
    // Starting from false means that a nonzero check mode, a missing service, a failed read or an
    // empty log each clear a flag left by an earlier check.
    bool present = false;
    if (XProxyModes::XdorvanDeviceFileCheckMode().load() == 0)
        if (auto* service = xgetDorvanService())
        {
            juce::int32 size = 0;
            juce::String hash;
            present = service->XreadDeviceFileInfo (record, XRUNTIME_LOG_PATH, size, hash) && size > 0;
        }
    XsetRuntimeLog (present);
}
