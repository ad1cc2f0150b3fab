#pragma once
#include "core/Juce.h"

class XKovraDeviceID;

// How the serial-to-Ethernet adapter service reports an adapter to its owner
// (the adapter proxy manager). Called on the service's receiving thread, for
// each listener from the last registered to the first.
class XKovraDeviceServiceListener
{
public:
    virtual ~XKovraDeviceServiceListener() = default;

    // An adapter's description; the record lives for the call only.
    virtual void XDeviceInfoReceived (juce::uint64 deviceId, XKovraDeviceID& record, bool online) = 0;
};
