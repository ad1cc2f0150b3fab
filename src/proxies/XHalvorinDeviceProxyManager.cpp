/*
 * Turns the older family's service callbacks into changes on device proxies, found by device id.
 * An information report adds or updates a proxy with the base class's help and then sets its
 * online state. A heartbeat keeps a usable proxy online; otherwise it is counted, and at certain
 * counts a new information request goes out, whose answer comes back as a report. The missed
 * counts are guarded by xlock, which is released before a proxy or the service is called.
 */
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XHalvorinDeviceID.h"

XHalvorinDeviceProxyManager::XHalvorinDeviceProxyManager() : XDeviceProxyManagerInstance ("XHalvorinDeviceProxyManager")
{
}

XHalvorinDeviceProxyManager::~XHalvorinDeviceProxyManager() = default;

XObjectDefinition* XHalvorinDeviceProxyManager::xfindDefinition (const juce::String& modelName, int& proxyClass) const
{
    auto* library = XDefinitionLibraryManager::getInstance();
    // A missing library, an unknown name and a definition of another type all end as null here,
    // and the lookup then goes on to the base class.
    if (auto* older = library != nullptr ? dynamic_cast<XHalvorinDeviceDefinition*> (library->XgetDefinition (modelName)) : nullptr)
    {
        const auto* model = older->XgetDeviceModelDefinition();
        // A definition without a device model is still returned, with proxy class 0.
        proxyClass = model != nullptr ? model->XgetProxyID() : 0;
        return older;
    }
    return XDeviceProxyManager::xfindDefinition (modelName, proxyClass);
}

// The incoming record lives for the call only, so the new proxy needs a heap copy of its own,
// which passes to the caller.
XDeviceID* XHalvorinDeviceProxyManager::xcopyRecordForNewProxy (const XDeviceID& record, XObjectDefinition&)
{
    auto* copy = new XHalvorinDeviceID();
    copy->XcopyFrom (record, false);
    return copy;
}

void XHalvorinDeviceProxyManager::XDeviceInfoReceived (juce::uint64 deviceId, XHalvorinDeviceID& record, bool online)
{
    const auto outcome = xapplyDeviceInfo (deviceId, record);
    auto* proxy = outcome.proxy;
    if (proxy == nullptr)
        return;
    {
        // The wait for the message thread ends early when the current thread is asked to stop. The
        // update and the notice to listeners are then skipped, but the online state below is still
        // set.
        const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
        if (mml.lockWasGained())
        {
            // XupdateDeviceID runs first, as an argument; its result goes to xkeepUnlessTaken, so
            // a report that was not taken can be given again by a later heartbeat.
            if (outcome.existing)
                xkeepUnlessTaken (deviceId, *proxy, record, online, false, proxy->XupdateDeviceID (record));
            if (outcome.added)
                xtellProxyAdded (proxy);
        }
    }
    proxy->XsetDeviceOnlineStatus (online);
}

void XHalvorinDeviceProxyManager::XDeviceHeartBeatReceived (juce::uint64 deviceId, juce::uint16 status)
{
    auto* proxy = XgetDeviceProxy (deviceId);
    // Status 1 from an offline proxy is counted as missed, while the same status from an online
    // proxy goes on to the normal path.
    if (proxy == nullptr || ((status & 1) != 0 && ! proxy->XisOnline()))
    {
        int count = 0;
        {
            const juce::ScopedLock sl (xlock);
            count = xmissed[deviceId] + 1;
            xmissed.set (deviceId, count);
        }
        // Count 4 logs and requests, count 5 returns, count 192 returns (192 % 128 is 64), and
        // count 256 requests without an error line.
        const bool logged = count <= XMISSED_LOG_LIMIT && juce::isPowerOfTwo (count);
        if (! logged && (count <= XMISSED_LOG_LIMIT || count % XMISSED_LOG_LIMIT != 0))
            return;
        if (logged)
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XHalvorinDeviceProxyManager::XDeviceHeartBeatReceived: *** Sending missed device info request!");
        auto* service = xtestService.load();
        if (service == nullptr)
            service = XHalvorinService::getInstance();
        if (service != nullptr)
            service->XsendDeviceInfoRequest();
        return;
    }

    {
        // One usable heartbeat clears the history, so the next missed one starts again at 1 and
        // requests at once.
        const juce::ScopedLock sl (xlock);
        xmissed.remove (deviceId);
    }
    proxy->XsetDeviceStatusFlags (status);
    proxy->XsetDeviceOnlineStatus (true);
    // A report the proxy could not take while a command read its record
    // (such as the one a device sends once when it is back from a firmware
    // upgrade: it is not sent again unasked).
    XKeptReport kept;
    // The kept record must outlive the replay, so it stays in this local until the call returns.
    // The cast relies on this manager's reports being XHalvorinDeviceID records.
    if (xtakeKeptReport (deviceId, kept))
        XDeviceInfoReceived (deviceId, static_cast<XHalvorinDeviceID&> (*kept.record), kept.online);
}

int XHalvorinDeviceProxyManager::XgetMissedHeartbeats (juce::uint64 deviceId) const
{
    // An id without an entry reads as 0, and the const lookup adds nothing to the map.
    const juce::ScopedLock sl (xlock);
    return xmissed[deviceId];
}

void XHalvorinDeviceProxyManager::XDeviceLocalProgressUpdate (juce::uint64 deviceId, bool, bool stepDone, const juce::String& text, double fraction)
{
    if (auto* proxy = XgetDeviceProxy (deviceId))
        proxy->XupdateLocalProgress (stepDone, text, fraction);
    else
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XHalvorinDeviceProxyManager::XDeviceLocalProgressUpdate: Error locating device proxy object");
}

int XHalvorinDeviceProxyManager::XreadDeviceCurrentValues (juce::uint64 deviceId)
{
    // The cast gives null both for an unknown device and for a proxy that is not a DSP, so one
    // test covers the two.
    if (auto* dsp = dynamic_cast<XHalvorinDSPDeviceProxy*> (XgetDeviceProxy (deviceId)))
        return dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XREAD_CURRENT_VALUES) ? 1 : 0;
    return 0;
}

void XHalvorinDeviceProxyManager::XrequestDeviceCheck (juce::uint64 deviceId)
{
    if (auto* dsp = dynamic_cast<XHalvorinDSPDeviceProxy*> (XgetDeviceProxy (deviceId)))
        dsp->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XCHECK_DEVICE);
}

void XHalvorinDeviceProxyManager::XDeviceUDPTestResponseReceived (juce::uint64 deviceId)
{
    if (auto* device = dynamic_cast<XHalvorinDeviceProxy*> (XgetDeviceProxy (deviceId)))
        device->XUDPTestResponseReceived();
}

void XHalvorinDeviceProxyManager::xlogDuplicateName (juce::uint64 deviceId, const juce::String& name)
{
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XHalvorinDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name \""
                                                         + juce::String ((juce::int64) deviceId) + "\" device Name \"" + name + "\"");
}

juce::String XHalvorinDeviceProxyManager::xremovalFailureText() const
{
    return "XHalvorinDeviceProxyManager::xremoveDeviceProxy: Cannot find Halvorin Device Proxy to delete";
}
