/*
 * Talks to Corvindale processors over HTTP and passes finished requests on to registered
 * listeners. The synchronous calls check the record's type, build a URL from its IP text, the port
 * and an encoded path, send it through the one URL client, and then judge the status or the body.
 * Asynchronous completions arrive in XURLCompleted, which takes the id and text filed beforehand
 * for that address and reports them. One lock guards the two pending tables and another the
 * listener lists. The thread does no request work; it only waits to be stopped.
 */
#include "protocols/generic/XCorvindaleService.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityJson.h"
#include "core/util/XUtilityAddress.h"
#include "net/XThreadStop.h"
#include "net/XURLClientConnection.h"
#include "protocols/generic/XCorvindaleDeviceServiceListener.h"
#include "records/XCorvindaleDeviceID.h"

namespace
{
    // Runs during static initialisation and only hands over the maker; the object is looked up
    // later under the same step, corvindaleService, in getInstance.
    const bool registeredCorvindaleService = XStartupObjects::XregisterMaker (XStartupObjects::Step::corvindaleService, []
    {
        return std::make_unique<XStartupObjects::HolderOf<XCorvindaleService>>();
    });

    constexpr int kThreadStopMs = 10000;

    // Gives null for a null record as well as for one of another kind, so callers need a single
    // test before they send anything.
    const XCorvindaleDeviceID* corvindaleRecord (const XDeviceID* record)
    {
        return dynamic_cast<const XCorvindaleDeviceID*> (record);
    }

    bool isUnreserved (juce::uint8 c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    }
}

XCorvindaleService* XCorvindaleService::getInstance()
{
    // Mentioning the flag here keeps it from counting as unused.
    juce::ignoreUnused (registeredCorvindaleService);
    return XStartupObjects::XgetProcessObjects().XgetObject<XCorvindaleService> (XStartupObjects::Step::corvindaleService);
}

XCorvindaleService::XCorvindaleService() : XCorvindaleService (XEndpoints {}) {}

XCorvindaleService::XCorvindaleService (XEndpoints e)
    : juce::Thread ("Corvindale Network Service"),
      endpoints (e),
      // Every request needs the client: it exists from the start.
      urlClient (std::make_unique<XURLClientConnection> (XURL_CONNECTION_ID, nullptr))
{
    // Done in the body, when all members are built, so a completion can't meet a half-built lock
    // or table.
    urlClient->XaddURLConnectionListener (this);
}

// The order matters: the thread is stopped first because run() reads members of this object, then
// the client loses its pointer to this listener, and only then is it destroyed.
XCorvindaleService::~XCorvindaleService()
{
    XsetStopFlag (true);
    XThreadStop::XstopBounded (*this, kThreadStopMs);
    urlClient->XremoveURLConnectionListener (this);
    urlClient.reset();
}

// --- requests -----------------------------------------------------------------------------------

juce::String XCorvindaleService::XencodePath (const juce::String& path)
{
    juce::StringArray segments;
    // Empty pieces are kept, which is how a leading, doubled or trailing slash comes back in the
    // join.
    segments.addTokens (path, "/", {});
    for (auto& segment : segments)
    {
        juce::String encoded;
        // This points into the segment's own storage, so the result is gathered in a separate
        // string and assigned only after the loop.
        const auto utf8 = segment.toUTF8();
        for (auto* p = utf8.getAddress(); *p != 0; ++p)
        {
            // Unsigned, so that bytes from 128 up give two hex digits rather than a negative
            // number's eight; "é" becomes "%C3%A9".
            const auto c = (juce::uint8) *p;
            encoded << (isUnreserved (c) ? juce::String::charToString ((juce::juce_wchar) c)
                                         : "%" + juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase());
        }
        segment = encoded;
    }
    return segments.joinIntoString ("/");
}

juce::String XCorvindaleService::XgetDeviceURL (const XDeviceID& record, const juce::String& path) const
{
    return "http://" + record.XgetIPAddressText() + ":" + juce::String (endpoints.httpPort) + XencodePath (path);
}

juce::String XCorvindaleService::xrequest (const XDeviceID& record, const juce::String& path, const juce::String& method,
                                           const juce::String& body, int& statusCode)
{
    bool parsed = false;
    return urlClient->XreadURLContent (XgetDeviceURL (record, path), method, body, XJSON_HEADER, statusCode, parsed);
}

bool XCorvindaleService::XsendDSPRequest (const XDeviceID* record, const juce::String& path, juce::String& value)
{
    // The status is not consulted for a read: the body alone decides, through XreadDSPValueReply.
    const auto* device = corvindaleRecord (record);
    if (device == nullptr)
        return false;
    int status = 0;
    return XreadDSPValueReply (xrequest (*device, path, "GET", {}, status), value);
}

bool XCorvindaleService::XreadDSPValueReply (const juce::String& reply, juce::String& value)
{
    juce::var json;
    // The value out is left as it was on each of these failures. A body of "[0.5, 1]" passes and
    // gives "0.5"; "[]" and a plain "0.5" do not.
    if (reply.isEmpty() || XUtilityJson::XparseJson (reply, json).failed() || ! json.isArray() || json.size() == 0)
        return false;
    value = juce::String ((double) json[0]);
    return true;
}

bool XCorvindaleService::XsendDSPWriteRequest (const XDeviceID* record, const juce::String& path, int value)
{
    const auto* device = corvindaleRecord (record);
    if (device == nullptr)
        return false;
    int status = 0;
    // The control takes a one-element array, so 5 is sent as "[5]". The reply body is dropped, and
    // a status still at 0 counts as failure.
    xrequest (*device, path, "PUT", "[" + juce::String (value) + "]", status);
    return status >= 200 && status < 300;
}

bool XCorvindaleService::XrequestDSPModuleControlList (const XDeviceID* record, juce::String& reply, juce::var& json)
{
    const auto* device = corvindaleRecord (record);
    if (device == nullptr)
        return false;
    int status = 0;
    // The reply is overwritten even when the call then returns false, whereas json changes only on
    // success; that is why parsing goes to a local first.
    reply = xrequest (*device, XMODULE_CONTROL_LIST_PATH, "GET", {}, status);
    juce::var parsed;
    if (status != 200 || reply.isEmpty() || XUtilityJson::XparseJson (reply, parsed).failed())
        return false;
    json = parsed;
    return true;
}

// --- completions --------------------------------------------------------------------------------

void XCorvindaleService::XsetPendingDevice (juce::uint32 address, juce::uint64 deviceId, const juce::String& text)
{
    // Both tables change under one lock, so a reader finds the id and text of the same filing.
    // Filing an address again replaces the earlier entry.
    const juce::ScopedLock sl (lock);
    pendingIds.set (address, deviceId);
    pendingTexts.set (address, text);
}

bool XCorvindaleService::XhasPendingDevice (juce::uint32 address) const
{
    const juce::ScopedLock sl (lock);
    return pendingIds.contains (address) && pendingTexts.contains (address);
}

void XCorvindaleService::XURLCompleted (int, const juce::String& url, bool, int statusCode, bool&, const juce::String&)
{
    if (statusCode != 200)
        return;

    const auto ipText = url.fromFirstOccurrenceOf ("http://", false, false)
                           .upToFirstOccurrenceOf (":" + juce::String (endpoints.httpPort), false, false);
    const auto address = XUtilityAddress::XipAddressToUInt32 (ipText);

    juce::uint64 deviceId = 0;
    juce::String text;
    {
        const juce::ScopedLock sl (lock);
        // Tested before reading, since looking up a missing key in the map gives a default value
        // that could pass for a real id.
        if (! (pendingIds.contains (address) && pendingTexts.contains (address)))
        {
            XUtility::XwriteLogString (1, "XCorvindaleService::XURLCompleted Detected unexpected IP address : " + ipText);
            return;
        }
        deviceId = pendingIds[address];
        text = pendingTexts[address];
        // An entry serves one completion: a second one for the same address is logged as
        // unexpected unless it was filed again.
        pendingIds.remove (address);
        pendingTexts.remove (address);
    }

    // The callbacks work on a copy, outside the lock, so a listener may add or remove listeners
    // from within its call.
    juce::Array<XCorvindaleDeviceServiceListener*> listeners;
    {
        const juce::ScopedLock sl (listenerLock);
        listeners = deviceListeners;
    }
    bool unknown = false;
    for (int i = listeners.size(); --i >= 0;)
    {
        // A fresh flag for each listener, so one answering "known" can't wipe out an earlier
        // "unknown"; a single "unknown" is enough.
        bool thisUnknown = false;
        listeners.getUnchecked (i)->XisUnknownDevice (deviceId, thisUnknown);
        unknown = unknown || thisUnknown;
    }
    // The text goes out before the heartbeat, so a new device is introduced first. Gateway and
    // mask are not known here and stay empty.
    if (unknown)
        for (int i = listeners.size(); --i >= 0;)
            listeners.getUnchecked (i)->XDeviceInfoTextReceived (deviceId, text, ipText, {}, {}, false);
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XDeviceHeartBeatReceived (deviceId, 0);
}

// --- listeners and the thread -------------------------------------------------------------------

void XCorvindaleService::XaddDeviceListener (XCorvindaleDeviceServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    if (listener != nullptr)
        deviceListeners.addIfNotAlreadyThere (listener);
}

void XCorvindaleService::XremoveDeviceListener (XCorvindaleDeviceServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    deviceListeners.removeFirstMatchingValue (listener);
}

void XCorvindaleService::XaddDSPListener (XCorvindaleDSPServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    if (listener != nullptr)
        dspListeners.addIfNotAlreadyThere (listener);
}

void XCorvindaleService::XremoveDSPListener (XCorvindaleDSPServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    dspListeners.removeFirstMatchingValue (listener);
}

void XCorvindaleService::XsetStopFlag (bool stop)
{
    // Set before notify, because the woken thread reads the flag again to decide whether to leave
    // its loop.
    stopFlag = stop;
    if (stop)
        notify();
}

void XCorvindaleService::run()
{
    stopFlag = false;
    // The wait ends early on notify; otherwise the two conditions are looked at again after each
    // XIDLE_WAIT_MS.
    while (! threadShouldExit() && ! stopFlag.load())
        wait (XIDLE_WAIT_MS);
}
