#pragma once
#include "core/Juce.h"
#include <atomic>

class XDeviceID;
class XDeviceProxy;
class XProxyListener;

// What the device proxy managers of the families (XDorvanDeviceProxyManager,
// XHalvorinDeviceProxyManager, XKovraDeviceProxyManager,
// XDanteDeviceProxyManager) share: the proxies of one family, owned and kept
// by 64-bit device id, and the two listener arrays through which the client
// (the physical device manager) learns of added, updated and removed proxies.
//
//     auto* manager = XDorvanDeviceProxyManager::getInstance();
//     manager->XaddProxyListener (client);          // added and updated
//     manager->XaddProxyRemovedListener (client);   // removed
//
// Listeners are held once (a null one is refused) and called from the most
// recently added to the first, while the calling thread holds the
// framework's message-thread lock; when that lock cannot be had (the calling
// thread is being stopped) the call is skipped. The manager's own lock is
// re-entrant and guards the proxy map only; it is never held while
// listeners are called.
class XDeviceProxyManager
{
public:
    // The class name that begins the manager's log lines.
    explicit XDeviceProxyManager (const char* className);
    // Deletes every proxy; listeners are not told.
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

    // Removes the proxy of the id when it is offline (the removed listeners
    // are told, then the proxy is deleted): true. An unknown id ("Device Not
    // found!") and an online device ("Device is ONLINE!") are refused with a
    // warning line and false.
    bool XremoveOfflineProxy (juce::uint64 deviceId);

    // Takes the proxy over under its id; true when the id was new. An id
    // already held logs the family's duplicate line and files the new proxy
    // in its place (the one it replaces stays owned until the manager goes,
    // since a physical device may still follow it). A proxy whose id has a
    // negative high 32-bit half (as a signed number) is owned but not filed;
    // false.
    bool xaddDeviceProxy (juce::uint64 deviceId, const juce::String& name, XDeviceProxy* proxy);
    // Takes the proxy of the id out of the map, tells the removed listeners
    // and deletes it; false with an error line for an unknown id.
    bool xremoveDeviceProxy (juce::uint64 deviceId);

    // Tell the added listeners, last first, under the message-thread lock.
    void xtellProxyAdded (XDeviceProxy* proxy);
    void xtellProxyUpdated (XDeviceProxy* proxy);

protected:
    // The proxy of the id with the received record copied into the one it
    // holds (design state kept) under the message-thread lock; null when the
    // id has no proxy or the lock cannot be had.
    XDeviceProxy* xcopyIntoHeldRecord (juce::uint64 deviceId, const XDeviceID& record);

    // The line of a second proxy for an id (an error line of the form
    // class "::xaddDeviceProxy: try to add in duplicate device ID " and the
    // id and name quoted, here).
    virtual void xlogDuplicateID (juce::uint64 deviceId, const juce::String& name);
    // The error line of a removal of an unknown id.
    virtual juce::String xremovalFailureText() const;

    const juce::String xclassName;
    // Re-entrant; guards the proxy map.
    juce::CriticalSection xlock;

private:
    enum class XListenerKind { added, updated, removed };
    void xtell (XListenerKind kind, XDeviceProxy* proxy);

    juce::HashMap<juce::uint64, XDeviceProxy*> xproxies { 101 };   // owned
    juce::OwnedArray<XDeviceProxy> xunfiled;                         // owned, not filed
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
