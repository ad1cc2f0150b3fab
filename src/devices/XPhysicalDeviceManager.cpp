/*
 * Turns the proxies reported by four proxy managers into physical devices, keyed by device ID, and
 * tells listeners when devices come, change or go. A Dante proxy that belongs inside another
 * device is paired with that host, or parked until the host appears; other Dante proxies become
 * devices of their own. Additions travel through the pending list and the action message "P",
 * while updates and removals are posted to the message thread. xdeviceLock guards the devices and
 * listeners, xpairingLock the parked proxies; where both are needed, xdeviceLock is taken first.
 */
#include "devices/XPhysicalDeviceManager.h"
#include "core/util/XListenerWalk.h"
#include "core/util/XUtility.h"
#include "devices/XDantePhysicalDevice.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceListener.h"
#include "proxies/XCorvindaleDeviceProxy.h"
#include "proxies/XDanteDeviceProxy.h"
#include "proxies/XDanteDeviceProxyManager.h"
#include "proxies/XDorvanControlDeviceProxy.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "proxies/XDraskTemraDeviceProxy.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XHalvorinPanelDeviceProxies.h"
#include "proxies/XKelpoDeviceProxy.h"
#include "proxies/XKovraDeviceProxy.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "proxies/XVistapDeviceProxy.h"
#include "records/XDanteDeviceID.h"
#include "records/XDeviceID.h"
#include <atomic>
#include <memory>

namespace
{
    // Atomic because getInstance may be called from several threads at once, with no lock around
    // it.
    std::atomic<XPhysicalDeviceManager*> instance { nullptr };

    const char* const addedPrefix = "XPhysicalDeviceManager::XproxyAddedHandler: ";

    // The Dante product types of the Dante modules inside the maker's own devices.
    const char* const moduleProductTypes[] = { "Dorvan Module", "Drask2 Module", "Tuvel Device", "Pirel Device" };

    // 17 characters with '-' at 2, 5, 8, 11 and 14.
    bool isMacAddressText (const juce::String& text)
    {
        if (text.length() != 17)
            return false;
        // "aa-bb-cc-dd-ee-ff" passes, while the same text with colons does not. Only the dashes
        // are tested, not the digits between them.
        for (int i : { 2, 5, 8, 11, 14 })
            if (text[i] != '-')
                return false;
        return true;
    }

    // MAC texts are compared without regard to case: the devices report the
    // hexadecimal digits in either case, the helper writes lower case.
    juce::String macKey (const juce::uint8* mac)
    {
        // A missing address gives an empty key, which must never count as a match; both pairing
        // paths test for that before they use a module key.
        return mac != nullptr ? XUtility::XmacAddressToString (mac).toUpperCase() : juce::String();
    }

    // Answers 0 for a missing proxy or record, so 0 is also the key under which such a proxy is
    // looked up.
    juce::uint64 idOf (const XDeviceProxy* proxy)
    {
        auto* record = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
        return record != nullptr ? record->XgetDeviceID() : 0;
    }

    // The physical device class of each proxy kind, tested in this order
    // (the Drask IO proxy derives from the main family's DSP proxy, the
    // Temra proxy from the Kelpo proxy).
    struct FamilyRow
    {
        bool (*matches) (XDeviceProxy*);
        int typeId;
        // Set for the kinds that may take over a parked Dante proxy when they are added.
        bool pairs;
        const char* missingDefinition;   // null: no definition check
    };

    // dynamic_cast also accepts derived kinds, which is why a derived proxy needs its row above
    // that of its base.
    template <class Kind>
    bool is (XDeviceProxy* proxy)
    {
        return dynamic_cast<Kind*> (proxy) != nullptr;
    }

    // If the XDorvanDSPDeviceProxy row stood first, a Drask IO proxy would match it and become
    // type 320008 instead of 320013. A new derived kind must likewise go above its base.
    const FamilyRow familyRows[] = {
        { is<XKovraDeviceProxy>, 320010, false, nullptr },
        { is<XHalvorinDSPDeviceProxy>, 320002, true, "Halvorin DSP Device Definition is null. Abort Adding Device!" },
        { is<XHalvorinMiniDeviceProxy>, 320003, false, "Halvorin Mini Device Definition is null. Abort Adding Device!" },
        { is<XHalvorinTouchDeviceProxy>, 320004, false, "Halvorin Touch Device Definition is null. Abort Adding Device!" },
        { is<XHalvorinPCDeviceProxy>, 320005, false, "Halvorin PC Device Definition is null. Abort Adding Device!" },
        { is<XHalvorinSMDeviceProxy>, 320006, false, "Halvorin SM Device Definition is null. Abort Adding Device!" },
        { is<XDorvanDraskIODeviceProxy>, 320013, true, "Dorvan Drask_IO Device Definition is null. Abort Adding Device!" },
        { is<XDorvanDSPDeviceProxy>, 320008, true, "Dorvan DSP Device Definition is null. Abort Adding Device!" },
        { is<XDorvanControlDeviceProxy>, 320009, false, "Dorvan Control Device Definition is null. Abort Adding Device!" },
        { is<XVistapDeviceProxy>, 320011, false, "Vistap Device Definition is null. Abort Adding Device!" },
        { is<XDraskTemraDeviceProxy>, 320014, false, "Drask Temra Device Definition is null. Abort Adding Device!" },
        { is<XKelpoDeviceProxy>, 320012, false, "Kelpo Device Definition is null. Abort Adding Device!" },
        { is<XCorvindaleDSPDeviceProxy>, 320015, true, "Corvindale DSP Device Definition is null. Abort Adding Device!" },
    };

    // A proxy that is of neither family answers false, so a row with a message would refuse it
    // each time. Kinds without a definition need a null message, as the Kovra row has.
    bool hasDefinition (XDeviceProxy* proxy)
    {
        if (auto* family = dynamic_cast<XHalvorinDeviceProxy*> (proxy))
            return family->XgetObjectDefinition() != nullptr;
        if (auto* corvindale = dynamic_cast<XCorvindaleDeviceProxy*> (proxy))
            return corvindale->XgetDeviceDefinition() != nullptr;
        return false;
    }
}

// --- the instance ----------------------------------------------------------------------------------

XPhysicalDeviceManager* XPhysicalDeviceManager::getInstance()
{
    if (auto* present = instance.load())
        return present;
    auto* made = new XPhysicalDeviceManager();
    XPhysicalDeviceManager* expected = nullptr;
    // When two threads both made a manager, only one exchange succeeds. The loser deletes its own
    // and returns the winner's, which the failed exchange has put into expected.
    if (! instance.compare_exchange_strong (expected, made))
    {
        delete made;
        return expected;
    }
    return made;
}

XPhysicalDeviceManager* XPhysicalDeviceManager::XgetInstanceIfExists()
{
    return instance.load();
}

void XPhysicalDeviceManager::deleteInstance()
{
    // The pointer is cleared before the destructor runs, so XgetInstanceIfExists already answers
    // null during the teardown. Deleting null when there was no instance does nothing.
    delete instance.exchange (nullptr);
}

XPhysicalDeviceManager::XPhysicalDeviceManager()
{
    // The shared pointer of the weak references is made here, once, so that
    // reporting threads only copy it.
    xself = this;
    // The manager listens to itself: the "P" sent by XaddDevice comes back to
    // actionListenerCallback on the message thread.
    addActionListener (this);
}

XPhysicalDeviceManager::~XPhysicalDeviceManager()
{
    // No proxy manager may report to a manager that is gone.
    XunregisterFromProxyManagers();
    const juce::ScopedLock sl (xdeviceLock);
    xpendingAdded.clear();
    for (juce::HashMap<juce::uint64, XPhysicalDevice*>::Iterator i (xdevices); i.next();)
    {
        auto* device = i.getValue();
        // The manager leaves both proxies before the device goes, since the proxies are not
        // deleted here and may send messages later.
        if (auto* proxy = device->XgetProxy())
            proxy->removeActionListener (this);
        if (auto* dante = device->XgetDanteProxy())
            dante->removeActionListener (this);
        delete device;
    }
    xdevices.clear();
    removeActionListener (this);
    {
        const juce::ScopedLock pl (xpairingLock);
        xparkedByName.clear();
        xparkedByModule.clear();
    }
    // Notices that are still queued hold a weak reference. Once it is cleared they find no manager
    // and skip the listeners.
    masterReference.clear();
}

void XPhysicalDeviceManager::XregisterWithProxyManagers()
{
    // The manager registers before the stored list is loaded, so reports can already arrive while
    // XloadDeviceListXML runs.
    XDeviceProxyManager* managers[] = { XDanteDeviceProxyManager::getInstance(), XHalvorinDeviceProxyManager::getInstance(),
                                        XDorvanDeviceProxyManager::getInstance(), XKovraDeviceProxyManager::getInstance() };
    for (auto* manager : managers)
    {
        manager->XaddProxyListener (this);
        manager->XaddProxyRemovedListener (this);
    }
    xloadDeviceListXML();
}

void XPhysicalDeviceManager::XunregisterFromProxyManagers()
{
    {
        // Emptied first, so that a "P" still under way finds nothing to announce. The lock ends
        // with this block, and the calls to the proxy managers below are made without it.
        const juce::ScopedLock sl (xdeviceLock);
        xpendingAdded.clear();
    }
    // Asks only for managers that already exist, so a shutdown does not create one just to leave
    // it.
    XDeviceProxyManager* managers[] = { XDanteDeviceProxyManager::XgetInstanceIfExists(), XHalvorinDeviceProxyManager::XgetInstanceIfExists(),
                                        XDorvanDeviceProxyManager::XgetInstanceIfExists(), XKovraDeviceProxyManager::XgetInstanceIfExists() };
    for (auto* manager : managers)
        if (manager != nullptr)
        {
            manager->XremoveProxyListener (this);
            manager->XremoveProxyRemovedListener (this);
        }
}

// --- the proxy managers' reports -------------------------------------------------------------------

void XPhysicalDeviceManager::XproxyAddedHandler (XBaseProxy* baseProxy)
{
    // The cast gives null both for a null pointer and for a proxy that is not a device proxy, so
    // one test covers the two.
    auto* proxy = dynamic_cast<XDeviceProxy*> (baseProxy);
    if (proxy == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (addedPrefix) + "Null Device Proxy object to add. Abort Adding Device!");
        return;
    }
    // Dante proxies take their own path, as they may belong to a host and have no row in
    // familyRows.
    if (auto* dante = dynamic_cast<XDanteDeviceProxy*> (proxy))
    {
        xhandleDanteProxy (dante);
        return;
    }

    // Held from the duplicate check to the end of the add. xhandleDanteProxy takes the same lock
    // to look for a host and to park, so a Dante proxy cannot slip in between and miss its device.
    // The lock is re-entrant, so XaddDevice may take it again.
    const juce::ScopedLock sl (xdeviceLock);
    const auto deviceId = idOf (proxy);
    bool pairs = false;
    auto* device = xmakeFamilyDevice (proxy, pairs);
    if (device == nullptr)
        return;

    // A device refused as a duplicate must not take a parked Dante proxy with it.
    const bool paired = pairs && ! xdevices.contains (deviceId) && xpairPendingDanteProxy (proxy, device);
    xregisterWithProxy (device, proxy);
    if (! XaddDevice (deviceId, device))
    {
        delete device;
        device = nullptr;
    }
    // Posted only for a device that was really added, and after XaddDevice has sent its "P".
    if (paired && device != nullptr)
        xpostNotice (XNotice::updated, device);
    xupdateDeviceListXML();
}

// The first matching row decides; later rows are not tried even when the definition or the
// creation fails. The caller owns the device returned, and pairs is set only once the definition
// check has passed.
XPhysicalDevice* XPhysicalDeviceManager::xmakeFamilyDevice (XDeviceProxy* proxy, bool& pairs)
{
    for (const auto& row : familyRows)
    {
        if (! row.matches (proxy))
            continue;
        if (row.missingDefinition != nullptr && ! hasDefinition (proxy))
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (addedPrefix) + row.missingDefinition);
            return nullptr;
        }
        pairs = row.pairs;
        auto* made = XBaseObject::XcreateObject (row.typeId, nullptr, proxy);
        auto* device = dynamic_cast<XPhysicalDevice*> (made);
        // The factory may return an object that is not a physical device. It is deleted here,
        // since the caller would see only null.
        if (device == nullptr)
            delete made;
        return device;
    }
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (addedPrefix) + "Unexpected Proxy Type \""
                                                         + juce::String (proxy->XgetObjectID()) + "\". Abort Adding Device!");
    return nullptr;
}

// The device hears both change and action messages of its proxy; the manager hears only action
// messages, which it uses to refresh the device list.
void XPhysicalDeviceManager::xregisterWithProxy (XPhysicalDevice* device, XDeviceProxy* proxy)
{
    proxy->addChangeListener (device);
    proxy->addActionListener (device);
    proxy->addActionListener (this);
}

// Ends in one of three ways: the proxy is attached to a host already known, parked for one still
// to come, or made into a Dante device of its own.
void XPhysicalDeviceManager::xhandleDanteProxy (XDanteDeviceProxy* dante)
{
    auto* record = dante->XgetDeviceID();
    const juce::String name = record != nullptr ? record->XgetName() : juce::String();
    const juce::String moduleKey = macKey (dante->XgetDeviceMAC());
    bool ofModule = false;
    for (auto* type : moduleProductTypes)
        ofModule = ofModule || dante->XgetDanteProductType() == type;
    // The product type takes precedence. Only a proxy that is not a known module is judged by its
    // name, which must then look like a MAC address.
    const bool byName = ! ofModule && isMacAddressText (name);

    const juce::ScopedLock sl (xdeviceLock);
    if (ofModule || byName)
    {
        XPhysicalDevice* host = nullptr;
        // The walk stops at the first host found, so one Dante proxy is attached to one device at
        // most.
        for (juce::HashMap<juce::uint64, XPhysicalDevice*>::Iterator i (xdevices); host == nullptr && i.next();)
        {
            auto* device = i.getValue();
            if (ofModule)
            {
                // A module is matched by its own MAC address against the one the host reports for
                // its Dante part. The other branch compares the proxy's name with the host's own
                // MAC address, so "aa-bb-cc-dd-ee-ff" finds the host whose key is
                // "AA-BB-CC-DD-EE-FF".
                auto* family = dynamic_cast<XHalvorinDeviceProxy*> (device->XgetProxy());
                if (family != nullptr && moduleKey.isNotEmpty() && macKey (family->XgetDanteDeviceMac1()) == moduleKey)
                    host = device;
            }
            else if (auto* proxy = device->XgetProxy(); proxy != nullptr && macKey (proxy->XgetDeviceMAC()) == name.toUpperCase())
            {
                host = device;
            }
        }
        if (host != nullptr)
        {
            xattachDanteProxy (host, dante);
            xpostNotice (XNotice::updated, host);
        }
        else
        {
            const juce::ScopedLock pl (xpairingLock);
            auto& parked = ofModule ? xparkedByModule : xparkedByName;
            const auto key = ofModule ? moduleKey : name.toUpperCase();
            // The first proxy parked under a key stays; a later one with the same key does not
            // replace it.
            if (! parked.contains (key))
                parked.set (key, dante);
        }
        xupdateDeviceListXML();
        return;
    }

    // The cast passes the proxy to the factory as the same base pointer type that
    // xmakeFamilyDevice uses.
    auto* made = XBaseObject::XcreateObject (XDantePhysicalDevice::XOBJECT_ID, nullptr, static_cast<XDeviceProxy*> (dante));
    auto* device = dynamic_cast<XPhysicalDevice*> (made);
    if (device == nullptr)
    {
        delete made;
        return;
    }
    xregisterWithProxy (device, dante);
    if (! XaddDevice (idOf (dante), device))
        delete device;
    xupdateDeviceListXML();
}

void XPhysicalDeviceManager::xattachDanteProxy (XPhysicalDevice* device, XDanteDeviceProxy* dante)
{
    device->XsetDanteProxy (dante);   // the device listens to it and tells its status listeners
    // Undone in xremoveDeviceOfId when the host goes, and in xremoveDevice when the Dante proxy
    // itself goes.
    dante->addActionListener (this);
}

// Expects the caller to hold xdeviceLock. Returns true only when a parked proxy was attached, and
// then the caller posts the updated notice.
bool XPhysicalDeviceManager::xpairPendingDanteProxy (XDeviceProxy* proxy, XPhysicalDevice* device)
{
    const juce::ScopedLock pl (xpairingLock);
    juce::HashMap<juce::String, XDanteDeviceProxy*>* parked = nullptr;
    juce::String key;
    // Tested before the general family so that a DSP proxy of this kind is looked up by its Dante
    // module's MAC address and not by its own.
    if (auto* dsp = dynamic_cast<XDorvanDSPDeviceProxy*> (proxy))
    {
        parked = &xparkedByModule;
        key = macKey (dsp->XgetDanteDeviceMac1());
    }
    else if (dynamic_cast<XHalvorinDeviceProxy*> (proxy) != nullptr)
    {
        parked = &xparkedByName;
        key = macKey (proxy->XgetDeviceMAC());
    }
    // The presence test is needed because operator[] of the map gives a null for an unknown key,
    // and that must not be attached.
    if (parked == nullptr || key.isEmpty() || ! parked->contains (key))
        return false;
    auto* dante = (*parked)[key];
    // Taken out of the map as it is attached, so no second device can claim the same Dante proxy.
    parked->remove (key);
    xattachDanteProxy (device, dante);
    return true;
}

// An update gives pairing another try, for a proxy whose key matches a parked one only now.
// Listeners are told only if that succeeds; the list is saved either way. The log line is reached
// for a wrong proxy type and for an unknown device alike.
void XPhysicalDeviceManager::XproxyUpdatedHandler (XBaseProxy* baseProxy)
{
    if (auto* proxy = dynamic_cast<XDeviceProxy*> (baseProxy))
    {
        const juce::ScopedLock sl (xdeviceLock);
        if (auto* device = xdevices[idOf (proxy)])
        {
            if (xpairPendingDanteProxy (proxy, device))
                xpostNotice (XNotice::updated, device);
            xupdateDeviceListXML();
            return;
        }
    }
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XPhysicalDeviceManager::XproxyUpdatedHandler: Null Device Proxy object to update. Abort operation!");
}

void XPhysicalDeviceManager::xremoveDevice (XBaseProxy* baseProxy)
{
    if (auto* proxy = dynamic_cast<XDeviceProxy*> (baseProxy))
    {
        const juce::ScopedLock sl (xdeviceLock);
        // Passed as the leaving proxy so that its action listener stays in place until the end of
        // this method. For a Dante proxy the steps cover all its roles: a device of its own,
        // parked, or paired with a host.
        xremoveDeviceOfId (idOf (proxy), false, proxy);
        if (auto* dante = dynamic_cast<XDanteDeviceProxy*> (proxy))
            xforgetDanteProxy (dante);
        proxy->removeActionListener (this);
    }
    xupdateDeviceListXML();
}

void XPhysicalDeviceManager::xremoveDevice (juce::uint64 deviceId)
{
    const juce::ScopedLock sl (xdeviceLock);
    xremoveDeviceOfId (deviceId, true, nullptr);
}

// Callers hold xdeviceLock. The device leaves the map first, so no lookup finds it while it is
// being taken apart, and its deletion is left to the removed notice.
void XPhysicalDeviceManager::xremoveDeviceOfId (juce::uint64 deviceId, bool logMissing, XDeviceProxy* leaving)
{
    // An unknown ID gives null here, since the map answers with a default value for a missing key.
    auto* device = xdevices[deviceId];
    if (device == nullptr)
    {
        if (logMissing)
            XUtility::XwriteLog (XUtility::XLOG_ERROR, "XPhysicalDeviceManager::xremoveDevice: cannot find device to remove");
        return;
    }
    xdevices.remove (deviceId);
    // Taken off the pending-added list first: "P" must not reach it.
    xpendingAdded.removeAllInstancesOf (device);
    if (auto* proxy = device->XgetProxy(); proxy != nullptr && proxy != leaving)
        proxy->removeActionListener (this);
    if (auto* dante = device->XgetDanteProxy())
        dante->removeActionListener (this);
    // Its proxies may be deleted as soon as this report returns.
    device->XdetachFromProxies();
    // From here on the notice owns the device; it must not be touched after this call.
    xpostNotice (XNotice::removed, device);
}

// Walks xdevices without locking, so the caller must hold xdeviceLock, as xremoveDevice does.
void XPhysicalDeviceManager::xforgetDanteProxy (XDanteDeviceProxy* dante)
{
    {
        const juce::ScopedLock pl (xpairingLock);
        for (auto* parked : { &xparkedByName, &xparkedByModule })
        {
            // The keys are gathered first and removed afterwards, because removing entries would
            // disturb the iterator that is walking the map.
            juce::StringArray keys;
            for (juce::HashMap<juce::String, XDanteDeviceProxy*>::Iterator i (*parked); i.next();)
                if (i.getValue() == dante)
                    keys.add (i.getKey());
            for (const auto& key : keys)
                parked->remove (key);
        }
    }
    // A device paired with it leaves it before it is deleted.
    for (juce::HashMap<juce::uint64, XPhysicalDevice*>::Iterator i (xdevices); i.next();)
        if (auto* device = i.getValue(); device->XgetDanteProxy() == dante)
        {
            device->XsetDanteProxy (nullptr);
            xpostNotice (XNotice::updated, device);
        }
}

// Ownership follows the result: after true the manager owns the device, after false it stays with
// the caller. A device already stored under its ID also gives false, but without a log line.
bool XPhysicalDeviceManager::XaddDevice (juce::uint64 deviceId, XPhysicalDevice* device)
{
    if (device == nullptr)
        return false;
    const juce::ScopedLock sl (xdeviceLock);
    if (xdevices.contains (deviceId))
    {
        if (xdevices[deviceId] != device)
            XUtility::XwriteLog (XUtility::XLOG_ERROR, "XPhysicalDeviceManager::XaddDevice: try to add in duplicate device");
        return false;
    }
    xdevices.set (deviceId, device);
    // Listed before "P" is sent, so the handler finds the device when the message arrives.
    xpendingAdded.add (device);
    sendActionMessage ("P");
    return true;
}

// --- notices -----------------------------------------------------------------------------------------

void XPhysicalDeviceManager::xpostNotice (XNotice notice, XPhysicalDevice* device)
{
    // A removed device is owned by its notice and deleted on the message
    // thread right after the removed listeners were told. Should the message
    // thread be gone, the device goes with the unposted notice.
    std::shared_ptr<XPhysicalDevice> owned (notice == XNotice::removed ? device : nullptr);
    // Notices run in the order they were posted, so an updated notice sent before a removal still
    // finds its device alive. The lambda is mutable because it releases the owned pointer itself.
    juce::MessageManager::callAsync ([self = xself, notice, device, owned]() mutable
                                     {
                                         // With the manager gone the listeners are skipped, but a
                                         // removed device is still deleted by the reset below.
                                         if (auto* manager = self.get())
                                             manager->xcallListeners (notice, device);
                                         owned.reset();
                                     });
}

void XPhysicalDeviceManager::xcallListeners (XNotice notice, XPhysicalDevice* device)
{
    // Added and updated share one listener list and removed has its own, so whoever wants all
    // three must register twice.
    XcallLastToFirst (notice == XNotice::removed ? xremovedListeners : xaddedListeners, xdeviceLock,
                      [notice, device] (XPhysicalDeviceListener* listener)
                      {
                          switch (notice)
                          {
                              case XNotice::added: listener->XphysicalDeviceAdded (device); break;
                              case XNotice::updated: listener->XphysicalDeviceUpdated (device); break;
                              case XNotice::removed: listener->XphysicalDeviceRemoved (device); break;
                          }
                      });
}

void XPhysicalDeviceManager::actionListenerCallback (const juce::String& message)
{
    if (message == "P")
    {
        const juce::ScopedLock sl (xdeviceLock);
        // The list is copied and emptied before the calls, so a device added by a listener waits
        // for its own "P". When several adds are queued, the first "P" announces them all and the
        // later ones find the list empty.
        const auto pending = xpendingAdded;
        xpendingAdded.clear();
        for (auto* device : pending)
            xcallListeners (XNotice::added, device);
    }
    else if (message == "i" || message == "a" || message == "d" || message == "k" || message == "j")
    {
        // These messages come from the proxies the manager listens to; they rewrite the stored
        // list and do not reach the device listeners.
        xupdateDeviceListXML();
    }
}

// --- listeners and lookups -------------------------------------------------------------------------

void XPhysicalDeviceManager::XaddDeviceListener (XPhysicalDeviceListener* listener)
{
    const juce::ScopedLock sl (xdeviceLock);
    // Null is ignored, and registering twice still gives one call per event.
    if (listener != nullptr)
        xaddedListeners.addIfNotAlreadyThere (listener);
}

void XPhysicalDeviceManager::XaddDeviceRemovedListener (XPhysicalDeviceListener* listener)
{
    const juce::ScopedLock sl (xdeviceLock);
    if (listener != nullptr)
        xremovedListeners.addIfNotAlreadyThere (listener);
}

void XPhysicalDeviceManager::XremoveDeviceListener (XPhysicalDeviceListener* listener)
{
    const juce::ScopedLock sl (xdeviceLock);
    xaddedListeners.removeAllInstancesOf (listener);
}

void XPhysicalDeviceManager::XremoveDeviceRemovedListener (XPhysicalDeviceListener* listener)
{
    const juce::ScopedLock sl (xdeviceLock);
    xremovedListeners.removeAllInstancesOf (listener);
}

// The visitor runs with xdeviceLock held, so it should be short and must not add or remove devices
// during the walk.
template <class Visit>
void XPhysicalDeviceManager::xforEachDevice (Visit&& visit)
{
    const juce::ScopedLock sl (xdeviceLock);
    for (juce::HashMap<juce::uint64, XPhysicalDevice*>::Iterator i (xdevices); i.next();)
        visit (*i.getValue());
}

XPhysicalDevice* XPhysicalDeviceManager::XgetPhysicalDevice (juce::uint64 deviceId)
{
    const juce::ScopedLock sl (xdeviceLock);
    // Null for an unknown ID. The manager keeps ownership, and the lock covers only the lookup.
    return xdevices[deviceId];
}

int XPhysicalDeviceManager::XgetNumDevices()
{
    const juce::ScopedLock sl (xdeviceLock);
    return xdevices.size();
}

int XPhysicalDeviceManager::XgetNumParkedDanteProxies()
{
    // Needs only the pairing lock, as it does not look at the devices.
    const juce::ScopedLock pl (xpairingLock);
    return xparkedByName.size() + xparkedByModule.size();
}

// Appends to ids without clearing it, so results can be gathered over several calls. The result
// tells whether this call added something, not whether ids holds entries.
bool XPhysicalDeviceManager::XgetDeviceIDListByModel (const juce::String& model, juce::Array<juce::uint64>& ids)
{
    bool appended = false;
    xforEachDevice ([&] (XPhysicalDevice& device) {
        if (auto* record = device.XgetDeviceIDRecord(); record != nullptr && record->XgetModelName() == model)
        {
            ids.add (record->XgetDeviceID());
            appended = true;
        }
    });
    return appended;
}

bool XPhysicalDeviceManager::XisDeviceNameUnique (const juce::String& name)
{
    bool unique = true;
    xforEachDevice ([&] (XPhysicalDevice& device) {
        // The comparison minds upper and lower case, so "Amp" and "amp" count as different names.
        // Devices without a record are passed over.
        if (auto* record = device.XgetDeviceIDRecord(); record != nullptr && record->XgetName() == name)
            unique = false;
    });
    return unique;
}

// Both counts must match exactly: for 8 and 8, a device with 8 inputs and 16 outputs is left out.
// Only XDantePhysicalDevice objects are looked at, and ids is appended to, not cleared.
bool XPhysicalDeviceManager::XgetDanteDeviceIDListByChannelCount (int receiveCount, int transmitCount, juce::Array<juce::uint64>& ids)
{
    bool appended = false;
    xforEachDevice ([&] (XPhysicalDevice& device) {
        if (auto* dante = dynamic_cast<XDantePhysicalDevice*> (&device);
            dante != nullptr && dante->XgetDanteNumInputs() == receiveCount && dante->XgetDanteNumOutputs() == transmitCount)
        {
            ids.add (dante->XgetDeviceID64());
            appended = true;
        }
    });
    return appended;
}

bool XPhysicalDeviceManager::XremoveOfflineProxy (juce::uint64 deviceId)
{
    // The managers are asked in turn and the first that answers true ends the search, so the later
    // ones are not asked.
    return XHalvorinDeviceProxyManager::getInstance()->XremoveOfflineProxy (deviceId)
           || XDorvanDeviceProxyManager::getInstance()->XremoveOfflineProxy (deviceId)
           || XDanteDeviceProxyManager::getInstance()->XremoveOfflineProxy (deviceId)
           || XKovraDeviceProxyManager::getInstance()->XremoveOfflineProxy (deviceId);
}
