#pragma once
#include "core/Juce.h"

class XBaseObject;

// The main family's control device as the push sees it (the device model's
// XDorvanControlDevice implements it, as its XupdateDSPDeviceHashes): before
// the push it gathers, from the devices being pushed, what it must carry of
// the DSP devices its panels address.
class XProjectControlDeviceTargets
{
public:
    virtual ~XProjectControlDeviceTargets() = default;

    // For each device id its controls address: the netlist hash of the first
    // main-family DSP device in the list mapped to that id, or an empty text.
    virtual void XcollectTargetDeviceNames (const juce::Array<XBaseObject*>& devices) = 0;
};
