#include "proxies/XDSPProxyManager.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPBernowProxy.h"
#include "records/XDSPBernowParameterID.h"

XDSPProxyManager& XDSPProxyManager::getInstance()
{
    static XDSPProxyManager instance;
    return instance;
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
