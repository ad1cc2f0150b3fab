// The hand-overs between a UDP server's threads: the reader's queue to the
// receive loop, the loop to a pooled processor, and a dispatch that waits for
// a processor of a full pool. Each side wakes the other only when it sleeps,
// so a wake-up that is lost shows as a wait that runs to its time-out.
#include "NetTestFixtures.h"
#include "net/XUDPProcessor.h"
#include "net/XUDPReceiveQueue.h"
#include "support/net/RecordingUdpPeer.h"
#include <chrono>
#include <thread>

using namespace nettest;

namespace
{
    using UDPHandOverTest = ThreadCountFixture;
    using Clock = std::chrono::steady_clock;

    long msSince (Clock::time_point start)
    {
        return (long) std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start).count();
    }

    // A processor whose handler records each message and counts it.
    struct RecordingProcessor
    {
        RecordingProcessor()
            : processor ([this] (juce::MemoryBlock& data, int length, bool&) {
                  {
                      const std::lock_guard<std::mutex> l (lock);
                      messages.emplace_back (static_cast<const char*> (data.getData()), (size_t) length);
                  }
                  ++handled;
              },
              std::make_shared<XHandlerGate>())
        {
        }
        ~RecordingProcessor() { XThreadStop::XstopBounded (processor, 5000); }

        std::mutex lock;
        std::vector<std::string> messages;
        std::atomic<int> handled { 0 };
        XUDPProcessor processor;
    };
}

// What a wait on the queue gives, by what happens before or during it. A push
// during the wait ends it at once; without a push the whole time is waited.
TEST_F (UDPHandOverTest, aQueueWaitEndsWithThePushOrErrorItWaitsFor)
{
    enum class Event { none, datagram, readError, waitError };
    struct Case
    {
        const char* name;
        Event event;
        int eventAfterMs;      // -1: before the wait begins
        int timeoutMs;
        int expectedWait;      // what XwaitReadable gives
        int expectedPop;       // what Xpop gives then
    };
    const Case cases[] = {
        { "datagram queued before the wait", Event::datagram, -1, 4000, 1, 3 },
        { "datagram pushed during the wait", Event::datagram, 30, 4000, 1, 3 },
        { "failed read pushed during the wait", Event::readError, 30, 4000, 1, -1 },
        { "failed wait noted during the wait", Event::waitError, 30, 4000, -1, 0 },
        { "nothing comes", Event::none, -1, 80, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XUDPReceiveQueue queue;
        const auto happen = [&] {
            switch (c.event)
            {
                case Event::datagram:  queue.Xpush ("abc", 3); break;
                case Event::readError: queue.XpushReadError(); break;
                case Event::waitError: queue.XnoteWaitError(); break;
                case Event::none:      break;
            }
        };

        if (c.eventAfterMs < 0)
            happen();
        std::thread pusher ([&] {
            if (c.eventAfterMs >= 0)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (c.eventAfterMs));
                happen();
            }
        });

        const auto start = Clock::now();
        EXPECT_EQ (queue.XwaitReadable (c.timeoutMs), c.expectedWait);
        const auto waited = msSince (start);
        pusher.join();

        if (c.event == Event::none)
            EXPECT_GE (waited, c.timeoutMs);               // never gives up early
        else
            EXPECT_LT (waited, c.timeoutMs / 2);           // woken, not timed out

        char buffer[16] {};
        EXPECT_EQ (queue.Xpop (buffer, (int) sizeof (buffer)), c.expectedPop);
        if (c.expectedPop == 3)
            EXPECT_EQ (std::string (buffer, 3), "abc");
        // A noted wait error is seen once.
        EXPECT_EQ (queue.XwaitReadable (0), 0);
    }
}

// A reader and a loop at their own pace: every datagram comes out once, whole
// and in order, and the last one, pushed while the loop sleeps, wakes it.
TEST_F (UDPHandOverTest, aStreamOfDatagramsPassesTheQueueWholeAndInOrder)
{
    constexpr int total = 3000;
    XUDPReceiveQueue queue;
    const auto datagram = [] (int i) {
        std::string s ((size_t) (i % 1400 + 1), '\0');
        for (size_t k = 0; k < s.size(); ++k)
            s[k] = (char) (i * 31 + (int) k);
        return s;
    };

    std::atomic<bool> lastPushed { false };
    Clock::time_point lastPushedAt;
    std::thread reader ([&] {
        for (int i = 0; i < total; ++i)
        {
            const auto s = datagram (i);
            // Bounded: the loop below keeps taking, so room comes back.
            while (! queue.Xpush (s.data(), (int) s.size()))
                std::this_thread::yield();
            if (i % 97 == 0)          // now and then the loop catches up and sleeps
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            if (i == total - 2)
                std::this_thread::sleep_for (std::chrono::milliseconds (30));
        }
        lastPushedAt = Clock::now();
        lastPushed = true;
    });

    std::vector<char> buffer (2048);
    int next = 0, mismatches = 0;
    Clock::time_point lastPoppedAt;
    while (next < total)
    {
        if (queue.XwaitReadable (5000) != 1)
            break;
        for (int n; (n = queue.Xpop (buffer.data(), (int) buffer.size())) != 0; ++next)
            if (std::string (buffer.data(), (size_t) juce::jmax (0, n)) != datagram (next))
                ++mismatches;
        lastPoppedAt = Clock::now();
    }
    reader.join();

    EXPECT_EQ (next, total);
    EXPECT_EQ (mismatches, 0);
    ASSERT_TRUE (lastPushed.load());
    EXPECT_LT (std::chrono::duration_cast<std::chrono::milliseconds> (lastPoppedAt - lastPushedAt).count(), 2500);
    EXPECT_EQ (queue.Xsize(), 0);
}

// A processor that went to sleep after its last message is woken by the next
// offer: a run of offers, each made once the processor sleeps, takes far less
// than the idle waits a lost wake-up would add (one each).
TEST_F (UDPHandOverTest, aSleepingProcessorIsWokenByEachOffer)
{
    constexpr int offers = 20;
    RecordingProcessor r;
    r.processor.startThread();

    long handlingMs = 0;
    for (int i = 0; i < offers; ++i)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (3));    // asleep by now
        const auto text = "message " + std::to_string (i);
        const auto start = Clock::now();
        ASSERT_TRUE (r.processor.xofferMessage (text.data(), (int) text.size()));
        ASSERT_TRUE (waitUntil ([&] { return r.handled.load() == i + 1 && ! r.processor.XisBusy(); }));
        handlingMs += msSince (start);
    }
    EXPECT_LT (handlingMs, offers * XUDPProcessor::XIDLE_WAIT_MS / 2);

    const std::lock_guard<std::mutex> l (r.lock);
    ASSERT_EQ (r.messages.size(), (size_t) offers);
    for (int i = 0; i < offers; ++i)
        EXPECT_EQ (r.messages[(size_t) i], "message " + std::to_string (i));
}

// Both ways of ending a sleeping processor wake it at once instead of waiting
// out its idle step.
TEST_F (UDPHandOverTest, aSleepingProcessorEndsAtOnceOnAStopOrTheExitSignal)
{
    constexpr int processors = 12;
    for (const bool byStopRequest : { true, false })
    {
        SCOPED_TRACE (byStopRequest ? "stop request" : "exit signal");
        std::vector<std::unique_ptr<RecordingProcessor>> pool;
        for (int i = 0; i < processors; ++i)
        {
            pool.push_back (std::make_unique<RecordingProcessor>());
            pool.back()->processor.startThread();
        }
        // Each has run a message (its loop has begun, which clears an earlier
        // stop request) and gone to sleep after it.
        for (auto& r : pool)
        {
            ASSERT_TRUE (r->processor.xofferMessage ("x", 1));
            ASSERT_TRUE (waitUntil ([&] { return r->handled.load() == 1 && ! r->processor.XisBusy(); }));
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

        long stoppingMs = 0;
        for (auto& r : pool)
        {
            const auto start = Clock::now();
            if (byStopRequest)
                r->processor.XstopProcessor();
            else
                r->processor.signalThreadShouldExit();
            EXPECT_TRUE (r->processor.waitForThreadToExit (5000));
            stoppingMs += msSince (start);
        }
        EXPECT_LT (stoppingMs, processors * XUDPProcessor::XIDLE_WAIT_MS / 4);
    }
    EXPECT_TRUE (everythingStopped());
}

// A dispatch that finds all processors busy while the loop runs waits for the
// first one to finish and hands it the message; nothing is dropped.
TEST_F (UDPHandOverTest, aDispatchToAFullPoolWaitsForTheFirstProcessorToFinish)
{
    RecordingServerListener listener;
    {
        bool bound = false;
        TestUDPServer server (0, bound);
        ASSERT_TRUE (bound);
        server.XaddServerListener (&listener);
        server.startThread();
        // A datagram through the socket: the loop runs (a dispatch to a full
        // pool waits only while it does).
        RecordingUdpPeer peer;
        peer.sendTo (server.XgetPort(), "running");
        ASSERT_TRUE (listener.waitForCount (1));
        ASSERT_TRUE (waitUntil ([&] { return ! server.XgetProcessorStates()[0].busy; }));

        for (int i = 0; i < XUDPServer::XMAX_PROCESSORS; ++i)
        {
            const auto text = "B" + std::to_string (i);
            ASSERT_TRUE (server.xdispatchMessage (text.data(), (int) text.size()));
        }
        ASSERT_TRUE (waitUntil ([&] { return listener.blocked == XUDPServer::XMAX_PROCESSORS; }));

        std::atomic<bool> dispatched { false }, result { false };
        std::thread dispatcher ([&] {
            result = server.xdispatchMessage ("waited", 6);
            dispatched = true;
        });
        std::this_thread::sleep_for (std::chrono::milliseconds (3 * XUDPServer::XRECEIVE_WAIT_MS));
        EXPECT_FALSE (dispatched.load());           // still waiting: the pool is full and busy

        listener.release();
        dispatcher.join();
        EXPECT_TRUE (result.load());
        ASSERT_TRUE (listener.waitForCount ((size_t) XUDPServer::XMAX_PROCESSORS + 2));
        EXPECT_EQ (server.XgetNumProcessors(), XUDPServer::XMAX_PROCESSORS);
        EXPECT_EQ (server.XgetNumDropped(), 0);

        int waitedFound = 0;
        for (auto& m : listener.received())
            waitedFound += m.bytes == "waited" ? 1 : 0;
        EXPECT_EQ (waitedFound, 1);
    }
    EXPECT_TRUE (everythingStopped());
}
