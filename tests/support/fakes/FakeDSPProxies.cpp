/*
 * Places proxies in the process-wide proxy manager and notes each device and key pair in filed,
 * from which the destructor removes them. For ids it recognises, a recording class takes the place
 * of the real one in the object factory while the manager makes the proxy. Where that yields
 * nothing, the proxy is built here and filed directly. The manager owns the proxies, so the
 * returned pointers must not be used after this object has gone.
 */
#include "support/fakes/FakeDSPProxies.h"
#include "core/object/XObjectFactory.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "records/XDSPParameterID.h"
#include <memory>

namespace morixtest::fakes
{
    namespace
    {
        // The plain recording proxy as the object factory makes it: no value yet.
        class MadeFakeDSPProxy : public FakeDSPProxy
        {
        public:
            MadeFakeDSPProxy() : FakeDSPProxy (juce::var()) {}
        };

        // The proxy class the manager makes for another maker's id; false for the maker's own and plain ids.
        bool otherMakersProxyClass (XDSPParameterID& parameterId, XClassKey& key)
        {
            // In the manager's order of asking.
            if (dynamic_cast<XDSPCorvindaleParameterID*> (&parameterId) != nullptr)
                key = XClassKey::XDSPCorvindaleProxy;
            else if (dynamic_cast<XDSP3rdPartyParameterID*> (&parameterId) != nullptr)
                key = XClassKey::XDSP3rdPartyProxy;
            else if (dynamic_cast<XDSPGenericParameterID*> (&parameterId) != nullptr)
                key = XClassKey::XDSPGenericProxy;
            else
                return false;
            // Reached only with key set; on the false path the caller's key is left untouched.
            return true;
        }

        // The manager's XobtainDSPProxy with Made in place of the key's class
        // for this one call; null when the pair is filed already or the
        // manager made nothing of that class.
        template <class Made, class Result>
        Result* madeByManager (XClassKey key, juce::int64 deviceId, XDSPParameterID& parameterId)
        {
            auto& manager = XDSPProxyManager::getInstance();
            // Checked before the factory is touched, so this early return leaves the registration
            // as it was and the caller falls back to filing a proxy itself.
            if (manager.XfindDSPProxy (deviceId, parameterId.XgetPackedID()) != nullptr)
                return nullptr;
            // The key's own constructor is kept and put back straight after the one call. Without
            // that, later proxies of this class would be recording ones too, in other tests as
            // well. Nothing returns between the two steps, so it is restored even when the manager
            // made nothing.
            const auto saved = XObjectFactory::XgetConstructor (key);
            XObjectFactory::XregisterClass<Made> (key);
            auto* made = dynamic_cast<Result*> (manager.XobtainDSPProxy (deviceId, &parameterId));
            XObjectFactory::XregisterConstructor (key, saved);
            return made;
        }
    }

    ScopedFakeDSPProxies::~ScopedFakeDSPProxies()
    {
        // Removal goes by pair and not by pointer, so it takes whatever proxy stands under the
        // pair by then.
        for (auto& [deviceId, key] : filed)
            XDSPProxyManager::getInstance().XremoveDSPProxy (deviceId, key);
    }

    FakeDSPProxy* ScopedFakeDSPProxies::add (juce::int64 deviceId, XDSPParameterID& parameterId, const juce::var& value)
    {
        const auto key = parameterId.XgetPackedID();
        XClassKey proxyClass {};
        // Falls through to filing in two cases: the id belongs to no other maker, or madeByManager
        // gave null, for instance because the pair was filed already.
        if (otherMakersProxyClass (parameterId, proxyClass))
            if (auto* made = madeByManager<MadeFakeDSPProxy, FakeDSPProxy> (proxyClass, deviceId, parameterId))
            {
                made->XsetValueFromNetwork (value);
                filed.emplace_back (deviceId, key);
                return made;
            }
        return addWithKey (deviceId, key, value);
    }

    FakeDSPProxy* ScopedFakeDSPProxies::addWithKey (juce::int64 deviceId, juce::int64 key, const juce::var& value)
    {
        auto proxy = std::make_unique<FakeDSPProxy> (value);
        // The pointer is taken before the move, which leaves the unique_ptr empty.
        auto* result = proxy.get();
        XDSPProxyManager::getInstance().XfileDSPProxy (deviceId, key, std::move (proxy));
        filed.emplace_back (deviceId, key);
        return result;
    }

    FakeDSPBernowProxy* ScopedFakeDSPProxies::addBernow (juce::int64 deviceId, XDSPParameterID& parameterId,
                                                         const juce::var& value, int dataTypeCode)
    {
        const auto key = parameterId.XgetPackedID();
        if (auto* made = madeByManager<FakeDSPBernowProxy, FakeDSPBernowProxy> (XClassKey::XDSPBernowProxy, deviceId,
                                                                                parameterId))
        {
            // The type code goes in before the value, so the value arrives with the test's code in
            // force and not the one left by the manager's initialisation.
            made->setDataType (dataTypeCode);
            made->XsetValueFromNetwork (value);
            filed.emplace_back (deviceId, key);
            return made;
        }
        auto proxy = std::make_unique<FakeDSPBernowProxy> (value, dataTypeCode);
        // The proxy's own copy of the id (what makes a parameter subscribable), then the given data type.
        proxy->XinitializeDSPProxyObject (&parameterId);
        // Given to the constructor already, but set again so that the test's code is the last one
        // written, whatever the initialisation did with it.
        proxy->setDataType (dataTypeCode);
        auto* result = proxy.get();
        XDSPProxyManager::getInstance().XfileDSPProxy (deviceId, key, std::move (proxy));
        filed.emplace_back (deviceId, key);
        return result;
    }

    XDSPProxy* ScopedFakeDSPProxies::obtain (juce::int64 deviceId, XDSPParameterID& parameterId, const juce::var& value)
    {
        auto* proxy = XDSPProxyManager::getInstance().XobtainDSPProxy (deviceId, &parameterId);
        // Nothing is noted in filed here, as there is no proxy to remove.
        if (proxy == nullptr)
            return nullptr;
        proxy->XsetValueFromNetwork (value);
        filed.emplace_back (deviceId, parameterId.XgetPackedID());
        return proxy;
    }

    void ScopedFakeDSPProxies::forgetAtEnd (juce::int64 deviceId, juce::int64 key)
    {
        // Only notes the pair and asks the manager nothing, so it may be called before the code
        // under test has made the proxy.
        filed.emplace_back (deviceId, key);
    }
}
