#pragma once
#include "core/Juce.h"
#include <memory>

class XDSPParameterID;

// The online counterpart of one device parameter: the value the device holds
// (or the user's value on its way to it), guarded by the proxy's own lock.
// Whoever reads the value from another thread's proxy takes the lock for the
// copy and holds it for nothing else:
//
//     juce::var value;
//     { const juce::ScopedLock sl (proxy.XgetLock()); value = proxy.XgetValueField(); }
//
// A user value goes to the device through XupdateNetwork, which keeps at most
// one write job queued: a newer value replaces the pending one.
//
// Proxies are made, filed and deleted by the DSP proxy manager
// (XDSPProxyManager.h); the family kinds that send and read values derive
// from this class.
class XDSPProxy
{
public:
    // Where the value stands between the user, the proxy and the device.
    enum XState
    {
        XSTATE_IDLE = 0,
        XSTATE_WRITE_QUEUED = 1,       // the value is a user value waiting for its job
        XSTATE_APPLYING_DEVICE_VALUE = 2,
        XSTATE_SENDING = 3             // the job has taken the value and is sending it
    };

    XDSPProxy();
    virtual ~XDSPProxy();

    XDSPProxy (const XDSPProxy&) = delete;
    XDSPProxy& operator= (const XDSPProxy&) = delete;

    // Guards the value and the state.
    const juce::CriticalSection& XgetLock() const { return lock; }

    // The value field itself: read it only while holding XgetLock().
    const juce::var& XgetValueField() const { return value; }

    // A copy of the value, taken while the lock is held.
    juce::var XcopyValue() const
    {
        const juce::ScopedLock sl (lock);
        return value;
    }

    int XgetState() const
    {
        const juce::ScopedLock sl (lock);
        return state;
    }

    // Takes the parameter this proxy stands for; the kinds keep their own
    // copy of an id of their family. Nothing here.
    virtual void XinitializeDSPProxyObject (const XDSPParameterID* parameterId);

    // The proxy's own copy of its parameter id, or null.
    const XDSPParameterID* XgetParameterID() const { return parameterId.get(); }

    // A user value for the device. Unless forced, a value of the stored
    // value's type that compares equal to it changes nothing. Otherwise, when
    // a job is already queued, the new value replaces the pending one; while
    // a device value is being applied it is dropped; else it becomes the
    // value and one write job is queued. True, except when no worker could be
    // had for a job ("XDSPProxy->XupdateNetwork: Cannot get processor.", the
    // value stays pending).
    virtual bool XupdateNetwork (const juce::var& newValue, bool force);

protected:
    // Queues one write job of the pending value on a proxy worker; false when
    // no worker can be had. This build has no worker pool: no job is queued.
    virtual bool xqueueWriteJob();

    juce::CriticalSection lock;
    juce::var value;   // void until a value was applied
    int state = XSTATE_IDLE;
    std::unique_ptr<XDSPParameterID> parameterId;
};
