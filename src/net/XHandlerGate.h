#pragma once
#include "core/Juce.h"
#include <condition_variable>
#include <memory>
#include <mutex>

// Shared by a server and the processor threads it made. A retired processor
// lives on in the clean-up manager after its server may have been deleted, so
// it calls into the server only through the gate: the server closes the gate
// when it is deleted, and the close waits until no call is in progress.
//
//     if (gate->XenterCall()) { server->handle (...); gate->XleaveCall(); }
class XHandlerGate
{
public:
    // True when the call may go ahead; XleaveCall must then follow.
    bool XenterCall();
    void XleaveCall();

    // Refuses every later call and waits until the calls in progress have
    // returned (logging once when that takes longer than the warning time).
    void XcloseAndWait (const char* ownerName, int warnAfterMs = 10000);

    bool XisOpen() const;

private:
    mutable std::mutex lock;      // the two fields below
    std::condition_variable callsEnded;
    bool open = true;
    int callsInProgress = 0;
};

using XHandlerGatePtr = std::shared_ptr<XHandlerGate>;
