#pragma once
#include "core/Juce.h"

// The outcome of each device's last design push in this session, by device
// id: a push is marked queued (by the physical device, before it is queued),
// then ended with its result and, when it failed, the step and reason it
// logged. Whoever waits for a load tells a push that failed from one still to
// come by this, not by an alert flag left from an earlier push:
//
//     XPushResults::XnoteQueued (id);                       // the physical device
//     XPushResults::XnoteFailureReason (id, "error ...");   // the push, per failed step
//     XPushResults::XnoteEnded (id, pushed);                // before the alert flags announce it
//     if (XPushResults::XgetOutcome (id) == XPushResults::XFAILED) ...   // the view that waits
//
// Any thread; one lock around the table.
namespace XPushResults
{
    enum XOutcome
    {
        XNONE = 0,
        XQUEUED,
        XSUCCEEDED,
        XFAILED
    };

    // A new push: queued, no reason.
    void XnoteQueued (juce::uint64 deviceId);
    // The push's failing step, the last one given before it ends.
    void XnoteFailureReason (juce::uint64 deviceId, const juce::String& reason);
    // The end; a success forgets the reason.
    void XnoteEnded (juce::uint64 deviceId, bool succeeded);
    XOutcome XgetOutcome (juce::uint64 deviceId);
    // Empty after a success or without a failed step.
    juce::String XgetFailureReason (juce::uint64 deviceId);
    // Tests: every entry goes.
    void XclearAll();
}
