/*
 * Checks how the control service numbers connections, passes lines to its command listeners and
 * sends back their replies. Some tests call its handlers directly with processors that are never
 * started, which keeps ids, order and reply lengths exact. The others put the service behind a
 * real server on loopback and talk to it with a plain TCP client, so they wait for events that
 * arrive from other threads. RecordingCommandListener collects these events and supplies the
 * replies.
 */
#include "core/constants/XStartupObjects.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XTCPProcessor.h"
#include "net/XTCPServer.h"
#include "net/XThreadStop.h"
#include "protocols/dorvan/XDorvan3rdPartyControlCommandListener.h"
#include "protocols/dorvan/XDorvan3rdPartyControlService.h"
#include "protocols/dorvan/XTCPDorvan3rdPartyControlProcessor.h"
#include "support/net/NetTestSupport.h"
#include "support/net/PlainTcpClient.h"
#include <gtest/gtest.h>
#include <mutex>

using namespace nettest;

namespace
{
    // A command listener that records what it is told and answers each line
    // with its own text (or a reply length of its choosing).
    class RecordingCommandListener : public XDorvan3rdPartyControlCommandListener
    {
    public:
        // order and orderLock go together: with an order list given, note() uses the lock without
        // testing it. Listeners that share a list must share its lock too.
        explicit RecordingCommandListener (std::string name, std::vector<std::string>* order = nullptr, std::mutex* orderLock = nullptr)
            : name (std::move (name)), order (order), orderLock (orderLock) {}

        void XcontrolConnectionOpened (juce::int32 id) override { note ("open " + std::to_string (id)); }
        void XcontrolConnectionClosed (juce::int32 id) override { note ("close " + std::to_string (id)); }

        void XcontrolCommandReceived (juce::int32 id, const juce::uint8* line, juce::int32 length, juce::uint8* reply,
                                      juce::int32 capacity, juce::int32& replyLength) override
        {
            // The line is not null-terminated and its length includes the closing CR, so the text
            // is built from pointer and length.
            note ("line " + std::to_string (id) + " " + std::string ((const char*) line, (size_t) length));
            std::lock_guard<std::mutex> l (lock);
            capacities.push_back (capacity);
            // With no answer and no claimed length the reply is left as the service prepared it.
            if (answer.empty() && claimed < 0)
                return;
            // The copy takes its size from answer, so a test must keep answer within capacity.
            std::memcpy (reply, answer.data(), answer.size());
            // claimed replaces the real length, which lets a test report a reply longer than the
            // bytes it wrote.
            replyLength = claimed >= 0 ? claimed : (juce::int32) answer.size();
        }

        std::vector<std::string> events() const { std::lock_guard<std::mutex> l (lock); return seen; }
        bool waitForEvents (size_t n) const { return waitUntil ([&] { return events().size() >= n; }); }

        std::string answer;
        int claimed = -1;
        std::vector<int> capacities;

    private:
        // The own lock is released before the shared one is taken, so the two are not held
        // together and cannot deadlock.
        void note (const std::string& e)
        {
            {
                std::lock_guard<std::mutex> l (lock);
                seen.push_back (e);
            }
            if (order != nullptr)
            {
                std::lock_guard<std::mutex> l (*orderLock);
                order->push_back (name);
            }
        }

        std::string name;
        std::vector<std::string>* order;
        std::mutex* orderLock;
        mutable std::mutex lock;
        std::vector<std::string> seen;
    };

    // The service behind a type-5 server on 127.0.0.1.
    struct AttachedService
    {
        // Port 0 lets the system choose, and XgetPort tells which one it was. The server reports
        // through listening whether it could listen.
        AttachedService() : server (0, XTCPServer::XPROCESSOR_3RD_PARTY_CONTROL, listening, kLoopback)
        {
            // Both singletons are fetched here, before the server thread is started.
            XNetworkTimerManager::getInstance();
            XNetworkThreadCleanupManager::getInstance();
        }
        void start()
        {
            // The service is attached before the thread runs, so even the first connection is
            // announced to it.
            server.XaddServerListener (&service);
            server.startThread();
        }
        ~AttachedService()
        {
            // The thread gets up to 10 seconds to end before the members go. The server is
            // declared last and is destroyed first, while the service it reports to still exists.
            server.XstopServer();
            XThreadStop::XstopBounded (server, 10000);
        }
        XTCPProcessor* processor (int i = 0) const
        {
            auto all = server.XgetProcessors();
            return i < all.size() ? all[i] : nullptr;
        }
        XDorvan3rdPartyControlService service;
        // Must stay above server: declared below it, the initializer would run later and overwrite
        // what the server had reported.
        bool listening = false;
        XTCPServer server;
    };

    // A processor that is never started, for the connection notices.
    std::unique_ptr<XTCPProcessor> looseProcessor()
    {
        return std::make_unique<XTCPDorvan3rdPartyControlProcessor> (nullptr, nullptr, 0);
    }
}

TEST (Dorvan3rdPartyControlServiceTest, isAStartUpObjectWhoseThreadIsNotStarted)
{
    XStartupObjects::XbuildProcessObjects();
    auto* service = XDorvan3rdPartyControlService::getInstance();
    ASSERT_NE (service, nullptr);
    EXPECT_EQ (service->getThreadName(), "Dorvan 3rd Party Control Service");
    // The tests below call the handlers directly and have their replies on return, with no help
    // from this thread.
    EXPECT_FALSE (service->isThreadRunning());
}

TEST (Dorvan3rdPartyControlServiceTest, connectionsAreNumberedAndIdsReused)
{
    LogCapture log;
    XDorvan3rdPartyControlService service;
    RecordingCommandListener listener ("L");
    service.XaddCommandListener (&listener);
    service.XaddCommandListener (&listener);          // once only

    auto a = looseProcessor(), b = looseProcessor(), c = looseProcessor();
    service.XtcpConnectionCreatedHandler (a.get(), 0);
    service.XtcpConnectionCreatedHandler (b.get(), 0);
    EXPECT_EQ (a->XgetConnectionID(), 1);
    EXPECT_EQ (b->XgetConnectionID(), 2);

    // The same processor again: refused, the map keeps one entry.
    service.XtcpConnectionCreatedHandler (a.get(), 0);
    EXPECT_EQ (log.count (1, "XDorvan3rdPartyControlService::XtcpConnectionCreatedHandler: duplicate TCP connection detected. ignore this new one!"), 1);
    EXPECT_EQ (service.XgetNumConnections(), 2);

    // Id 1 goes back for reuse, so c gets 1 although 3 would be the next new number.
    service.XtcpConnectionRemovedHandler (a.get(), 0);
    EXPECT_EQ (service.XgetConnection (1), nullptr);
    service.XtcpConnectionCreatedHandler (c.get(), 0);
    EXPECT_EQ (c->XgetConnectionID(), 1);               // released ids first
    EXPECT_EQ (service.XgetConnection (1), c.get());

    // A processor the service never numbered.
    auto stranger = looseProcessor();
    service.XtcpConnectionRemovedHandler (stranger.get(), 0);
    EXPECT_EQ (log.count (1, "XDorvanService::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!"), 1);
    // Ids 1 and 2 are in use, so the next is 3. Read as 16 unsigned bits, -1 is 65535, which would
    // turn up here if the stranger's id had been put among the released ones.
    auto d = looseProcessor();
    service.XtcpConnectionCreatedHandler (d.get(), 0);
    EXPECT_EQ (d->XgetConnectionID(), 3);                // not 65535 from the stranger's -1

    // The refused duplicate and the unknown processor leave no trace here. Each event also appears
    // once although the listener was added twice.
    EXPECT_EQ (listener.events(), (std::vector<std::string> { "open 1", "open 2", "close 1", "open 1", "open 3" }));
}

TEST (Dorvan3rdPartyControlServiceTest, listenersAreCalledLastToFirstAndTheFirstHasTheFinalWord)
{
    LogCapture log;
    XDorvan3rdPartyControlService service;
    std::vector<std::string> order;
    std::mutex orderLock;
    RecordingCommandListener first ("first", &order, &orderLock), second ("second", &order, &orderLock);
    first.answer = "from-first";
    second.answer = "from-second-longer";
    service.XaddCommandListener (&first);
    service.XaddCommandListener (&second);

    // The block is smaller than the 1024 bytes offered to the listeners, so they must be writing
    // to another buffer from which the reply is then copied.
    juce::MemoryBlock line ("go\r", 3), reply (16, true);
    int replyLength = 16;
    bool handled = false;
    // Connection 4 was never opened with this service. The handler just passes the id on.
    service.XtcpMessageHandler (4, line, 3, reply, replyLength, handled);
    EXPECT_EQ (order, (std::vector<std::string> { "second", "first" }));
    EXPECT_EQ (first.capacities, (std::vector<int> { 1024 }));
    EXPECT_EQ (first.events(), (std::vector<std::string> { "line 4 go\r" }));
    // Both listeners write a reply, and the one called last stays. Length 10 is that of
    // from-first; the 18 of from-second-longer would mean that the wrong one had won.
    ASSERT_EQ (replyLength, 10);
    EXPECT_EQ (std::string ((const char*) reply.getData(), 10), "from-first");

    // A reply past 1024 bytes: a line and nothing sent.
    first.answer.clear();
    // One byte over the limit. The answer is empty, so no bytes are written and just the claimed
    // length is too large. The valid reply from second is not used in its place.
    first.claimed = 1025;
    service.XtcpMessageHandler (4, line, 3, reply, replyLength, handled);
    EXPECT_EQ (replyLength, 0);
    EXPECT_EQ (log.count (1, "XDorvan3rdPartyControlService::XtcpMessageHandler: reply message larger than provided buffer"), 1);

    // A reply longer than the block enlarges it.
    first.claimed = -1;
    first.answer = std::string (600, 'r');
    service.XtcpMessageHandler (4, line, 3, reply, replyLength, handled);
    EXPECT_EQ (replyLength, 600);
    EXPECT_GE (reply.getSize(), 600u);

    // No listener: no reply.
    XDorvan3rdPartyControlService bare;
    // Set to 1024 first, so the 0 below must have been written by the handler and is not left
    // over.
    replyLength = 1024;
    bare.XtcpMessageHandler (1, line, 3, reply, replyLength, handled);
    EXPECT_EQ (replyLength, 0);
}

TEST (Dorvan3rdPartyControlServiceTest, linesOverAnAttachedServer)
{
    LogCapture log;
    {
        AttachedService s;
        ASSERT_TRUE (s.listening);
        RecordingCommandListener listener ("L");
        listener.answer = "ok\r";
        s.service.XaddCommandListener (&listener);
        s.start();

        PlainTcpClient client (s.server.XgetPort());
        ASSERT_TRUE (listener.waitForEvents (1));
        EXPECT_EQ (listener.events()[0], "open 1");

        // Leading CRs are skipped: one message of two bytes.
        ASSERT_TRUE (client.send ("\r\ra\r"));
        ASSERT_TRUE (listener.waitForEvents (2));
        EXPECT_EQ (listener.events()[1], "line 1 a\r");
        EXPECT_EQ (client.receive (3), "ok\r");

        // Two lines in one read, in order; a line feed after a CR begins the next.
        ASSERT_TRUE (client.send ("one\r\ntwo\r"));
        ASSERT_TRUE (listener.waitForEvents (4));
        EXPECT_EQ (listener.events()[2], "line 1 one\r");
        EXPECT_EQ (listener.events()[3], "line 1 \ntwo\r");

        // A 3000-byte line grows the buffer to 4096 before its CR.
        const std::string longLine (2999, 'x');
        ASSERT_TRUE (client.send (longLine));
        ASSERT_TRUE (waitUntil ([&] { return s.processor()->XgetInputCapacity() == 4096; }));
        ASSERT_TRUE (client.send ("\r"));
        ASSERT_TRUE (listener.waitForEvents (5));
        EXPECT_EQ (listener.events()[4], "line 1 " + longLine + "\r");

        // A second client gets the next id; its close reaches the listener on the tick.
        {
            PlainTcpClient other (s.server.XgetPort());
            ASSERT_TRUE (listener.waitForEvents (6));
            EXPECT_EQ (listener.events()[5], "open 2");
        }
        // Ticks only once its processor has seen the peer go, and then at
        // most every 250 ms: ticks in a tight loop would age the first
        // connection past the idle limit on a slow run.
        juce::uint32 lastTick = 0;
        ASSERT_TRUE (waitUntil ([&] {
            for (auto* p : s.server.XgetProcessors())
                if (p->XgetConnectionID() == 2 && p->XisStopRequested()
                    && juce::Time::getMillisecondCounter() - lastTick >= 250)
                {
                    s.server.timerCallback();
                    lastTick = juce::Time::getMillisecondCounter();
                    // The tick may drop the processor, so p is not touched again and the next try
                    // asks for a new list.
                    break;
                }
            // Seven events: open 1, four lines, open 2 and close 2.
            return listener.events().size() >= 7;
        }));
        EXPECT_EQ (listener.events()[6], "close 2");
    }
    EXPECT_TRUE (waitUntil ([] { return XNetworkThreadCleanupManager::getInstance()->XgetNumPending() == 0; }));
}

TEST (Dorvan3rdPartyControlServiceTest, aLineThatNeverEndsIsCutAtTheLimit)
{
    LogCapture log;
    {
        AttachedService s;
        RecordingCommandListener listener ("L");
        s.service.XaddCommandListener (&listener);
        s.start();

        PlainTcpClient client (s.server.XgetPort());
        // Sends 65536 + 10 bytes without a CR. The result is not checked, because the server may
        // close while bytes are still under way.
        client.send (std::string ((size_t) XDorvan3rdPartyLineFramer::XMAX_LINE_BYTES + 10, 'y'));
        EXPECT_TRUE (client.waitForClose());
        EXPECT_TRUE (log.waitFor ("XTCPDorvan3rdPartyControlProcessor->run: Message longer than 65536 bytes on port "
                                  + std::to_string (s.server.XgetPort()) + ". Closing the connection."));
        // The cut line is dropped whole: the listener hears of the connection but gets no part of
        // the text.
        EXPECT_EQ (listener.events(), (std::vector<std::string> { "open 1" }));
    }
}
