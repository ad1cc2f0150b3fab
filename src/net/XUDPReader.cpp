/*
 * Moves datagrams from the socket into the receive queue and counts those the queue refuses. Each
 * pass waits, drains the socket up to a limit and then sees whether a drop report is due. The
 * totals are atomic because the server's getters read them from other threads.
 */
#include "net/XUDPReader.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XSocketWait.h"

XUDPReader::XUDPReader (int socketHandle, int p)
    : juce::Thread ("UDP Reader Thread :" + juce::String (p)),
      handle (socketHandle),
      port (p)
{
}

XUDPReader::~XUDPReader()
{
    jassert (! isThreadRunning());
}

void XUDPReader::run()
{
    juce::HeapBlock<juce::uint8> buffer ((size_t) XMAX_DATAGRAM);

    while (! threadShouldExit())
    {
        const int ready = XSocketWait::XwaitUntilReadable (handle, XWAIT_MS);
        if (ready < 0)
        {
            // Goes through the queue so that the server's loop gets the error from its own wait.
            queue.XnoteWaitError();
            wait (XWAIT_MS);          // a broken socket does not spin the thread
        }
        else if (ready > 0)
        {
            xtakeAvailable (buffer);
        }
        // Also runs after a quiet pass, so a due report does not need another datagram to trigger
        // it.
        xreportDrops (false);
    }

    // Drops not yet reported are reported when the loop ends, unless a line
    // was written less than a second ago.
    xreportDrops (true);
}

void XUDPReader::xtakeAvailable (juce::uint8* buffer)
{
    for (int i = 0; i < XMAX_PASS && ! threadShouldExit(); ++i)
    {
        const int n = XSocketWait::XreadDatagram (handle, buffer, XMAX_DATAGRAM);
        if (n == 0)
            return;           // drained (or an empty datagram, which carries nothing)

        // A failed read (n below 0) counts too, and counts as dropped when the queue has no place
        // for it.
        received.fetch_add (1);
        const bool queued = n > 0 ? queue.Xpush (buffer, n) : queue.XpushReadError();
        if (queued)
            continue;

        dropped.fetch_add (1);
        if (droppedSinceReport++ == 0)
            firstUnreportedMs = XClock::XgetMillisecondCounter();
    }
}

void XUDPReader::xreportDrops (bool ending)
{
    if (droppedSinceReport == 0)
        return;

    const auto now = XClock::XgetMillisecondCounter();
    // At the end, with no line written yet, the start is moved back so the report passes: first
    // drop at 5000, end at 5200, since is 4000 and 1200 ms is enough. With a line written at 4500
    // only 700 ms have passed, and nothing is logged.
    const auto since = ending ? (reported ? lastReportMs : firstUnreportedMs - XDROP_LOG_INTERVAL_MS) : firstUnreportedMs;
    if (now - since < XDROP_LOG_INTERVAL_MS)
        return;

    XUtility::XwriteLogString (1, "XUDPReader->run: Receive queue full on port " + juce::String (port)
                                      + ", datagrams dropped: " + juce::String (droppedSinceReport));
    droppedSinceReport = 0;
    lastReportMs = now;
    reported = true;
}
