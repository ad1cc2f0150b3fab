// A control's proxies, its offline module and its data value mode: binding
// and releasing the DSP proxies, the online state from their changes, values
// coming back from the module, the mode switches, subscriptions and reads.
//
// Proxies change their values on worker threads and post change messages;
// the control reads a proxy's value only through XcopyValue (under the
// proxy's lock), on the message thread.
#include "panels/XControlBaseComponent.h"
#include "core/util/XTypeCast.h"
#include "core/util/XUtility.h"
#include "definitions/XParameterDefinition.h"
#include "dsp/XDSPComponentEditingAttributes.h"
#include "model/XCompilableComponent.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"

namespace
{
    bool onlineAndReady (const XDSPProxy* proxy)
    {
        return proxy->XisOnline() && proxy->XisReady();
    }
}

// --- proxies -------------------------------------------------------------------------------------------

void XControlBaseComponent::XreleaseAllDSPProxy()
{
    for (auto* proxy : xheldProxies)
    {
        proxy->removeChangeListener (this);
        proxy->removeActionListener (this);
        proxy->XreleaseProxy();   // at 0 the manager is asked to clean up
    }
    xheldProxies.clear();
}

bool XControlBaseComponent::xremapAllDSPProxy()
{
    return xbindProxies ("XControlBaseComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy");
}

bool XControlBaseComponent::xremapAllDSPProxyToNewDevice (juce::int64 deviceId, const XDeviceGenericParameterID* genericKey)
{
    for (auto* id : xparameterIDs)
    {
        id->XsetDevicePhysicalID (deviceId);
        if (auto* generic = XcachedDynamicCast<XDSPGenericParameterID> (id); generic != nullptr && genericKey != nullptr)
            generic->XgetDeviceValues().XcopyFrom (genericKey);
        id->XgetPackedID();
    }
    return xbindProxies ("XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Proxy");
}

bool XControlBaseComponent::xbindProxies (const char* missingProxyLine)
{
    XreleaseAllDSPProxy();
    if (xparameterIDs.isEmpty())
        return true;

    bool online = false;
    if (xdefinitionCache != nullptr && ! xdefinitionCache->XisCurrentValue())
    {
        xonline = false;   // such a parameter has no value to follow
    }
    else
    {
        for (auto* id : xparameterIDs)
        {
            // A generic id names its device by its address: its device id
            // comes with its key, computed here when nothing has yet (a
            // control just read from its file).
            if (auto* generic = XcachedDynamicCast<XDSPGenericParameterID> (id))
                generic->XgetCachedPackedID();
            // An id not mapped to a device yet has nothing to reach: it is bound
            // when the control goes online to a device.
            if (id->XgetDevicePhysicalID() == 0)
                continue;
            auto* proxy = XDSPProxyManager::getInstance().XobtainDSPProxy (id->XgetDevicePhysicalID(), id);
            if (proxy == nullptr)
            {
                XUtility::XwriteLog (XUtility::XLOG_ERROR, missingProxyLine);
                return false;
            }
            proxy->addChangeListener (this);
            proxy->XsetControlListening (true);
            proxy->addActionListener (this);
            proxy->XacquireProxy();
            xheldProxies.add (proxy);
            XrefreshFromProxy();
        }

        online = ! xtoAllDevices;
        for (auto* proxy : xheldProxies)
        {
            if (xtoAllDevices && proxy->XisOnline())
                online = true;
            else if (! xtoAllDevices && ! xalwaysOnline && ! onlineAndReady (proxy))
                online = false;
        }
        xonline = online;
    }
    xtellOnlineState (online && ! xonlineDisable);
    return true;
}

void XControlBaseComponent::XrefreshFromProxy()
{
    if (auto* first = xheldProxies.getFirst())
        changeListenerCallback (first);
}

void XControlBaseComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (xdataValueMode != 1)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR,
                             "XControlBaseComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!");
        return;
    }
    auto* sender = XcachedDynamicCast<XDSPProxy> (source);
    if (sender == nullptr)
        return;

    XDSPProxy* taken = sender;
    bool state = false;
    bool decided = false;
    if (xtoAllDevices)
    {
        taken = xheldProxies.getLast();
        for (auto* proxy : xheldProxies)
            if (proxy->XisOnline())
            {
                state = true;
                taken = proxy;
                break;
            }
        decided = true;
    }
    else
    {
        const bool p = xalwaysOnline || onlineAndReady (sender);
        if (! xalwaysOnline && p && xonline)
        {
            decided = false;   // already online: only the value
            state = xonline;
        }
        else if (! xalwaysOnline && p && xheldProxies.size() > 1)
        {
            state = true;
            taken = xheldProxies.getLast();
            for (auto* proxy : xheldProxies)
                if (! onlineAndReady (proxy))
                {
                    state = false;
                    taken = proxy;
                    break;
                }
            decided = true;
        }
        else
        {
            state = p;
            decided = true;
        }
    }

    if (decided && state != xonline)
    {
        xonline = state;
        xtellOnlineState (state && ! xonlineDisable);
    }
    if (taken != nullptr)
        XsetCurrentValue (taken->XcopyValue());
}

void XControlBaseComponent::XsetDSPProxySubscription (bool on)
{
    if (! xmeter || xdataValueMode != 1 || xparameterIDs.isEmpty() || on == xsubscribed)
        return;
    for (auto* proxy : xheldProxies)
        proxy->XsetSubscription (on);
    xsubscribed = on;
}

void XControlBaseComponent::XrequestDeviceRead()
{
    auto* first = xheldProxies.getFirst();
    if (first == nullptr || xparameterIDs.isEmpty())
        return;
    switch (xbindingKind)
    {
        case XKIND_THIRD_PARTY:
        {
            auto* id = dynamic_cast<XDSP3rdPartyParameterID*> (xparameterIDs.getFirst());
            if (id == nullptr || ! id->XisReadEnabled())
                return;
            break;
        }
        case XKIND_GENERIC:
        case XKIND_LUA_DRIVER:
        {
            auto* id = dynamic_cast<XDSPGenericParameterID*> (xparameterIDs.getFirst());
            if (id == nullptr || id->XgetReadMessageID() == 0)
                return;
            break;
        }
        default:
            if (! first->XisOnline())
                return;
            break;
    }
    first->XreadProxyDSPValueFromNetwork();
}

// --- the offline module --------------------------------------------------------------------------------

void XControlBaseComponent::XcurrentValueUpdatedHandler (int key, bool forced)
{
    if (xdataValueMode == 1)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR,
                             "XControlBaseComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!");
        return;
    }
    if (xbindingKind != XKIND_OWN_DSP)
    {
        XsetCurrentValue (juce::var (0));
        return;
    }
    if (! forced && ! xparameterKeys.contains (key))
        return;

    juce::var value;
    auto* preset = xboundModule != nullptr ? xboundModule->XgetCurrentValues() : nullptr;
    if (xparameterIDs.isEmpty() || preset == nullptr
        || ! preset->XgetValueByKey (XgetParameterKey (xparameterIDs.getFirst()), value))
    {
        XUtility::XwriteLog (XUtility::XLOG_WARNING,
                             "XControlBaseComponent::XcurrentValueUpdatedHandler: Not able to obtain DSP value from module object");
        return;
    }
    XsetCurrentValue (value);
}

// --- modes ---------------------------------------------------------------------------------------------

void XControlBaseComponent::XswitchToOnlineDevice (juce::int64 deviceId, const XDeviceGenericParameterID* genericKey)
{
    XunbindModuleObject();
    xdataValueMode = 1;
    xremapAllDSPProxyToNewDevice (deviceId, genericKey);
    // A proxy made after the devices were loaded and their current values
    // came (an editor opened once online) holds no value yet, and the control
    // stays blocked until it does: it is read from the device now. While the
    // devices still load, the current-value download brings the values.
    if (auto* first = xheldProxies.getFirst(); first != nullptr && ! first->XisReady())
        if (auto* manager = XDSPProxyManager::XgetInstanceIfExists(); manager != nullptr && manager->XisManagerOnline())
            XrequestDeviceRead();
    XupdateDisplayName();
    xtellOnlineState (xonline && ! xonlineDisable);
}

void XControlBaseComponent::XswitchToOfflineModule (XCompilableComponent* module)
{
    XreleaseAllDSPProxy();
    xdataValueMode = 0;
    XbindModuleObject (module);
    XcurrentValueUpdatedHandler (0, true);
    XupdateDisplayName();
    xtellOnlineState (true);
}

void XControlBaseComponent::XrefreshBinding()
{
    XunbindModuleObject();
    XreleaseAllDSPProxy();
    xremapAllDSPProxy();
    XupdateDisplayName();
    xtellOnlineState (xonline && ! xonlineDisable);
}

void XControlBaseComponent::XresetToOffline()
{
    XunbindModuleObject();
    XreleaseAllDSPProxy();
    XsetCurrentValue (juce::var (0));
}

// --- graph view settings -------------------------------------------------------------------------------

void XControlBaseComponent::XsetGraphViewAttributes (int showMagnitude, int showPhase, double maximum, double minimum)
{
    if (xboundModule == nullptr)
        return;
    auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (xboundModule->XgetEditingAttributes());
    if (attributes != nullptr && attributes->XsetGraphSettings (maximum, minimum, showMagnitude, showPhase))
        xboundModule->XmarkModified (true);
}

bool XControlBaseComponent::XgetGraphViewAttributes (int& showMagnitude, int& showPhase, double& maximum, double& minimum) const
{
    if (xboundModule == nullptr)
        return false;
    auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (xboundModule->XgetEditingAttributes());
    if (attributes == nullptr)
        return false;
    attributes->XgetGraphSettings (maximum, minimum, showMagnitude, showPhase);
    return true;
}
