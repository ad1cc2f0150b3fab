#include "support/fakes/FakeDSPProxies.h"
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
        auto proxy = std::make_unique<FakeDSPBernowProxy> (value, dataTypeCode);
        // The proxy's own copy of the id (what makes a parameter subscribable), then the given data type.
        proxy->XinitializeDSPProxyObject (&parameterId);
        proxy->setDataType (dataTypeCode);
        auto* result = proxy.get();
        XDSPProxyManager::getInstance().XfileDSPProxy (deviceId, key, std::move (proxy));
        filed.emplace_back (deviceId, key);
        return result;
    }

    void ScopedFakeDSPProxies::forgetAtEnd (juce::int64 deviceId, juce::int64 key)
    {
        filed.emplace_back (deviceId, key);
    }
}
