/*
 * Runs a scripted device on a loopback TCP port, with one thread that accepts, reads and answers.
 * Received bytes are kept twice: in a record per connection that tests can query, and in a pending
 * buffer in which the current step looks for its trigger. The record, the steps and the step
 * counter are shared under one mutex, and changes to the record or the counter signal the waiting
 * test. Stopping and dropping are atomic flags that the loops look at between polls of 10 ms.
 */
#include "support/net/ScriptedTcpPeer.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using nettest::ScriptedTcpPeer;

ScriptedTcpPeer::Step ScriptedTcpPeer::reply (std::string trigger, std::string bytes)
{
    return { std::move (trigger), Step::Action::reply, std::move (bytes), 0 };
}

ScriptedTcpPeer::Step ScriptedTcpPeer::silent (std::string trigger)
{
    return { std::move (trigger), Step::Action::silent, {}, 0 };
}

// The count is capped at the length of the reply when it is sent. For "ABCDEF" and n = 2 the
// client gets "AB" and then the close.
ScriptedTcpPeer::Step ScriptedTcpPeer::closeMidReply (std::string trigger, std::string bytes, size_t n)
{
    return { std::move (trigger), Step::Action::closeAfter, std::move (bytes), n };
}

ScriptedTcpPeer::ScriptedTcpPeer (std::vector<Step> script)
    : steps (std::move (script))
{
    listenOn (0);
}

ScriptedTcpPeer::ScriptedTcpPeer (int reusePort, std::vector<Step> script)
    : steps (std::move (script))
{
    listenOn (reusePort);
}

void ScriptedTcpPeer::listenOn (int port)
{
    listener = ::socket (AF_INET, SOCK_STREAM, 0);
    // Allows binding to a port on which closed connections of an earlier peer still linger in
    // TIME_WAIT, as the constructor with a reused port needs.
    int one = 1;
    ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons ((uint16_t) port);
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // On failure boundPort stays 0, which is how a caller learns of it. The thread starts either
    // way, so the destructor can join it. The backlog holds further clients while one is served.
    if (::bind (listener, reinterpret_cast<sockaddr*> (&a), sizeof (a)) == 0 && ::listen (listener, 16) == 0)
    {
        socklen_t len = sizeof (a);
        ::getsockname (listener, reinterpret_cast<sockaddr*> (&a), &len);
        boundPort = ntohs (a.sin_port);
    }
    server = std::thread ([this] { serve(); });
}

ScriptedTcpPeer::~ScriptedTcpPeer()
{
    // The flag ends both the accept loop and a connection being served; the listener is closed
    // only once the thread is gone.
    stopping = true;
    server.join();
    ::close (listener);
}

void ScriptedTcpPeer::addSteps (std::vector<Step> more)
{
    std::lock_guard<std::mutex> l (lock);
    for (auto& s : more)
        steps.push_back (std::move (s));
}

std::vector<std::string> ScriptedTcpPeer::connections() const
{
    std::lock_guard<std::mutex> l (lock);
    return received;
}

std::string ScriptedTcpPeer::allReceived() const
{
    std::lock_guard<std::mutex> l (lock);
    std::string all;
    for (auto& r : received)
        all += r;
    return all;
}

size_t ScriptedTcpPeer::numConnections() const
{
    std::lock_guard<std::mutex> l (lock);
    return received.size();
}

size_t ScriptedTcpPeer::stepsDone() const
{
    std::lock_guard<std::mutex> l (lock);
    return nextStep;
}

bool ScriptedTcpPeer::waitForConnections (size_t n, int timeoutMs)
{
    std::unique_lock<std::mutex> l (lock);
    return changed.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return received.size() >= n; });
}

bool ScriptedTcpPeer::waitForReceived (const std::string& text, int timeoutMs)
{
    std::unique_lock<std::mutex> l (lock);
    // Looks through the full record of each connection, including bytes that steps have already
    // used. A text split over two connections is not found here, though allReceived() would show
    // it joined.
    return changed.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] {
        for (auto& r : received)
            if (r.find (text) != std::string::npos)
                return true;
        return false;
    });
}

bool ScriptedTcpPeer::waitForSteps (size_t n, int timeoutMs)
{
    std::unique_lock<std::mutex> l (lock);
    return changed.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return nextStep >= n; });
}

void ScriptedTcpPeer::dropConnection()
{
    dropRequested = true;
}

void ScriptedTcpPeer::serve()
{
    while (! stopping)
    {
        pollfd p { listener, POLLIN, 0 };
        if (::poll (&p, 1, 10) <= 0)
            continue;
        const int client = ::accept (listener, nullptr, nullptr);
        if (client < 0)
            continue;
        {
            std::lock_guard<std::mutex> l (lock);
            // Added before serving starts, so received.back() is the record of the connection
            // being served. A client that sends nothing still counts.
            received.emplace_back();
            changed.notify_all();
        }
        // Forgets a drop asked for before this client was accepted; otherwise it would close the
        // new connection at once.
        dropRequested = false;
        serveConnection (client);
        ::close (client);
    }
}

// Serves one connection until the peer closes it, a step closes it, a drop is
// asked for or the object goes. Returns false when the client closed.
bool ScriptedTcpPeer::serveConnection (int client)
{
    // Local to the connection, so an unfinished trigger does not carry over to the next one, while
    // nextStep does.
    std::string pending;   // received since the last step fired
    char buffer[4096];

    while (! stopping && ! dropRequested)
    {
        pollfd p { client, POLLIN, 0 };
        if (::poll (&p, 1, 10) > 0)
        {
            const auto n = ::recv (client, buffer, sizeof (buffer), 0);
            // 0 is an orderly close and a negative value an error; both end the connection.
            if (n <= 0)
                return false;
            pending.append (buffer, (size_t) n);
            std::lock_guard<std::mutex> l (lock);
            received.back().append (buffer, (size_t) n);
            changed.notify_all();
        }

        // Reached after a quiet poll too, so bytes that arrived together can fire several steps,
        // one per round, and a step added later can fire on bytes already pending.
        Step step;
        {
            std::lock_guard<std::mutex> l (lock);
            // An empty trigger still needs at least one pending byte.
            if (nextStep >= steps.size() || pending.empty())
                continue;
            const auto& s = steps[nextStep];
            const auto at = s.trigger.empty() ? 0 : pending.find (s.trigger);
            if (at == std::string::npos)
                continue;
            // Copied because addSteps() may move the vector's storage once the lock is released.
            step = s;
            // Drops everything up to the end of the trigger and keeps the rest for the next step.
            // With "xxGET1GET2" pending and the trigger "GET1", at is 2, 6 characters go and
            // "GET2" stays. An empty trigger uses up all pending bytes.
            pending.erase (0, s.trigger.empty() ? pending.size() : at + s.trigger.size());
        }

        bool close = false;
        // MSG_NOSIGNAL makes a send to a closed connection fail with an error instead of raising
        // SIGPIPE, which would end the test process.
        if (step.action == Step::Action::reply)
            ::send (client, step.reply.data(), step.reply.size(), MSG_NOSIGNAL);
        else if (step.action == Step::Action::closeAfter)
        {
            ::send (client, step.reply.data(), std::min (step.closeAfter, step.reply.size()), MSG_NOSIGNAL);
            close = true;
        }

        {
            std::lock_guard<std::mutex> l (lock);
            // Counted after the send, so when waitForSteps() returns the reply has already been
            // handed to the socket.
            ++nextStep;
            changed.notify_all();
        }
        if (close)
            return true;
    }
    return true;
}
