#pragma once
#include "proxies/XBaseProxy.h"
#include <atomic>
#include <memory>

class XDeviceID;

// The online counterpart of one device found on the network: it owns the
// device's identity record (the id, name, model and addresses the device
// reports), knows whether the device is online and carries the small state
// the device views show (status value, push flag, progress counters). Its
// family's proxy manager makes it through the object factory with the
// identity record as creator and owns it; a physical device
// (devices/XPhysicalDevice) reads it and follows its action messages.
//
// Action messages are one-letter texts ("b" the status value changed, "c"
// the online flag, ...); listeners compare the text and re-read the proxy.
//
// The online flag, the status value and the push flag may be set from a
// network thread or a worker and read on the message thread; the identity
// record is replaced only on the message thread.
class XDeviceProxy : public XBaseProxy
{
public:
    static constexpr int XDEFAULT_NETWORK_VIEW_ID = 410000;

    // Takes ownership of the record (may be null).
    explicit XDeviceProxy (XDeviceID* identity);
    ~XDeviceProxy() override;

    // Clears the online flag; countdown -1, status value 0.
    void XobjectInitialize() override;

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
    // Whether the device asks for a password, and whether this proxy has
    // logged in; the older family's proxy answers both, other proxies say no.
    virtual bool XisPasswordProtected() const { return false; }
    virtual bool XisLoggedIn() const { return false; }

    // The identity record; null when the proxy was made without one.
    XDeviceID* XgetDeviceID() const { return xidentity.get(); }

    // --- plain state -------------------------------------------------------------------------
    // The status value (for the DSP and panel proxies 1 in step, 2 failed, 3
    // no design); every change is announced with "b". True when it changed.
    bool XsetStatusValue (int status);
    int XgetStatusValue() const { return xstatus.load(); }
    // Set while a firmware load or design push runs.
    void XsetPushInProgress (bool running) { xpushInProgress = running; }
    bool XisPushInProgress() const { return xpushInProgress.load(); }
    // Seconds (network ticks) left before the device is taken as offline; -1 offline.
    void XsetHeartbeatCountdown (int seconds) { xcountdown = seconds; }
    int XgetHeartbeatCountdown() const { return xcountdown.load(); }
    // Extra seconds added to the offline tolerance when the countdown is renewed.
    void XsetOnlineGrace (int seconds) { xgrace = seconds; }
    int XgetOnlineGrace() const { return xgrace.load(); }
    // Steps of the running operation and those done, for the progress display.
    void XsetProgressSteps (int total, int done)
    {
        xstepTotal = total;
        xstepsDone = done;
    }
    int XgetProgressStepTotal() const { return xstepTotal.load(); }
    int XgetProgressStepsDone() const { return xstepsDone.load(); }

private:
    std::unique_ptr<XDeviceID> xidentity;
    std::atomic<int> xcountdown { -1 };
    std::atomic<int> xgrace { 0 };
    std::atomic<int> xstatus { 0 };
    std::atomic<bool> xpushInProgress { false };
    std::atomic<int> xstepTotal { 0 };
    std::atomic<int> xstepsDone { 0 };
};
