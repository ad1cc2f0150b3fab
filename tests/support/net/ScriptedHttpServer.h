/*
 * Plays the server side of HTTP exchanges with exact, prepared bytes. A background thread polls
 * the listening socket, takes one client at a time, reads its request, then stores the request and
 * picks a reply under the lock. The writing happens after the lock is released, so a test can add
 * replies or read the recorded requests meanwhile.
 */
#pragma once
#include "core/Juce.h"
#include "support/net/HttpRequestReader.h"
#include "support/net/NetTestSupport.h"
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nettest
{
    // A small HTTP server on 127.0.0.1 (system-chosen port) that answers each
    // request with the next scripted reply, written as given (status line,
    // headers and body), then closes. A reply may be sent in two parts with a
    // pause between. It records every request and ends by itself.
    class ScriptedHttpServer : private juce::Thread
    {
    public:
        struct Reply
        {
            std::string first;
            std::string second;    // sent 100 ms after the first when not empty
        };

        ScriptedHttpServer() : juce::Thread ("ScriptedHttpServer")
        {
            // The socket listens before the thread starts, so a client may connect as soon as the
            // constructor returns.
            listening = socket.createListener (0, kLoopback);
            startThread();
        }
        ~ScriptedHttpServer() override
        {
            // The accept loop checks for the exit at least every 20 ms while idle, and the request
            // reader is given the same check. The listening socket is closed after the thread has
            // stopped using it.
            stopThread (10000);
            socket.close();
        }

        bool isListening() const { return listening; }
        int port() const { return socket.getBoundPort(); }
        juce::String url (const std::string& path) const
        {
            return "http://127.0.0.1:" + juce::String (socket.getBoundPort()) + juce::String (path);
        }
        void add (Reply reply) { std::lock_guard<std::mutex> l (lock); replies.push_back (std::move (reply)); }
        std::vector<std::string> requests() const { std::lock_guard<std::mutex> l (lock); return received; }

        static std::string ok (const std::string& body)
        {
            // The length counts the bytes of the string, not characters, so it also fits a UTF-8
            // body.
            return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string (body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        }

    private:
        void run() override
        {
            // Limits the life of the accept loop to 60 s, even when nobody stops the thread.
            const auto end = juce::Time::getMillisecondCounter() + 60000;
            while (! threadShouldExit() && juce::Time::getMillisecondCounter() < end)
            {
                // 1 means a client is waiting; a timeout (0) and an error (-1) both go round
                // again.
                if (socket.waitUntilReady (true, 20) != 1)
                    continue;
                // Owned by this round only: the connection closes when the pointer goes out of
                // scope, after serve() has written the reply.
                std::unique_ptr<juce::StreamingSocket> client (socket.waitForNextConnection());
                if (client != nullptr)
                    serve (*client);
            }
        }

        void serve (juce::StreamingSocket& client)
        {
            const auto request = readHttpRequest (client, [this] { return threadShouldExit(); });
            // An empty request is not recorded and uses up no reply.
            if (request.empty())
                return;

            // Sent once the script is used up: a 200 with the body {} and Content-Length 2.
            Reply reply { ok ("{}"), {} };
            {
                std::lock_guard<std::mutex> l (lock);
                received.push_back (request);
                if (next < replies.size())
                    reply = replies[next++];
            }
            client.write (reply.first.data(), (int) reply.first.size());
            if (! reply.second.empty())
            {
                juce::Thread::sleep (100);
                client.write (reply.second.data(), (int) reply.second.size());
            }
        }

        juce::StreamingSocket socket;
        bool listening = false;
        mutable std::mutex lock;
        std::vector<Reply> replies;
        // Index of the next reply. Used replies stay in the vector, so ones added later simply
        // follow on.
        size_t next = 0;
        std::vector<std::string> received;
    };
}
