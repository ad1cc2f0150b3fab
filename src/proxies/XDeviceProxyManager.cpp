/*
 * Keeps the device proxies filed by device id and, where the manager asks for it, by name, and
 * tells listeners when one is added, updated or removed. A device report goes through
 * xapplyDeviceInfo, which hands back the proxy already held or finds the model's definition,
 * copies the record, has the object factory make a proxy and files it. xlock guards the proxies
 * and the kept reports, xlistenerLock the two listener lists. The message-thread lock must not be
 * waited for while xlock is held, so a removal first takes the proxy out of the maps, then tells
 * listeners and deletes it.
 */
#include "proxies/XDeviceProxyManager.h"
#include "core/object/XBaseObject.h"
#include "core/util/XListenerWalk.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityAddress.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "proxies/XProxyListener.h"
#include "proxies/XProxyRecordGuard.h"
#include "records/XDeviceID.h"

// The class name heads the log texts written here, so the messages of different managers can be
// told apart.
XDeviceProxyManager::XDeviceProxyManager (const char* className) : xclassName (className)
{
}

// Runs when an outcome's hold ends: it gives back the use taken with XtakeQueuedUse and does not
// delete the proxy, which the manager still owns.
void XDeviceProxyManager::XGiveBackUse::operator() (XDeviceProxy* proxy) const
{
    if (proxy != nullptr)
        proxy->XgiveBackQueuedUse();
}

XDeviceProxyManager::~XDeviceProxyManager()
{
    const juce::ScopedLock sl (xlock);
    // The proxies reachable only by name (and displaced ones) go first. A
    // proxy that a queued command still holds goes when the command is done.
    for (auto* proxy : xunfiled)
        XBaseProxy::XdeleteWhenUnused (proxy);
    // The false keeps the array from deleting its proxies itself; XdeleteWhenUnused has already
    // dealt with them.
    xunfiled.clear (false);
    xnames.clear();
    for (juce::HashMap<juce::uint64, XDeviceProxy*>::Iterator i (xproxies); i.next();)
        XBaseProxy::XdeleteWhenUnused (i.getValue());
    xproxies.clear();
}

// --- listeners -------------------------------------------------------------------------------------

void XDeviceProxyManager::XaddProxyListener (XProxyListener* listener)
{
    if (listener == nullptr)
        return;
    {
        const juce::ScopedLock sl (xlistenerLock);
        // A listener registered twice is still told once per event.
        xaddedListeners.addIfNotAlreadyThere (listener);
    }
    // Called after xlistenerLock is released, and also when the listener was already in the list.
    xproxyListenerAdded();
}

void XDeviceProxyManager::XremoveProxyListener (XProxyListener* listener)
{
    const juce::ScopedLock sl (xlistenerLock);
    xaddedListeners.removeFirstMatchingValue (listener);
}

// The removed listeners are a list of their own: who wants both kinds of news registers in both
// lists and must leave both.
void XDeviceProxyManager::XaddProxyRemovedListener (XProxyListener* listener)
{
    const juce::ScopedLock sl (xlistenerLock);
    if (listener != nullptr)
        xremovedListeners.addIfNotAlreadyThere (listener);
}

void XDeviceProxyManager::XremoveProxyRemovedListener (XProxyListener* listener)
{
    const juce::ScopedLock sl (xlistenerLock);
    xremovedListeners.removeFirstMatchingValue (listener);
}

bool XDeviceProxyManager::XhasProxyListener (XProxyListener* listener) const
{
    const juce::ScopedLock sl (xlistenerLock);
    return xaddedListeners.contains (listener);
}

bool XDeviceProxyManager::XhasProxyRemovedListener (XProxyListener* listener) const
{
    const juce::ScopedLock sl (xlistenerLock);
    return xremovedListeners.contains (listener);
}

void XDeviceProxyManager::xtellProxyAdded (XDeviceProxy* proxy)
{
    xtell (XListenerKind::added, proxy);
}

void XDeviceProxyManager::xtellProxyUpdated (XDeviceProxy* proxy)
{
    xtell (XListenerKind::updated, proxy);
}

// Calls the listeners under the message-thread lock. "Added" and "updated" share one list,
// "removed" has the other.
void XDeviceProxyManager::xtell (XListenerKind kind, XDeviceProxy* proxy)
{
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
    // The lock is not gained when the calling thread is told to exit while it waits; then no
    // listener hears of this event.
    if (! mml.lockWasGained())
        return;

    XcallLastToFirst (kind == XListenerKind::removed ? xremovedListeners : xaddedListeners, xlistenerLock,
                      [kind, proxy] (XProxyListener* listener)
                      {
                          switch (kind)
                          {
                              case XListenerKind::added: listener->XproxyAddedHandler (proxy); break;
                              case XListenerKind::updated: listener->XproxyUpdatedHandler (proxy); break;
                              case XListenerKind::removed: listener->xremoveDevice (proxy); break;
                          }
                      });
}

// --- the proxies ----------------------------------------------------------------------------------

XDeviceProxy* XDeviceProxyManager::XgetDeviceProxy (juce::uint64 deviceId) const
{
    const juce::ScopedLock sl (xlock);
    // An id that is not in the map gives null. The pointer comes without a hold on the proxy,
    // unlike the outcome of xapplyDeviceInfo.
    return xproxies[deviceId];
}

XDeviceID* XDeviceProxyManager::XgetDeviceIDByID (juce::uint64 deviceId) const
{
    const juce::ScopedLock sl (xlock);
    auto* proxy = xproxies[deviceId];
    return proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
}

XDeviceProxy* XDeviceProxyManager::XgetDeviceProxyByName (const juce::String& name) const
{
    const juce::ScopedLock sl (xlock);
    // The map is keyed by the 64-bit hash of the name, so the spelling must match exactly, case
    // included.
    return xnames[name.hashCode64()];
}

// The function runs with xlock held, so it must not add or remove proxies, which would change the
// map under the iterator, nor wait for the message thread.
void XDeviceProxyManager::XforEachProxy (const std::function<void (XDeviceProxy&)>& function) const
{
    const juce::ScopedLock sl (xlock);
    for (juce::HashMap<juce::uint64, XDeviceProxy*>::Iterator i (xproxies); i.next();)
        function (*i.getValue());
}

int XDeviceProxyManager::XgetNumDeviceProxies() const
{
    const juce::ScopedLock sl (xlock);
    return xproxies.size();
}

void XDeviceProxyManager::xlogDuplicateID (juce::uint64 deviceId, const juce::String& name)
{
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, xclassName + "::xaddDeviceProxy: try to add in duplicate device ID \""
                                                         + juce::String ((juce::int64) deviceId) + "\" device Name \"" + name + "\"");
}

void XDeviceProxyManager::xlogDuplicateName (juce::uint64 deviceId, const juce::String& name)
{
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, xclassName + "::xaddDeviceProxy: try to add in duplicate device Name for ID \""
                                                         + juce::String ((juce::int64) deviceId) + "\" device Name \"" + name + "\"");
}

juce::String XDeviceProxyManager::xremovalFailureText() const
{
    return xclassName + "::xremoveDeviceProxy: Cannot find Device Proxy to delete";
}

// Takes ownership of the proxy and files it by id and name. True only when the id was free; false
// for null, for an id that is not filed, and for an id already in use, even though the new proxy
// then takes the place of the old one.
bool XDeviceProxyManager::xaddDeviceProxy (juce::uint64 deviceId, const juce::String& name, XDeviceProxy* proxy)
{
    if (proxy == nullptr)
        return false;
    const juce::ScopedLock sl (xlock);
    bool added = false;
    // Ids with the top bit set are not filed by id: 0x8000000000000001 shifted right by 32 is
    // 0x80000000, negative as a signed 32-bit number. Such a proxy is owned through xunfiled and
    // can be found by name only.
    if ((juce::int32) (deviceId >> 32) < 0)
    {
        if (! xunfiled.contains (proxy))
            xunfiled.add (proxy);
    }
    else if (auto* present = xproxies[deviceId]; present == nullptr)
    {
        xproxies.set (deviceId, proxy);
        added = true;
    }
    else if (present != proxy)
    {
        xlogDuplicateID (deviceId, name);
        // The displaced proxy stays owned here, since others may still point to it; the destructor
        // disposes of it.
        xunfiled.add (present);
        xproxies.set (deviceId, proxy);
    }

    if (xkeepsNameMap() && name.isNotEmpty())
    {
        const auto key = name.hashCode64();
        auto* named = xnames[key];
        if (named != nullptr && named != proxy)
            xlogDuplicateName (deviceId, name);
        // The latest proxy of a name wins; the earlier one loses only this entry and is still
        // found by its id.
        xnames.set (key, proxy);
    }
    return added;
}

// Removes in two stages: out of the maps under xlock, so that no lookup finds the proxy any more,
// then the listeners and the deletion with xlock released. False, with an error logged, when the
// id is not filed.
bool XDeviceProxyManager::xremoveDeviceProxy (juce::uint64 deviceId)
{
    XDeviceProxy* proxy = nullptr;
    {
        const juce::ScopedLock sl (xlock);
        proxy = xproxies[deviceId];
        if (proxy == nullptr)
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, xremovalFailureText());
            return false;
        }
        xproxies.remove (deviceId);
        // The name entries are found by their proxy, not by its present name, which may have
        // changed since it was filed. The keys are collected first because removing an entry while
        // iterating would upset the iterator.
        juce::Array<juce::int64> names;
        for (juce::HashMap<juce::int64, XDeviceProxy*>::Iterator i (xnames); i.next();)
            if (i.getValue() == proxy)
                names.add (i.getKey());
        for (auto key : names)
            xnames.remove (key);
    }

    // The removed listeners leave the proxy before it goes; both happen
    // under the message-thread lock, where the physical devices read it.
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
    // xtell asks for the message-thread lock again, which a thread already holding it gets at
    // once.
    xtell (XListenerKind::removed, proxy);
    if (xresetsParameterReferences())
        XDSPProxyManager::getInstance().XresetDeviceReferences ((juce::int64) deviceId);
    if (mml.lockWasGained())
        XBaseProxy::XdeleteWhenUnused (proxy);   // a queued command on it may still run
    else
    {
        // Without the message-thread lock the proxy cannot be deleted here, as a view may be
        // reading it; xunfiled keeps it owned until the destructor.
        const juce::ScopedLock sl (xlock);
        xunfiled.add (proxy);
    }
    return true;
}

// Removes a proxy only if it is filed and offline; otherwise it logs a warning and returns false.
// The check has its own block so that xlock is free again before xremoveDeviceProxy waits for the
// message-thread lock.
bool XDeviceProxyManager::XremoveOfflineProxy (juce::uint64 deviceId)
{
    {
        const juce::ScopedLock sl (xlock);
        auto* proxy = xproxies[deviceId];
        if (proxy == nullptr)
        {
            XUtility::XwriteLogString (XUtility::XLOG_WARNING, xclassName + "::XremoveOfflineProxy: Device Not found! Device ID:"
                                                                   + juce::String (deviceId));
            return false;
        }
        if (proxy->XisOnline())
        {
            XUtility::XwriteLogString (XUtility::XLOG_WARNING, xclassName + "::XremoveOfflineProxy: Device is ONLINE! Device ID:"
                                                                   + juce::String (deviceId));
            return false;
        }
    }
    return xremoveDeviceProxy (deviceId);
}

// --- device reports -----------------------------------------------------------------------------

XObjectDefinition* XDeviceProxyManager::xfindDefinition (const juce::String& modelName, int& proxyClass) const
{
    // The class stays 0 when there is no library, no fitting definition or no model in it; only a
    // null result tells the caller that the model is unknown.
    proxyClass = 0;
    auto* library = XDefinitionLibraryManager::getInstance();
    auto* definition = library != nullptr ? dynamic_cast<XDorvanDeviceDefinition*> (library->XgetDefinition (modelName)) : nullptr;
    if (definition != nullptr)
        if (const auto* model = definition->XgetDeviceModelDefinition())
            proxyClass = model->XgetProxyID();
    return definition;
}

// Gives no copy, and without one xapplyDeviceInfo makes no proxy; a manager that is to make
// proxies overrides this.
XDeviceID* XDeviceProxyManager::xcopyRecordForNewProxy (const XDeviceID&, XObjectDefinition&)
{
    return nullptr;
}

// Hands the definition to proxies that keep one, through the setter for its type; any other proxy
// is left as it is.
void XDeviceProxyManager::xgiveDefinition (XDeviceProxy& proxy, XObjectDefinition& definition)
{
    auto* device = dynamic_cast<XHalvorinDeviceProxy*> (&proxy);
    if (device == nullptr)
        return;
    if (auto* older = dynamic_cast<XHalvorinDeviceDefinition*> (&definition))
        device->XsetHalvorinDefinitionCache (older);
    else if (auto* current = dynamic_cast<XDorvanDeviceDefinition*> (&definition))
        device->XsetDeviceDefinitionCache (current);
}

void XDeviceProxyManager::xremoveReplacedProxy (juce::uint64 deviceId)
{
    // Asked for only once the manager lock is released: the message thread
    // itself takes the manager lock (XremoveOfflineProxy, lookups), so
    // waiting for it while holding that lock could leave both waiting.
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
    if (mml.lockWasGained())
        xremoveDeviceProxy (deviceId);
}

// Compares under the proxy's record guard, so that the held record does not change halfway
// through. A proxy without a record counts as not different.
bool XDeviceProxyManager::xdiffersFromHeld (XDeviceProxy& proxy, const XDeviceID& record)
{
    const juce::ScopedLock copy (XgetRecordGuard (proxy));
    const auto* held = proxy.XgetDeviceID();
    return held != nullptr && ! held->XisEqual (record);
}

// Keeps one report per device: a newer one replaces the older, and one without a record drops what
// was kept.
void XDeviceProxyManager::xstoreKeptReport (juce::uint64 deviceId, XKeptReport kept)
{
    const juce::ScopedLock sl (xlock);
    if (kept.record != nullptr)
        xkeptReports[deviceId] = std::move (kept);
    else
        xkeptReports.erase (deviceId);
}

bool XDeviceProxyManager::xtakeKeptReport (juce::uint64 deviceId, XKeptReport& kept)
{
    const juce::ScopedLock sl (xlock);
    const auto found = xkeptReports.find (deviceId);
    if (found == xkeptReports.end())
        return false;
    // Moved out and erased under one lock, so a kept report is handed out once.
    kept = std::move (found->second);
    xkeptReports.erase (found);
    return true;
}

// Finds or makes the proxy for a reported device. A proxy already held is returned as it is, with
// existing set; copying the new record into it is left to the caller. An outcome without a proxy
// means that the model is unknown or that no proxy could be made.
XDeviceProxyManager::XDeviceInfoOutcome XDeviceProxyManager::xapplyDeviceInfo (juce::uint64 deviceId, const XDeviceID& record)
{
    bool replace = false;
    {
        const juce::ScopedLock sl (xlock);
        auto* held = xproxies[deviceId];
        // Only an offline proxy of another model is replaced, as a different model may need
        // another proxy class. An online one is kept whatever model is reported.
        replace = held != nullptr && ! held->XisOnline() && ! held->XisSameModel (record);
    }
    if (replace)
        xremoveReplacedProxy (deviceId);

    XDeviceInfoOutcome outcome;
    const juce::ScopedLock sl (xlock);
    // After a replacement the lookup is skipped: should the old proxy still be filed because the
    // message-thread lock was not gained, xaddDeviceProxy moves it to xunfiled.
    if (! replace)
    {
        if (auto* held = xproxies[deviceId])
        {
            outcome.proxy = held;
            outcome.existing = true;
            // The use is taken while xlock is still held, so a removal on another thread cannot
            // delete the proxy before the caller is done with it.
            held->XtakeQueuedUse();
            outcome.hold.reset (held);
            return outcome;
        }
    }

    int proxyClass = 0;
    auto* definition = xfindDefinition (record.XgetModelName(), proxyClass);
    if (definition == nullptr)
    {
        // Logged once per device id, since a device repeats its reports and would otherwise fill
        // the log.
        if (! xunknownModelLogged.contains (deviceId))
        {
            xunknownModelLogged.add (deviceId);
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, xclassName + "::XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\""
                                                                 + record.XgetName() + "\" device Model \"" + record.XgetModelName() + "\"");
        }
        return outcome;
    }

    auto* copy = xcopyRecordForNewProxy (record, *definition);
    if (copy == nullptr)
        return outcome;
    auto* made = XBaseObject::XcreateObject (proxyClass, nullptr, copy);
    auto* proxy = dynamic_cast<XDeviceProxy*> (made);
    if (proxy == nullptr)
    {
        // A class that is no device proxy may have taken the record; only
        // a failed creation leaves it with us.
        if (made == nullptr)
            delete copy;
        delete made;
        return outcome;
    }
    xgiveDefinition (*proxy, *definition);
    // The made proxy now owns the copy, so its name can still be read here.
    outcome.added = xaddDeviceProxy (deviceId, copy->XgetName(), proxy);
    outcome.proxy = proxy;
    proxy->XtakeQueuedUse();
    outcome.hold.reset (proxy);
    return outcome;
}

// Fills a record from address texts; the MAC address is worked out from the device id, not passed
// in.
void XDeviceProxyManager::xfillRecordFromTexts (XDeviceID& record, juce::uint64 deviceId, const juce::String& name, const juce::String& ip,
                                                const juce::String& gateway, const juce::String& subnetMask, bool dhcp)
{
    record.XsetDeviceID (deviceId);
    record.XsetName (name);
    juce::uint8 mac[6] {};
    XUtilityAddress::XuInt64ToMACAddress (mac, deviceId);
    record.XsetMACAddress (mac);
    juce::uint8 address[4] {};
    // A text that does not parse leaves the record's address as it was. The check also matters
    // because the three addresses share one buffer, which may still hold the bytes of the one
    // before.
    if (XUtilityAddress::XparseIPAddress (ip, address))
        record.XsetIPAddress (address);
    if (XUtilityAddress::XparseIPAddress (gateway, address))
        record.XsetGateway (address);
    if (XUtilityAddress::XparseIPAddress (subnetMask, address))
        record.XsetSubnetMask (address);
    record.XsetDHCP (dhcp);
}
