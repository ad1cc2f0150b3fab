/*
 * Keeps one filed proxy per pair of device id and parameter key, and passes values that devices
 * report on to those proxies. The per-device maps own the proxies, index mirrors them for quick
 * look-up, and subscriptions lists the paths subscribed on a device; the manager's lock guards the
 * three together. An incoming value finds its proxy and takes a queued use under that lock, is
 * applied with the lock released, and XHeldProxy then gives the use back. Proxies that may have
 * fallen out of use are noted in the unused list, and the network timer's tick deletes those
 * nobody holds. The same tick queues the periodic reads of third-party devices. XstartProxyManager
 * joins the services' listener lists and XstopProxyManager must leave them before the maps are
 * emptied.
 */
#include "proxies/XDSPProxyManager.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XBaseObject.h"
#include "core/object/XObjectFactory.h"
#include "core/object/XObjectTypeIdMap.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "net/XNetworkTimerManager.h"
#include "protocols/dorvan/XDorvanService.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XCorvindaleDeviceProxyManager.h"
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XProxyProcessorPool.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include <mutex>
#include <utility>
#include <vector>

namespace
{
    // A function-local static is built on first use, so the mutex is there even for a call made
    // while other statics are still being initialised.
    std::mutex& instanceLock()
    {
        static std::mutex m;
        return m;
    }

    // Touched only with instanceLock held, since creation, look-up and deletion may come from
    // different threads.
    std::unique_ptr<XDSPProxyManager>& instanceHolder()
    {
        static std::unique_ptr<XDSPProxyManager> holder;
        return holder;
    }

    // When set, these replace the singletons in the three service getters below. They are not
    // owned here.
    std::atomic<XDorvanService*> dorvanForTests { nullptr };
    std::atomic<XHalvorinService*> halvorinForTests { nullptr };
    std::atomic<XGenericDSPService*> genericForTests { nullptr };

    // xreadPeriodically takes this much off the countdown per tick. It is a fixed step and not
    // measured time, so it has to agree with the timer's real interval.
    constexpr int tickMs = 1000;
    constexpr int defaultPeriodMs = 5000;

    // The cache is filled and read through this one function, so both sides form the same key. The
    // case of the module name counts.
    juce::int64 dataTypeKey (const juce::String& moduleName, int parameterNumber)
    {
        return (moduleName + juce::String (parameterNumber)).hashCode64();
    }

    // The 3rd-party parameter ids mark their device ids in bits 48 to 55.
    bool isThirdPartyDevice (juce::int64 deviceId)
    {
        // Bits 56 to 63 are masked off and do not count: 0x0001000000000005 gives 1 and is
        // third-party, 0x0100000000000005 gives 0 and is not.
        return (((juce::uint64) deviceId >> 48) & 0xff) != 0;
    }

    // Null for a null id and for an id of another family, so callers can use the result as the
    // family test.
    const XDSPBernowParameterID* bernowIdOf (const XDSPParameterID* id)
    {
        return dynamic_cast<const XDSPBernowParameterID*> (id);
    }
}

// A proxy taken out of the reaper's reach for the time a value is applied.
class XDSPProxyManager::XHeldProxy
{
public:
    // Takes over a queued use that the caller has already taken under the manager's lock; it takes
    // none itself. Null is allowed and means there is nothing to give back.
    explicit XHeldProxy (XDSPProxy* p) : proxy (p) {}
    ~XHeldProxy()
    {
        // Must be the last touch of the proxy: once the use is given back, a reaping pass on
        // another thread may delete it. Giving it back also notes an unheld proxy again for the
        // next pass.
        if (proxy != nullptr)
            proxy->XgiveBackQueuedUse();
    }
    // A copy would give the same use back twice.
    XHeldProxy (const XHeldProxy&) = delete;
    XHeldProxy& operator= (const XHeldProxy&) = delete;

    XDSPProxy* proxy;
};

// --- instance -------------------------------------------------------------------------------------

XDSPProxyManager& XDSPProxyManager::getInstance()
{
    // Held over both the test and the creation, so that two first callers get the same manager.
    // The mutex is not recursive, so the manager's constructor must not ask for the instance.
    std::lock_guard<std::mutex> l (instanceLock());
    auto& holder = instanceHolder();
    if (holder == nullptr)
        holder = std::make_unique<XDSPProxyManager>();
    return *holder;
}

// Creates nothing: null before the first getInstance and again after deleteInstance.
XDSPProxyManager* XDSPProxyManager::XgetInstanceIfExists()
{
    std::lock_guard<std::mutex> l (instanceLock());
    return instanceHolder().get();
}

void XDSPProxyManager::deleteInstance()
{
    // Declared outside the inner scope so that the manager is destroyed after instanceLock is
    // released. Its destructor talks to other services, and anything there that asked for the
    // instance would otherwise block on the held mutex.
    std::unique_ptr<XDSPProxyManager> gone;
    {
        std::lock_guard<std::mutex> l (instanceLock());
        gone = std::move (instanceHolder());
    }
}

XDorvanService* XDSPProxyManager::XgetDorvanService()
{
    if (auto* service = dorvanForTests.load())
        return service;
    return XDorvanService::getInstance();
}

XHalvorinService* XDSPProxyManager::XgetHalvorinService()
{
    if (auto* service = halvorinForTests.load())
        return service;
    return XHalvorinService::getInstance();
}

// Takes effect for later calls of the getters. A running manager stays joined to the services it
// joined at its start until it is stopped or started again.
void XDSPProxyManager::xuseServicesForTests (XDorvanService* dorvan, XHalvorinService* halvorin)
{
    dorvanForTests = dorvan;
    halvorinForTests = halvorin;
}

XGenericDSPService* XDSPProxyManager::XgetGenericService()
{
    if (auto* service = genericForTests.load())
        return service;
    return XGenericDSPService::getInstance();
}

void XDSPProxyManager::xuseGenericServiceForTests (XGenericDSPService* generic)
{
    genericForTests = generic;
}

XDSPProxyManager::XDSPProxyManager() = default;

XDSPProxyManager::~XDSPProxyManager()
{
    // The order matters: the manager leaves the listener lists first, and only then are the maps
    // that the callbacks use emptied.
    XstopProxyManager();
    XshutdownManager();
}

// --- life cycle -----------------------------------------------------------------------------------

void XDSPProxyManager::XinitializeManager()
{
    XNetworkTimerManager::getInstance();
}

// Restarts the countdown from the setting, which is in seconds: 30 gives 30000 ms. With 0 or less
// it gets 5000 ms, but xreadPeriodically returns before counting while the setting is not
// positive.
void XDSPProxyManager::xreload()
{
    const int seconds = XSystemSettings::XgetSystemSettings().thirdPartyPeriodicRead.load();
    xcountdown = seconds > 0 ? seconds * 1000 : defaultPeriodMs;
}

// Starts offline, so no periodic read runs until XsetManagerOnline (true). The services joined are
// remembered as pointers, so that the stop leaves the very objects joined here even if the test
// services were exchanged meanwhile.
void XDSPProxyManager::XstartProxyManager()
{
    xonline = false;
    xreload();
    XconstructParamDataTypeCache();
    XstopProxyManager();   // each list holds the manager once
    if (auto* dorvan = XgetDorvanService())
    {
        dorvan->XaddDSPServiceListener (this);
        xjoinedDorvan = dorvan;
    }
    if (auto* halvorin = XgetHalvorinService())
    {
        halvorin->XaddDSPServiceListener (this);
        xjoinedHalvorin = halvorin;
    }
    if (auto* generic = XgetGenericService())
    {
        generic->XaddListener (this);
        xjoinedGeneric = generic;
    }
    if (auto* lua = XLuaDeviceDriverManager::getInstance())
    {
        lua->XaddListener (this);
        xjoinedLua = true;
    }
    if (auto* timer = XNetworkTimerManager::getInstance())
    {
        timer->XaddTimerListener (this);
        xjoinedTimer = true;
    }
}

void XDSPProxyManager::XstopProxyManager()
{
    // Each mark is cleared as it is read, so a second stop, such as the one in the destructor,
    // does nothing. The Lua and timer managers are asked for only if they exist, so that stopping
    // does not bring them back to life during shutdown.
    if (auto* dorvan = std::exchange (xjoinedDorvan, nullptr))
        dorvan->XremoveDSPServiceListener (this);
    if (auto* halvorin = std::exchange (xjoinedHalvorin, nullptr))
        halvorin->XremoveDSPServiceListener (this);
    if (auto* generic = std::exchange (xjoinedGeneric, nullptr))
        generic->XremoveListener (this);
    if (std::exchange (xjoinedLua, false))
        if (auto* lua = XLuaDeviceDriverManager::XgetInstanceIfExists())
            lua->XremoveListener (this);
    if (std::exchange (xjoinedTimer, false))
        if (auto* timer = XNetworkTimerManager::XgetInstanceIfExists())
            timer->XremoveTimerListener (this);
}

// Empties the tables under the lock but deletes with it released. After the clear no look-up can
// reach a proxy any more, so no new use can be taken on one that is about to go.
void XDSPProxyManager::XshutdownManager()
{
    juce::Array<ParameterMap*> maps;
    juce::Array<PathList*> lists;
    {
        const juce::ScopedLock sl (lock);
        for (juce::HashMap<juce::int64, ParameterMap*>::Iterator device (devices); device.next();)
            maps.add (device.getValue());
        for (juce::HashMap<juce::int64, PathList*>::Iterator list (subscriptions); list.next();)
            lists.add (list.getValue());
        devices.clear();
        index.XclearAll();
        subscriptions.clear();
        ++xgeneration;
    }
    for (auto* map : maps)
    {
        // A proxy a queued command still holds goes once the command is done.
        for (ParameterMap::Iterator p (*map); p.next();)
            XBaseProxy::XdeleteWhenUnused (p.getValue());
        delete map;
    }
    for (auto* list : lists)
        delete list;
}

// Restarts the countdown as well, so the first periodic read comes a full period after the change
// and not at whatever was left of the old one.
void XDSPProxyManager::XsetManagerOnline (bool online)
{
    xonline = online;
    xreload();
}

// Counts a device from the moment it is entered, which can be before its first proxy is filed.
int XDSPProxyManager::XgetNumDevices() const
{
    const juce::ScopedLock sl (lock);
    return devices.size();
}

// --- the maps -------------------------------------------------------------------------------------

// One walk of the bucket each: a missing key reads as null, and no null is
// ever filed (the maps hold only made maps and proxies).
XDSPProxyManager::ParameterMap* XDSPProxyManager::xfindDevice (juce::int64 deviceId) const
{
    // The caller holds the lock for as long as it uses the map, since a reaping pass may take an
    // empty map out and delete it.
    return devices[deviceId];
}

// Makes the device's map and its subscription list, whichever is missing, so that the two exist
// together. Called with the lock held. An empty map made here may be reaped as soon as the lock is
// free, so callers that let go of the lock call this again before filing.
XDSPProxyManager::ParameterMap* XDSPProxyManager::xensureDevice (juce::int64 deviceId)
{
    auto* parameters = xfindDevice (deviceId);
    if (parameters == nullptr)
    {
        parameters = new ParameterMap (101);
        devices.set (deviceId, parameters);
    }
    if (! subscriptions.contains (deviceId))
        subscriptions.set (deviceId, new PathList());
    return parameters;
}

// The name means that it takes no lock itself: the caller must hold it, because index has none of
// its own.
XDSPProxy* XDSPProxyManager::xfindUnlocked (juce::int64 deviceId, juce::int64 key) const
{
    return index.XfindProxy (deviceId, key);
}

// The use is taken under the same lock as the look-up. A reaping pass checks the queued uses under
// that lock too, so it cannot delete the proxy between finding it and applying the value. The
// caller owes one XgiveBackQueuedUse, normally through XHeldProxy.
XDSPProxy* XDSPProxyManager::xfindAndHold (juce::int64 deviceId, juce::int64 key) const
{
    const juce::ScopedLock sl (lock);
    auto* proxy = xfindUnlocked (deviceId, key);
    if (proxy != nullptr)
        proxy->XtakeQueuedUse();
    return proxy;
}

// Takes no use on the proxy, so the pointer holds good only while something else keeps the proxy
// filed.
XDSPProxy* XDSPProxyManager::XfindDSPProxy (juce::int64 deviceId, juce::int64 parameterKey) const
{
    const juce::ScopedLock sl (lock);
    return xfindUnlocked (deviceId, parameterKey);
}

XDSPProxy* XDSPProxyManager::XfindDSPProxy (juce::int64 deviceId, XDSPParameterID* parameterId) const
{
    if (parameterId == nullptr)
        return nullptr;
    return XfindDSPProxy (deviceId, parameterId->XgetCachedPackedID());
}

bool XDSPProxyManager::XhasDSPProxy (juce::int64 deviceId, XDSPParameterID* parameterId) const
{
    return XfindDSPProxy (deviceId, parameterId) != nullptr;
}

std::unique_ptr<XDSPProxy> XDSPProxyManager::xcreateProxy (int typeId)
{
    // A kind whose class is not built yet makes nothing, without a line.
    const auto* row = XObjectTypeIdMap::XfindRow (typeId);
    if (row == nullptr || ! XObjectFactory::XgetConstructor (row->classKey).XisSet())
        return nullptr;
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (typeId, nullptr));
    // An object that is no parameter proxy stays owned by made and is deleted on return; only one
    // that passed this test is released and cast.
    if (dynamic_cast<XDSPProxy*> (made.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<XDSPProxy> (static_cast<XDSPProxy*> (made.release()));
}

void XDSPProxyManager::xprepareFiling (XDSPProxy& proxy, juce::int64 deviceId, juce::int64 key)
{
    // Must run before the proxy enters the map and the index, since other threads read these
    // fields without a lock afterwards. The proxy is noted at once because it starts with use
    // count 0: one that nobody ever acquires would otherwise never come up for reaping.
    proxy.XsetUnusedList (unused, deviceId, key);
    unused->XnoteProxy (deviceId, key);
}

XDSPProxy* XDSPProxyManager::XobtainDSPProxy (juce::int64 deviceId, XDSPParameterID* parameterId)
{
    return xobtain (deviceId, parameterId, false);
}

// Works in three steps: look up under the lock, make and set up a proxy with the lock released,
// then file it under the lock if the key is still free. With hold, a queued use is taken before
// the lock goes, on a found proxy as well as on a new one. Null for a null id, device id 0, an
// unknown id family or a kind that cannot be made.
XDSPProxy* XDSPProxyManager::xobtain (juce::int64 deviceId, XDSPParameterID* parameterId, bool hold)
{
    if (parameterId == nullptr || deviceId == 0)
        return nullptr;

    const auto key = parameterId->XgetPackedID();
    const auto* own = bernowIdOf (parameterId);
    // Decides whether the manager listens to the proxy's subscription changes: DSP type 1 with
    // module type 1 or 9 qualifies, while DSP type 0 does not, whatever its module type.
    const bool subscribable = own != nullptr && own->XgetDSPType() == 1
                              && (own->XgetModuleType() == 1 || own->XgetModuleType() == 9);
    {
        const juce::ScopedLock sl (lock);
        if (devices.contains (deviceId))
        {
            // A device's map is used only together with its subscription list.
            if (subscriptions.contains (deviceId))
                if (auto* filed = xfindUnlocked (deviceId, key))
                {
                    if (hold)
                        filed->XtakeQueuedUse();
                    return filed;
                }
        }
        else
        {
            // Entered before the proxy exists, and only for a device not yet known, so the
            // Halvorin service is told here once per new map. A reaping pass tells it again about
            // a device with proxies that it lacks.
            xensureDevice (deviceId);
            if (own != nullptr && own->XgetDSPType() == 0)
                if (auto* halvorin = XgetHalvorinService())
                    halvorin->XaddDSPDevice ((juce::uint64) deviceId);
        }
    }

    // The proxy's class and online state; the device proxy managers are
    // asked with the manager lock released.
    int type = 0;
    int online = -1;   // -1: left as made
    if (own != nullptr)
    {
        type = XPROXY_TYPE_BERNOW;
        XDeviceProxy* device = nullptr;
        // The Dorvan manager is asked only when the Halvorin one does not know the device. When
        // neither does, online stays -1 and the flag is left alone. Neither manager is created
        // just for the question.
        if (auto* halvorin = XHalvorinDeviceProxyManager::XgetInstanceIfExists())
            device = halvorin->XgetDeviceProxy ((juce::uint64) deviceId);
        if (device == nullptr)
            if (auto* dorvan = XDorvanDeviceProxyManager::XgetInstanceIfExists())
                device = dorvan->XgetDeviceProxy ((juce::uint64) deviceId);
        if (device != nullptr)
            online = device->XisOnline() ? 1 : 0;
    }
    else if (dynamic_cast<XDSPCorvindaleParameterID*> (parameterId) != nullptr)
    {
        type = XPROXY_TYPE_CORVINDALE;
        if (auto* corvindale = XCorvindaleDeviceProxyManager::XgetInstanceIfExists())
            if (auto* device = corvindale->XgetDeviceProxy ((juce::uint64) deviceId))
                online = device->XisOnline() ? 1 : 0;
    }
    else if (dynamic_cast<XDSP3rdPartyParameterID*> (parameterId) != nullptr)
    {
        type = XPROXY_TYPE_3RD_PARTY;
        // No device proxy manager is asked for this family or the generic one; their proxies start
        // online.
        online = 1;
    }
    else if (dynamic_cast<XDSPGenericParameterID*> (parameterId) != nullptr)
    {
        type = XPROXY_TYPE_GENERIC;
        online = 1;
    }
    else
    {
        return nullptr;
    }

    auto made = xcreateProxy (type);
    auto* proxy = made.get();
    if (proxy == nullptr)
        return nullptr;
    std::unique_ptr<XDSPProxy> newProxy (made.release());

    // The set-up is finished before filing, because another thread can find and use the proxy as
    // soon as it is in the index.
    if (online >= 0)
        newProxy->XsetOnlineFlag (online == 1);
    if (auto* bernow = dynamic_cast<XDSPBernowProxy*> (proxy))
        bernow->XsetOwningManager (this);
    newProxy->XinitializeDSPProxyObject (parameterId);

    // Filed only when the key is still free: a caller that lost the race
    // gets the proxy filed first, and the one made here goes.
    const juce::ScopedLock sl (lock);
    // Ensured again: while the lock was free a reaping pass may have removed the still empty map
    // made above, so no map pointer is carried over from the first step.
    auto* parameters = xensureDevice (deviceId);
    if (auto* filed = xfindUnlocked (deviceId, key))
    {
        // The loser's own proxy is deleted after the lock is released, since newProxy was declared
        // before sl.
        if (hold)
            filed->XtakeQueuedUse();
        return filed;
    }
    xprepareFiling (*proxy, deviceId, key);
    parameters->set (key, proxy);
    // The device's map owns the proxy from here on; the index holds a bare pointer. Each change of
    // one needs the matching change of the other under the same lock.
    index.XsetProxy (deviceId, key, newProxy.release());
    if (subscribable)
        if (auto* bernow = dynamic_cast<XDSPBernowProxy*> (proxy))
            bernow->XaddListener (this);
    if (hold)
        proxy->XtakeQueuedUse();
    return proxy;
}

// Takes ownership and replaces a proxy already filed under the key. The old one is taken out under
// the lock and deleted after it, once no queued command holds it. A null proxy changes nothing.
void XDSPProxyManager::XfileDSPProxy (juce::int64 deviceId, juce::int64 parameterKey, std::unique_ptr<XDSPProxy> proxy)
{
    if (proxy == nullptr)
        return;

    XDSPProxy* replaced = nullptr;
    {
        const juce::ScopedLock sl (lock);
        auto* parameters = xensureDevice (deviceId);
        if (parameters->contains (parameterKey))
            replaced = (*parameters)[parameterKey];
        xprepareFiling (*proxy, deviceId, parameterKey);
        // Comes before the release on the next line, after which get() would be null, and a null
        // would remove the index entry instead of setting it.
        index.XsetProxy (deviceId, parameterKey, proxy.get());
        parameters->set (parameterKey, proxy.release());
    }
    XBaseProxy::XdeleteWhenUnused (replaced);
}

// Removes the proxy whatever its use count, and the device with it when this was its last one.
// False when nothing is filed under the pair.
bool XDSPProxyManager::XremoveDSPProxy (juce::int64 deviceId, juce::int64 parameterKey)
{
    XDSPProxy* removed = nullptr;
    // Both are declared outside the locked scope, so an emptied map and its list are deleted after
    // the lock is released.
    std::unique_ptr<ParameterMap> emptied;
    std::unique_ptr<PathList> list;
    {
        const juce::ScopedLock sl (lock);
        auto* parameters = xfindDevice (deviceId);
        if (parameters == nullptr || ! parameters->contains (parameterKey))
            return false;
        removed = (*parameters)[parameterKey];
        parameters->remove (parameterKey);
        index.XremoveProxy (deviceId, parameterKey);
        // The list holds the address of the proxy's own path string, so the entry has to go before
        // the proxy does.
        if (auto* bernow = dynamic_cast<XDSPBernowProxy*> (removed))
            if (subscriptions.contains (deviceId))
                subscriptions[deviceId]->removeAllInstancesOf (&bernow->XgetParameterPath());
        if (parameters->size() == 0)
        {
            emptied.reset (parameters);
            devices.remove (deviceId);
            list.reset (subscriptions[deviceId]);
            subscriptions.remove (deviceId);
        }
    }
    XBaseProxy::XdeleteWhenUnused (removed);
    return true;
}

// False also for a device that is entered but has no proxy filed yet.
bool XDSPProxyManager::XhasDeviceDSPProxies (juce::int64 deviceId) const
{
    const juce::ScopedLock sl (lock);
    auto* parameters = xfindDevice (deviceId);
    return parameters != nullptr && parameters->size() > 0;
}

void XDSPProxyManager::XhasDeviceDSPProxies (juce::uint64 deviceId, bool& result)
{
    result = XhasDeviceDSPProxies ((juce::int64) deviceId);
}

// XsetOnlineFlag only posts its change messages, so no listener runs under the lock held here.
// Going offline also clears each proxy's received mark, so its value no longer counts as the
// device's.
void XDSPProxyManager::XsetDeviceOnlineState (juce::int64 deviceId, bool online)
{
    const juce::ScopedLock sl (lock);
    if (auto* parameters = xfindDevice (deviceId))
        for (ParameterMap::Iterator i (*parameters); i.next();)
            i.getValue()->XsetOnlineFlag (online);
}

// Makes the proxies look their device record up again at the next send. Until then xreap sends no
// unsubscription for them, as it needs the cached record.
void XDSPProxyManager::XresetDeviceReferences (juce::int64 deviceId)
{
    const juce::ScopedLock sl (lock);
    if (auto* parameters = xfindDevice (deviceId))
        for (ParameterMap::Iterator i (*parameters); i.next();)
            if (auto* proxy = i.getValue())
                proxy->XclearDeviceID();
}

// Appends to the array without clearing it. The ids still belong to their proxies and live no
// longer than these. Only counted holders make a proxy used here; a queued command does not.
void XDSPProxyManager::XgetUsedParameterIDs (juce::int64 deviceId, juce::Array<XDSPParameterID*>& parameterIds) const
{
    const juce::ScopedLock sl (lock);
    if (auto* parameters = xfindDevice (deviceId))
        for (ParameterMap::Iterator i (*parameters); i.next();)
        {
            auto* proxy = i.getValue();
            auto* id = const_cast<XDSPParameterID*> (proxy->XgetParameterID());
            if (proxy->XisInUse() && id != nullptr && id->XisNotModuleType1())
                parameterIds.add (id);
        }
}

// --- values -----------------------------------------------------------------------------------------

void XDSPProxyManager::xapplyText (XDSPProxy& proxy, const juce::String& text)
{
    // The value goes in first and the received mark last, since a reader such as
    // XLuaDeviceDriverDataGetState takes the mark to mean that the value is there.
    proxy.XsetValueFromNetwork (proxy.XvalueOfDeviceText (text));
    proxy.XsetOnlineFlag (true);
    proxy.XsetValueReceived();
}

// Makes and files a proxy when the parameter has none, unlike XDSPValueUpdateReceived, which drops
// the value then.
void XDSPProxyManager::XapplyDSPValueString (XDSPParameterID* parameterId, const juce::String& text)
{
    if (parameterId == nullptr)
        return;
    XHeldProxy held (xobtain (parameterId->XgetDevicePhysicalID(), parameterId, true));
    if (held.proxy != nullptr)
        xapplyText (*held.proxy, text);
}

void XDSPProxyManager::XapplyDSPIntValue (XDSPParameterID* parameterId, int value)
{
    if (parameterId == nullptr)
        return;
    XHeldProxy held (xobtain (parameterId->XgetDevicePhysicalID(), parameterId, true));
    if (held.proxy == nullptr)
        return;
    held.proxy->XsetValueFromNetwork (value);
    held.proxy->XsetOnlineFlag (true);
    held.proxy->XsetValueReceived();
}

// The path hash is used directly as the parameter key, so it must equal the packed id under which
// the proxy was filed.
void XDSPProxyManager::XDSPValueUpdateReceived (juce::uint64 deviceId, juce::int64 pathHash, const juce::String& value)
{
    XHeldProxy held (xfindAndHold ((juce::int64) deviceId, pathHash));
    if (held.proxy != nullptr)
        xapplyText (*held.proxy, value);
}

// Appends copies of the strings while the lock is held; the list itself has only pointers into
// proxies that may be deleted later. An unknown device adds nothing.
void XDSPProxyManager::XgetDSPSubscriptions (juce::uint64 deviceId, juce::StringArray& paths)
{
    const juce::ScopedLock sl (lock);
    const auto id = (juce::int64) deviceId;
    if (! subscriptions.contains (id))
        return;
    for (const auto* path : *subscriptions[id])
        paths.add (*path);
}

juce::StringArray XDSPProxyManager::XgetSubscribedPaths (juce::int64 deviceId) const
{
    juce::StringArray paths;
    const juce::ScopedLock sl (lock);
    if (subscriptions.contains (deviceId))
        for (const auto* path : *subscriptions[deviceId])
            paths.add (*path);
    return paths;
}

void XDSPProxyManager::XDSPHalvorinDataUpdated (juce::uint64 deviceId, XDSPParameterID* parameterId, juce::int32 value)
{
    if (parameterId == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxyManager->XDSPHalvorinDataUpdated: Parameter ID not valid");
        return;
    }
    XHeldProxy held (xfindAndHold ((juce::int64) deviceId, parameterId->XgetCachedPackedID()));
    if (held.proxy == nullptr)
        return;
    held.proxy->XsetValueFromNetwork (value);
    held.proxy->XsetOnlineFlag (true);
    held.proxy->XsetValueReceived();
}

// Stores no value from the block: the update only sets the received mark, which posts a change
// message the first time.
void XDSPProxyManager::XDSP3rdPartyDataUpdated (const XDSP3rdPartyParameterID* parameterId, const juce::MemoryBlock&)
{
    if (parameterId == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxyManager->XDSP3rdPartyDataUpdated: 3rd Parameter Parameter ID not valid");
        return;
    }
    // The key is the one the id caches (computed now when none is).
    auto* id = const_cast<XDSP3rdPartyParameterID*> (parameterId);
    XHeldProxy held (xfindAndHold (id->XgetDevicePhysicalID(), id->XgetCachedPackedID()));
    if (held.proxy != nullptr)
        held.proxy->XsetValueReceived();
}

void XDSPProxyManager::XDSPGenericDataUpdated (const XDSPGenericParameterID* parameterId, const juce::var& value, bool createProxy)
{
    xgenericUpdate (parameterId, value, createProxy, "XDSPProxyManager->XDSPGenericDataUpdated: Generic Parameter Parameter ID not valid");
}

void XDSPProxyManager::XLuaDeviceDriverDataUpdated (const XDSPGenericParameterID* parameterId, const juce::var& value, bool createProxy)
{
    xgenericUpdate (parameterId, value, createProxy, "XDSPProxyManager->XLuaDeviceDriverDataUpdated: Generic Parameter Parameter ID not valid");
}

// Common path of the generic service and the Lua drivers. A filed proxy takes the value; without
// one a new proxy is made only if createProxy is set, and otherwise the value is dropped. Filing
// follows the pattern of xobtain: made with the lock released, and the key checked again under it.
void XDSPProxyManager::xgenericUpdate (const XDSPGenericParameterID* parameterId, const juce::var& value, bool createProxy,
                                       const char* invalidLine)
{
    if (parameterId == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, invalidLine);
        return;
    }
    auto* id = const_cast<XDSPGenericParameterID*> (parameterId);
    const auto deviceId = id->XgetDevicePhysicalID();
    const auto key = id->XgetCachedPackedID();
    {
        XHeldProxy held (xfindAndHold (deviceId, key));
        if (held.proxy != nullptr)
        {
            held.proxy->XsetValueFromNetwork (value);
            held.proxy->XsetValueReceived();
            return;
        }
    }
    if (! createProxy)
        return;

    {
        const juce::ScopedLock sl (lock);
        xensureDevice (deviceId);
    }
    auto newProxy = xcreateProxy (XPROXY_TYPE_GENERIC);
    auto* proxy = newProxy.get();
    if (proxy == nullptr)
        return;
    newProxy->XsetOnlineFlag (true);
    newProxy->XinitializeDSPProxyObject (parameterId);
    // The first value is kept as well: the proxy holds what the device said.
    newProxy->XsetValueFromNetwork (value);

    XDSPProxy* filed = nullptr;
    {
        const juce::ScopedLock sl (lock);
        auto* parameters = xensureDevice (deviceId);
        filed = xfindUnlocked (deviceId, key);
        if (filed == nullptr)
        {
            xprepareFiling (*proxy, deviceId, key);
            // The map owns the proxy from here, although newProxy still points to it until the
            // release further down. A return added between the two would delete a filed proxy.
            parameters->set (key, proxy);
            index.XsetProxy (deviceId, key, proxy);
        }
        (filed != nullptr ? filed : proxy)->XtakeQueuedUse();
    }
    // The use was taken under the lock on whichever proxy ended up filed. If it is the other
    // thread's, newProxy was never filed and is deleted on return.
    if (filed != nullptr)
    {
        // Another thread filed one first: the value goes to that one.
        XHeldProxy held (filed);
        filed->XsetValueFromNetwork (value);
        filed->XsetValueReceived();
        return;
    }
    XHeldProxy held (newProxy.release());
    held.proxy->XsetValueReceived();
}

// Answers with a copy of the value only once the device has reported one; a proxy not found or not
// marked as received gives an empty string. A null id leaves value untouched.
void XDSPProxyManager::XLuaDeviceDriverDataGetState (const XDSPGenericParameterID* parameterId, juce::var& value)
{
    if (parameterId == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxyManager->XLuaDeviceDriverDataGetState: Generic Parameter Parameter ID not valid");
        return;
    }
    auto* id = const_cast<XDSPGenericParameterID*> (parameterId);
    XHeldProxy held (xfindAndHold (id->XgetDevicePhysicalID(), id->XgetCachedPackedID()));
    if (held.proxy != nullptr && held.proxy->XisValueReceived())
        value = held.proxy->XcopyValue();
    else
        value = juce::String();
}

// --- subscriptions ------------------------------------------------------------------------------------

void XDSPProxyManager::XDSPSubscriptionStateChangedHandler (juce::int64 deviceId, const juce::String& parameterPath, bool subscribed)
{
    // Entries are the addresses of the proxies' path strings and are matched by address: an equal
    // text in another string object is not found. The caller must therefore pass the proxy's own
    // path, which has to outlive its entry.
    const juce::ScopedLock sl (lock);
    if (! subscriptions.contains (deviceId))
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate device subscription list");
        return;
    }
    auto* list = subscriptions[deviceId];
    if (subscribed)
    {
        list->addIfNotAlreadyThere (&parameterPath);
        return;
    }
    if (! list->contains (&parameterPath))
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate target to unsubscribe");
        return;
    }
    list->removeFirstMatchingValue (&parameterPath);
}

// --- the data-type cache ------------------------------------------------------------------------------

void XDSPProxyManager::XconstructParamDataTypeCache()
{
    // Built in a local map without the lock, as walking the libraries takes a while, and swapped
    // in at the end. Readers see the old cache or the complete new one.
    juce::HashMap<juce::int64, int> cache (101);
    if (auto* library = XDefinitionLibraryManager::getInstance())
    {
        using Member = XDefinitionLibraryManager::Member;
        for (auto member : { Member::ctlModule, Member::dspModule })
        {
            const auto& modules = library->XgetLibrary (member);
            for (int id : modules.XgetDefinitionIDList())
            {
                auto* module = dynamic_cast<XDSPModuleDefinition*> (modules.XgetDefinition (id));
                if (module == nullptr)
                    continue;
                for (int number : module->XgetParameterIDList())
                {
                    auto* parameter = dynamic_cast<XCTLParameterDefinition*> (module->XgetParameterDefinition (number));
                    if (parameter == nullptr)
                        continue;
                    const auto key = dataTypeKey (module->XgetName(), number);
                    // The first entry stays and later ones are only logged. As ctlModule is walked
                    // before dspModule, its value type wins when both define the same name and
                    // number.
                    if (cache.contains (key))
                        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDSPProxyManager->XconstructParamDataTypeCache: duplicate parameter ID "
                                                                             + module->XgetName() + " : " + juce::String (number));
                    else
                        cache.set (key, parameter->XgetValueType());
                }
            }
        }
    }
    const juce::ScopedLock sl (lock);
    dataTypes.swapWith (cache);
}

// Leaves code unchanged when it returns false.
bool XDSPProxyManager::XgetParamDataType (const juce::String& moduleName, int parameterNumber, int& code) const
{
    const auto key = dataTypeKey (moduleName, parameterNumber);
    const juce::ScopedLock sl (lock);
    if (! dataTypes.contains (key))
        return false;
    code = dataTypes[key];
    return true;
}

int XDSPProxyManager::XgetNumCachedDataTypes() const
{
    const juce::ScopedLock sl (lock);
    return dataTypes.size();
}

// --- the network tick ---------------------------------------------------------------------------------

void XDSPProxyManager::timerCallback()
{
    // Reaping goes first: a periodic read takes a queued use on its proxy, which would keep an
    // unused one filed past this pass.
    if (XisProxyReleasedFlagSet())
        xreap();
    xreadPeriodically();
}

// Takes unused proxies out of the tables under the lock, then sends the unsubscriptions and
// deletes with the lock released. The deletion has to come last, because the messages point to
// path strings inside the collected proxies.
void XDSPProxyManager::xreap()
{
    struct Unsubscription
    {
        XDeviceID* device = nullptr;
        PathList paths;
    };
    std::vector<XDSPProxy*> collected;
    std::vector<Unsubscription> unsubscriptions;
    juce::Array<ParameterMap*> emptiedMaps;
    juce::Array<PathList*> emptiedLists;
    {
        const juce::ScopedLock sl (lock);

        // Only a noted proxy can have fallen out of use since the last pass.
        // The pairs come in device order, so the collected proxies of a
        // device stay together.
        for (const auto& [deviceId, key] : unused->XtakeAll())
        {
            auto* proxy = xfindUnlocked (deviceId, key);
            // Unused, and held by no queued command or value on its way.
            if (proxy == nullptr || proxy->XgetUseCount() >= 1 || proxy->XgetQueuedUses() > 0)
                continue;
            // Out of both tables under the same lock as the check above, so no later look-up can
            // take a use on it.
            devices[deviceId]->remove (key);
            index.XremoveProxy (deviceId, key);
            collected.push_back (proxy);
            if (auto* bernow = dynamic_cast<XDSPBernowProxy*> (proxy))
            {
                if (subscriptions.contains (deviceId))
                    subscriptions[deviceId]->removeAllInstancesOf (&bernow->XgetParameterPath());
                // Counterpart of the XaddListener made when a subscribable proxy is filed.
                bernow->XremoveListener (this);
            }
        }

        auto* halvorin = XgetHalvorinService();
        // Collected here and removed after the walk, since removing an entry from the hash map
        // would upset the iterator running over it.
        juce::Array<juce::int64> emptiedDevices;
        for (juce::HashMap<juce::int64, ParameterMap*>::Iterator device (devices); device.next();)
        {
            const auto deviceId = device.getKey();
            if (device.getValue()->size() == 0)
            {
                if (halvorin != nullptr)
                    halvorin->XremoveDSPDevice ((juce::uint64) deviceId);
                emptiedDevices.add (deviceId);
            }
            else if (halvorin != nullptr && ! halvorin->XhasDSPDevice ((juce::uint64) deviceId))
            {
                halvorin->XaddDSPDevice ((juce::uint64) deviceId);
            }
        }

        // One unsubscription per run of proxies of the same device.
        for (auto* proxy : collected)
        {
            auto* bernow = dynamic_cast<XDSPBernowProxy*> (proxy);
            // Without a cached device record there is nobody to address the message to, so the
            // proxy is passed over.
            if (bernow == nullptr || ! bernow->XisSubscribable() || bernow->XgetCachedDeviceID() == nullptr)
                continue;
            // Proxies of devices A, A, B give two entries, the first with two paths. This relies
            // on the device order of the noted pairs.
            if (unsubscriptions.empty() || unsubscriptions.back().device != bernow->XgetCachedDeviceID())
                unsubscriptions.push_back ({ bernow->XgetCachedDeviceID(), {} });
            unsubscriptions.back().paths.add (&bernow->XgetParameterPath());
        }

        for (auto deviceId : emptiedDevices)
        {
            emptiedMaps.add (devices[deviceId]);
            devices.remove (deviceId);
            if (subscriptions.contains (deviceId))
            {
                emptiedLists.add (subscriptions[deviceId]);
                subscriptions.remove (deviceId);
            }
        }
    }
    XclearProxyReleasedFlag();

    // Sent with the lock released, while the paths' proxies still live.
    if (! unsubscriptions.empty())
        if (auto* dorvan = XgetDorvanService())
            for (auto& u : unsubscriptions)
                dorvan->XsendDSPUnsubscriptionMessage (u.device, u.paths);

    // A plain delete is enough here, unlike XdeleteWhenUnused elsewhere: these proxies had no
    // queued use when they left the tables.
    for (auto* proxy : collected)
        delete proxy;
    for (auto* map : emptiedMaps)
        delete map;
    for (auto* list : emptiedLists)
        delete list;
}

void XDSPProxyManager::xreadPeriodically()
{
    if (! xonline.load() || XSystemSettings::XgetSystemSettings().thirdPartyPeriodicRead.load() <= 0)
        return;
    // With a setting of 30 s the countdown starts at 30000 and reaches 0 on the 30th tick, which
    // then reads.
    xcountdown -= tickMs;
    if (xcountdown.load() >= 1)
        return;

    {
        // Held over the whole walk, so that no proxy goes before its worker has taken a use on it.
        const juce::ScopedLock sl (lock);
        for (juce::HashMap<juce::int64, ParameterMap*>::Iterator device (devices); device.next();)
        {
            if (! isThirdPartyDevice (device.getKey()))
                continue;
            for (ParameterMap::Iterator p (*device.getValue()); p.next();)
            {
                // One worker per proxy. When none can be had, this proxy misses the round and the
                // others are still tried.
                auto* worker = XProxyProcessorPool::getInstance().XgetProcessor();
                if (worker == nullptr)
                {
                    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxy->XreadProxyDSPValueFromNetwork: Cannot get processor.");
                    continue;
                }
                // Loading takes a queued use: the proxy outlives the read.
                worker->XsetCommand (p.getValue(), XDSPProxy::XCOMMAND_READ, nullptr, 0);
                worker->XstartProcessor();
            }
        }
    }
    // Starts the next period and picks up a setting changed in the meantime.
    xreload();
}
