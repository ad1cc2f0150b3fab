#pragma once
// Parameter proxies for chosen parameters of chosen devices, filed with the
// process-wide DSP proxy manager for the life of the object and removed
// again afterwards, so that the code under test finds them exactly as it
// would find the proxies of an online device.
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include <utility>
#include <vector>

class XDSPParameterID;

namespace morixtest::fakes
{
    // A proxy whose value a test sets (under the proxy's lock).
    class FakeDSPProxy : public XDSPProxy
    {
    public:
        explicit FakeDSPProxy (const juce::var& initial) { setValue (initial); }

        void setValue (const juce::var& newValue)
        {
            const juce::ScopedLock sl (lock);
            value = newValue;
        }
    };

    class ScopedFakeDSPProxies
    {
    public:
        ScopedFakeDSPProxies() = default;
        ~ScopedFakeDSPProxies();

        ScopedFakeDSPProxies (const ScopedFakeDSPProxies&) = delete;
        ScopedFakeDSPProxies& operator= (const ScopedFakeDSPProxies&) = delete;

        // Files a proxy holding the value under the device and the id's
        // freshly computed packed key (XgetPackedID); the manager owns it.
        FakeDSPProxy* add (juce::int64 deviceId, XDSPParameterID& parameterId, const juce::var& value);
        // The same under a key the test gives.
        FakeDSPProxy* addWithKey (juce::int64 deviceId, juce::int64 key, const juce::var& value);

    private:
        std::vector<std::pair<juce::int64, juce::int64>> filed;
    };
}
