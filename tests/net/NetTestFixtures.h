#pragma once
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XServerListener.h"
#include "net/XThreadStop.h"
#include "net/XUDPServer.h"
#include "support/net/NetTestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace nettest
{
    // The ids of this process's threads now, from /proc/self/task.
    inline std::set<int> threadIds()
    {
        std::set<int> ids;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            ids.insert (task.getFileName().getIntValue());
        return ids;
    }

    // Waits (bounded) until every thread that was not among the given ones
    // has ended. A framework thread's system thread ends a moment after its
    // run() (much later under ThreadSanitizer), so threads of an earlier test
    // may still be ending when the ids are taken; they neither count nor
    // hide a thread of this test that is left over, as a bare count would.
    inline bool waitForThreadsEndedSince (const std::set<int>& before, int timeoutMs = 5000)
    {
        return waitUntil ([&] {
            for (int id : threadIds())
                if (before.count (id) == 0)
                    return false;
            return true;
        }, timeoutMs);
    }

    // Notes the threads once the network singletons exist, so that a test
    // can check every thread it caused has ended.
    class ThreadCountFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XNetworkTimerManager::getInstance();
            XNetworkThreadCleanupManager::getInstance();
            threadsBefore = threadIds();
        }

        // Waits for the clean-up manager to finish and every thread started
        // since SetUp to end.
        bool everythingStopped (int timeoutMs = 5000)
        {
            return waitUntil ([] { return XNetworkThreadCleanupManager::getInstance()->XgetNumPending() == 0; }, timeoutMs)
                && waitForThreadsEndedSince (threadsBefore, timeoutMs);
        }

        std::set<int> threadsBefore;
    };

    // Whether a TCP connection of this machine to the loopback port has seen
    // its peer close (the socket waits in CLOSE_WAIT), read from /proc/net/tcp.
    // A test whose peer hangs up waits for this before it sends again, instead
    // of guessing how long the close takes to arrive.
    inline bool peerClosedConnectionTo (int port)
    {
        std::ifstream table ("/proc/net/tcp");
        char remote[16];
        std::snprintf (remote, sizeof (remote), "0100007F:%04X", port);
        std::string line;
        std::getline (table, line);     // the heading
        while (std::getline (table, line))
        {
            std::istringstream fields (line);
            std::string slot, local, peer, state;
            fields >> slot >> local >> peer >> state;
            if (peer == remote && state == "08")
                return true;
        }
        return false;
    }

    // The least UDP server: the receive loop of a protocol server without
    // framing (takes whole datagrams of up to 64 KiB from the reader's queue).
    class TestUDPServer : public XUDPServer
    {
    public:
        TestUDPServer (int port, bool& bound, const juce::String& address = kLoopback)
            : XUDPServer (port, bound, address) {}

        ~TestUDPServer() override
        {
            if (XisBound())
                XstopServer();
            XThreadStop::XstopBounded (*this, 5000);
        }

        void run() override
        {
            if (! xbeginReceiveLoop ("TestUDPServer"))
                return;

            juce::HeapBlock<char> buffer (65536);
            while (xkeepReceiving())
            {
                if (xwaitReadable (XRECEIVE_WAIT_MS) != 1)
                    continue;
                const int n = xreadDatagram (buffer, 65536);
                if (n > 0 && ! xisFilteredOut (buffer, n))
                    xdispatchMessage (buffer, n);
            }
            xendReceiveLoop();
        }

        using XUDPServer::xdispatchMessage;
        using XUDPServer::xisFilteredOut;
    };

    // A server listener that records each datagram with the thread that
    // handled it; datagrams beginning with 'B' block until released.
    class RecordingServerListener : public XServerListener
    {
    public:
        struct Message
        {
            std::string bytes;
            juce::Thread::ThreadID thread = {};
            juce::String threadName;
        };

        explicit RecordingServerListener (std::string name = {}, std::vector<std::string>* order = nullptr,
                                          std::mutex* orderLock = nullptr)
            : name (std::move (name)), order (order), orderLock (orderLock) {}

        ~RecordingServerListener() override { release(); }

        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int, juce::MemoryBlock&, int, juce::MemoryBlock&, int&, bool&) override {}

        void XudpMessageHandler (juce::MemoryBlock& data, int length, bool&) override
        {
            std::string bytes (static_cast<const char*> (data.getData()), (size_t) length);
            if (order != nullptr)
            {
                std::lock_guard<std::mutex> l (*orderLock);
                order->push_back (name);
            }
            if (! bytes.empty() && bytes[0] == 'B')
            {
                ++blocked;
                // Bounded, so that a failing test cannot hang.
                waitUntil ([this] { return released.load(); }, 20000);
                --blocked;
            }
            auto* t = juce::Thread::getCurrentThread();
            std::lock_guard<std::mutex> l (lock);
            messages.push_back ({ bytes, juce::Thread::getCurrentThreadId(), t != nullptr ? t->getThreadName() : juce::String() });
        }

        void release() { released = true; }

        std::vector<Message> received() const
        {
            std::lock_guard<std::mutex> l (lock);
            return messages;
        }

        bool waitForCount (size_t n, int timeoutMs = 5000) const
        {
            return waitUntil ([&] { return received().size() >= n; }, timeoutMs);
        }

        std::atomic<int> blocked { 0 };

    private:
        std::string name;
        std::vector<std::string>* order;
        std::mutex* orderLock;
        std::atomic<bool> released { false };
        mutable std::mutex lock;
        std::vector<Message> messages;
    };
}
