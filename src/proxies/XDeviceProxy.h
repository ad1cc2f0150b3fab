#pragma once
#include "net/XNetworkTimerListener.h"
#include "proxies/XBaseProxy.h"
#include <array>
#include <atomic>
#include <memory>

class XDeviceID;

// The online counterpart of one device found on the network: it owns the
// device's identity record (the id, name, model and addresses the device
// reports), decides whether the device is online by counting down between
// reports on the network tick, and carries the small state the device views
// show (status value, push flag, progress, alert flags, status word). Its
// family's proxy manager makes it through the object factory with the
// identity record as creator and owns it; a physical device
// (devices/XPhysicalDevice) reads it and follows its action messages.
//
// Presence: every report that the device is online renews a countdown of
// grace + the offline tolerance setting (seconds); the proxy is on the
// network tick exactly while the device is online, and the tick that finds
// the countdown spent sends it offline:
//
//     proxy->XsetDeviceOnlineStatus (true);   // heartbeat: online, countdown renewed
//
// Action messages are one-letter texts from one table of 42 (XACTION_TEXTS:
// "a" to "z", then "A" to "P"), each naming one kind of change; listeners
// compare the text and re-read the proxy. Sent here: "a" the device id
// changed, "b" the status value, "d" the name, "e" the status word, "f" the
// progress or the alert flags. They are delivered on the message thread.
//
// The online flag, countdown, status value, push flag and progress counters
// may be set from a network thread or a worker and read anywhere (atomics).
// The identity record has no lock of its own: it is changed in place (so a
// pointer to it stays valid for the proxy's life) under the framework's
// message-thread lock, where the views read it.
class XDeviceProxy : public XBaseProxy,
                     public XNetworkTimerListener
{
public:
    static constexpr int XDEFAULT_NETWORK_VIEW_ID = 410000;
    static constexpr int XNUM_ACTIONS = 42;

    // The texts of every device proxy's action messages, in their fixed order.
    static constexpr std::array<const char*, XNUM_ACTIONS> XACTION_TEXTS {
        "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",
        "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P"
    };
    // Indexes into the table of the messages this class and the landed
    // families send.
    enum XAction
    {
        XACTION_DEVICE_ID = 0,      // "a"
        XACTION_STATUS_VALUE = 1,   // "b"
        XACTION_ONLINE = 2,         // "c"
        XACTION_NAME = 3,           // "d"
        XACTION_STATUS_WORD = 4,    // "e"
        XACTION_PROGRESS = 5,       // "f"
        XACTION_TCP_TEST = 6,       // "g"
        XACTION_UDP_TEST = 7,       // "h"
        XACTION_UPGRADING = 9,      // "j"
        XACTION_DEVICE_DATA = 10,   // "k" (cards, time settings)
        XACTION_USB_STATUS = 11,    // "l"
        XACTION_USB_DONE = 12,      // "m"
        XACTION_USB_FAILED = 13,    // "n"
        XACTION_DEVICE_CLOCK = 14,  // "o"
        XACTION_DANTE_ONLINE = 16   // "q"
    };

    // Takes ownership of the record (may be null); grace 0, no online check
    // running, progress counters 0.
    explicit XDeviceProxy (XDeviceID* identity);
    // Leaves the network tick, then deletes the record.
    ~XDeviceProxy() override;

    // Clears the online flag; countdown -1, status value 0.
    void XobjectInitialize() override;

    // --- identity ---------------------------------------------------------------------------
    // Copies a record that differs (the record's own equality) into the held
    // one, in full, and sends "a" when the id changed, then "d" when the name
    // changed: true. An equal record (or no held record): false, nothing sent.
    // While a command of this proxy runs (it reads the held record on its
    // thread) nothing is copied: false, and the device's next report, which
    // still differs, brings the change. Overrides that read or write the held
    // record take xidentityWriteScope first.
    virtual bool XupdateDeviceID (const XDeviceID& record);
    // The device took this name from one of this proxy's writes (a design
    // push ends with one). The device reports it only in a fresh information
    // reply, which is not read while its control connection stays open, so
    // the held record takes the name now and "d" is sent: the views show the
    // name the device has. The same name, no record, or a record another
    // thread is reading: nothing.
    void XnoteNameWrittenToDevice (const juce::String& name);
    // MODEL_NAME of the identity record; empty without one.
    virtual juce::String XgetDeviceModelName() const;
    // Whether the device is reached across a wide-area network; false here.
    virtual bool XisRemoteDevice() const { return false; }
    // The record's addresses (6 bytes for the MAC, 4 for the others); null
    // without a record.
    virtual const juce::uint8* XgetDeviceMAC() const;
    virtual juce::String XgetDeviceIPText() const;
    virtual const juce::uint8* XgetDeviceIP() const;
    virtual const juce::uint8* XgetDeviceSubnetMask() const;
    virtual const juce::uint8* XgetDeviceGateway() const;
    virtual bool XisDeviceDHCP() const;
    // The view id of the device's network-view tile; 410000 (the generic tile) here.
    virtual int XgetNetworkViewId() const { return XDEFAULT_NETWORK_VIEW_ID; }
    // The image resource key of the device's tile.
    virtual juce::String XgetDeviceImageKey() const { return "device_default_png"; }
    // SERIAL_NO of a main-family record; empty for any other.
    virtual juce::String XgetDeviceSerialNumber() const;
    // VERSION of the record; empty without one.
    virtual juce::String XgetDeviceVersion() const;
    // The version text shown to the user; the families compose richer ones.
    virtual juce::String XgetFirmwareVersionText() { return XgetDeviceVersion(); }
    // The count of IO points of a type and direction (0 in, 1 out); 0 here.
    virtual int XgetIODimension (int ioType, int direction) const;

    // --- presence ---------------------------------------------------------------------------
    // A report of the device's state. A change to offline logs (DEBUG) "Go
    // OFFLINE", leaves the tick and sets the countdown to -1; a change to
    // online logs "Go ONLINE" and joins the tick; every online report renews
    // the countdown to grace + the offline tolerance setting. The tick is
    // joined and left only while the network timer manager exists.
    virtual void XsetDeviceOnlineStatus (bool online);
    // Marks the device as reached across a wide-area network; nothing here.
    virtual void XsetRemoteDevice (bool) {}
    // Stores a new status word in the record and sends "e": true. The same
    // word, or no record: false, nothing sent.
    virtual bool XsetDeviceStatusFlags (juce::uint32 statusWord);

    // The network tick: counts down once; a countdown already at 0 or below
    // sends the device offline.
    void timerCallback() override;

    // Whether the device asks for a password, and whether this proxy has
    // logged in; the older family's proxy answers both, other proxies say no.
    virtual bool XisPasswordProtected() const { return false; }
    virtual bool XisLoggedIn() const { return false; }

    // The identity record; null when the proxy was made without one.
    XDeviceID* XgetDeviceID() const { return xidentity.get(); }
    // Whether the record's model name equals the given record's.
    bool XisSameModel (const XDeviceID& record) const;

    // --- online check guard -----------------------------------------------------------------
    // Marks an online check as running: true. While one runs: the warning
    // "--- Online checking already in progress! Skip this one." and false.
    bool xstartOnlineCheckProcess();
    // Clears the mark; false.
    bool xstopOnlineCheckProcess();
    bool XisOnlineCheckRunning() const;
    // Waits until no other check of this device runs, then marks this one
    // running. For a check whose outcome counts (a push's read-back, the
    // online command): one that only found another running would report that
    // one's outcome, unknown to it, as its own.
    void xwaitToStartOnlineCheckProcess();
    // Its poll (ms).
    static constexpr int XCHECK_WAIT_POLL_MS = 20;

    // --- progress and alert flags -----------------------------------------------------------
    // A service's progress report. A finished step counts one more step done:
    // the last step (or any step without a step total) clears the record's
    // progress, another shows done / total. A fraction within a step shows
    // (done + fraction) / total, or the fraction itself without a total. The
    // text and fraction go to the record with alert bit 0 set, and "f" is
    // sent. False without a record, nothing sent.
    bool XupdateLocalProgress (bool stepDone, const juce::String& text, double fraction);
    // Sets the bits in the record's alert flags when none of them is set, or
    // clears them when any is set; "f" is sent either way: true. False
    // without a record.
    bool XsetDeviceStatusBits (juce::uint32 bits, bool set);

    // --- plain state ------------------------------------------------------------------------
    // The status value (for the DSP and panel proxies 1 in step, 2 failed, 3
    // no design); every change is announced with "b". True when it changed.
    bool XsetStatusValue (int status);
    int XgetStatusValue() const { return xstatus.load(); }
    // Set while a firmware load or design push runs. A change moves a device's
    // load progress without an "f", so it is counted (XgetUnannouncedProgressChanges).
    void XsetPushInProgress (bool running)
    {
        if (xpushInProgress.exchange (running) != running)
            XnoteUnannouncedProgressChange();
    }
    bool XisPushInProgress() const { return xpushInProgress.load(); }
    // Seconds (network ticks) left before the device is taken as offline; -1 offline.
    void XsetHeartbeatCountdown (int seconds) { xcountdown = seconds; }
    int XgetHeartbeatCountdown() const { return xcountdown.load(); }
    // Extra seconds added to the offline tolerance when the countdown is renewed.
    void XsetOnlineGrace (int seconds) { xgrace = seconds; }
    int XgetOnlineGrace() const { return xgrace.load(); }
    // The changes so far, over every device, of what a device's load progress
    // is read from that no "f" of its proxy announces: the push-in-progress
    // flag, a physical device letting go of its proxy. (The record's progress
    // and alert flags change only through the proxy, which sends "f".) Who
    // keeps devices' progress and updates it at each device's "f" reads them
    // all again when this count moved.
    static juce::uint32 XgetUnannouncedProgressChanges();
    static void XnoteUnannouncedProgressChange();
    // Steps of the running operation and those done, for the progress display.
    void XsetProgressSteps (int total, int done)
    {
        xstepTotal = total;
        xstepsDone = done;
    }
    int XgetProgressStepTotal() const { return xstepTotal.load(); }
    int XgetProgressStepsDone() const { return xstepsDone.load(); }

protected:
    // Broadcasts the table's text of the action.
    void xsendAction (XAction action) { sendActionMessage (XACTION_TEXTS[(size_t) action]); }

    // Commands hold the identity record for reading; a thread that reads it
    // outside a command (the status-word update) holds it the same way.
    void xcommandStarting() override { xidentityLock.enterRead(); }
    void xcommandEnded() override { xidentityLock.exitRead(); }
    juce::ReadWriteLock& xgetIdentityLock() const { return xidentityLock; }
    // The update's hold of the record: taken only when no other thread reads
    // it (the same thread may hold it already); never waits.
    struct XIdentityWriteScope
    {
        explicit XIdentityWriteScope (const XDeviceProxy& proxy);
        bool isLocked() const { return lock.isLocked(); }
        juce::ScopedTryWriteLock lock;
    };

private:
    std::unique_ptr<XDeviceID> xidentity;
    mutable juce::ReadWriteLock xidentityLock;
    std::atomic<int> xcountdown { -1 };
    std::atomic<int> xgrace { 0 };
    std::atomic<int> xstatus { 0 };
    std::atomic<bool> xpushInProgress { false };
    std::atomic<int> xstepTotal { 0 };
    std::atomic<int> xstepsDone { 0 };
    juce::CriticalSection xcheckLock;   // guards xonlineCheckRunning only
    bool xonlineCheckRunning = false;
};
