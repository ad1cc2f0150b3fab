#pragma once
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XServerListener.h"
#include "net/XThreadStop.h"
#include "net/XUDPServer.h"
#include "support/net/NetTestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace nettest
{
    // Notes the thread count once the network singletons exist, so that a test
    // can check every thread it caused has ended.
    class ThreadCountFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XNetworkTimerManager::getInstance();
            XNetworkThreadCleanupManager::getInstance();
            baseline = threadCount();
        }

        // Waits for the clean-up manager to finish and the count to return.
        bool everythingStopped (int timeoutMs = 5000)
        {
            return waitUntil ([] { return XNetworkThreadCleanupManager::getInstance()->XgetNumPending() == 0; }, timeoutMs)
                && waitForThreadCount (baseline, timeoutMs);
        }

        int baseline = 0;
    };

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
