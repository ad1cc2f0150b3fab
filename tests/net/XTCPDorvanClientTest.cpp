/*
 * Checks XTCPDorvanClient over real loopback sockets: pooling by device, finding frames in a byte
 * stream, resending after a busy answer, keep-alives, listeners, retries and stopping. A
 * synchronous client sends and waits for the answering frame; an asynchronous one lets the
 * connection's own thread read frames and pass them to listeners. That thread works beside the
 * test, so Recorder collects under a lock and HeldReader can park the thread at a known point.
 * FakeClock takes the place of long waits. Clients are declared after their peers and clocks, so
 * they stop first.
 */
#include "NetTestFixtures.h"
#include "net/XTCPDorvanClient.h"
#include "net/XTCPDorvanClientConnection.h"
#include "net/XSocketWait.h"
#include "support/FakeClock.h"
#include "support/net/ScriptedTcpPeer.h"
#include <condition_variable>
#include <thread>

namespace tcpdorvanclienttest
{

using namespace nettest;
// Named here: the other files of the folder's batch see helpers of the same name.
using nettest::LogCapture;
using Peer = ScriptedTcpPeer;

namespace
{
    using TCPDorvanClientTest = ThreadCountFixture;

    // Part of the pool's key. Tests use kDevice + 1 and kDevice + 2 as further devices at the same
    // address.
    constexpr juce::int64 kDevice = 0x001122334455;
    // The first and last byte of a frame, kept as strings so that they can be joined with +. They
    // must stay above kKeepAlive, which is built from them when the program starts.
    const std::string ESC = "\x1b";
    const std::string CR = "\r";
    const std::string kKeepAlive = ESC + "KeepAlive " + CR;

    // Adds two bytes to the body: "Ok" becomes a frame of 4 bytes and "Ok /A:1" one of 9. The
    // lengths expected below include both.
    std::string frame (const std::string& body) { return ESC + body + CR; }

    struct StartedClient
    {
        // A null keepAlive starts the client without keep-alive messages, so the peer receives
        // only what the test sends.
        explicit StartedClient (bool asynchronous = false, const std::string* keepAlive = nullptr)
        {
            // Short, so that a silent peer ends a request quickly. Tests that need a slow answer
            // raise it before sending.
            client.XsetReplyTimeout (400);
            client.XstartClient (asynchronous, keepAlive != nullptr ? keepAlive->data() : nullptr,
                                 keepAlive != nullptr ? (int) keepAlive->size() : 0);
        }
        // May run after a test has already called XstopClient() itself, so stopping twice has to
        // work.
        ~StartedClient() { client.XstopClient(); }
        XTCPDorvanClient client;
    };

    std::string request (XTCPDorvanClient& c, int port, const std::string& message, int* result = nullptr)
    {
        juce::MemoryBlock reply;
        int length = 0;
        const int n = c.XsendMessageAndGetReply (kDevice, kLoopback, port, message.data(), (int) message.size(), reply, length);
        if (result != nullptr)
            *result = n;
        // The text is cut at the returned length, because the block can be larger than the frame
        // in it.
        return n < 0 ? "<" + std::to_string (n) + ">" : std::string (static_cast<const char*> (reply.getData()), (size_t) length);
    }

    // The id is written in decimal, so kDevice appears as 73588229205 in front of the address.
    std::string target (int port) { return std::to_string (kDevice) + "@127.0.0.1:" + std::to_string (port); }

    // Taken inside a Recorder's own lock. Code that needs both has to keep that order, or two
    // threads could block each other.
    std::mutex orderLock;    // the call order shared by several recorders

    // Records what the client hands on, in call order, with the listener's name.
    struct Recorder : public XDorvanProtocolListener
    {
        explicit Recorder (std::string n = {}, std::vector<std::string>* shared = nullptr) : name (std::move (n)), order (shared) {}
        // Called from a connection's thread while the test reads the same fields, hence the lock
        // around everything.
        void XdorvanMessageHandler (juce::int64 id, const juce::String& host, int port, juce::MemoryBlock& block, int length) override
        {
            std::lock_guard<std::mutex> l (lock);
            // Copies just the frame's bytes, since the block belongs to the caller and may be
            // larger than length.
            frames.emplace_back (static_cast<const char*> (block.getData()), (size_t) length);
            lastId = id;
            lastHost = host.toStdString();
            lastPort = port;
            if (order != nullptr)
            {
                std::lock_guard<std::mutex> o (orderLock);
                order->push_back (name);
            }
        }
        // Returns a copy made under the lock, so the test can look at it while more frames arrive.
        std::vector<std::string> got() const { std::lock_guard<std::mutex> l (lock); return frames; }
        bool waitFor (size_t n, int ms = 5000) const { return waitUntil ([&] { return got().size() >= n; }, ms); }

        std::string name;
        std::vector<std::string>* order;
        mutable std::mutex lock;
        std::vector<std::string> frames;
        // The handler writes these three under the lock, so a test takes the same lock to read
        // them.
        juce::int64 lastId = 0;
        std::string lastHost;
        int lastPort = 0;
    };

    // Holds a connection's thread inside its next wait for a readable socket
    // (as while the device says nothing) until let go or destroyed.
    class HeldReader
    {
    public:
        explicit HeldReader (const juce::Thread* reader) : state (std::make_shared<State>())
        {
            // The hook holds its own share of the state, so the mutex and condition stay alive for
            // a thread still inside it after the HeldReader is gone.
            XSocketWait::xsetBeforeReadableWaitForTests ([s = state, reader] (int)
            {
                // The hook runs for other threads' waits too; they pass straight through, and only
                // the chosen reader is parked.
                if (juce::Thread::getCurrentThread() != reader)
                    return;
                std::unique_lock<std::mutex> l (s->lock);
                s->held = true;
                s->changed.notify_all();
                // The wait gives up the mutex, which lets letGo() take it. Once letGo is set the
                // condition is already true, so later waits of the reader don't stop here again.
                s->changed.wait (l, [&] { return s->letGo; });
            });
        }
        // Also runs when an ASSERT leaves the test early. Declared after the client, the holder
        // goes first, so the client's stop doesn't meet a parked reader.
        ~HeldReader()
        {
            letGo();
            XSocketWait::xsetBeforeReadableWaitForTests ({});
        }
        bool waitUntilHeld()
        {
            std::unique_lock<std::mutex> l (state->lock);
            // Returns false after 5 seconds, so a reader that never gets to its wait fails the
            // test and doesn't hang it.
            return state->changed.wait_for (l, std::chrono::seconds (5), [&] { return state->held; });
        }
        // The destructor calls this again after a test has done so; the second call changes
        // nothing.
        void letGo()
        {
            const std::lock_guard<std::mutex> l (state->lock);
            state->letGo = true;
            state->changed.notify_all();
        }

    private:
        struct State
        {
            std::mutex lock;
            std::condition_variable changed;
            bool held = false;
            bool letGo = false;
        };
        std::shared_ptr<State> state;   // shared with the hook, which a reader may still be running
    };
}

TEST_F (TCPDorvanClientTest, connectionsAreKeyedByDeviceHostAndPortAndStartTheirThreadOnFirstGet)
{
    {
        Peer peer;
        StartedClient c;
        bool created = false;
        // The connection is returned in use, so every successful get in this test is matched by a
        // release.
        auto* first = c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true, &created);
        ASSERT_NE (first, nullptr);
        EXPECT_TRUE (created);
        EXPECT_TRUE (first->isThreadRunning());
        EXPECT_EQ (first->getThreadName(), "TCP_Dorvan_" + juce::String (peer.port()));
        c.client.xreleaseConnection (first);

        auto* again = c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true, &created);
        EXPECT_EQ (again, first);
        // The flag is still true from the first call, so this also shows that reusing a connection
        // resets it.
        EXPECT_FALSE (created);
        c.client.xreleaseConnection (again);

        // Another device id at the same address is another connection.
        auto* other = c.client.xgetConnection (kDevice + 1, kLoopback, peer.port(), false, true, &created);
        EXPECT_NE (other, first);
        EXPECT_TRUE (created);
        c.client.xreleaseConnection (other);
        EXPECT_EQ (c.client.XgetNumConnections(), 2);

        // Lookup never creates.
        EXPECT_TRUE (c.client.XlookupConnection (kDevice, kLoopback, peer.port()));
        EXPECT_FALSE (c.client.XlookupConnection (kDevice + 2, kLoopback, peer.port()));
        // The last argument forbids creating, so an unknown key gives null and the count below
        // stays at 2.
        EXPECT_EQ (c.client.xgetConnection (kDevice + 2, kLoopback, peer.port(), false, false), nullptr);
        EXPECT_EQ (c.client.XgetNumConnections(), 2);

        c.client.XstopClient();
        EXPECT_FALSE (c.client.XlookupConnection (kDevice, kLoopback, peer.port()));
        // Counts the connection objects that still exist, which can outlast their place in the
        // pool while a thread ends.
        EXPECT_EQ (c.client.XgetNumLiveConnections(), 0);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPDorvanClientTest, startupMessageIsSentOnlyByTheCallThatOpensTheConnection)
{
    {
        Peer peer;
        StartedClient c (true);
        const std::string subscribe = frame ("Subscribe /DSP/a:;");
        EXPECT_TRUE (c.client.XsendStartupMessage (kDevice, kLoopback, peer.port(), subscribe.data(), (int) subscribe.size()));
        ASSERT_TRUE (peer.waitForReceived (subscribe));
        // Returns true although nothing is sent: the connection being open already counts as
        // success.
        EXPECT_TRUE (c.client.XsendStartupMessage (kDevice, kLoopback, peer.port(), subscribe.data(), (int) subscribe.size()));
        // Serves as a marker. Bytes on one connection arrive in order, so once this message is
        // there, a second subscription would have to stand before it.
        const std::string other = frame ("Get /Dev/Name:0");
        EXPECT_TRUE (c.client.XsendMessage (kDevice, kLoopback, peer.port(), false, other.data(), (int) other.size()));
        ASSERT_TRUE (peer.waitForReceived (other));
        EXPECT_EQ (peer.allReceived(), subscribe + other);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPDorvanClientTest, deactivatedConnectionsAreRetiredByTheNextTick)
{
    {
        Peer peer;
        Peer second;
        StartedClient c;
        for (auto* p : { &peer, &second })
        {
            auto* conn = c.client.xgetConnection (kDevice, kLoopback, p->port(), false, true);
            ASSERT_NE (conn, nullptr);
            c.client.xreleaseConnection (conn);
        }
        c.client.XdeactivateConnection (kDevice, kLoopback, peer.port());
        // Creating is allowed here, yet the result is null: an inactive connection blocks its key
        // until a tick has removed it.
        EXPECT_EQ (c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true), nullptr);
        c.client.timerCallback();
        EXPECT_FALSE (c.client.XlookupConnection (kDevice, kLoopback, peer.port()));
        // Only the deactivated connection went; the one to the second peer is untouched.
        EXPECT_TRUE (c.client.XlookupConnection (kDevice, kLoopback, second.port()));

        c.client.XdeactivateAllConnections();
        c.client.timerCallback();
        EXPECT_EQ (c.client.XgetNumConnections(), 0);
        // The pool is empty at once, but the connection threads end in their own time, so this
        // count is waited for.
        EXPECT_TRUE (waitUntil ([&] { return c.client.XgetNumLiveConnections() == 0; }));
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPDorvanClientTest, framesAreFoundInTheByteStream)
{
    Peer peer;
    StartedClient c;
    // Held until the end of the test, because the frame reader is called on it directly.
    auto* conn = c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true);
    ASSERT_NE (conn, nullptr);
    juce::MemoryBlock block (1024);
    int length = 0;

    // Noise before ESC is dropped; two frames in one read come by two calls,
    // the second without waiting at all.
    peer.push ("noise" + frame ("Ok /A:1") + frame ("Ok /B:2"));
    ASSERT_TRUE (peer.waitForPushed());
    // The result is the frame's length with ESC and CR: 7 + 2 = 9. The five bytes of "noise"
    // aren't counted.
    EXPECT_EQ (conn->xreadNextStartStopFramingMessage (block, length, 2000), 9);
    EXPECT_EQ (std::string ((const char*) block.getData(), (size_t) length), frame ("Ok /A:1"));
    // A timeout of 0 works only because the first call's read left this frame in the connection's
    // buffer.
    EXPECT_EQ (conn->xreadNextStartStopFramingMessage (block, length, 0), 9);
    EXPECT_EQ (std::string ((const char*) block.getData(), (size_t) length), frame ("Ok /B:2"));

    // Nothing more: -1 after the silence.
    EXPECT_EQ (conn->xreadNextStartStopFramingMessage (block, length, 60), -1);

    // A frame longer than the buffer comes whole; the buffer doubles and is
    // back to 1024 bytes ten frames later.
    const std::string longFrame = frame ("Ok /Dev/Name:" + std::string (3000, 'n'));
    peer.push (longFrame);
    ASSERT_EQ (conn->xreadNextStartStopFramingMessage (block, length, 2000), (int) longFrame.size());
    // The caller's block starts at 1024 bytes as well and is enlarged to take the frame.
    EXPECT_GE ((int) block.getSize(), (int) longFrame.size());
    EXPECT_EQ (std::string ((const char*) block.getData(), (size_t) length), longFrame);
    // The frame has 13 + 3000 + 2 = 3015 bytes. Doubling from 1024 gives 2048, still too small,
    // and then 4096.
    EXPECT_EQ (conn->XgetBufferCapacity(), 4096);
    juce::MemoryBlock small (1024);
    for (int i = 1; i <= 10; ++i)
    {
        peer.push (frame ("Ok"));
        ASSERT_EQ (conn->xreadNextStartStopFramingMessage (small, length, 2000), 4);
        // The buffer shrinks at the ninth short frame, which is the tenth when the long one is
        // counted. Until then it keeps its size, so one short frame doesn't undo the growth.
        EXPECT_EQ (conn->XgetBufferCapacity(), i < 9 ? 4096 : 1024) << i;
    }
    c.client.xreleaseConnection (conn);
}

TEST_F (TCPDorvanClientTest, aReplySplitOverSlowSegmentsIsReceivedWhole)
{
    Peer peer;
    StartedClient c;
    // A limit far above the gap: the caller's polls go on counting while this
    // thread waits for the peer and pauses, however loaded the machine.
    c.client.XsetReplyTimeout (20000);
    std::string reply;
    std::thread caller ([&] { reply = request (c.client, peer.port(), frame ("Get /Dev/Name:0")); });
    // The peer has no script. Waiting for the request makes sure that a connection is there before
    // bytes are pushed.
    ASSERT_TRUE (peer.waitForReceived ("Get"));
    peer.push (ESC + "Ok /Dev/");
    // Sees the first part out before the pause, so that the two pushes don't leave as one.
    EXPECT_TRUE (peer.waitForPushed());
    juce::Thread::sleep (100);          // the device's gap: several 20 ms polls find nothing
    peer.push ("Name:x" + CR);
    caller.join();
    EXPECT_EQ (reply, frame ("Ok /Dev/Name:x"));
}

TEST_F (TCPDorvanClientTest, busyRepliesAreResentOnceAfterFiveSeconds)
{
    struct Case { std::string first; bool busy; };
    // Each row that isn't busy differs from the busy one in a single part: the value, its absence,
    // the path or the leading word. All of them have to match before a command is sent again.
    const Case cases[] = {
        { frame ("Error /Int/Error:10"), true },
        { frame ("Error /Int/Error:5"), false },
        { frame ("Error /Int/Error"), false },       // no ":" value
        { frame ("Error /Int/TcpTest:10"), false },
        { frame ("Ok /Int/Error:10"), false },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.first);
        LogCapture log;
        FakeClock clock;
        // The second step is used only by a resend. It is busy again, so a client that kept trying
        // would send a third time and sleep longer than the totals checked below.
        Peer peer ({ Peer::reply ("Q", k.first), Peer::reply ("Q", frame ("Error /Int/Error:10")) });
        StartedClient c;
        const auto reply = request (c.client, peer.port(), frame ("Set /Q:1"));
        const std::string busyLine = "XTCPDorvanClient->XsendMessageAndGetReply: Detect device busy and temperory not accepting command. IP:127.0.0.1:"
                                     + std::to_string (peer.port());
        if (k.busy)
        {
            // The second answer is returned unchanged, busy or not.
            EXPECT_EQ (reply, frame ("Error /Int/Error:10"));
            // Exactly one pause, taken on the fake clock, so the test doesn't really wait five
            // seconds.
            EXPECT_EQ (clock.totalSleptMs(), 5000);
            EXPECT_EQ (log.count (1, busyLine), 1);
            EXPECT_EQ (peer.allReceived(), frame ("Set /Q:1") + frame ("Set /Q:1"));
        }
        else
        {
            EXPECT_EQ (reply, k.first);
            EXPECT_EQ (clock.totalSleptMs(), 0);
            EXPECT_EQ (log.count (busyLine), 0);
            EXPECT_EQ (peer.allReceived(), frame ("Set /Q:1"));
        }
    }
}

TEST_F (TCPDorvanClientTest, aSilentPeerEndsTheRequestAndClosesTheConnection)
{
    LogCapture log;
    Peer peer ({ Peer::silent ("Q") });
    StartedClient c;
    int result = 0;
    // Silence gives -1 here once the 400 ms have passed, not a count of the bytes read.
    EXPECT_EQ (request (c.client, peer.port(), frame ("Set /Q:1"), &result), "<-1>");
    EXPECT_EQ (log.count (1, "XTCPDorvanClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!"), 1);
    // Closed: the next request finds it inactive until the tick retires it.
    EXPECT_EQ (request (c.client, peer.port(), frame ("Set /Q:1")), "<-1>");
    EXPECT_EQ (log.count (1, "XTCPDorvanClient->XsendMessageAndGetReply: Failed to get connection to IP :127.0.0.1:"
                                 + std::to_string (peer.port())), 1);
    // The tick removes the inactive connection, after which its key can no longer be looked up.
    c.client.timerCallback();
    EXPECT_FALSE (c.client.XlookupConnection (kDevice, kLoopback, peer.port()));
}

TEST_F (TCPDorvanClientTest, keepAlivesGoOutEveryFiveSecondsAndTheirRepliesReachTheListeners)
{
    {
        FakeClock clock;
        // Two different answers, so the frame of the second keep-alive can't be mistaken for a
        // repeat of the first.
        Peer peer ({ Peer::reply ("KeepAlive", frame ("KeepAlive /Sys/UpdatePort:19151")),
                     Peer::reply ("KeepAlive", frame ("KeepAlive /Sys/Status:0")) });
        StartedClient c (false, &kKeepAlive);
        std::vector<std::string> order;
        Recorder first ("first", &order), last ("last", &order);
        // Both listeners are added before the connection exists, because its thread sends the
        // first keep-alive straight away and an early answer would be missed.
        c.client.XaddListener (&first);
        c.client.XaddListener (&last);

        auto* conn = c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true);
        ASSERT_NE (conn, nullptr);
        c.client.xreleaseConnection (conn);

        ASSERT_TRUE (first.waitFor (1));
        EXPECT_EQ (first.got()[0], frame ("KeepAlive /Sys/UpdatePort:19151"));
        {
            std::lock_guard<std::mutex> l (first.lock);
            EXPECT_EQ (first.lastId, kDevice);
            EXPECT_EQ (first.lastHost, "127.0.0.1");
            EXPECT_EQ (first.lastPort, peer.port());
        }
        juce::Thread::sleep (100);
        EXPECT_EQ (peer.allReceived(), kKeepAlive);     // not again before 5000 ms

        // One millisecond past the interval, so the next keep-alive is due without five real
        // seconds going by.
        clock.advance (5001);
        ASSERT_TRUE (last.waitFor (2));
        EXPECT_EQ (last.got()[1], frame ("KeepAlive /Sys/Status:0"));
        EXPECT_EQ (peer.allReceived(), kKeepAlive + kKeepAlive);
        // A Recorder adds its name to the order under the same lock as the frame. Seeing the
        // second frame here, in the listener called last, therefore means that all four names are
        // written.
        ASSERT_TRUE (first.waitFor (2));
        std::vector<std::string> seen;
        {
            std::lock_guard<std::mutex> o (orderLock);
            seen = order;
        }
        // The listener added last is called first, for each frame.
        EXPECT_EQ (seen, (std::vector<std::string> { "last", "first", "last", "first" }));
        // The recorders are destroyed before the client, so they have to be removed while its
        // threads may still call them.
        c.client.XremoveListener (&first);
        c.client.XremoveListener (&last);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPDorvanClientTest, anAsynchronousConnectionHandsOnEveryFrameAndRefusesRequests)
{
    {
        LogCapture log;
        Peer peer;
        StartedClient c (true, &kKeepAlive);
        Recorder listener;
        c.client.XaddListener (&listener);

        auto* conn = c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true);
        ASSERT_NE (conn, nullptr);
        c.client.xreleaseConnection (conn);
        ASSERT_TRUE (peer.waitForReceived (kKeepAlive));   // sent, never read for a reply

        // Sent in one push: the reader has to split the two frames and drop the "junk" between
        // them. The semicolon is part of the first frame and doesn't divide it.
        peer.push (frame ("Update /DSP/a:1;/DSP/b:2") + "junk" + frame ("Update /DSP/c:3"));
        ASSERT_TRUE (listener.waitFor (2));
        EXPECT_EQ (listener.got(), (std::vector<std::string> { frame ("Update /DSP/a:1;/DSP/b:2"), frame ("Update /DSP/c:3") }));

        // A frame pushed in two parts 100 ms apart arrives whole.
        peer.push (ESC + "Update /DSP/");
        juce::Thread::sleep (100);
        peer.push ("d:4" + CR);
        ASSERT_TRUE (listener.waitFor (3));
        EXPECT_EQ (listener.got()[2], frame ("Update /DSP/d:4"));

        // The listeners' thread takes the incoming frames, so a request on this kind of connection
        // is refused before anything is sent.
        EXPECT_EQ (request (c.client, peer.port(), frame ("Get /A:0")), "<-1>");
        EXPECT_EQ (log.count (1, "XTCPDorvanClientConnection->XsendMessageAndGetReply: Trying to send message and get reply on an async connection. This operation is NOT supported. Abort send!"), 1);
        EXPECT_TRUE (c.client.XlookupConnection (kDevice, kLoopback, peer.port()));
        // The refusal leaves the connection usable, unlike a timeout on a synchronous one.
        EXPECT_TRUE (conn->XisActive());
        c.client.XremoveListener (&listener);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPDorvanClientTest, aSendDoesNotWaitForTheReaderOfAnAsynchronousConnection)
{
    {
        Peer peer;
        StartedClient c (true);
        auto* conn = c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true);
        ASSERT_NE (conn, nullptr);
        c.client.xreleaseConnection (conn);

        // The reader waits for the device for as long as the test says: a
        // subscription sent meanwhile goes out at once.
        HeldReader reader (conn);
        ASSERT_TRUE (reader.waitUntilHeld());
        const std::string subscribe = frame ("Subscribe /DSP/a:;");
        std::atomic<bool> sent { false };
        std::thread sender ([&] { sent = c.client.XsendMessage (kDevice, kLoopback, peer.port(), false, subscribe.data(), (int) subscribe.size()); });
        // The outcome is stored and checked later. A failed ASSERT at this point would leave with
        // the sender still running, and destroying an unjoined std::thread ends the program.
        const bool sentWhileReaderWaits = waitUntil ([&] { return sent.load(); }, 3000);
        // Asked only if the send returned, so a blocked send costs 3 seconds and not 6.
        const bool receivedWhileReaderWaits = sentWhileReaderWaits && peer.waitForReceived (subscribe, 3000);
        reader.letGo();
        sender.join();
        EXPECT_TRUE (sentWhileReaderWaits);
        EXPECT_TRUE (receivedWhileReaderWaits);

        // Let go, the reader takes what the device sends.
        Recorder listener;
        c.client.XaddListener (&listener);
        peer.push (frame ("Update /DSP/a:1"));
        ASSERT_TRUE (listener.waitFor (1));
        EXPECT_EQ (listener.got()[0], frame ("Update /DSP/a:1"));
        c.client.XremoveListener (&listener);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPDorvanClientTest, aFrameWithoutEndIsBoundedAndClosesTheConnection)
{
    {
        LogCapture log;
        Peer peer;
        StartedClient c (true);
        // 64 * 1024 is the 65536 named in the expected log line.
        c.client.XsetMaxFrameBytes (64 * 1024);
        Recorder listener;
        c.client.XaddListener (&listener);
        auto* conn = c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true);
        ASSERT_NE (conn, nullptr);
        c.client.xreleaseConnection (conn);

        // More than three times the limit and without a CR, so the frame can't be completed before
        // the limit is reached.
        peer.push (ESC + std::string (200 * 1024, 'x'));
        // The test makes no tick until this is seen, because a tick could retire the connection
        // that conn still points to.
        ASSERT_TRUE (waitUntil ([&] { return ! conn->XisActive(); }));
        // Doubling from 1024 reaches 65536 after six steps; the buffer must not go on to 131072.
        EXPECT_LE (conn->XgetBufferCapacity(), 64 * 1024);
        EXPECT_EQ (log.count (1, "XTCPDorvanClientConnection::xreadNextStartStopFramingMessage: Frame longer than 65536 bytes from "
                                     + target (peer.port()) + ". Closing the connection."), 1);
        // The unfinished frame is dropped and no part of it reaches a listener.
        EXPECT_TRUE (listener.got().empty());
        // The reading thread may still hold the connection for a moment after
        // closing it; a later tick takes it away then.
        EXPECT_TRUE (waitUntil ([&] { c.client.timerCallback(); return c.client.XgetNumConnections() == 0; }));
        c.client.XremoveListener (&listener);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPDorvanClientTest, failuresNameTheirTarget)
{
    LogCapture log;
    juce::StreamingSocket s;
    s.createListener (0, kLoopback);
    // Read before closing. Afterwards nobody listens on this port, so connects to it are refused.
    const int closed = s.getBoundPort();
    s.close();

    StartedClient c;
    EXPECT_EQ (request (c.client, closed, frame ("Get /A:0")), "<-1>");
    EXPECT_EQ (log.count (1, "XTCPDorvanClientConnection->XTCPDorvanClientConnection: Cannot form connection to remore host 127.0.0.1:"
                                 + std::to_string (closed)), 1);
    EXPECT_EQ (log.count (1, "XTCPDorvanClient->XsendMessageAndGetReply: Failed to get connection to IP :127.0.0.1:"
                                 + std::to_string (closed)), 1);
    const std::string m = frame ("Set /A:1");
    EXPECT_FALSE (c.client.XsendMessage (kDevice, kLoopback, closed, false, m.data(), (int) m.size()));
    EXPECT_EQ (log.count (1, "XTCPDorvanClient->XsendMessage: Failed to get connection! Aborted!"), 1);
    EXPECT_FALSE (c.client.XsendStartupMessage (kDevice, kLoopback, closed, m.data(), (int) m.size()));
    EXPECT_EQ (log.count (1, "XTCPDorvanClient->XsendStartupMessage: Failed to get connection! Aborted!"), 1);

    // A send on a peer that went away: the retry lines carry "<id>@host:port".
    Peer peer;
    auto* conn = c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true);
    ASSERT_NE (conn, nullptr);
    // The peer is still reachable; the send is refused because of the flag alone and no retry is
    // logged.
    conn->XclearActive();
    EXPECT_FALSE (conn->XsendMessage (m.data(), (int) m.size()));
    EXPECT_EQ (log.count (1, "XTCPDorvanClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup"), 1);
    c.client.xreleaseConnection (conn);

    // A peer that went away: the first attempt fails, the reconnect works.
    Peer goes;
    auto* again = c.client.xgetConnection (kDevice + 1, kLoopback, goes.port(), false, true);
    ASSERT_NE (again, nullptr);
    ASSERT_TRUE (goes.waitForConnections (1));
    // The peer forgets a drop asked for before it began serving the
    // connection: asked again until the close has reached this side.
    ASSERT_TRUE (waitUntil ([&] { goes.dropConnection(); return peerClosedConnectionTo (goes.port()); }));
    // True although the first write fails: the send reconnects and repeats the message, which is
    // why the peer sees a second connection.
    EXPECT_TRUE (again->XsendMessage (m.data(), (int) m.size()));
    EXPECT_TRUE (goes.waitForConnections (2));
    // Only the start of the line is compared, which leaves the error number after "error =" open.
    EXPECT_EQ (log.countStartingWith ("XTCPDorvanClientConnection->XsendMessage: Error writing TCP message to "
                                      + std::to_string (kDevice + 1) + "@127.0.0.1:" + std::to_string (goes.port()) + " : error ="), 1);
    c.client.xreleaseConnection (again);
}

TEST_F (TCPDorvanClientTest, stopEndsEveryConnectionThreadEvenWithARequestWaiting)
{
    {
        FakeClock clock;     // the stop's 1000 ms steps between use-count checks
        Peer peer ({ Peer::silent ("Q") });
        XTCPDorvanClient client;
        // Far longer than the test should take, so the request returns soon only if the stop ends
        // its wait.
        client.XsetReplyTimeout (60000);
        client.XstartClient (false, nullptr, 0);   // no keep-alive: it would hold the connection before the request
        std::thread caller ([&] { request (client, peer.port(), frame ("Set /Q:1")); });
        ASSERT_TRUE (peer.waitForReceived ("Q"));
        // Called while the request is still waiting. The stop has to end that wait itself, since
        // the peer never answers.
        client.XstopClient();
        caller.join();
        EXPECT_EQ (client.XgetNumConnections(), 0);
        EXPECT_EQ (client.XgetNumLiveConnections(), 0);
    }
    EXPECT_TRUE (everythingStopped());
}

// A command sent without waiting is still answered by the device; that answer
// must not be taken for the reply of the next request on the connection. A
// device that stays silent delays the next request by at most the owed wait.
TEST_F (TCPDorvanClientTest, answersOwedToSendsWithoutReplyAreNotTakenForTheNextReply)
{
    Peer peer ({ Peer::reply ("Set /A", frame ("Ok /A:1")),
                 Peer::reply ("Get /B", frame ("Ok /B:2")),
                 Peer::silent ("Run /Quiet"),
                 Peer::reply ("Get /C", frame ("Ok /C:3")) });
    StartedClient c;
    const auto set = frame ("Set /A:1");
    // Leaves "Ok /A:1" owed. The request that follows has to take that frame first and return only
    // the one after it.
    ASSERT_TRUE (c.client.XsendMessage (kDevice, kLoopback, peer.port(), false, set.data(), (int) set.size()));
    EXPECT_EQ (request (c.client, peer.port(), frame ("Get /B:0")), frame ("Ok /B:2"));

    const auto quiet = frame ("Run /Quiet:1");
    ASSERT_TRUE (c.client.XsendMessage (kDevice, kLoopback, peer.port(), false, quiet.data(), (int) quiet.size()));
    auto* conn = c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true);
    ASSERT_NE (conn, nullptr);
    // 1 and not 2: the answer to "Set /A:1" was already settled by the request before, and only
    // the quiet command is open.
    EXPECT_EQ (conn->XgetOwedReplies(), 1);
    c.client.xreleaseConnection (conn);
    // The owed answer never comes, so the client stops waiting for it and still sends this request
    // and gets its reply.
    EXPECT_EQ (request (c.client, peer.port(), frame ("Get /C:0")), frame ("Ok /C:3"));
    conn = c.client.xgetConnection (kDevice, kLoopback, peer.port(), false, true);
    ASSERT_NE (conn, nullptr);
    // Giving up clears the debt, so later requests aren't delayed by the same missing answer.
    EXPECT_EQ (conn->XgetOwedReplies(), 0);
    c.client.xreleaseConnection (conn);
    // Silence on an owed answer doesn't close the connection, as silence on a request does; all
    // messages used one socket.
    EXPECT_EQ (peer.numConnections(), 1u);
}

} // namespace tcpdorvanclienttest
