#pragma once
#include "core/Juce.h"
#include "net/XUDPReceiveQueue.h"
#include <atomic>

// Takes the datagrams of one UDP server's socket off the socket as fast as they
// arrive, on a thread of its own ("UDP Reader Thread :" and the port), into the
// server's bounded receive queue; the server's loop frames them from there. A
// burst thus waits in the queue instead of overflowing the socket's buffer
// while handlers run.
//
// A datagram that finds the queue full is dropped and counted. Drops are
// reported at level 1 a second after the first one not yet reported, with the
// count of that second and the port, so at most one line a second (the
// drops left when the reader stops are reported then, unless a line was
// written less than a second before).
//
// The server starts the reader with its loop and stops it (bounded) when the
// loop ends; the socket outlives the reader.
class XUDPReader : public juce::Thread
{
public:
    static constexpr int XWAIT_MS = 20;
    static constexpr int XMAX_DATAGRAM = 65536;
    // Datagrams taken in one pass before the drop report is looked at again.
    static constexpr int XMAX_PASS = 8192;
    static constexpr int XDROP_LOG_INTERVAL_MS = 1000;

    XUDPReader (int socketHandle, int port);
    ~XUDPReader() override;

    XUDPReceiveQueue& XgetQueue() { return queue; }

    // Datagrams taken off the socket (queued or dropped) and dropped, since
    // construction.
    juce::int64 XgetNumReceived() const { return received.load(); }
    juce::int64 XgetNumDropped() const { return dropped.load(); }

    void run() override;

private:
    void xtakeAvailable (juce::uint8* buffer);
    void xreportDrops (bool ending);

    const int handle;
    const int port;
    XUDPReceiveQueue queue;
    std::atomic<juce::int64> received { 0 };
    std::atomic<juce::int64> dropped { 0 };
    int droppedSinceReport = 0;            // reader thread only
    juce::int64 firstUnreportedMs = 0;     // reader thread only
    juce::int64 lastReportMs = 0;          // reader thread only
    bool reported = false;                 // reader thread only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPReader)
};
