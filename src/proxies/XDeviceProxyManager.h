#pragma once
#include "core/Juce.h"
#include <atomic>
#include <functional>
#include <map>
#include <memory>

class XDeviceID;
class XDeviceProxy;
class XObjectDefinition;
class XProxyListener;

// What the device proxy managers of the families (XDorvanDeviceProxyManager,
// XHalvorinDeviceProxyManager, XCorvindaleDeviceProxyManager,
// XKovraDeviceProxyManager, XDanteDeviceProxyManager) share: the proxies of
// one family, owned and kept by 64-bit device id, a second index by the hash
// of the device name (every family but the adapters'), and the two listener
// arrays through which the client (the physical device manager) learns of
// added, updated and removed proxies.
//
//     auto* manager = XDorvanDeviceProxyManager::getInstance();
//     manager->XaddProxyListener (client);          // added and updated
//     manager->XaddProxyRemovedListener (client);   // removed
//
// Listeners are held once (a null one is refused) and called from the most
// recently added to the first, each once: one removed before its turn is not
// called, one added during the walk not by it (XcallLastToFirst). They are
// called while the calling thread holds the
// framework's message-thread lock; when that lock cannot be had (the calling
// thread is being stopped) the call is skipped. The manager's own lock is
// re-entrant and guards the maps; it is never held while listeners are
// called, nor while the message-thread lock is asked for.
//
// A device report (xapplyDeviceInfo, used by the families' XDeviceInfoReceived)
// finds the proxy of the id or makes one of the class its model's definition
// names; a proxy that went offline and now reports another model is removed
// first (the listeners see a removal, then an addition).
class XDeviceProxyManager
{
public:
    // The class name that begins the manager's log lines.
    explicit XDeviceProxyManager (const char* className);
    // Deletes the proxies reachable only through the name map (and those an
    // id of a later proxy displaced), then every proxy of the id map;
    // listeners are not told.
    virtual ~XDeviceProxyManager();

    XDeviceProxyManager (const XDeviceProxyManager&) = delete;
    XDeviceProxyManager& operator= (const XDeviceProxyManager&) = delete;

    // --- listeners ----------------------------------------------------------------------------
    void XaddProxyListener (XProxyListener* listener);
    void XremoveProxyListener (XProxyListener* listener);
    void XaddProxyRemovedListener (XProxyListener* listener);
    void XremoveProxyRemovedListener (XProxyListener* listener);
    bool XhasProxyListener (XProxyListener* listener) const;
    bool XhasProxyRemovedListener (XProxyListener* listener) const;

    // --- the proxies ----------------------------------------------------------------------------
    // The proxy of the id, or null.
    XDeviceProxy* XgetDeviceProxy (juce::uint64 deviceId) const;
    // The proxy's identity record, or null.
    XDeviceID* XgetDeviceIDByID (juce::uint64 deviceId) const;
    int XgetNumDeviceProxies() const;
    // Calls the function with every proxy of the id map, under the manager lock.
    void XforEachProxy (const std::function<void (XDeviceProxy&)>& function) const;

    // Removes the proxy of the id when it is offline (the removed listeners
    // are told, then the proxy is deleted): true. An unknown id ("Device Not
    // found!") and an online device ("Device is ONLINE!") are refused with a
    // warning line and false.
    bool XremoveOfflineProxy (juce::uint64 deviceId);

    // The proxy filed under the hash of the name (juce::String::hashCode64), or null.
    XDeviceProxy* XgetDeviceProxyByName (const juce::String& name) const;

    // Takes the proxy over under its id; true when the id was new. An id
    // already held logs the family's duplicate line and files the new proxy
    // in its place (the one it replaces stays owned until the manager goes,
    // since a physical device may still follow it). A proxy whose id has a
    // negative high 32-bit half (as a signed number) is owned but not put in
    // the id map; false. A non-empty name files the proxy in the name map as
    // well (a name held by another proxy: the family's duplicate-name line,
    // and the entry takes the new proxy); the adapters keep no name map.
    bool xaddDeviceProxy (juce::uint64 deviceId, const juce::String& name, XDeviceProxy* proxy);
    // Takes the proxy of the id out of the id map and every name entry that
    // points to it, tells the removed listeners, makes the parameter proxies
    // of the device forget its record (every family but the adapters') and
    // deletes it; false with an error line for an unknown id.
    bool xremoveDeviceProxy (juce::uint64 deviceId);

    // Tell the added listeners, last first, under the message-thread lock.
    void xtellProxyAdded (XDeviceProxy* proxy);
    void xtellProxyUpdated (XDeviceProxy* proxy);

protected:
    // Gives back the use a device report took of its proxy.
    struct XGiveBackUse
    {
        void operator() (XDeviceProxy* proxy) const;
    };

    // What a device report came to (xapplyDeviceInfo). The proxy is held (a
    // queued use) until the outcome goes, so that a removal on the message
    // thread meanwhile leaves its deletion to the worker pool's next tick.
    struct XDeviceInfoOutcome
    {
        XDeviceProxy* proxy = nullptr;   // null: unknown model, or nothing could be made
        bool added = false;              // a new proxy, filed under its id
        bool existing = false;           // a held proxy, to take the record (XupdateDeviceID)
        std::unique_ptr<XDeviceProxy, XGiveBackUse> hold;
    };

    // The shared steps of a device report. A held proxy that is offline and
    // whose model differs from the record's is removed first (under the
    // message-thread lock, asked for with the manager lock released; skipped
    // when that lock cannot be had). A held proxy is returned as existing. A
    // new device: the record's model must name a definition the family
    // serves (xfindDefinition; otherwise the unknown-model error line,
    // nothing made); a copy of the record (xcopyRecordForNewProxy) goes to a
    // proxy of the class the definition's device model names (the object
    // factory), which is given the definition (xgiveDefinition) and filed
    // with xaddDeviceProxy.
    XDeviceInfoOutcome xapplyDeviceInfo (juce::uint64 deviceId, const XDeviceID& record);

    // A record told by texts: the id, the name, the MAC address (the id's
    // low 48 bits, most significant byte first), the IP address, gateway and
    // mask each only when its text parses as a dotted address (the broadcast
    // address follows the mask), and the DHCP flag.
    static void xfillRecordFromTexts (XDeviceID& record, juce::uint64 deviceId, const juce::String& name, const juce::String& ip,
                                      const juce::String& gateway, const juce::String& subnetMask, bool dhcp);

    // The definition of the model a device reports (its NAME in the
    // libraries) and the object type id of its proxy class, from the
    // definition's device model (0 without one); null when the family serves
    // no such definition. Here: a current-family (card-based) definition.
    virtual XObjectDefinition* xfindDefinition (const juce::String& modelName, int& proxyClass) const;
    // A new record of the family's class holding a copy of the report; the
    // definition is the model's. Null: the family makes no proxies.
    virtual XDeviceID* xcopyRecordForNewProxy (const XDeviceID& record, XObjectDefinition& definition);
    // Hands the model's definition to a new proxy (the device families'
    // XsetDeviceDefinitionCache here).
    virtual void xgiveDefinition (XDeviceProxy& proxy, XObjectDefinition& definition);

    // The line of a second proxy for an id (an error line of the form
    // class "::xaddDeviceProxy: try to add in duplicate device ID " and the
    // id and name quoted, here).
    virtual void xlogDuplicateID (juce::uint64 deviceId, const juce::String& name);
    // The line of a second proxy for a name (class "::xaddDeviceProxy: try
    // to add in duplicate device Name for ID " and the id and name quoted, here).
    virtual void xlogDuplicateName (juce::uint64 deviceId, const juce::String& name);
    // The error line of a removal of an unknown id.
    virtual juce::String xremovalFailureText() const;
    // Called after a listener joined the added and updated listeners; nothing here.
    virtual void xproxyListenerAdded() {}
    // Whether the family keeps the name map (the adapters' manager does not).
    virtual bool xkeepsNameMap() const { return true; }
    // Whether a removal resets the parameter proxies' device references.
    virtual bool xresetsParameterReferences() const { return true; }

    // A report a held proxy did not take because a command on another
    // thread read its record then (XupdateDeviceID returned false while the
    // proxy holds another record): kept, the newest only, and handed back by
    // xtakeKeptReport (the families do so at the device's next heartbeat).
    // A report taken, or one equal to the proxy's record, drops a kept one.
    struct XKeptReport
    {
        std::shared_ptr<XDeviceID> record;
        bool online = false, remote = false;
    };
    template <class Record>
    void xkeepUnlessTaken (juce::uint64 deviceId, XDeviceProxy& proxy, const Record& record, bool online, bool remote, bool taken)
    {
        std::shared_ptr<XDeviceID> copy;
        if (! taken && xdiffersFromHeld (proxy, record))
        {
            auto kept = std::make_shared<Record>();
            kept->XcopyFrom (record, false);
            copy = std::move (kept);
        }
        xstoreKeptReport (deviceId, { std::move (copy), online, remote });
    }
    // The report kept for the id (and forgotten here); false: none.
    bool xtakeKeptReport (juce::uint64 deviceId, XKeptReport& kept);

    const juce::String xclassName;
    // Re-entrant; guards the maps (the families' own maps too).
    juce::CriticalSection xlock;

private:
    enum class XListenerKind { added, updated, removed };
    void xtell (XListenerKind kind, XDeviceProxy* proxy);
    // Removes a proxy of another model that went offline; the manager lock is not held.
    void xremoveReplacedProxy (juce::uint64 deviceId);

    static bool xdiffersFromHeld (XDeviceProxy& proxy, const XDeviceID& record);
    // Files the report (a null record drops the one kept for the id).
    void xstoreKeptReport (juce::uint64 deviceId, XKeptReport kept);

    std::map<juce::uint64, XKeptReport> xkeptReports;                 // under xlock
    juce::HashMap<juce::uint64, XDeviceProxy*> xproxies { 101 };   // owned
    // Devices of a model no definition knows, logged once each (their
    // information arrives with every heartbeat).
    juce::SortedSet<juce::uint64> xunknownModelLogged;
    juce::HashMap<juce::int64, XDeviceProxy*> xnames { 101 };      // not owning
    // Owned, not in the id map: proxies of a negative id (reachable by name
    // only) and proxies a later one of the same id displaced.
    juce::OwnedArray<XDeviceProxy> xunfiled;
    // The listener arrays are changed and walked under their own lock.
    juce::CriticalSection xlistenerLock;
    juce::Array<XProxyListener*> xaddedListeners;
    juce::Array<XProxyListener*> xremovedListeners;
};

// The process-wide instance of one family's manager:
//
//     class XKovraDeviceProxyManager : public XDeviceProxyManagerInstance<XKovraDeviceProxyManager> ...
//
// getInstance makes it on first use (the console does so first, on the
// message thread, at start-up); deleteInstance deletes it (console shutdown).
// A subclass (a test's stand-in) may put an instance of its own in place.
template <class Manager>
class XDeviceProxyManagerInstance : public XDeviceProxyManager
{
public:
    using XDeviceProxyManager::XDeviceProxyManager;

    static Manager* getInstance()
    {
        if (auto* present = xinstance().load())
            return present;
        auto* made = new Manager();
        Manager* expected = nullptr;
        if (! xinstance().compare_exchange_strong (expected, made))
        {
            delete made;
            return expected;
        }
        return made;
    }

    // The instance, or null when none was made yet.
    static Manager* XgetInstanceIfExists() { return xinstance().load(); }

    static void deleteInstance() { delete xinstance().exchange (nullptr); }

protected:
    // Deletes the present instance and puts the given one in its place.
    static void xinstallInstance (Manager* manager) { delete xinstance().exchange (manager); }

private:
    static std::atomic<Manager*>& xinstance()
    {
        static std::atomic<Manager*> instance { nullptr };
        return instance;
    }
};
