#pragma once
// Parameter proxies for chosen parameters of chosen devices, in the
// process-wide DSP proxy manager for the life of the object and removed
// again afterwards, so that the code under test finds them exactly as it
// would find the proxies of an online device. The maker's proxies
// (addBernow, obtain) and those of other makers' ids (add) are made by the
// manager itself; recording proxies under a key of the test's choosing
// (addWithKey), or for an id the manager makes no proxy of this kind for
// (add with a maker's or plain id), are filed.
//
// Each fake records every value handed to XupdateNetwork, with its force
// flag and kept network delay, and then lets the real proxy take it; a write
// or read job it is asked to queue is counted (and stays queued: nothing
// reaches a device); online and ready are set as a device leaves them, with a
// change message. Subscriptions at the device are counted. When a test
// runs the jobs itself (XperformRemoteCommand 100 or 101), a write goes
// through the real write frame and its sent value is recorded, and a read
// applies the value the test put in `deviceValue` as the device's.
#include <functional>
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include <utility>
#include <vector>

class XDSPParameterID;
class XDeviceID;

namespace morixtest::fakes
{
    // One call of XupdateNetwork, with the network delay the proxy kept for
    // the write (-1: its default spacing).
    struct HandedValue
    {
        juce::var value;
        bool force = false;
        int delay = -1;
    };

    template <class ProxyKind>
    class RecordingDSPProxy : public ProxyKind
    {
    public:
        explicit RecordingDSPProxy (const juce::var& initial) { setValue (initial); }

        // Sets the value as the device would have it (under the proxy's lock).
        void setValue (const juce::var& newValue)
        {
            const juce::ScopedLock sl (this->lock);
            this->value = newValue;
        }

        bool XupdateNetwork (const juce::var& newValue, bool force) override
        {
            {
                const juce::ScopedLock sl (recordLock);
                handed.push_back ({ newValue, force, this->XgetNetworkDelay() });
            }
            if (onHanded)
                onHanded();
            return ProxyKind::XupdateNetwork (newValue, force);
        }

        // Called at each hand-over, before the proxy takes the value.
        std::function<void()> onHanded;

        std::vector<HandedValue> handedValues() const
        {
            const juce::ScopedLock sl (recordLock);
            return handed;
        }

        int queuedWriteJobs() const
        {
            const juce::ScopedLock sl (recordLock);
            return queuedJobs;
        }

        std::vector<juce::var> sentValues() const
        {
            const juce::ScopedLock sl (recordLock);
            return sent;
        }

        XDeviceID* XobtainDeviceID() override { return this->deviceRecord; }
        void XclearDeviceID() override { this->deviceRecord = nullptr; }
        void setDeviceRecord (XDeviceID* record) { this->deviceRecord = record; }

        juce::var deviceValue;   // what a read job finds on the device

        // Online and ready as a device would leave them, then a change message.
        void setOnlineAndReady (bool online, bool ready)
        {
            if (! ready)
                this->XsetOnlineFlag (false);   // going offline clears ready
            this->XsetOnlineFlag (online);
            if (ready)
                this->XsetValueReceived();
            this->sendChangeMessage();
        }

        // Read jobs the proxy was asked to queue (they stay queued).
        int queuedReadJobs() const
        {
            const juce::ScopedLock sl (recordLock);
            return readJobs;
        }

        void clearRecords()
        {
            const juce::ScopedLock sl (recordLock);
            handed.clear();
            sent.clear();
            queuedJobs = 0;
            readJobs = 0;
        }

    protected:
        bool xqueueWriteJob() override
        {
            const juce::ScopedLock sl (recordLock);
            ++queuedJobs;
            return true;
        }

        bool xqueueReadJob() override
        {
            const juce::ScopedLock sl (recordLock);
            ++readJobs;
            return true;
        }

        bool xDSPWrite() override
        {
            return this->xrunWriteJob ([this] (const juce::var& pending)
            {
                const juce::ScopedLock sl (recordLock);
                sent.push_back (pending);
                return true;
            });
        }

        bool xDSPRead() override
        {
            this->XsetValueFromNetwork (deviceValue);
            this->XsetOnlineFlag (true);
            this->XsetValueReceived();
            return true;
        }

    private:
        juce::CriticalSection recordLock;
        std::vector<HandedValue> handed;
        std::vector<juce::var> sent;
        int queuedJobs = 0;
        int readJobs = 0;
    };

    // A proxy of no particular family.
    using FakeDSPProxy = RecordingDSPProxy<XDSPProxy>;

    // The maker's own proxy, holding its value by the given data type code.
    class FakeDSPBernowProxy : public RecordingDSPProxy<XDSPBernowProxy>
    {
    public:
        // As the object factory makes it for the manager: no value yet.
        FakeDSPBernowProxy() : RecordingDSPProxy<XDSPBernowProxy> (juce::var()) {}
        FakeDSPBernowProxy (const juce::var& initial, int dataTypeCode)
            : RecordingDSPProxy<XDSPBernowProxy> (initial)
        {
            dataType = dataTypeCode;
        }

        void setDataType (int code) { dataType = code; }

        // Subscriptions (+1) and unsubscriptions (-1) sent to the device, in order.
        std::vector<int> deviceSubscriptions;

    protected:
        void xsubscribeAtDevice (bool on) override { deviceSubscriptions.push_back (on ? 1 : -1); }
    };

    class ScopedFakeDSPProxies
    {
    public:
        ScopedFakeDSPProxies() = default;
        ~ScopedFakeDSPProxies();

        ScopedFakeDSPProxies (const ScopedFakeDSPProxies&) = delete;
        ScopedFakeDSPProxies& operator= (const ScopedFakeDSPProxies&) = delete;

        // A recording proxy holding the value under the device and the id's
        // freshly computed packed key (XgetPackedID); the manager owns it.
        // For another maker's id (generic, 3rd-party, Corvindale) the manager
        // makes it, as addBernow says, the recording class standing in for
        // that maker's proxy class; any other id's proxy is filed.
        FakeDSPProxy* add (juce::int64 deviceId, XDSPParameterID& parameterId, const juce::var& value);
        // The same under a key the test gives.
        FakeDSPProxy* addWithKey (juce::int64 deviceId, juce::int64 key, const juce::var& value);
        // A maker's proxy made by the manager itself (XobtainDSPProxy: its
        // class by the id, initialised with the id, filed under the id's
        // fresh key, the manager listening when the parameter is subscribable,
        // the older-family device registered), of the recording class in
        // place of the real one for that one call; then the data type code,
        // and the value as the device's (XsetValueFromNetwork). A proxy the
        // code under test had the manager make for the pair before is
        // replaced by a recording one filed as add() files.
        FakeDSPBernowProxy* addBernow (juce::int64 deviceId, XDSPParameterID& parameterId, const juce::var& value, int dataTypeCode);
        // The real proxy the manager makes for the id (null when it makes
        // none for the id's class), valued as the device's.
        XDSPProxy* obtain (juce::int64 deviceId, XDSPParameterID& parameterId, const juce::var& value);

        // Removes from the manager, at the end, a proxy that the code under
        // test had it create for the pair.
        void forgetAtEnd (juce::int64 deviceId, juce::int64 key);

    private:
        std::vector<std::pair<juce::int64, juce::int64>> filed;
    };
}
