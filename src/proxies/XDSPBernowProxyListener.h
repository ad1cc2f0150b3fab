#pragma once
#include "core/Juce.h"

// Told by a maker's parameter proxy (XDSPBernowProxy) when its parameter's
// subscription at the device starts or ends; the DSP proxy manager keeps the
// device's list of subscribed paths from it. Called on the thread that
// changed the subscription (the message thread).
class XDSPBernowProxyListener
{
public:
    virtual ~XDSPBernowProxyListener() = default;

    // The path text belongs to the proxy's parameter id and lives as long as the proxy.
    virtual void XDSPSubscriptionStateChangedHandler (juce::int64 deviceId, const juce::String& parameterPath, bool subscribed) = 0;
};
