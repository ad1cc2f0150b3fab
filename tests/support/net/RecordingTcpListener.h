#pragma once
#include "net/XServerListener.h"
#include "net/XTCPProcessor.h"
#include "support/net/NetTestSupport.h"
#include <mutex>
#include <string>
#include <vector>

namespace nettest
{
    // A TCP server's owner for tests: records connection notices and messages
    // (bytes and the length handed over) and answers each message with the
    // reply set beforehand; a reply length set apart from the reply text
    // claims more bytes than the buffer holds.
    class RecordingTcpListener : public XServerListener
    {
    public:
        struct Message
        {
            int connectionID = 0;
            int length = 0;
            std::string bytes;           // the first length bytes (at most the block's size)
            int replyLengthIn = 0;
        };

        void setReply (std::string text, int claimedLength = -1)
        {
            std::lock_guard<std::mutex> l (lock);
            reply = std::move (text);
            claimed = claimedLength;
        }

        void XtcpConnectionCreatedHandler (XTCPProcessor* p, int) override
        {
            std::lock_guard<std::mutex> l (lock);
            created.push_back (p);
            if (idToGive > 0)
                p->XsetConnectionID (idToGive++);
        }

        void XtcpConnectionRemovedHandler (XTCPProcessor* p, int) override
        {
            std::lock_guard<std::mutex> l (lock);
            removed.push_back (p);
        }

        void XtcpMessageHandler (int id, juce::MemoryBlock& data, int length, juce::MemoryBlock& replyBlock,
                                 int& replyLength, bool&) override
        {
            std::lock_guard<std::mutex> l (lock);
            const auto n = (size_t) juce::jlimit (0, (int) data.getSize(), length);
            messages.push_back ({ id, length, std::string (static_cast<const char*> (data.getData()), n), replyLength });
            if (reply.empty() && claimed < 0)
            {
                replyLength = 0;
                return;
            }
            if (replyBlock.getSize() >= reply.size())
                replyBlock.copyFrom (reply.data(), 0, reply.size());
            replyLength = claimed >= 0 ? claimed : (int) reply.size();
        }

        void XudpMessageHandler (juce::MemoryBlock&, int, bool&) override {}

        std::vector<Message> received() const { std::lock_guard<std::mutex> l (lock); return messages; }
        size_t numCreated() const { std::lock_guard<std::mutex> l (lock); return created.size(); }
        size_t numRemoved() const { std::lock_guard<std::mutex> l (lock); return removed.size(); }
        bool waitForMessages (size_t n, int timeoutMs = 5000) const
        {
            return waitUntil ([&] { return received().size() >= n; }, timeoutMs);
        }
        bool waitForCreated (size_t n, int timeoutMs = 5000) const
        {
            return waitUntil ([&] { return numCreated() >= n; }, timeoutMs);
        }

        // Ids 1, 2, ... given to the connections as they are announced (0: none).
        int idToGive = 0;

    private:
        mutable std::mutex lock;
        std::string reply;
        int claimed = -1;
        std::vector<Message> messages;
        std::vector<XTCPProcessor*> created, removed;
    };
}
