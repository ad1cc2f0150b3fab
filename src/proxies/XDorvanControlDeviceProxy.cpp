/*
 * Answers remote commands for a control device, taking three of them itself and passing the others
 * to the base proxy. Going online or offline is settled here without any exchange with the device.
 * A panel load runs as a chain of steps through the service, and its result ends up in the status
 * value. The chain stops at the first failing step, and nothing done before it is undone.
 */
#include "proxies/XDorvanControlDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XRemoteCommands.h"
#include "records/XHalvorinDeviceID.h"
#include "records/XHalvorinPanelConfig.h"

namespace
{
    // The initialiser registers the class as a side effect; the bool only gives the call a place
    // to run.
    const bool registeredDorvanControlDeviceProxy = XObjectFactory::XregisterClassWithCreator<XDorvanControlDeviceProxy, XDeviceID> (XClassKey::XDorvanControlDeviceProxy);

    // Gives false so that a failing step can log and leave in one return statement.
    bool failsDorvanControlDeviceProxy (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
        return false;
    }
}

XDorvanControlDeviceProxy::XDorvanControlDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity)
{
}

XDorvanControlDeviceProxy::~XDorvanControlDeviceProxy() = default;

bool XDorvanControlDeviceProxy::XperformRemoteCommand (int command)
{
    if (command == XRemoteCommands::XDEVICE_ONLINE)
    {
        XsetStatusValue (1);
        return true;
    }
    if (command == XRemoteCommands::XDEVICE_OFFLINE)
        return true;
    return XHalvorinDeviceProxy::XperformRemoteCommand (command);
}

bool XDorvanControlDeviceProxy::XperformRemoteCommand (int command, XArg a1, XArg a2)
{
    if (command != XRemoteCommands::XLOAD_PANEL_CONFIG)
        return XHalvorinDeviceProxy::XperformRemoteCommand (command, a1, a2);
    auto* panel = dynamic_cast<XHalvorinPanelConfig*> (a1.getObject());
    // A first argument of another type ends here with the status value untouched, so 2 is set only
    // after a load was tried.
    if (panel == nullptr)
        return false;
    const bool loaded = xloadDevicePanelConfig (*panel, a2.toString());
    XsetStatusValue (loaded ? 1 : 2);
    return loaded;
}

bool XDorvanControlDeviceProxy::xloadDevicePanelConfig (XHalvorinPanelConfig& panel, const juce::String& name)
{
    auto* record = xgetHalvorinRecord();
    auto* service = xgetHalvorinService();
    if (record == nullptr || service == nullptr)
        return failsDorvanControlDeviceProxy ("XDorvanControlDeviceProxy::xloadDevicePanelConfig: Invalid Device ID object");
    if (! service->XloadPCPanelConfigToDevice (record, "ControlPanelConfig.xml", panel.XgetData(), panel.XgetDataSize()))
        return failsDorvanControlDeviceProxy ("XDorvanControlDeviceProxy::xloadDevicePanelConfig: error updating device Panel Config!");
    // Set before the cache write, which takes no argument telling it the device.
    panel.XsetDeviceID (record->XgetDeviceID());
    if (! panel.XwriteToCacheFile())
        return failsDorvanControlDeviceProxy ("XDorvanControlDeviceProxy->xloadDevicePanelConfig: error writing panel config to cache file!");
    if (! service->XsendDeviceNameChangeRequest (record, name))
        return failsDorvanControlDeviceProxy ("XDorvanControlDeviceProxy::xloadDevicePanelConfig: error setting device name!");
    // Reached only once the name request succeeded, so a failed one leaves the noted name alone.
    XnoteNameWrittenToDevice (name);
    // The reset comes last, so a load that failed earlier never restarts the device.
    if (! service->XsendRemoteResetRequest (record, false))
        return failsDorvanControlDeviceProxy ("XDorvanControlDeviceProxy::xloadDevicePanelConfig: error remote reset device!");
    return true;
}
