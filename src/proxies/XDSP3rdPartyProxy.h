#pragma once
#include "proxies/XDSPProxy.h"

class X3rdPartyService;
class XDSP3rdPartyParameterID;

// The parameter proxy of a control that drives another maker's device with
// raw commands the user typed (parameter ids of class XDSP3rdPartyParameterID,
// object type 310002). A write sends the id's write command with the value
// encoded at its place and the checksum written in, over the id's TCP or
// UDP; a read sends the read command over TCP and takes the value out of the
// reply. The DSP proxy manager reads these proxies periodically. A parameter
// whose read is disabled counts as received from the start and is never read.
//
// Writes follow the frame of every parameter proxy (XDSPProxy.h): spaced by
// the control's delay or 100 ms, 200 ms after a send, then a change message.
// A value that cannot be encoded at its place is not sent: the job logs,
// fails and leaves the value pending (state 3), as after a failed send.
class XDSP3rdPartyProxy : public XDSPProxy
{
public:
    XDSP3rdPartyProxy();
    ~XDSP3rdPartyProxy() override;

    // Use count 0; keeps a copy of a 3rd-party id (any other is refused with
    // a line); read disabled marks the value received.
    void XinitializeDSPProxyObject (const XDSPParameterID* parameterId) override;
    // These devices have no device record.
    XDeviceID* XobtainDeviceID() override { return nullptr; }
    void XclearDeviceID() override { deviceRecord = nullptr; }
    // The command texts are the base's (none).

    // The service the proxies and test processors send through (tests: one
    // of their own; null: the process-wide one again).
    static X3rdPartyService* XgetService();
    static void xuseServiceForTests (X3rdPartyService* service);

    // The write command for a value as the write job sends it: the value's
    // integer at its place when the place fits the command, then the
    // checksum (a place that does not fit leaves the bytes as they are).
    // False when the value could not be encoded at a place that fits.
    static bool XbuildWriteCommand (const XDSP3rdPartyParameterID& id, bool withValue, int value,
                                    juce::MemoryBlock& command);

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;

private:
    XDSP3rdPartyParameterID* xownId() const;

    juce::CriticalSection sendLock;   // serialises this proxy's reads and writes
};
