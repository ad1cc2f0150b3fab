#pragma once
#include "core/Juce.h"
#include <atomic>
#include <memory>

class XDSPProxy;
class XDSPParameterID;

// The process-wide hub of the DSP parameter proxies: one proxy per (device
// id, parameter key), where the key is the parameter id's 64-bit packed key.
// The manager owns the proxies it files.
//
// Lookups never create anything:
//
//     if (auto* proxy = XDSPProxyManager::getInstance().XfindDSPProxy (deviceId, parameterId))
//         ...
//
// XobtainDSPProxy finds or creates: a caller that needs a parameter's proxy
// to read or write the device's value asks it, and goes on offline when it
// answers null.
//
// Every access to the maps holds the manager's lock, so lookups may come from
// any thread. A proxy stays valid until it is removed from the manager.
class XDSPProxyManager
{
public:
    // The manager, created on first use; lives until deleteInstance (the
    // console's shutdown) or the end of the process.
    static XDSPProxyManager& getInstance();
    // The manager when one exists; never makes one.
    static XDSPProxyManager* XgetInstanceIfExists();
    // Deletes the manager with every proxy it holds; the next getInstance makes a new one.
    static void deleteInstance();

    // Start-up: makes the network timer manager the proxies count down on.
    void XinitializeManager();
    // Shutdown: deletes every filed proxy; lookups find nothing afterwards.
    void XshutdownManager();
    int XgetNumDevices() const;

    XDSPProxyManager();
    ~XDSPProxyManager();

    XDSPProxyManager (const XDSPProxyManager&) = delete;
    XDSPProxyManager& operator= (const XDSPProxyManager&) = delete;

    // The filed proxy of the device and key, or null.
    XDSPProxy* XfindDSPProxy (juce::int64 deviceId, juce::int64 parameterKey) const;
    // The same with the parameter id's cached packed key (computed when none
    // is cached yet); a null id finds nothing.
    XDSPProxy* XfindDSPProxy (juce::int64 deviceId, XDSPParameterID* parameterId) const;

    // The proxy of the device and parameter: the filed one, else a new proxy
    // of the id's family holding its own copy of the id, filed under the id's
    // freshly computed key (XgetPackedID). Null for a null id, device id 0
    // (no device) and ids of a family that has no proxy kind here (only the
    // maker's own ids have one). The caller keeps its id. Two callers racing
    // for the same new pair get the same proxy.
    XDSPProxy* XobtainDSPProxy (juce::int64 deviceId, XDSPParameterID* parameterId);

    // Files a proxy under the device and key and takes it over; a proxy
    // already filed there is replaced and deleted. A null proxy files nothing.
    void XfileDSPProxy (juce::int64 deviceId, juce::int64 parameterKey, std::unique_ptr<XDSPProxy> proxy);

    // Deletes the filed proxy of the device and key; a device left without
    // proxies is forgotten. False when nothing was filed there.
    bool XremoveDSPProxy (juce::int64 deviceId, juce::int64 parameterKey);

    // Whether at least one proxy is filed for the device.
    bool XhasDeviceDSPProxies (juce::int64 deviceId) const;

    // Makes every proxy of the device forget its cached device record
    // (XclearDeviceID); the next send looks it up again. The device proxy
    // managers call it when they remove or replace a device proxy.
    void XresetDeviceReferences (juce::int64 deviceId);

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

    ParameterMap* xfindDevice (juce::int64 deviceId) const;

    // Guards the device map and every parameter map.
    juce::CriticalSection lock;
    juce::HashMap<juce::int64, ParameterMap*> devices { 101 };   // owned maps, owning their proxies
};
