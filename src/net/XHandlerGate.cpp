/*
 * Lets an owner shut out new handler calls and wait until the running ones have ended. Each
 * XenterCall that returns true needs one XleaveCall; a refused one needs none.
 */
#include "net/XHandlerGate.h"
#include "core/util/XUtility.h"
#include <chrono>

bool XHandlerGate::XenterCall()
{
    std::lock_guard<std::mutex> l (lock);
    if (! open)
        return false;
    ++callsInProgress;
    return true;
}

void XHandlerGate::XleaveCall()
{
    std::lock_guard<std::mutex> l (lock);
    if (--callsInProgress == 0)
        callsEnded.notify_all();
}

void XHandlerGate::XcloseAndWait (const char* ownerName, int warnAfterMs)
{
    std::unique_lock<std::mutex> l (lock);
    // Closed under the lock, so from here the count can only fall. A counted call that waits here
    // itself would never return.
    open = false;

    if (! callsEnded.wait_for (l, std::chrono::milliseconds (warnAfterMs), [this] { return callsInProgress == 0; }))
    {
        // Released while logging so that handlers can still leave; the second wait has no time
        // limit.
        l.unlock();
        XUtility::XwriteLogString (1, juce::String (ownerName) + ": waiting for a message handler to return");
        l.lock();
        callsEnded.wait (l, [this] { return callsInProgress == 0; });
    }
}

bool XHandlerGate::XisOpen() const
{
    std::lock_guard<std::mutex> l (lock);
    return open;
}
