/*
 * Handles the few commands that this proxy treats in its own way and passes the others to
 * XDorvanDeviceProxy. A panel push goes through XDorvanPanelConfigPush with the paths gathered
 * here, and its result becomes the status value. XstartFirmwareUpgrade only queues a command, so
 * its true means queued, not upgraded.
 */
#include "proxies/XVistapDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "net/XBernowFirmware.h"
#include "proxies/XDorvanPanelConfigPush.h"
#include "proxies/XRemoteCommands.h"
#include "records/XHalvorinPanelConfig.h"
#include "text/XLocalisedText.h"

namespace
{
    // Initialising this constant makes the registration call at program start, so that the factory
    // can create the proxy from an XDeviceID by its class key.
    const bool registeredVistapDeviceProxy = XObjectFactory::XregisterClassWithCreator<XVistapDeviceProxy, XDeviceID> (XClassKey::XVistapDeviceProxy);
    constexpr int messageFirmwareLoadError = 214;

    const XDorvanPanelConfigPush::XPaths vistapPaths { "XVistapDeviceProxy", XVistapDeviceProxy::XPANEL_CONFIG_PATH,
                                                       XVistapDeviceProxy::XGENERIC_PROTOCOL_PATH,
                                                       XVistapDeviceProxy::XLUA_DRIVER_FOLDER };
}

XVistapDeviceProxy::XVistapDeviceProxy (XDeviceID* identity) : XDorvanDeviceProxy (identity, XVISTAP_FIRMWARE_UPLOAD_PATH)
{
}

XVistapDeviceProxy::~XVistapDeviceProxy() = default;

bool XVistapDeviceProxy::XperformRemoteCommand (int command)
{
    if (command == XRemoteCommands::XDEVICE_ONLINE)
    {
        XsetStatusValue (1);
        return true;
    }
    // Unlike the online command, this leaves the status value as it was.
    if (command == XRemoteCommands::XDEVICE_OFFLINE)
        return true;
    return XDorvanDeviceProxy::XperformRemoteCommand (command);
}

bool XVistapDeviceProxy::XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3)
{
    if (command != XRemoteCommands::XLOAD_PANEL_CONFIG)
        return XDorvanDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);
    // A null or different object makes the cast null. Returning before the status is set keeps a
    // wrong argument from showing as a failed push, status 2.
    auto* config = dynamic_cast<XHalvorinPanelConfig*> (a1.getObject());
    if (config == nullptr)
        return false;
    const bool pushed = xloadDevicePanelConfig (config, a2.toString(), a3.toString());
    XsetStatusValue (pushed ? 1 : 2);
    return pushed;
}

bool XVistapDeviceProxy::xloadDevicePanelConfig (XHalvorinPanelConfig* config, const juce::String& driverList, const juce::String& name)
{
    if (! XDorvanPanelConfigPush::XpushPanelConfig (vistapPaths, xgetDorvanService(), xgetDorvanRecord(), config, driverList, name))
        return false;
    // Reached only after a successful push, so a failed one leaves the noted name alone.
    XnoteNameWrittenToDevice (name);
    return true;
}

bool XVistapDeviceProxy::XstartFirmwareUpgrade (XBernowFirmware* image, juce::String& error)
{
    if (image == nullptr)
        return false;
    if (XprocessRemoteCommand (XMODE_QUEUE, XRemoteCommands::XNETWORK_FIRMWARE, juce::var (image)))
        return true;
    error = XgetMessageText (messageFirmwareLoadError);
    return false;
}
