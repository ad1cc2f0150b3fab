#pragma once
#include "core/Juce.h"

class XDSPGenericParameterID;

// How the values the generic service learns from generic-protocol devices
// reach their owner (the DSP proxy manager). The service calls its listeners
// from the most recently added to the first, on the thread that interpreted
// the message.
class XGenericDSPServiceListener
{
public:
    virtual ~XGenericDSPServiceListener() = default;

    // The parameter (its keys filled from the message, its key recomputed)
    // has this value; createProxy asks for a proxy to be made when none is
    // filed for it yet.
    virtual void XDSPGenericDataUpdated (const XDSPGenericParameterID* parameterId, const juce::var& value, bool createProxy) = 0;
};
