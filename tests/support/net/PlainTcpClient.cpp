/*
 * Speaks raw TCP to a port on the loopback address, with each read bounded by poll. The descriptor
 * fd carries the state: it is -1 when there is no connection, and the methods then return false or
 * an empty string.
 */
#include "support/net/PlainTcpClient.h"
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

nettest::PlainTcpClient::PlainTcpClient (int port)
{
    fd = ::socket (AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return;
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons ((uint16_t) port);
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // A refused connection leaves fd at -1, so the failure first shows when send returns false.
    if (::connect (fd, (sockaddr*) &a, sizeof (a)) != 0)
        close();
}

nettest::PlainTcpClient::~PlainTcpClient()
{
    close();
}

void nettest::PlainTcpClient::close()
{
    if (fd >= 0)
        ::close (fd);
    // Makes a second close harmless, as when the destructor follows an explicit one.
    fd = -1;
}

bool nettest::PlainTcpClient::send (const std::string& bytes)
{
    size_t done = 0;
    while (fd >= 0 && done < bytes.size())
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process. A partial send advances done and the loop sends the
        // rest.
        const auto n = ::send (fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += (size_t) n;
    }
    return fd >= 0;
}

std::string nettest::PlainTcpClient::receive (size_t n, int timeoutMs)
{
    std::string result;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (fd >= 0 && result.size() < n)
    {
        // Recomputed each round so that the timeout bounds the whole call, not each wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p { fd, POLLIN, 0 };
        if (::poll (&p, 1, (int) left) <= 0)
            break;
        char buffer[4096];
        const auto got = ::recv (fd, buffer, sizeof (buffer), 0);
        if (got <= 0)
            break;
        // May exceed n: asked for 10 with 50 bytes waiting, it returns all 50.
        result.append (buffer, (size_t) got);
    }
    return result;
}

std::string nettest::PlainTcpClient::receiveFor (int quietMs)
{
    std::string result;
    for (;;)
    {
        pollfd p { fd, POLLIN, 0 };
        // The quiet time starts anew after each read, so a peer that keeps sending keeps this
        // going.
        if (fd < 0 || ::poll (&p, 1, quietMs) <= 0)
            return result;
        char buffer[4096];
        const auto got = ::recv (fd, buffer, sizeof (buffer), 0);
        if (got <= 0)
            return result;
        result.append (buffer, (size_t) got);
    }
}

bool nettest::PlainTcpClient::waitForClose (int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (fd >= 0)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p { fd, POLLIN, 0 };
        if (::poll (&p, 1, (int) left) <= 0)
            return false;
        char buffer[4096];
        const auto got = ::recv (fd, buffer, sizeof (buffer), 0);
        // Data still arriving is read and dropped. An orderly end (0) and an error such as a reset
        // both count as closed.
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            return true;
    }
    return false;
}
