#pragma once
#include "core/Juce.h"

class XDSP3rdPartyParameterID;

// Told by the 3rd-party service after every successful read of a raw
// 3rd-party parameter, on the reading thread; listeners are called from the
// most recently added to the first.
class X3rdPartyDSPServiceListener
{
public:
    virtual ~X3rdPartyDSPServiceListener() = default;

    // The parameter was read; reply holds the device's answer as received.
    virtual void XDSP3rdPartyDataUpdated (const XDSP3rdPartyParameterID* parameterId, const juce::MemoryBlock& reply) = 0;
};
