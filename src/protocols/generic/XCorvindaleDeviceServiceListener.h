#pragma once
#include "core/Juce.h"

class XCorvindaleDeviceID;

// How the Corvindale service reports a processor to its owner (the Corvindale
// proxy manager). Called on the thread that completed the request, for each
// listener from the last registered to the first.
class XCorvindaleDeviceServiceListener
{
public:
    virtual ~XCorvindaleDeviceServiceListener() = default;

    // Whether no proxy is known for the id (out).
    virtual void XisUnknownDevice (juce::uint64 deviceId, bool& unknown) = 0;
    // A processor known by its texts (not yet by a full record).
    virtual void XDeviceInfoTextReceived (juce::uint64 deviceId, const juce::String& name, const juce::String& ip,
                                          const juce::String& gateway, const juce::String& subnetMask, bool dhcp) = 0;
    virtual void XDeviceHeartBeatReceived (juce::uint64 deviceId, juce::uint32 statusWord) = 0;
    // A processor's record; it lives for the call only.
    virtual void XDeviceInfoReceived (juce::uint64 deviceId, XCorvindaleDeviceID& record, bool online) = 0;
};

// Values of the processors, for the DSP side; nothing reports through it yet.
class XCorvindaleDSPServiceListener
{
public:
    virtual ~XCorvindaleDSPServiceListener() = default;

    virtual void XDSPValueReceived (juce::uint64 deviceId, const juce::String& path, const juce::String& value) = 0;
};
