/*
 * Registers four control-device kinds with the object factory and turns each kind's panel push
 * into one queued remote command. A push narrows the device's proxy to the class of its own kind,
 * wraps the records as vars and passes both to xqueuePushCommand, whose answer goes back
 * unchanged. The arguments carry no names, so their order has to stay as it is.
 */
#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XHalvorinPanelDeviceProxies.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include "records/XHalvorinPanelConfig.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "records/XHalvorinWebFileListConfig.h"

namespace
{
    using F = XObjectFactory;
    // The constant is there for its initialiser, which registers the classes during static
    // initialisation. The && chain stops at the first registration that answers false, and the
    // kinds after it are then not registered.
    const bool registeredHalvorinPanelPhysicalDevices = F::XregisterClassWithCreator<XHalvorinMiniPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinMiniPhysicalDevice)
                            && F::XregisterClassWithCreator<XHalvorinTouchPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinTouchPhysicalDevice)
                            && F::XregisterClassWithCreator<XHalvorinPCPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinPCPhysicalDevice)
                            && F::XregisterClassWithCreator<XHalvorinSMPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinSMPhysicalDevice);
}

using R = XRemoteCommands;

bool XHalvorinMiniPhysicalDevice::XrequestPanelConfigPush (XHalvorinMiniPanelConfig* panel, XDSPBernowSchematic* panelXml,
                                                           const juce::String& deviceName)
{
    // The cast gives null for a missing proxy and for one of another kind alike, so both take the
    // same path.
    return xqueuePushCommand (dynamic_cast<XHalvorinMiniDeviceProxy*> (XgetProxy()), R::XLOAD_MINI_PANEL,
                              { juce::var (panel), juce::var (panelXml), deviceName, true });
}

bool XHalvorinTouchPhysicalDevice::XrequestPanelConfigPush (XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                                                            const juce::String& deviceName)
{
    // Touch and PC panels share this command number; only the cast keeps a push from going out
    // through the other kind's proxy.
    return xqueuePushCommand (dynamic_cast<XHalvorinTouchDeviceProxy*> (XgetProxy()), R::XLOAD_PANEL,
                              { juce::var (panel), juce::var (images), deviceName });
}

bool XHalvorinPCPhysicalDevice::XrequestPanelConfigPush (XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                                                         const juce::String& deviceName)
{
    return xqueuePushCommand (dynamic_cast<XHalvorinPCDeviceProxy*> (XgetProxy()), R::XLOAD_PANEL,
                              { juce::var (panel), juce::var (images), deviceName });
}

bool XHalvorinSMPhysicalDevice::XrequestPanelConfigPush (XHalvorinWebFileListConfig* files, XHalvorinPanelImageConfig* images,
                                                         const juce::String& deviceName)
{
    // The file list takes the first place here, where the touch and PC pushes put the panel
    // record.
    return xqueuePushCommand (dynamic_cast<XHalvorinSMDeviceProxy*> (XgetProxy()), R::XLOAD_SITE_MANAGER,
                              { juce::var (files), juce::var (images), deviceName });
}
