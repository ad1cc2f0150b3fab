#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest
{
    // A UDP socket on 127.0.0.1 (plain POSIX, not the transports under test)
    // that records every datagram it receives, with the sender's port, and can
    // send datagrams. Its reader thread ends when the object is destroyed.
    class RecordingUdpPeer
    {
    public:
        struct Datagram
        {
            std::string bytes;
            int fromPort = 0;
        };

        RecordingUdpPeer();
        ~RecordingUdpPeer();

        int port() const { return boundPort; }

        // Sends one datagram to 127.0.0.1:port; true when the whole was written.
        bool sendTo (int port, const std::string& bytes);
        bool sendTo (int port, const void* data, size_t size);

        // Waits (bounded) until at least n datagrams were received.
        bool waitForCount (size_t n, int timeoutMs = 5000);
        std::vector<Datagram> received() const;

    private:
        void readLoop();

        int fd = -1;
        int boundPort = 0;
        std::atomic<bool> stopping { false };
        mutable std::mutex lock;
        std::condition_variable arrived;
        std::vector<Datagram> datagrams;
        std::thread reader;
    };
}
