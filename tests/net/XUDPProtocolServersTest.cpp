/*
 * Runs each protocol server on a real loopback socket and checks which messages its loop hands on,
 * what it logs and how it ends. A test sends datagrams from a peer to a port the system picked,
 * waits for the expected count, and compares the recorded messages in order. For the pooled
 * servers a wrapper records at the dispatch, ahead of the pool; the generic server calls its
 * listeners itself, so a listener records there. Recorders are filled on a server's thread and
 * read by the test under a lock, and a server's thread must have ended before the objects it calls
 * go away.
 */
#include "NetTestFixtures.h"
#include "net/XUDPControllerServer.h"
#include "net/XUDPDorvanServer.h"
#include "net/XUDPGenericServer.h"
#include "net/XUDPHalvorinServer.h"
#include "net/XUDPKovraServer.h"
#include "support/net/RecordingUdpPeer.h"
#include <stdexcept>
#include <thread>

using namespace nettest;

namespace
{
    using ProtocolServerTest = ThreadCountFixture;

    // Kept outside the template so that a test holding a plain XUDPServer pointer can reach the
    // flag by a cast, without knowing which server is wrapped.
    struct ThrowSwitch
    {
        virtual ~ThrowSwitch() = default;
        std::atomic<bool> throwOnce { false };
    };

    // A protocol server that also records what its loop dispatches, in order,
    // and can be told to throw from the dispatch (as a failing allocation would).
    template <typename Server>
    class Recording : public Server, public ThrowSwitch
    {
    public:
        // Forwarding keeps the caller's bool an lvalue reference, so the server's constructor can
        // report through it whether the bind worked.
        template <typename... Args>
        explicit Recording (Args&&... args) : Server (std::forward<Args> (args)...) {}

        // The thread has to end here and not in a base destructor: by then the lock and the
        // message list are destroyed and the override no longer applies, while the loop could
        // still be dispatching.
        ~Recording() override
        {
            if (this->XisBound())
                this->XstopServer();
            XThreadStop::XstopBounded (*this, 5000);
        }

        // Records first, then throws or passes on, so a message whose dispatch throws is still
        // listed but never reaches the pool. The lock is released before the base call, which can
        // take a while when the pool is full; readers are not held up by it.
        bool xdispatchMessage (const void* data, int length) override
        {
            {
                std::lock_guard<std::mutex> l (lock);
                messages.emplace_back (static_cast<const char*> (data), (size_t) length);
            }
            // The exchange resets the flag in the same step, so exactly one dispatch throws and
            // the next one goes through.
            if (throwOnce.exchange (false))
                throw std::runtime_error ("test");
            return Server::xdispatchMessage (data, length);
        }

        // Gives a copy, so a test can compare it while the loop goes on adding.
        std::vector<std::string> dispatched() const
        {
            std::lock_guard<std::mutex> l (lock);
            return messages;
        }

        // Succeeds with n or more messages; a caller that must rule out extra ones compares the
        // whole list afterwards.
        bool waitForCount (size_t n) const
        {
            return waitUntil ([&] { return dispatched().size() >= n; });
        }

    private:
        mutable std::mutex lock;
        std::vector<std::string> messages;
    };

    // Builds a frame that passes the server's check: for n = 10 the bytes are 04 00 08, six fill
    // bytes and 05. n must be at least 4, or the end byte would overwrite the size field. Another
    // end value makes the frame invalid while its length stays right.
    std::string halvorinFrame (int n, char fill = 'h', char end = 0x05)
    {
        std::string s ((size_t) n, fill);
        s[0] = 0x04;
        s[1] = (char) ((n - 2) >> 8);
        s[2] = (char) ((n - 2) & 0xFF);
        s[(size_t) n - 1] = end;
        return s;
    }

    void pause (int ms) { std::this_thread::sleep_for (std::chrono::milliseconds (ms)); }

    // Joined with + so that a following letter such as A or C is not read as part of the hex
    // escape.
    const std::string esc = "\x1b";
}

TEST_F (ProtocolServerTest, dorvanServerFramesEscToCr)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> datagrams;   // "" : a pause longer than the 20 ms wait
        std::vector<std::string> frames;
    };
    // Both full-buffer cases send exactly 2048 bytes, the second as 1 + 2047. If the buffer were
    // not emptied, the F or G frame would find no room. In the "lost" case the pause discards the
    // first part, so "tail" and its CR arrive without an ESC and are junk.
    const std::vector<Case> cases = {
        { "two frames in one datagram, in order", { esc + "A1\r" + esc + "B2\r" }, { esc + "A1\r", esc + "B2\r" } },
        { "junk before a frame is dropped", { "junk" + esc + "C\r" }, { esc + "C\r" } },
        { "a frame over two datagrams", { esc + "D-first", "-second\r" }, { esc + "D-first-second\r" } },
        { "the first part alone is discarded", { esc + "lost", "", "tail\r" + esc + "E\r" }, { esc + "E\r" } },
        { "a full buffer without ESC is emptied", { std::string (2048, 'x'), esc + "F\r" }, { esc + "F\r" } },
        { "a full buffer without CR is emptied", { esc + std::string (2047, 'y'), esc + "G\r" }, { esc + "G\r" } },
    };

    // Shared by all cases and declared before the servers, so it outlives each of them and adds up
    // their frames.
    RecordingServerListener listener;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        {
            bool bound = false;
            // Each case gets a new server on port 0, so no bytes left in a buffer carry over from
            // the case before.
            Recording<XUDPDorvanServer> server (0, bound, kLoopback);
            ASSERT_TRUE (bound);
            server.XaddServerListener (&listener);
            server.startThread();
            RecordingUdpPeer peer;

            for (const auto& d : c.datagrams)
            {
                // Long enough for at least one wait to end with nothing, which is what makes the
                // server discard a partial frame.
                if (d.empty())
                    pause (100);
                else
                    peer.sendTo (server.XgetPort(), d);
            }
            ASSERT_TRUE (server.waitForCount (c.frames.size()));
            pause (50);                           // nothing more comes
            EXPECT_EQ (server.dispatched(), c.frames);
        }
    }
    EXPECT_TRUE (everythingStopped());
    // The frames also reached the owner through the pool.
    EXPECT_EQ (listener.received().size(), 7u);
}

TEST_F (ProtocolServerTest, halvorinServerChecksEachDatagram)
{
    struct Case { const char* what; std::string datagram; std::string dispatched; std::string line; };
    const auto ten = halvorinFrame (10);
    // A start byte of 0xff is logged as a signed value, hence -1. A wrong end byte is reported
    // with the same text as a short datagram, so both numbers in that line are 10.
    const std::vector<Case> cases = {
        { "12 bytes with N = 10 pass as the first 10", ten + "zz", ten, "" },
        { "9 bytes are short", ten.substr (0, 9), "",
          "XUDPHalvorinServer->run: Message buffer \"9\" shorter than expected message size \"10\". Ignore message." },
        { "wrong start byte", "\xff" + ten.substr (1), "",
          "XUDPHalvorinServer->run: Invalid Start Byte Read \"-1\". Ignore message." },
        { "wrong end byte", halvorinFrame (10, 'h', 0x06), "",
          "XUDPHalvorinServer->run: Message buffer \"10\" shorter than expected message size \"10\". Ignore message." },
    };

    // A valid frame unlike any in the cases. Once it has been dispatched, the datagram sent before
    // it has been dealt with, so a missing message means it was refused and is not just late.
    const auto marker = halvorinFrame (20, 'm');
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LogCapture log (4);
        {
            bool bound = false;
            Recording<XUDPHalvorinServer> server (0, bound, kLoopback);
            ASSERT_TRUE (bound);
            server.startThread();
            RecordingUdpPeer peer;
            peer.sendTo (server.XgetPort(), c.datagram);
            peer.sendTo (server.XgetPort(), marker);       // arrives after the case's datagram
            ASSERT_TRUE (server.waitForCount (c.dispatched.empty() ? 1 : 2));

            std::vector<std::string> expected;
            if (! c.dispatched.empty())
                expected.push_back (c.dispatched);
            expected.push_back (marker);
            EXPECT_EQ (server.dispatched(), expected);
            // An accepted datagram logs nothing, even with two bytes cut off; a refused one logs
            // its line once and nothing else.
            if (c.line.empty())
                EXPECT_TRUE (log.lines().empty());
            else
            {
                EXPECT_EQ (log.count (4, c.line), 1);
                EXPECT_EQ (log.lines().size(), 1u);
            }
        }
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (ProtocolServerTest, halvorinFiltersAreAskedLastFirstAndDropSilently)
{
    struct Filter : XMessageFilterListener
    {
        // Both filters write to the same list under the same lock, held by reference, so the test
        // declares these before the server that calls the filters.
        Filter (int id, std::vector<int>& order, std::mutex& lock) : id (id), order (order), lock (lock) {}
        void XfilterMessage (int source, const void* data, int length, bool& drop) override
        {
            std::lock_guard<std::mutex> l (lock);
            order.push_back (id);
            EXPECT_EQ (source, 0);
            // Index 3 is the first byte after the start byte and the size field, so it holds the
            // frame's fill character. The length test keeps the read inside the data.
            if (id == 1 && length > 3 && static_cast<const char*> (data)[3] == 'D')
                drop = true;
        }
        int id;
        std::vector<int>& order;
        std::mutex& lock;
    };

    LogCapture log (4);
    std::vector<int> order;
    std::mutex orderLock;
    Filter first (1, order, orderLock), second (2, order, orderLock);
    RecordingServerListener listener;
    {
        bool bound = false;
        Recording<XUDPHalvorinServer> server (0, bound, kLoopback);
        ASSERT_TRUE (bound);
        server.XaddServerListener (&listener);
        server.XaddMessageFilterListener (&first);
        // Added last and therefore asked first. It never drops, so the filter that does is the
        // last one asked.
        server.XaddMessageFilterListener (&second);
        server.XenableMessageFiltering();
        server.startThread();

        RecordingUdpPeer peer;
        const auto dropped = halvorinFrame (10, 'D');
        const auto kept = halvorinFrame (10, 'K');
        peer.sendTo (server.XgetPort(), dropped);
        peer.sendTo (server.XgetPort(), kept);
        // The kept frame was sent second, so its arrival shows that the first has already been
        // through the filters.
        ASSERT_TRUE (server.waitForCount (1));
        ASSERT_TRUE (listener.waitForCount (1));
        EXPECT_EQ (server.dispatched(), std::vector<std::string> { kept });
        EXPECT_EQ (listener.received()[0].bytes, kept);
        // Declared after the server and so released before the server's destructor runs; a filter
        // call waiting for this lock cannot hold up the stop.
        std::lock_guard<std::mutex> l (orderLock);
        // One pair 2, 1 for each of the two datagrams, the dropped one included.
        EXPECT_EQ (order, (std::vector<int> { 2, 1, 2, 1 }));
    }
    EXPECT_TRUE (log.lines().empty());
    EXPECT_TRUE (everythingStopped());
}

// Sizes on both sides of 35 are sent to one server, and those that do not fit vanish without a log
// line.
TEST_F (ProtocolServerTest, kovraServerHandsOnOnly35ByteDatagrams)
{
    struct Case { int size; bool handedOn; };
    const Case cases[] = { { 34, false }, { 35, true }, { 36, false }, { 100, false }, { 101, false }, { 1, false } };

    LogCapture log (4);
    {
        bool bound = false;
        Recording<XUDPKovraServer> server (0, bound, kLoopback);
        ASSERT_TRUE (bound);
        server.startThread();
        RecordingUdpPeer peer;

        std::vector<std::string> expected;
        for (const auto& c : cases)
        {
            // Each size gets its own letter, such as J for 35 (35 % 26 = 9) and K for 36, so a
            // failed comparison shows which datagram slipped through.
            const std::string d ((size_t) c.size, (char) ('A' + c.size % 26));
            peer.sendTo (server.XgetPort(), d);
            if (c.handedOn)
                expected.push_back (d);
        }
        // Has the accepted size but another letter than the 35-byte case. As the last one sent, it
        // proves that the loop has gone past all the refused sizes.
        const std::string marker (35, 'M');
        peer.sendTo (server.XgetPort(), marker);
        expected.push_back (marker);
        ASSERT_TRUE (server.waitForCount (expected.size()));
        EXPECT_EQ (server.dispatched(), expected);
    }
    EXPECT_TRUE (log.lines().empty());
    EXPECT_TRUE (everythingStopped());
}

TEST_F (ProtocolServerTest, controllerServerTakesWholeDatagramsAndSendsWithItsOwnTexts)
{
    LogCapture log;
    {
        bool bound = false;
        Recording<XUDPControllerServer> server (0, bound, kLoopback);
        ASSERT_TRUE (bound);
        server.startThread();
        RecordingUdpPeer peer;

        const std::string longest (1024, 'L'), tooLong (1025, 'T'), small = "hi";
        peer.sendTo (server.XgetPort(), longest);
        peer.sendTo (server.XgetPort(), tooLong);
        peer.sendTo (server.XgetPort(), small);
        // Three datagrams are sent and two expected: 1024 bytes still fit, 1025 do not. As "hi" is
        // handled after the failed read, the error line has been written by the time this wait
        // ends, and the loop is shown to go on after it.
        ASSERT_TRUE (server.waitForCount (2));
        EXPECT_EQ (server.dispatched(), (std::vector<std::string> { longest, small }));
        // The longer datagram is lost in the read, which the loop reports.
        EXPECT_EQ (log.count (1, "XUDPControllerServer->run: ***** UDP socket read error ***** !"), 1);

        // Sending has its own limit of 2048 bytes, apart from the 1024 accepted on reading; one
        // byte more is refused with a log line.
        const std::string over (2049, 'o');
        EXPECT_FALSE (server.XsendMessage (kLoopback, peer.port(), over.data(), 2049));
        EXPECT_EQ (log.count (1, "XUDPControllerServer->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""), 1);
        EXPECT_TRUE (server.XsendMessage (kLoopback, peer.port(), "answer", 6));
        ASSERT_TRUE (peer.waitForCount (1));
        EXPECT_EQ (peer.received()[0].bytes, "answer");
        // The answer leaves from the port the server listens on, so a peer sees one and the same
        // port for both directions.
        EXPECT_EQ (peer.received()[0].fromPort, server.XgetPort());

        // Port 0 is refused by the system: the write fails with the controller's line only.
        log.clear();
        EXPECT_FALSE (server.XsendMessage (kLoopback, 0, "x", 1));
        EXPECT_EQ (log.count (1, "XUDPControllerServer->XsendMessage: Error writing UDP message to 127.0.0.1:0 : error=-1"), 1);
        EXPECT_EQ (log.lines().size(), 1u);
    }
    EXPECT_TRUE (everythingStopped());
}

namespace
{
    struct GenericRecorder : XGenericProtocolListener
    {
        struct Message { int context; juce::String address; int port; std::string bytes; juce::String thread; };

        // Throws before it records, the reverse of the dispatch wrapper, so a message that threw
        // does not count in received(). The thread's name is stored to show where the handler ran,
        // and stays empty if the caller is no JUCE thread.
        void XgenericMessageHandler (int context, const juce::String& address, int port,
                                     const juce::uint8* data, int length) override
        {
            if (throwOnce.exchange (false))
                throw std::runtime_error ("test");
            auto* t = juce::Thread::getCurrentThread();
            std::lock_guard<std::mutex> l (lock);
            messages.push_back ({ context, address, port, std::string (reinterpret_cast<const char*> (data), (size_t) length),
                                  t != nullptr ? t->getThreadName() : juce::String() });
            // This recorder's lock does not protect a list shared with another recorder; that
            // holds only while one thread calls them both.
            if (order != nullptr)
                order->push_back (id);
        }
        std::vector<Message> received() const
        {
            std::lock_guard<std::mutex> l (lock);
            return messages;
        }
        std::vector<std::string> texts() const
        {
            std::vector<std::string> t;
            for (auto& m : received())
                t.push_back (m.bytes);
            return t;
        }

        int id = 0;
        std::vector<int>* order = nullptr;
        std::atomic<bool> throwOnce { false };
        mutable std::mutex lock;
        std::vector<Message> messages;
    };
}

TEST_F (ProtocolServerTest, genericServerFramesByItsDescription)
{
    struct Case
    {
        const char* what;
        int frameType;
        std::string start, stop;
        std::vector<std::string> datagrams;   // "" : a pause longer than the 20 ms wait
        std::vector<std::string> messages;
    };
    // The cases show the types: 4 passes datagrams whole and ignores marker bytes in them, 2 cuts
    // after the stop marker, 1 cuts from start to stop. With type 2, "A\rB\r" in one datagram
    // gives two messages, while "lost" has no stop and is gone before "C\r" comes.
    const std::vector<Case> cases = {
        { "whole datagrams", 4, "", "", { "one", "two\r\x03" }, { "one", "two\r\x03" } },
        { "stop only: 41 42 0D passes whole", 2, "", "\r", { "AB\r" }, { "AB\r" } },
        { "stop only: the rest stays for the next message", 2, "", "\r", { "A\rB\r" }, { "A\r", "B\r" } },
        { "stop only: data without a stop is dropped", 2, "", "\r", { "lost", "", "C\r" }, { "C\r" } },
        { "start and stop", 1, "\x02", "\x03", { "\x78\x02\x41\x42\x03\x79", "\x02Z\x03" }, { "\x02\x41\x42\x03", "\x02Z\x03" } },
        { "start and stop over two datagrams", 1, "\x02", "\x03", { "\x02" "AB", "C\x03" }, { "\x02" "ABC\x03" } },
        { "identical markers", 1, "~", "~", { "~AB~" }, { "~AB~" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The server is given its address, so it is declared outside the block and outlives the
        // server, as does the recorder.
        XGenericFraming description;
        description.frameType = c.frameType;
        description.XsetStartBytes (c.start.data(), (int) c.start.size());
        description.XsetStopBytes (c.stop.data(), (int) c.stop.size());
        GenericRecorder recorder;
        {
            bool bound = false;
            XUDPGenericServer server ("10.0.0.9", 0, &description, bound, kLoopback);
            ASSERT_TRUE (bound);
            server.XaddGenericProtocolListener (&recorder);
            server.startThread();
            RecordingUdpPeer peer;
            for (const auto& d : c.datagrams)
            {
                if (d.empty())
                    pause (100);
                else
                    peer.sendTo (server.XgetPort(), d);
            }
            ASSERT_TRUE (waitUntil ([&] { return recorder.received().size() >= c.messages.size(); }));
            // The wait above is content with enough messages; this pause gives surplus ones time
            // to show up before the exact comparison.
            pause (50);
            EXPECT_EQ (recorder.texts(), c.messages);
            for (auto& m : recorder.received())
            {
                EXPECT_EQ (m.context, 1);
                EXPECT_EQ (m.address, "10.0.0.9");   // the label it was made with; nothing is sent there
                EXPECT_EQ (m.port, server.XgetPort());
                // The handler runs on the server's own thread and not on a pooled one, so a slow
                // listener delays the reading of the next datagram.
                EXPECT_EQ (m.thread, server.getThreadName());
            }
            // There is no recording wrapper here to stop the server when it goes out of scope, so
            // the test ends the thread itself.
            server.XstopServer();
            XThreadStop::XstopBounded (server, 5000);
        }
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (ProtocolServerTest, genericServerCallsListenersLastFirstWithoutTheTimer)
{
    auto* timer = XNetworkTimerManager::getInstance();
    ASSERT_NE (timer, nullptr);
    // The timer manager is a shared instance that may already have listeners, so the counts are
    // compared with this starting value.
    const int listenersBefore = timer->XgetNumListeners();

    XGenericFraming description;
    description.frameType = 4;
    std::vector<int> order;
    GenericRecorder a, b;
    a.id = 1;
    b.id = 2;
    a.order = b.order = &order;               // both run on the server's one thread
    {
        bool bound = false;
        XUDPGenericServer server (kLoopback, 0, &description, bound, kLoopback);
        server.XaddGenericProtocolListener (&a);
        server.XaddGenericProtocolListener (&b);
        // Adding a again, or adding null, must change nothing. A second entry for a would call it
        // twice and ahead of b, giving 1, 2, 1 in place of 2, 1.
        server.XaddGenericProtocolListener (&a);
        server.XaddGenericProtocolListener (nullptr);
        server.startThread();
        RecordingUdpPeer peer;
        peer.sendTo (server.XgetPort(), "x");
        // The recorder holds its lock until the id is in the order list too, and a is called last.
        // Once its message is visible here, both ids are in place and the list can be read without
        // a lock of its own.
        ASSERT_TRUE (waitUntil ([&] { return a.received().size() == 1; }));
        EXPECT_EQ (order, (std::vector<int> { 2, 1 }));
        EXPECT_EQ (timer->XgetNumListeners(), listenersBefore);
        server.XstopServer();
        XThreadStop::XstopBounded (server, 5000);

        // Other framing types read nothing.
        description.frameType = 3;
        bool bound3 = false;
        XUDPGenericServer idle (kLoopback, 0, &description, bound3, kLoopback);
        idle.XaddGenericProtocolListener (&a);
        idle.startThread();
        peer.sendTo (idle.XgetPort(), "ignored");
        pause (100);
        // Still the one message from the first server; a datagram taken by this one would make it
        // two.
        EXPECT_EQ (a.received().size(), 1u);
        idle.XstopServer();
        XThreadStop::XstopBounded (idle, 5000);
    }

    // A pooled server registers with the tick while its loop runs.
    {
        bool bound = false;
        XUDPDorvanServer dorvan (0, bound, kLoopback);
        dorvan.startThread();
        // The loop registers on its own thread some time after startThread() returns, so the count
        // has to be waited for.
        EXPECT_TRUE (waitUntil ([&] { return timer->XgetNumListeners() == listenersBefore + 1; }));
        dorvan.XstopServer();
        XThreadStop::XstopBounded (dorvan, 5000);
        // No wait here: once the thread has ended, the entry must already be gone.
        EXPECT_EQ (timer->XgetNumListeners(), listenersBefore);
    }
    EXPECT_TRUE (everythingStopped());
}

// Puts every kind of server through the same two situations: a port that is already taken, and an
// exception in the middle of handling a message.
TEST_F (ProtocolServerTest, everyServerLogsWhenItCannotRunAndWhenAPassThrows)
{
    XGenericFraming description;
    description.frameType = 4;
    const auto halvorin = halvorinFrame (10);

    struct Kind
    {
        std::string name;
        std::function<std::unique_ptr<XUDPServer> (int, bool&)> make;
        std::string datagram;
    };
    // Each datagram must pass its server's own framing, such as ESC to CR or exactly 35 bytes. One
    // that was refused would never reach the dispatch or listener that throws, and the test would
    // wait in vain for the log line.
    const std::vector<Kind> kinds = {
        { "XUDPDorvanServer", [] (int p, bool& b) { return std::make_unique<Recording<XUDPDorvanServer>> (p, b, kLoopback); }, esc + "X\r" },
        { "XUDPHalvorinServer", [] (int p, bool& b) { return std::make_unique<Recording<XUDPHalvorinServer>> (p, b, kLoopback); }, halvorin },
        { "XUDPKovraServer", [] (int p, bool& b) { return std::make_unique<Recording<XUDPKovraServer>> (p, b, kLoopback); }, std::string (35, 'k') },
        { "XUDPControllerServer", [] (int p, bool& b) { return std::make_unique<Recording<XUDPControllerServer>> (p, b, kLoopback); }, "ctl" },
        { "XUDPGenericServer", [&] (int p, bool& b) { return std::make_unique<XUDPGenericServer> (kLoopback, p, &description, b, kLoopback); }, "gen" },
    };

    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.name);
        LogCapture log;
        {
            RecordingUdpPeer holder;
            // Starts as true so that the check below proves the constructor wrote the failure into
            // it.
            bool bound = true;
            auto server = k.make (holder.port(), bound);
            EXPECT_FALSE (bound);
            // Starting without a socket is allowed: the loop logs that it cannot run, and the
            // thread ends by itself.
            server->startThread();
            EXPECT_TRUE (log.waitFor (k.name + "->run: Not able to run UDP Server Thread on port " + std::to_string (holder.port())));
            EXPECT_TRUE (waitUntil ([&] { return ! server->isThreadRunning(); }));
        }
        {
            bool bound = false;
            auto server = k.make (0, bound);
            ASSERT_TRUE (bound);
            GenericRecorder generic;
            generic.throwOnce = true;
            if (auto* g = dynamic_cast<XUDPGenericServer*> (server.get()))
                g->XaddGenericProtocolListener (&generic);
            else
                dynamic_cast<ThrowSwitch&> (*server).throwOnce = true;
            server->startThread();
            RecordingUdpPeer peer;
            peer.sendTo (server->XgetPort(), k.datagram);
            EXPECT_TRUE (log.waitFor (k.name + "->run: Exception detected! Skipping message..."));
            // The loop goes on with the next message.
            peer.sendTo (server->XgetPort(), k.datagram);
            // The first datagram threw before it was recorded or given to the pool, so one
            // recorded message, or one processor, can only come from the second.
            if (dynamic_cast<XUDPGenericServer*> (server.get()) != nullptr)
                EXPECT_TRUE (waitUntil ([&] { return generic.received().size() == 1; }));
            else
                EXPECT_TRUE (waitUntil ([&] { return server->XgetNumProcessors() == 1; }));
            // The recorder is declared after the server and so destroyed before it; the thread
            // must have ended by then, or it could call a listener that is gone.
            server->XstopServer();
            XThreadStop::XstopBounded (*server, 5000);
        }
    }
    EXPECT_TRUE (everythingStopped());
}
