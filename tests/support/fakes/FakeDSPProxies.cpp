#include "support/fakes/FakeDSPProxies.h"
#include "core/object/XObjectFactory.h"
#include "records/XDSPParameterID.h"
#include <memory>

namespace morixtest::fakes
{
    ScopedFakeDSPProxies::~ScopedFakeDSPProxies()
    {
        for (auto& [deviceId, key] : filed)
            XDSPProxyManager::getInstance().XremoveDSPProxy (deviceId, key);
    }

    FakeDSPProxy* ScopedFakeDSPProxies::add (juce::int64 deviceId, XDSPParameterID& parameterId, const juce::var& value)
    {
        return addWithKey (deviceId, parameterId.XgetPackedID(), value);
    }

    FakeDSPProxy* ScopedFakeDSPProxies::addWithKey (juce::int64 deviceId, juce::int64 key, const juce::var& value)
    {
        auto proxy = std::make_unique<FakeDSPProxy> (value);
        auto* result = proxy.get();
        XDSPProxyManager::getInstance().XfileDSPProxy (deviceId, key, std::move (proxy));
        filed.emplace_back (deviceId, key);
        return result;
    }

    FakeDSPBernowProxy* ScopedFakeDSPProxies::addBernow (juce::int64 deviceId, XDSPParameterID& parameterId,
                                                         const juce::var& value, int dataTypeCode)
    {
        const auto key = parameterId.XgetPackedID();
        auto& manager = XDSPProxyManager::getInstance();
        if (manager.XfindDSPProxy (deviceId, key) == nullptr)
        {
            const auto saved = XObjectFactory::XgetConstructor (XClassKey::XDSPBernowProxy);
            XObjectFactory::XregisterClass<FakeDSPBernowProxy> (XClassKey::XDSPBernowProxy);
            auto* made = dynamic_cast<FakeDSPBernowProxy*> (manager.XobtainDSPProxy (deviceId, &parameterId));
            XObjectFactory::XregisterConstructor (XClassKey::XDSPBernowProxy, saved);
            if (made != nullptr)
            {
                made->setDataType (dataTypeCode);
                made->XsetValueFromNetwork (value);
                filed.emplace_back (deviceId, key);
                return made;
            }
        }
        auto proxy = std::make_unique<FakeDSPBernowProxy> (value, dataTypeCode);
        // The proxy's own copy of the id (what makes a parameter subscribable), then the given data type.
        proxy->XinitializeDSPProxyObject (&parameterId);
        proxy->setDataType (dataTypeCode);
        auto* result = proxy.get();
        XDSPProxyManager::getInstance().XfileDSPProxy (deviceId, key, std::move (proxy));
        filed.emplace_back (deviceId, key);
        return result;
    }

    XDSPProxy* ScopedFakeDSPProxies::obtain (juce::int64 deviceId, XDSPParameterID& parameterId, const juce::var& value)
    {
        auto* proxy = XDSPProxyManager::getInstance().XobtainDSPProxy (deviceId, &parameterId);
        if (proxy == nullptr)
            return nullptr;
        proxy->XsetValueFromNetwork (value);
        filed.emplace_back (deviceId, parameterId.XgetPackedID());
        return proxy;
    }

    void ScopedFakeDSPProxies::forgetAtEnd (juce::int64 deviceId, juce::int64 key)
    {
        filed.emplace_back (deviceId, key);
    }
}
