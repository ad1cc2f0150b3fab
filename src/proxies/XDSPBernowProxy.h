#pragma once
#include "proxies/XDSPProxy.h"

// The parameter proxy of the maker's own processors (parameter ids of class
// XDSPBernowParameterID). Besides the value it knows how the device holds it,
// by data type code: 0 integer, 1 boolean, 2 floating point, 3 text, 4 byte
// block.
class XDSPBernowProxy : public XDSPProxy
{
public:
    XDSPBernowProxy() = default;
    ~XDSPBernowProxy() override = default;

    // Keeps a copy of a maker's parameter id; any other id is refused with
    // "XDSPBernowProxy->XinitializeDSPProxyObject: Invalid DSP Parameter."
    // and the copy held before stays.
    void XinitializeDSPProxyObject (const XDSPParameterID* parameterId) override;
    // The cached device record. Looking the record up through the device
    // proxy managers, and sending and reading through the family services,
    // come with the family's sending: until then no record is found, and
    // every write and read job ends with the "Null device ID object" line
    // (a write leaves its value pending in state 3).
    XDeviceID* XobtainDeviceID() override { return deviceRecord; }
    void XclearDeviceID() override { deviceRecord = nullptr; }

    int XgetDataType() const { return dataType; }

    // Counts the subscribers of the parameter's value: the first subscribes
    // at the device, the last one leaving unsubscribes; an unsubscription
    // without subscribers changes nothing. Message thread.
    void XsetSubscription (bool on);
    int XgetSubscriberCount() const { return subscribers; }

protected:
    // Asks the device to push (or stop pushing) the value. The family's
    // sending is not here yet: nothing goes out.
    virtual void xsubscribeAtDevice (bool) {}

    bool xDSPWrite() override;
    bool xDSPRead() override;

    int dataType = 0;
    int subscribers = 0;
};
