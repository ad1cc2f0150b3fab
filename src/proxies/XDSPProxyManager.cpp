#include "proxies/XDSPProxyManager.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPBernowProxy.h"
#include "records/XDSPBernowParameterID.h"
#include "net/XNetworkTimerManager.h"
#include <mutex>

namespace
{
    std::mutex& instanceLock()
    {
        static std::mutex m;
        return m;
    }

    std::unique_ptr<XDSPProxyManager>& instanceHolder()
    {
        static std::unique_ptr<XDSPProxyManager> holder;
        return holder;
    }
}

XDSPProxyManager& XDSPProxyManager::getInstance()
{
    std::lock_guard<std::mutex> l (instanceLock());
    auto& holder = instanceHolder();
    if (holder == nullptr)
        holder = std::make_unique<XDSPProxyManager>();
    return *holder;
}

XDSPProxyManager* XDSPProxyManager::XgetInstanceIfExists()
{
    std::lock_guard<std::mutex> l (instanceLock());
    return instanceHolder().get();
}

void XDSPProxyManager::deleteInstance()
{
    std::unique_ptr<XDSPProxyManager> gone;
    {
        std::lock_guard<std::mutex> l (instanceLock());
        gone = std::move (instanceHolder());
    }
}

void XDSPProxyManager::XinitializeManager()
{
    XNetworkTimerManager::getInstance();
}

void XDSPProxyManager::XshutdownManager()
{
    juce::Array<ParameterMap*> maps;
    {
        const juce::ScopedLock sl (lock);
        for (juce::HashMap<juce::int64, ParameterMap*>::Iterator device (devices); device.next();)
            maps.add (device.getValue());
        devices.clear();
    }
    for (auto* map : maps)
    {
        for (ParameterMap::Iterator p (*map); p.next();)
            delete p.getValue();
        delete map;
    }
}

int XDSPProxyManager::XgetNumDevices() const
{
    const juce::ScopedLock sl (lock);
    return devices.size();
}

XDSPProxyManager::XDSPProxyManager() = default;

XDSPProxyManager::~XDSPProxyManager()
{
    const juce::ScopedLock sl (lock);
    for (juce::HashMap<juce::int64, ParameterMap*>::Iterator device (devices); device.next();)
    {
        for (ParameterMap::Iterator proxy (*device.getValue()); proxy.next();)
            delete proxy.getValue();
        delete device.getValue();
    }
    devices.clear();
}

XDSPProxyManager::ParameterMap* XDSPProxyManager::xfindDevice (juce::int64 deviceId) const
{
    return devices.contains (deviceId) ? devices[deviceId] : nullptr;
}

XDSPProxy* XDSPProxyManager::XfindDSPProxy (juce::int64 deviceId, juce::int64 parameterKey) const
{
    const juce::ScopedLock sl (lock);
    if (auto* parameters = xfindDevice (deviceId))
        if (parameters->contains (parameterKey))
            return (*parameters)[parameterKey];
    return nullptr;
}

XDSPProxy* XDSPProxyManager::XfindDSPProxy (juce::int64 deviceId, XDSPParameterID* parameterId) const
{
    if (parameterId == nullptr)
        return nullptr;
    return XfindDSPProxy (deviceId, parameterId->XgetCachedPackedID());
}

XDSPProxy* XDSPProxyManager::XobtainDSPProxy (juce::int64 deviceId, XDSPParameterID* parameterId)
{
    if (parameterId == nullptr || deviceId == 0)
        return nullptr;

    const auto key = parameterId->XgetPackedID();
    if (auto* filed = XfindDSPProxy (deviceId, key))
        return filed;

    if (dynamic_cast<XDSPBernowParameterID*> (parameterId) == nullptr)
        return nullptr;

    // Made outside the lock; filed only when nobody filed one meanwhile.
    std::unique_ptr<XDSPProxy> made = std::make_unique<XDSPBernowProxy>();
    made->XinitializeDSPProxyObject (parameterId);

    const juce::ScopedLock sl (lock);
    auto* parameters = xfindDevice (deviceId);
    if (parameters == nullptr)
    {
        parameters = new ParameterMap (101);
        devices.set (deviceId, parameters);
    }
    if (parameters->contains (key))
        return (*parameters)[key];   // 'made' goes; the first proxy stays the only one
    auto* result = made.release();
    parameters->set (key, result);
    return result;
}

void XDSPProxyManager::XfileDSPProxy (juce::int64 deviceId, juce::int64 parameterKey, std::unique_ptr<XDSPProxy> proxy)
{
    if (proxy == nullptr)
        return;

    std::unique_ptr<XDSPProxy> replaced;
    {
        const juce::ScopedLock sl (lock);
        auto* parameters = xfindDevice (deviceId);
        if (parameters == nullptr)
        {
            parameters = new ParameterMap (101);
            devices.set (deviceId, parameters);
        }
        if (parameters->contains (parameterKey))
            replaced.reset ((*parameters)[parameterKey]);
        parameters->set (parameterKey, proxy.release());
    }
}

bool XDSPProxyManager::XremoveDSPProxy (juce::int64 deviceId, juce::int64 parameterKey)
{
    std::unique_ptr<XDSPProxy> removed;
    std::unique_ptr<ParameterMap> emptied;
    {
        const juce::ScopedLock sl (lock);
        auto* parameters = xfindDevice (deviceId);
        if (parameters == nullptr || ! parameters->contains (parameterKey))
            return false;
        removed.reset ((*parameters)[parameterKey]);
        parameters->remove (parameterKey);
        if (parameters->size() == 0)
        {
            emptied.reset (parameters);
            devices.remove (deviceId);
        }
    }
    return true;
}

bool XDSPProxyManager::XhasDeviceDSPProxies (juce::int64 deviceId) const
{
    const juce::ScopedLock sl (lock);
    auto* parameters = xfindDevice (deviceId);
    return parameters != nullptr && parameters->size() > 0;
}

void XDSPProxyManager::XresetDeviceReferences (juce::int64 deviceId)
{
    const juce::ScopedLock sl (lock);
    if (auto* parameters = xfindDevice (deviceId))
        for (ParameterMap::Iterator i (*parameters); i.next();)
            if (auto* proxy = i.getValue())
                proxy->XclearDeviceID();
}
