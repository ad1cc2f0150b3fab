/*
 * Plays a configurable device over plain sockets with one background thread. The constructor binds
 * the sockets and starts run(), which polls them, hands incoming bytes to the observer, adds them
 * to the record and lets answerFor() pick a reply. Callers may change the replies and the mode,
 * read the record or send unasked bytes while that loop runs, so this shared state is guarded by
 * one mutex. The destructor joins the thread before it closes the descriptors.
 */
#include "ThirdPartyDevice.h"
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>

namespace
{
    sockaddr_in addressOf (const std::string& ip, int port)
    {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons ((uint16_t) port);
        ::inet_pton (AF_INET, ip.c_str(), &a.sin_addr);
        return a;
    }

    int portOf (int fd)
    {
        sockaddr_in a {};
        socklen_t n = sizeof (a);
        ::getsockname (fd, (sockaddr*) &a, &n);
        // For a socket bound to port 0 this is the port the system picked, in host byte order.
        return ntohs (a.sin_port);
    }

    // send() may take only part of the bytes: of 10 it may take 4, and the next turn offers the
    // remaining 6. MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE
    // that would end the process.
    void sendAll (int fd, const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size())
        {
            const auto n = ::send (fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += (size_t) n;
        }
    }
}

const std::string& ThirdPartyDevice::garbage()
{
    // The length is given because the second byte is zero: without it the string would end after
    // one byte. It counts 3 escaped bytes, 7 letters and 2 escaped bytes.
    static const std::string bytes ("\xFF\x00\xFEgarbage\x80\x7F", 12);
    return bytes;
}

ThirdPartyDevice::ThirdPartyDevice (const Binding& b, Observer o)
    : observer (std::move (o))
{
    const int one = 1;
    tcpListener = ::socket (AF_INET, SOCK_STREAM, 0);
    ::setsockopt (tcpListener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
    auto a = addressOf (b.address, b.tcpPort);
    if (::bind (tcpListener, (sockaddr*) &a, sizeof (a)) != 0 || ::listen (tcpListener, 8) != 0)
    {
        ::close (tcpListener);
        // With -1, listening() answers false, and both run() and the destructor skip the socket;
        // boundTcp stays 0.
        tcpListener = -1;
    }
    else
        boundTcp = portOf (tcpListener);

    if (b.udpPort >= 0)
    {
        udpSocket = ::socket (AF_INET, SOCK_DGRAM, 0);
        // Only a fixed port is shared: the system gives a picked port to two
        // sockets at once when both set SO_REUSEADDR.
        if (b.udpPort != 0)
            ::setsockopt (udpSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
        auto u = addressOf (b.address, b.udpPort);
        if (::bind (udpSocket, (sockaddr*) &u, sizeof (u)) != 0)
        {
            ::close (udpSocket);
            udpSocket = -1;
        }
        else
            boundUdp = portOf (udpSocket);
    }

    int pipeEnds[2];
    if (::pipe (pipeEnds) == 0)
    {
        // If no pipe could be made, both ends stay -1: poll() ignores a negative descriptor, and
        // the loop still sees the stop flag after its time-out.
        wakeRead = pipeEnds[0];
        wakeWrite = pipeEnds[1];
    }
    // Started last, because run() reads the descriptors set above without the lock.
    thread = std::thread ([this] { run(); });
}

ThirdPartyDevice::~ThirdPartyDevice()
{
    // The flag is set before the byte is written, so the woken loop finds it set.
    stopping = true;
    if (wakeWrite >= 0)
        (void) ! ::write (wakeWrite, "x", 1);
    if (thread.joinable())
        thread.join();
    // No lock is needed here: the thread that changes the list has been joined.
    for (auto& c : connections)
        ::close (c.fd);
    for (int fd : { tcpListener, udpSocket, wakeRead, wakeWrite })
        if (fd >= 0)
            ::close (fd);
}

void ThirdPartyDevice::addReply (const std::string& trigger, const std::string& reply)
{
    std::lock_guard<std::mutex> l (lock);
    replies.emplace_back (trigger, reply);
}

void ThirdPartyDevice::clearReplies()
{
    std::lock_guard<std::mutex> l (lock);
    replies.clear();
}

void ThirdPartyDevice::setMode (Mode m)
{
    std::lock_guard<std::mutex> l (lock);
    mode = m;
}

bool ThirdPartyDevice::sendUnasked (const std::string& bytes)
{
    std::lock_guard<std::mutex> l (lock);
    bool sent = false;
    for (auto& c : connections)
    {
        sendAll (c.fd, bytes);
        sent = true;
    }
    // The stored address is empty until the first datagram arrives, so the size tells whether
    // there is a sender to address.
    if (udpSocket >= 0 && lastUdpSender.size() == sizeof (sockaddr_in))
    {
        // The call stands before the "or", so the datagram goes out even when a TCP connection was
        // already served.
        sent = ::sendto (udpSocket, bytes.data(), bytes.size(), 0, (const sockaddr*) lastUdpSender.data(), sizeof (sockaddr_in)) >= 0
               || sent;
    }
    return sent;
}

std::string ThirdPartyDevice::received (const std::string& channel) const
{
    std::lock_guard<std::mutex> l (lock);
    return channel == "udp" ? udpReceived : tcpReceived;
}

int ThirdPartyDevice::openConnections() const
{
    std::lock_guard<std::mutex> l (lock);
    return (int) connections.size();
}

// Consumes what it answers from pending, so the same bytes do not trigger twice. A trigger split
// over two chunks still matches, since the caller appends each chunk first.
std::string ThirdPartyDevice::answerFor (std::string& pending)
{
    if (mode == Mode::garbage)
    {
        pending.clear();
        return garbage();
    }
    // The order of configuration decides, not the position in the bytes: an earlier entry wins
    // even if a later one's trigger arrived first.
    for (const auto& [trigger, reply] : replies)
    {
        const auto at = trigger.empty() ? 0 : pending.find (trigger);
        if (at == std::string::npos)
            continue;
        // Bytes before the trigger go too, those after it stay: with "abGETcd" and trigger "GET",
        // at is 2, 5 bytes are erased and "cd" remains. An empty trigger takes everything.
        pending.erase (0, trigger.empty() ? pending.size() : at + trigger.size());
        return reply;
    }
    return {};
}

void ThirdPartyDevice::run()
{
    // Larger than the biggest UDP payload over IPv4, so a datagram is not cut short.
    char buffer[65536];
    while (! stopping)
    {
        std::vector<pollfd> fds;
        fds.push_back ({ wakeRead, POLLIN, 0 });
        if (tcpListener >= 0)
            fds.push_back ({ tcpListener, POLLIN, 0 });
        if (udpSocket >= 0)
            fds.push_back ({ udpSocket, POLLIN, 0 });
        {
            std::lock_guard<std::mutex> l (lock);
            for (auto& c : connections)
                fds.push_back ({ c.fd, POLLIN, 0 });
        }
        if (::poll (fds.data(), fds.size(), 200) <= 0)
            continue;
        for (const auto& p : fds)
        {
            // The byte in the pipe is left unread: it is written only when the loop is about to
            // end.
            if (p.revents == 0 || p.fd == wakeRead)
                continue;
            if (p.fd == tcpListener)
            {
                const int fd = ::accept (tcpListener, nullptr, nullptr);
                if (fd >= 0)
                {
                    std::lock_guard<std::mutex> l (lock);
                    connections.push_back ({ fd, {} });
                }
                continue;
            }
            if (p.fd == udpSocket)
            {
                sockaddr_in from {};
                socklen_t n = sizeof (from);
                const auto got = ::recvfrom (udpSocket, buffer, sizeof (buffer), 0, (sockaddr*) &from, &n);
                if (got < 0)
                    continue;
                const std::string bytes (buffer, (size_t) got);
                // Called before the lock is taken, so an observer may call received() or setMode()
                // without deadlock. received() does not hold this chunk yet.
                if (observer)
                    observer ("udp", bytes);
                std::lock_guard<std::mutex> l (lock);
                udpReceived += bytes;
                lastUdpSender.assign ((unsigned char*) &from, (unsigned char*) &from + sizeof (from));
                // A datagram has no connection to close, so close acts like silent here; the bytes
                // are already recorded.
                if (mode == Mode::silent || mode == Mode::close)
                    continue;
                udpPending += bytes;
                const auto answer = answerFor (udpPending);
                if (! answer.empty())
                    ::sendto (udpSocket, answer.data(), answer.size(), 0, (sockaddr*) &from, sizeof (from));
                continue;
            }
            // A TCP connection.
            const auto got = ::recv (p.fd, buffer, sizeof (buffer), 0);
            const std::string bytes = got > 0 ? std::string (buffer, (size_t) got) : std::string();
            if (! bytes.empty() && observer)
                observer ("tcp", bytes);
            std::lock_guard<std::mutex> l (lock);
            // Looked up by descriptor, as the list may have grown or shrunk since the poll set was
            // built.
            auto it = std::find_if (connections.begin(), connections.end(), [&] (const Connection& c) { return c.fd == p.fd; });
            if (it == connections.end())
                continue;
            tcpReceived += bytes;
            // Zero means the peer has closed, a negative value an error. In close mode the bytes
            // were recorded above before the connection goes.
            if (got <= 0 || mode == Mode::close)
            {
                ::close (it->fd);
                connections.erase (it);
                continue;
            }
            if (mode == Mode::silent)
                continue;
            it->pending += bytes;
            const auto answer = answerFor (it->pending);
            if (! answer.empty())
                sendAll (it->fd, answer);
        }
    }
}
