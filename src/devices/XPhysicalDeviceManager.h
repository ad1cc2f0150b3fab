#pragma once
#include "core/Juce.h"
#include "proxies/XProxyListener.h"
#include <functional>

class XDeviceProxy;
class XDanteDeviceProxy;
class XPhysicalDevice;
class XPhysicalDeviceListener;

// The process-wide registry of the physical devices: one per device proxy of
// every family, created through the object factory when a proxy manager
// reports a new proxy (object types 320002 to 320015 by the proxy's kind) and
// deleted when the proxy goes away. It pairs the Dante proxies of the maker's
// Dante modules with the device that carries them, keeps the devices list
// file "Devices.xml" of the data folder (rewritten after every change, read
// back at start-up to make offline proxies of the devices seen before), and
// answers lookups by 64-bit device id, model, name and Dante channel counts.
//
//     auto* manager = XPhysicalDeviceManager::getInstance();
//     manager->XregisterWithProxyManagers();      // listens, then reads the file
//     manager->XaddDeviceListener (view);         // added and updated
//     manager->XaddDeviceRemovedListener (view);  // removed
//
// Threads. The proxy handlers run on the thread that reports the proxy (a
// network service thread, a worker, or the message thread while the file is
// read), holding the framework's message-thread lock as the proxy managers
// call them. The device lock guards the device map, the pending-added list
// and the file; the pairing lock the two maps of parked Dante proxies (lock
// order: device lock, then pairing lock). Every call on an
// XPhysicalDeviceListener, and the deletion of a removed device, is posted
// to the message thread in the order the reports came: the listeners, the
// devices' own listeners and the project devices mapped to them are
// message-thread objects. A removed device leaves its proxies at once (they
// are deleted right after the report) and is deleted on the message thread.
// A device found by a lookup on the message thread therefore stays valid
// until the message thread runs its deletion.
class XPhysicalDeviceManager : public XProxyListener,
                               public juce::ActionListener,
                               public juce::ActionBroadcaster
{
public:
    static XPhysicalDeviceManager* getInstance();
    // The instance, or null when none exists.
    static XPhysicalDeviceManager* XgetInstanceIfExists();
    // Deletes the instance (every device with it, after it left the proxy
    // managers' listener arrays) and forgets it.
    static void deleteInstance();

    // Adds the manager to both listener arrays of the Dante (made when
    // missing), older-family, current-family and adapter proxy managers
    // (each once), then reads the devices list file.
    void XregisterWithProxyManagers();
    // Empties the pending-added list, then leaves those eight listener arrays.
    void XunregisterFromProxyManagers();

    // --- the proxy managers' reports -----------------------------------------------------------
    void XproxyAddedHandler (XBaseProxy* proxy) override;
    void xremoveDevice (XBaseProxy* proxy) override;
    void XproxyUpdatedHandler (XBaseProxy* proxy) override;

    // Stores the device under the id and announces it ("P"): true. False when
    // the id is in the map already (a line when it holds another device).
    bool XaddDevice (juce::uint64 deviceId, XPhysicalDevice* device);
    // Removes the device of the id (as a proxy removal does); a line when
    // there is none.
    void xremoveDevice (juce::uint64 deviceId);

    // Added unless null or present.
    void XaddDeviceListener (XPhysicalDeviceListener* listener);
    void XaddDeviceRemovedListener (XPhysicalDeviceListener* listener);
    // A listener that leaves is not called again, not even by a notice
    // being delivered at the time.
    void XremoveDeviceListener (XPhysicalDeviceListener* listener);
    void XremoveDeviceRemovedListener (XPhysicalDeviceListener* listener);

    // --- lookups ------------------------------------------------------------------------------
    XPhysicalDevice* XgetPhysicalDevice (juce::uint64 deviceId);
    int XgetNumDevices();
    // Appends, in map order, the id of every device whose identity record has
    // the model; true when any was appended.
    bool XgetDeviceIDListByModel (const juce::String& model, juce::Array<juce::uint64>& ids);
    // False when some device's identity record has exactly the name.
    bool XisDeviceNameUnique (const juce::String& name);
    // Appends the id of every Dante device (XDantePhysicalDevice) with these
    // receive and transmit channel counts (0 for one without proxy); true
    // when any was appended.
    bool XgetDanteDeviceIDListByChannelCount (int receiveCount, int transmitCount, juce::Array<juce::uint64>& ids);
    // Asks the older-family, current-family, Dante (made when missing) and
    // adapter proxy managers in turn to remove their offline proxy of the id;
    // true at the first that did.
    bool XremoveOfflineProxy (juce::uint64 deviceId);
    // The Dante proxies parked until their device appears: by the audio-network
    // MAC text of the module, and by the device's own MAC text.
    int XgetNumParkedDanteProxies();

    // --- the devices list file ------------------------------------------------------------------
    // Rewrites "Devices.xml" through "temp_Devices.xml" and an atomic
    // replace: true when the file holds the new list; on failure the old file
    // stays as it was. The file is readable by its owner only and holds no
    // password (the records write none).
    bool xupdateDeviceListXML();
    bool XsaveDeviceList() { return xupdateDeviceListXML(); }
    // Reads "Devices.xml" and hands each stored device to its family's proxy
    // manager as an offline device.
    void xloadDeviceListXML();

    // "P": the pending added devices to the listeners; "i", "a", "d", "k",
    // "j" from a proxy: the file is rewritten.
    void actionListenerCallback (const juce::String& message) override;

private:
    XPhysicalDeviceManager();
    ~XPhysicalDeviceManager() override;

    enum class XNotice { added, updated, removed };

    void xhandleDanteProxy (XDanteDeviceProxy* dante);
    // The device for a proxy of the maker's families; null when refused.
    XPhysicalDevice* xmakeFamilyDevice (XDeviceProxy* proxy, bool& pairs);
    bool xpairPendingDanteProxy (XDeviceProxy* proxy, XPhysicalDevice* device);
    void xattachDanteProxy (XPhysicalDevice* device, XDanteDeviceProxy* dante);
    void xregisterWithProxy (XPhysicalDevice* device, XDeviceProxy* proxy);
    void xforgetDanteProxy (XDanteDeviceProxy* dante);
    void xremoveDeviceOfId (juce::uint64 deviceId, bool logMissing, XDeviceProxy* leaving);
    // Posts the notice to the message thread; a removed device is deleted there after it.
    void xpostNotice (XNotice notice, XPhysicalDevice* device);
    void xcallListeners (XNotice notice, XPhysicalDevice* device);
    template <class Visit>
    void xforEachDevice (Visit&& visit);

    // Guards the device map, the pending-added list and the file (re-entrant).
    juce::CriticalSection xdeviceLock;
    // Guards the two maps of parked Dante proxies; taken after the device lock, never before.
    juce::CriticalSection xpairingLock;
    juce::Array<XPhysicalDeviceListener*> xaddedListeners;    // not owned
    juce::Array<XPhysicalDeviceListener*> xremovedListeners;  // not owned
    juce::HashMap<juce::uint64, XPhysicalDevice*> xdevices { 101 };           // owned
    juce::HashMap<juce::String, XDanteDeviceProxy*> xparkedByName { 101 };    // not owned
    juce::HashMap<juce::String, XDanteDeviceProxy*> xparkedByModule { 101 };  // not owned
    juce::Array<XPhysicalDevice*> xpendingAdded;
    // Held by the posted notices, which skip the listeners once the manager is gone.
    juce::WeakReference<XPhysicalDeviceManager> xself;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XPhysicalDeviceManager)
};
