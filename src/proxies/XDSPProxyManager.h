#pragma once
#include "core/Juce.h"
#include "definitions/lua/XLuaDeviceDriverListener.h"
#include "net/XNetworkTimerListener.h"
#include "protocols/dorvan/XDorvanServiceListeners.h"
#include "protocols/generic/X3rdPartyDSPServiceListener.h"
#include "protocols/generic/XGenericDSPServiceListener.h"
#include "protocols/halvorin/XHalvorinDSPServiceListener.h"
#include "proxies/XDSPBernowProxyListener.h"
#include "proxies/XDSPProxyIndex.h"
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

class XDSPProxy;
class XDSPParameterID;
class XDorvanService;
class XGenericDSPService;
class XHalvorinService;

// The (device id, key) pairs of a manager's filed proxies that may have
// fallen out of use since its last reaping pass: a proxy notes its pair when
// it is filed (it starts unused), when its use count drops to 0 and when a
// queued use comes back while nobody holds it. A pass looks only at the
// pairs noted (a pair may meanwhile name another proxy or none; each is
// judged by its counts as it stands). The manager and its filed proxies
// share the list, so a proxy that outlives its manager (a queued command
// finishing after the shutdown) notes into a list nobody reads any more.
// Any thread; the list's own lock is taken last and held for nothing else.
class XDSPUnusedProxyList
{
public:
    using Pair = std::pair<juce::int64, juce::int64>;

    void XnoteProxy (juce::int64 deviceId, juce::int64 key)
    {
        const std::lock_guard<std::mutex> l (lock);
        pairs.emplace (deviceId, key);
    }
    // Every pair noted so far, in device order; the list is left empty.
    std::set<Pair> XtakeAll()
    {
        std::set<Pair> taken;
        const std::lock_guard<std::mutex> l (lock);
        taken.swap (pairs);
        return taken;
    }

private:
    std::mutex lock;
    std::set<Pair> pairs;
};

// The process-wide hub of the DSP parameter proxies: one proxy per (device
// id, parameter key), where the key is the parameter id's 64-bit packed key.
// The manager owns the proxies it files, keeps per device the paths whose
// values the current family pushes by subscription, caches the data type of
// every module parameter, routes the values every family's service delivers,
// and on the 1000 ms network tick deletes the proxies nobody uses any more
// and reads the 3rd-party parameters periodically.
//
// Lookups never create anything:
//
//     if (auto* proxy = XDSPProxyManager::getInstance().XfindDSPProxy (deviceId, parameterId))
//         ...
//
// XobtainDSPProxy finds or creates: a caller that needs a parameter's proxy
// to read or write the device's value asks it, holds it (XacquireProxy) and
// goes on offline when it answers null. A proxy whose use count fell to 0 is
// deleted by the next reaping pass, unless a queued command or a value being
// applied still holds it. A pass looks only at the proxies noted in the
// manager's unused list since the one before, not at every filed proxy.
//
// Every access to the maps holds the manager's lock, so lookups may come from
// any thread. Inside it the manager takes only the older-family service's
// lock (device registration) and the worker pool's (periodic reads); values
// are applied, listeners' messages sent and device proxy managers asked only
// with it released.
class XDSPProxyManager : public XDorvanDSPServiceListener,
                         public XHalvorinDSPServiceListener,
                         public X3rdPartyDSPServiceListener,
                         public XGenericDSPServiceListener,
                         public XLuaDeviceDriverListener,
                         public XDSPBernowProxyListener,
                         public XNetworkTimerListener
{
public:
    // Data type codes of the cache (the parameter definitions' value types).
    static constexpr int XDATA_INTEGER = 0;
    static constexpr int XDATA_BOOLEAN = 1;
    static constexpr int XDATA_FLOAT = 2;
    static constexpr int XDATA_TEXT = 3;
    static constexpr int XDATA_BINARY = 4;

    static constexpr int XPROXY_TYPE_BERNOW = 310001;
    static constexpr int XPROXY_TYPE_3RD_PARTY = 310002;
    static constexpr int XPROXY_TYPE_GENERIC = 310003;
    static constexpr int XPROXY_TYPE_CORVINDALE = 310004;

    // The manager, created on first use; lives until deleteInstance (the
    // console's shutdown) or the end of the process.
    static XDSPProxyManager& getInstance();
    // The manager when one exists; never makes one.
    static XDSPProxyManager* XgetInstanceIfExists();
    // Deletes the manager with every proxy it holds; the next getInstance makes a new one.
    static void deleteInstance();

    XDSPProxyManager();
    // Stops the manager (leaves every list it joined) and deletes every proxy.
    ~XDSPProxyManager() override;

    XDSPProxyManager (const XDSPProxyManager&) = delete;
    XDSPProxyManager& operator= (const XDSPProxyManager&) = delete;

    // --- life cycle (the console) -----------------------------------------------------------
    // Start-up: makes the network timer manager the proxies count down on.
    void XinitializeManager();
    // Offline; the periodic-read countdown reloaded; the data-type cache
    // built; the manager joins, once each, the DSP listeners of the current-
    // and older-family services and of the generic service, the Lua drivers'
    // listeners and the network tick. The 3rd-party service is not joined.
    void XstartProxyManager();
    // Leaves every list XstartProxyManager joined (the services it joined,
    // even when tests have put others in place since).
    void XstopProxyManager();
    // Shutdown: deletes every filed proxy; lookups find nothing afterwards.
    void XshutdownManager();
    // Counts the shutdowns: a proxy held before the last one is gone, not to be released.
    int XgetGeneration() const { return xgeneration.load(); }
    // Online while the project is; reloads the periodic-read countdown.
    void XsetManagerOnline (bool online);
    bool XisManagerOnline() const { return xonline.load(); }
    // Milliseconds left before the next periodic read (the whole period right after a reload).
    int XgetReadCountdown() const { return xcountdown.load(); }
    int XgetNumDevices() const;

    // --- the proxies --------------------------------------------------------------------------
    // The filed proxy of the device and key, or null.
    XDSPProxy* XfindDSPProxy (juce::int64 deviceId, juce::int64 parameterKey) const;
    // The same with the parameter id's cached packed key (computed when none
    // is cached yet); a null id finds nothing.
    XDSPProxy* XfindDSPProxy (juce::int64 deviceId, XDSPParameterID* parameterId) const;
    bool XhasDSPProxy (juce::int64 deviceId, XDSPParameterID* parameterId) const;

    // The proxy of the device and parameter: the filed one (also for another
    // id of the same key), else a new proxy of the id's class made through
    // the object factory (maker's own 310001, 3rd-party 310002, generic
    // 310003, Corvindale 310004), initialised with the id and filed under
    // its freshly computed key. A new device gets its parameter map and an
    // empty subscription list; a maker's older-family id also registers it
    // with the older-family service. A maker's proxy takes the online state
    // of the device's proxy (older family's manager first), a Corvindale
    // proxy the Corvindale manager's, the others are online. Null for a null
    // id, device id 0, a class without a proxy kind or a failed creation.
    // Two callers racing for the same new pair get the same proxy.
    XDSPProxy* XobtainDSPProxy (juce::int64 deviceId, XDSPParameterID* parameterId);

    // Files a proxy under the device and key and takes it over; a proxy
    // already filed there is replaced and deleted. A null proxy files nothing.
    void XfileDSPProxy (juce::int64 deviceId, juce::int64 parameterKey, std::unique_ptr<XDSPProxy> proxy);
    // Deletes the filed proxy of the device and key; a device left without
    // proxies is forgotten. False when nothing was filed there.
    bool XremoveDSPProxy (juce::int64 deviceId, juce::int64 parameterKey);

    // Whether at least one proxy is filed for the device.
    bool XhasDeviceDSPProxies (juce::int64 deviceId) const;

    // Every proxy of the device takes the online state (going offline clears
    // its value-received mark and keeps the value). The device proxies call it.
    void XsetDeviceOnlineState (juce::int64 deviceId, bool online);
    // Makes every proxy of the device forget its cached device record
    // (XclearDeviceID); the next send looks it up again. The device proxy
    // managers call it when they remove or replace a device proxy.
    void XresetDeviceReferences (juce::int64 deviceId);
    // Appends the parameter id of every proxy of the device that is in use
    // and readable (not a maker's id of module type 1); the ids stay the
    // proxies' own.
    void XgetUsedParameterIDs (juce::int64 deviceId, juce::Array<XDSPParameterID*>& parameterIds) const;

    // Finds or creates the proxy of the id (device id from the id) and
    // applies the value as the device's: the text converted by the maker's
    // proxy's data type (others: a decimal integer), online, received.
    void XapplyDSPValueString (XDSPParameterID* parameterId, const juce::String& text);
    void XapplyDSPIntValue (XDSPParameterID* parameterId, int value);

    // --- the data-type cache ------------------------------------------------------------------
    // Rebuilt from the control-logic module library, then the DSP module
    // library: every control-logic parameter of every module under the hash
    // of the module name followed by the parameter number ("Gain3"). A
    // duplicate logs "XDSPProxyManager->XconstructParamDataTypeCache:
    // duplicate parameter ID <module> : <n>" and the first entry stays.
    void XconstructParamDataTypeCache();
    // The cached code of the module's parameter; false when there is none.
    bool XgetParamDataType (const juce::String& moduleName, int parameterNumber, int& code) const;
    int XgetNumCachedDataTypes() const;

    // --- the current family's subscriptions ---------------------------------------------------
    // The device's subscribed paths (empty for a device without a list).
    juce::StringArray XgetSubscribedPaths (juce::int64 deviceId) const;

    // --- listeners of the services -------------------------------------------------------------
    // A value pushed by a current-family device (path hash, value text): applied
    // to the filed proxy, converted as XapplyDSPValueString does; an unknown
    // proxy is ignored.
    void XDSPValueUpdateReceived (juce::uint64 deviceId, juce::int64 pathHash, const juce::String& value) override;
    // Adds the device's subscribed paths (none for a device without a list).
    void XgetDSPSubscriptions (juce::uint64 deviceId, juce::StringArray& paths) override;
    // An older-family value: applied to the filed proxy; never creates.
    void XDSPHalvorinDataUpdated (juce::uint64 deviceId, XDSPParameterID* parameterId, juce::int32 value) override;
    void XhasDeviceDSPProxies (juce::uint64 deviceId, bool& result) override;
    // A 3rd-party read succeeded: the filed proxy is marked received.
    void XDSP3rdPartyDataUpdated (const XDSP3rdPartyParameterID* parameterId, const juce::MemoryBlock& reply) override;
    // A generic value: applied to the filed proxy; with createProxy, a proxy
    // is made (online, received, holding the value) when none is filed.
    void XDSPGenericDataUpdated (const XDSPGenericParameterID* parameterId, const juce::var& value, bool createProxy) override;
    void XLuaDeviceDriverDataUpdated (const XDSPGenericParameterID* parameterId, const juce::var& value, bool createProxy) override;
    // The filed proxy's value once received, else an empty text.
    void XLuaDeviceDriverDataGetState (const XDSPGenericParameterID* parameterId, juce::var& value) override;
    void XLuaDeviceDriverLogText (const juce::String&) override {}
    // Keeps the device's subscription list.
    void XDSPSubscriptionStateChangedHandler (juce::int64 deviceId, const juce::String& parameterPath, bool subscribed) override;
    // Reaping (when a proxy was released) and the periodic 3rd-party reads.
    void timerCallback() override;

    // --- the services the proxies send through ----------------------------------------------
    static XDorvanService* XgetDorvanService();
    static XHalvorinService* XgetHalvorinService();
    // Tests: services of their own in place of the process-wide ones (null: those again).
    static void xuseServicesForTests (XDorvanService* dorvan, XHalvorinService* halvorin);
    // The generic service the generic proxies send through (tests: one of
    // their own, null: the process-wide one again).
    static XGenericDSPService* XgetGenericService();
    static void xuseGenericServiceForTests (XGenericDSPService* generic);

    // The process-wide proxy-released flag: raised by a parameter proxy whose
    // use count dropped to 0, so that unused proxies are looked for.
    static void XsetProxyReleasedFlag() { xproxyReleased() = true; }
    static void XclearProxyReleasedFlag() { xproxyReleased() = false; }
    static bool XisProxyReleasedFlagSet() { return xproxyReleased().load(); }

private:
    static std::atomic<bool>& xproxyReleased()
    {
        static std::atomic<bool> flag { false };
        return flag;
    }

    using ParameterMap = juce::HashMap<juce::int64, XDSPProxy*>;
    using PathList = juce::Array<const juce::String*>;

    // A filed proxy held (a queued use) while a value is applied to it with
    // the lock released, so that no reaping pass deletes it meanwhile.
    class XHeldProxy;

    ParameterMap* xfindDevice (juce::int64 deviceId) const;
    // Under the lock: the device's entries, made together when missing.
    ParameterMap* xensureDevice (juce::int64 deviceId);
    XDSPProxy* xfindUnlocked (juce::int64 deviceId, juce::int64 key) const;
    // A proxy of the type id through the object factory; null when its class
    // has no constructor yet or makes no parameter proxy.
    static std::unique_ptr<XDSPProxy> xcreateProxy (int typeId);
    // Finds the proxy and takes a use of it under the lock.
    XDSPProxy* xfindAndHold (juce::int64 deviceId, juce::int64 key) const;
    // XobtainDSPProxy; with hold, the proxy comes back held (a queued use).
    XDSPProxy* xobtain (juce::int64 deviceId, XDSPParameterID* parameterId, bool hold);
    // Before a proxy is filed under the device and key: it will note itself
    // in the unused list, and is noted now, being unused until held.
    void xprepareFiling (XDSPProxy& proxy, juce::int64 deviceId, juce::int64 key);
    void xgenericUpdate (const XDSPGenericParameterID* parameterId, const juce::var& value, bool createProxy, const char* invalidLine);
    // Applies a device's value text or number to a proxy: value, online, received.
    static void xapplyText (XDSPProxy& proxy, const juce::String& text);
    void xreload();
    void xreap();
    void xreadPeriodically();

    // Guards the device map, the subscription map, every parameter map and
    // subscription list, and the data-type cache.
    juce::CriticalSection lock;
    juce::HashMap<juce::int64, ParameterMap*> devices { 101 };         // owned maps, owning their proxies
    XDSPProxyIndex index;                                               // every filed proxy by device and key, for look-ups
    juce::HashMap<juce::int64, PathList*> subscriptions { 101 };       // owned lists of the proxies' path texts
    juce::HashMap<juce::int64, int> dataTypes { 101 };
    // The pairs a reaping pass looks at (its own lock; taken inside the manager's).
    const std::shared_ptr<XDSPUnusedProxyList> unused = std::make_shared<XDSPUnusedProxyList>();
    std::atomic<bool> xonline { false };
    std::atomic<int> xgeneration { 0 };
    std::atomic<int> xcountdown { 0 };   // message thread (tick, start, online)
    // What XstartProxyManager joined (left again by XstopProxyManager).
    XDorvanService* xjoinedDorvan = nullptr;
    XHalvorinService* xjoinedHalvorin = nullptr;
    XGenericDSPService* xjoinedGeneric = nullptr;
    bool xjoinedLua = false;
    bool xjoinedTimer = false;
};
