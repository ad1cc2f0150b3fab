#pragma once
#include "core/Juce.h"

class XDorvanDeviceID;

// Reports of the current family's service about devices (the family's proxy
// manager implements it). Every operation gets the 64-bit device id first.
// The operations after XDeviceInfoReceived up to XDeviceUDPTestResponse keep
// their places for device events the service does not report.
class XDorvanDeviceServiceListener
{
public:
    virtual ~XDorvanDeviceServiceListener() = default;

    // 1: every heartbeat meant for this PC.
    virtual void XDeviceHeartBeatReceived (juce::uint64 id, bool& drop, bool& newDevice, bool& refresh) = 0;
    // 2: when a listener answered "new device".
    virtual void XDeviceDiscovered (juce::uint64 id, const juce::String& model, const juce::String& ip,
                                    const juce::String& gateway, const juce::String& subnet, bool dhcp) = 0;
    // 3: the device-information read after a heartbeat failed.
    virtual void XDeviceNetworkInfoUpdate (juce::uint64 id, const juce::String& ip, const juce::String& gateway,
                                           const juce::String& subnet, bool dhcp) = 0;
    // 4: after every accepted heartbeat and every keep-alive answer.
    virtual void XDeviceStatusReceived (juce::uint64 id, juce::int32 status) = 0;
    // 5: progress of the transfers.
    virtual void XDeviceLocalProgressUpdate (juce::uint64 id, bool begin, bool end, const juce::String& text, double fraction) = 0;
    // 6: a complete device-information reply.
    virtual void XDeviceInfoReceived (juce::uint64 id, XDorvanDeviceID& record, bool first, bool second) = 0;
    // 7-11: not reported.
    virtual void XDeviceEvent7 (juce::uint64) {}
    virtual void XDeviceEvent8 (juce::uint64) {}
    virtual void XDeviceEvent9 (juce::uint64) {}
    virtual void XDeviceEvent10 (juce::uint64) {}
    virtual void XDeviceEvent11 (juce::uint64) {}
    // 12: a device answered this PC's UDP test.
    virtual void XDeviceUDPTestResponse (juce::uint64 id) = 0;
    // 13: every update frame from the device.
    virtual void XDeviceUpdateReceived (juce::uint64 id) = 0;
};

// Values pushed by devices, and the subscriptions to renew (the DSP proxy
// manager implements it).
class XDorvanDSPServiceListener
{
public:
    virtual ~XDorvanDSPServiceListener() = default;

    // 1: one segment of an update: the path's juce::String::hashCode64 and the value text.
    virtual void XDSPValueUpdateReceived (juce::uint64 id, juce::int64 pathHash, const juce::String& value) = 0;
    // 2: adds the paths subscribed on the device; none by default.
    virtual void XgetDSPSubscriptions (juce::uint64 id, juce::StringArray& paths) { juce::ignoreUnused (id, paths); }
};

// Commands a device may send to this PC over UDP. Only the reset (6) and the
// network set-up (7) are reported; the others keep their places.
class XDorvanControlCommandListener
{
public:
    virtual ~XDorvanControlCommandListener() = default;

    virtual void XcontrolCommand1() {}
    virtual void XcontrolCommand2() {}
    virtual void XcontrolCommand3() {}
    virtual void XcontrolCommand4() {}
    virtual void XcontrolCommand5() {}
    // 6
    virtual void XdeviceResetRequested() = 0;
    // 7
    virtual void XethernetSetupRequested (const juce::uint8* ip, const juce::uint8* gateway, const juce::uint8* subnet,
                                          bool dhcp, const juce::uint8* dns) = 0;
    virtual void XcontrolCommand8() {}
    virtual void XcontrolCommand9() {}
    virtual void XcontrolCommand10() {}
    virtual void XcontrolCommand11() {}
    virtual void XcontrolCommand12() {}
};
