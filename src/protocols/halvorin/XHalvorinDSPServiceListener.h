#pragma once
#include "core/Juce.h"

class XDSPParameterID;

// How DSP values read from older-family processors reach their owner (the DSP
// proxy manager). Called on the thread that read the value: a proxy worker
// after a read, a UDP processor for values a device sends unasked.
class XHalvorinDSPServiceListener
{
public:
    virtual ~XHalvorinDSPServiceListener() = default;

    // The parameter (holding the decoded address) of the device has this value.
    virtual void XDSPHalvorinDataUpdated (juce::uint64 deviceId, XDSPParameterID* parameterId, juce::int32 value) = 0;
    // Sets result to whether the listener holds DSP proxies for the device.
    virtual void XhasDeviceDSPProxies (juce::uint64 deviceId, bool& result) = 0;
};
