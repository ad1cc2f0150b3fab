#pragma once
#include "core/Juce.h"

// The online counterpart of one device parameter: the value the device holds
// (or the user's value on its way to it), guarded by the proxy's own lock.
// Whoever reads the value from another thread's proxy takes the lock for the
// copy and holds it for nothing else:
//
//     juce::var value;
//     { const juce::ScopedLock sl (proxy.XgetLock()); value = proxy.XgetValueField(); }
//
// Proxies are made, filed and deleted by the DSP proxy manager
// (XDSPProxyManager.h); the family kinds that send and read values derive
// from this class.
class XDSPProxy
{
public:
    XDSPProxy() = default;
    virtual ~XDSPProxy() = default;

    XDSPProxy (const XDSPProxy&) = delete;
    XDSPProxy& operator= (const XDSPProxy&) = delete;

    // Guards the value.
    const juce::CriticalSection& XgetLock() const { return lock; }

    // The value field itself: read it only while holding XgetLock().
    const juce::var& XgetValueField() const { return value; }

    // A copy of the value, taken while the lock is held.
    juce::var XcopyValue() const
    {
        const juce::ScopedLock sl (lock);
        return value;
    }

protected:
    juce::CriticalSection lock;
    juce::var value;   // void until a value was applied
};
