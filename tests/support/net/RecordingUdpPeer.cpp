/*
 * Gives a test a UDP endpoint on loopback and collects on a background thread whatever reaches it.
 * The reader appends each datagram to a list under the mutex and signals a condition variable,
 * which wakes callers waiting for a count. Sends leave from the caller's thread through the same
 * socket, so an answer to the sender comes back into the same list.
 */
#include "support/net/RecordingUdpPeer.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

nettest::RecordingUdpPeer::RecordingUdpPeer()
{
    fd = ::socket (AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    ::bind (fd, reinterpret_cast<sockaddr*> (&a), sizeof (a));
    socklen_t len = sizeof (a);
    ::getsockname (fd, reinterpret_cast<sockaddr*> (&a), &len);
    boundPort = ntohs (a.sin_port);
    // Started last, because the loop uses fd from its first round.
    reader = std::thread ([this] { readLoop(); });
}

nettest::RecordingUdpPeer::~RecordingUdpPeer()
{
    // The loop wakes from poll at least every 10 ms and sees the flag. The socket is closed only
    // after the join, since the thread still reads from it.
    stopping = true;
    reader.join();
    ::close (fd);
}

bool nettest::RecordingUdpPeer::sendTo (int port, const std::string& b)
{
    return sendTo (port, b.data(), b.size());
}

bool nettest::RecordingUdpPeer::sendTo (int port, const void* data, size_t size)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons ((uint16_t) port);
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    return ::sendto (fd, data, size, 0, reinterpret_cast<sockaddr*> (&a), sizeof (a)) == (ssize_t) size;
}

bool nettest::RecordingUdpPeer::waitForCount (size_t n, int timeoutMs)
{
    std::unique_lock<std::mutex> l (lock);
    return arrived.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return datagrams.size() >= n; });
}

std::vector<nettest::RecordingUdpPeer::Datagram> nettest::RecordingUdpPeer::received() const
{
    std::lock_guard<std::mutex> l (lock);
    return datagrams;
}

void nettest::RecordingUdpPeer::readLoop()
{
    // Larger than the biggest UDP payload over IPv4 (65507 bytes), so no datagram is cut.
    std::vector<char> buffer (70000);
    while (! stopping)
    {
        pollfd p { fd, POLLIN, 0 };
        if (::poll (&p, 1, 10) <= 0)
            continue;
        sockaddr_in from {};
        socklen_t len = sizeof (from);
        const auto n = ::recvfrom (fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*> (&from), &len);
        // Only errors are skipped: n == 0 is an empty datagram and is recorded too.
        if (n < 0)
            continue;
        std::lock_guard<std::mutex> l (lock);
        datagrams.push_back ({ std::string (buffer.data(), (size_t) n), ntohs (from.sin_port) });
        arrived.notify_all();
    }
}
