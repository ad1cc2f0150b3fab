#pragma once
#include "proxies/XBaseProxy.h"
#include <atomic>
#include <functional>
#include <memory>

class XDSPParameterID;
class XDSPUnusedProxyList;
class XDeviceID;

// The online counterpart of one device parameter: the value the device holds
// (or the user's value on its way to it), guarded by the proxy's own lock.
// Whoever reads the value from another thread's proxy takes the lock for the
// copy and holds it for nothing else:
//
//     juce::var value;
//     { const juce::ScopedLock sl (proxy.XgetLock()); value = proxy.XgetValueField(); }
//
// or simply proxy.XcopyValue().
//
// A user value goes to the device through XupdateNetwork, which keeps at most
// one write job (remote command 100 on a pool worker) queued: a newer value
// replaces the pending one, and a value that arrives while the job sends
// queues exactly one further job. Device values (XsetValueFromNetwork) never
// overwrite a user value that is queued or being sent. Each change of the
// value posts a change message; listeners read the value on the message
// thread. The lock is never held while sending, sleeping or posting.
//
// Remote commands reach a parameter proxy only through a worker loaded with
// 100 (write) or 101 (read); XprocessRemoteCommand is refused. The family
// kinds (XDSPBernowProxy, ...) do the sending and reading in xDSPWrite and
// xDSPRead, writes through the frame of xrunWriteJob. Proxies are made, filed
// and deleted by the DSP proxy manager (XDSPProxyManager.h).
class XDSPProxy : public XBaseProxy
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

    static constexpr int XCOMMAND_WRITE = 100;
    static constexpr int XCOMMAND_READ = 101;
    static constexpr int XMIN_WRITE_SPACING_MS = 100;
    static constexpr int XMAX_NETWORK_DELAY_MS = 2000;
    static constexpr int XAFTER_WRITE_WAIT_MS = 200;

    XDSPProxy();
    ~XDSPProxy() override;

    // State 0, value void, parameter id deleted, device record forgotten,
    // value not received, offline, root object fields reset.
    void XobjectInitialize() override;

    // Counted holders (bound controls and running commands). A release that
    // takes the count to 0 or below sets it to 0, raises the DSP proxy
    // manager's proxy-released flag and notes the proxy in its unused list.
    void XacquireProxy() override;
    void XreleaseProxy() override;
    // A queued command or a value on its way gave the proxy back: when nobody
    // holds the proxy, the released flag is raised and the proxy noted again,
    // since a reaping pass meanwhile had to leave the proxy filed.
    void XgiveBackQueuedUse() override;
    // The manager, before it files the proxy (never afterwards): the list the
    // proxy notes itself in whenever it may have fallen out of use, with the
    // device and key it is filed under. An unfiled proxy notes nowhere.
    void XsetUnusedList (std::shared_ptr<XDSPUnusedProxyList> list, juce::int64 deviceId, juce::int64 key);

    // Refused for every mode and argument count: "XDSPProxy->
    // XprocessRemoteCommand: DSPProxy does not support this calling method!", false.
    bool XprocessRemoteCommand (int mode, int command, XArg, XArg, XArg, XArg, XArg, XArg, XArg, XArg) override;
    bool XprocessRemoteCommand (int mode, int command, XArg, XArg, XArg, XArg, XArg, XArg, XArg) override;
    bool XprocessRemoteCommand (int mode, int command, XArg, XArg, XArg, XArg, XArg, XArg) override;
    bool XprocessRemoteCommand (int mode, int command, XArg, XArg, XArg, XArg, XArg) override;
    bool XprocessRemoteCommand (int mode, int command, XArg, XArg, XArg, XArg) override;
    bool XprocessRemoteCommand (int mode, int command, XArg, XArg, XArg) override;
    bool XprocessRemoteCommand (int mode, int command, XArg, XArg) override;
    bool XprocessRemoteCommand (int mode, int command, XArg) override;
    bool XprocessRemoteCommand (int mode, int command) override;

    // Without arguments: 100 runs xDSPWrite, 101 xDSPRead, both true whatever
    // their outcome; any other number is refused with a line and false. With
    // arguments: the base's unknown command.
    using XBaseProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (int command) override;

    // A change posts a change message; going offline also clears the value
    // received flag. True only when the flag changed.
    bool XsetOnlineFlag (bool online) override;

    // Takes the parameter this proxy stands for: use count 0; the kinds also
    // keep their own copy of an id of their family.
    virtual void XinitializeDSPProxyObject (const XDSPParameterID* parameterId);
    // The device's identity record (cached once found), or null.
    virtual XDeviceID* XobtainDeviceID() = 0;
    // Forgets the cached record; the next send looks it up again.
    virtual void XclearDeviceID() = 0;
    // Counts one subscriber more (true) or one less of a value the device
    // pushes; the kinds without subscriptions do nothing (XDSPBernowProxy).
    virtual void XsetSubscription (bool) {}

    // A user value with the control's network delay: the delay is kept for
    // the write spacing when it lies in 100..2000 ms, else -1; then the
    // two-argument form.
    virtual bool XupdateNetwork (const juce::var& newValue, bool force, int networkDelay);
    // A user value for the device. Unless forced, a value of the stored
    // value's type that compares equal to it changes nothing. Otherwise, when
    // a job is already queued, the new value replaces the pending one; while
    // a device value is being applied it is dropped; else it becomes the
    // value and one write job is queued. True, except when no worker could be
    // had for a job ("XDSPProxy->XupdateNetwork: Cannot get processor.", the
    // state stays 1).
    virtual bool XupdateNetwork (const juce::var& newValue, bool force);
    // A value read from or pushed by the device. An equal value of the same
    // type changes nothing. Idle: stored with a change message; while another
    // device value is applied: replaces it; while a user value is queued or
    // being sent: ignored. True.
    virtual bool XsetValueFromNetwork (const juce::var& newValue);
    // The value a device's text stands for: here a decimal integer; the
    // kinds with typed parameters convert by their data type.
    virtual juce::var XvalueOfDeviceText (const juce::String& text) const { return text.getIntValue(); }
    // The text of the device command that would write the value / read the
    // parameter; here a line and an empty text.
    virtual void XobtainDSPWriteCommandString (const juce::var& value, juce::String& text);
    virtual void XobtainDSPReadCommandString (juce::String& text);

    // Under the lock: with a write queued, copies the value out, state 3, true.
    bool XtakePendingValue (juce::var& pending);
    // Under the lock: from state 0 or 3 back to 0, true; in 1 or 2 false.
    bool XfinishWrite();
    // Marks the value as received from the device (change message on the
    // first mark after creation or after going offline).
    void XsetValueReceived();
    bool XisValueReceived() const { return xvalueReceived.load(); }
    // Queues a read job (command 101) on a pool worker: true. Without a
    // worker: "XDSPProxy->XreadProxyDSPValueFromNetwork: Cannot get
    // processor.", false.
    bool XreadProxyDSPValueFromNetwork();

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
    // The proxy's own copy of its parameter id, or null.
    const XDSPParameterID* XgetParameterID() const { return parameterId.get(); }

    bool XisInUse() const { return useCount.load() > 0; }
    int XgetUseCount() const { return useCount.load(); }
    // The kept network delay in milliseconds, or -1.
    int XgetNetworkDelay() const { return networkDelay.load(); }
    // Milliseconds since the epoch (the system clock) of the last write, 0 before any.
    juce::int64 XgetLastWriteTime() const { return lastWriteTime.load(); }
    // Ready: the proxy holds the device's value (the value-received mark).
    bool XisReady() const { return xvalueReceived.load(); }
    // The mark that a control listens to the change messages.
    void XsetControlListening (bool on) { xcontrolListening = on; }
    bool XisControlListening() const { return xcontrolListening.load(); }

protected:
    // The work of the write job (command 100) and the read job (101).
    virtual bool xDSPWrite() = 0;
    virtual bool xDSPRead() = 0;

    // Queues one write job (command 100) on a pool worker; false when no
    // worker can be had or its thread would not start.
    virtual bool xqueueWriteJob();
    // Queues one read job (command 101) the same way.
    virtual bool xqueueReadJob();

    // The frame every kind's write job follows. Spacing S: the network delay
    // when above 100 ms, else 100 ms; when the last write lies less than S
    // back, sleeps the whole S. Then stamps the write time and takes the
    // pending value (nothing pending: true) and sends it, one job of the
    // proxy at a time from the take to the end of the send. A failed send
    // returns false and leaves state 3; a send that succeeded waits 200 ms,
    // finishes the write and posts a change message when the write
    // finished. Sleeps and times come from XClock.
    bool xrunWriteJob (const std::function<bool (const juce::var&)>& send);
    // The spacing and time stamp of that frame alone, for kinds whose jobs
    // check more before they take the pending value.
    void xwaitWriteSpacing();

private:
    // What every value a device pushes touches, declared first so that it
    // shares the cache lines of the base's counts and online flag and of the
    // lock and value below (a push to a proxy long out of the cache then
    // misses on as few lines as can be). Written by workers, service
    // threads and the message thread without the lock.
    std::atomic<int> useCount { 0 };
    std::atomic<bool> xvalueReceived { false };

protected:
    juce::CriticalSection lock;
    juce::var value;   // void until a value was applied
    int state = XSTATE_IDLE;
    std::unique_ptr<XDSPParameterID> parameterId;
    std::atomic<XDeviceID*> deviceRecord { nullptr };   // not owned; cached by XobtainDeviceID, cleared by the manager

private:
    bool xqueueJob (int command);
    static bool xrefuseRemoteCommand();

    // Set once before filing, read by any thread after.
    std::shared_ptr<XDSPUnusedProxyList> unusedList;
    juce::int64 filedDevice = 0;
    juce::int64 filedKey = 0;
    // Written by workers, service threads and the message thread without the lock.
    std::atomic<juce::int64> lastWriteTime { 0 };
    std::atomic<int> networkDelay { -1 };
    // Held by a write job from taking the pending value to the end of its
    // send, so that the values of one parameter leave in the order taken.
    juce::CriticalSection writeOrderLock;
    std::atomic<bool> xcontrolListening { false };
};
