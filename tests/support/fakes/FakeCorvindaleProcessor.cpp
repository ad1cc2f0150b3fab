/*
 * Runs a small HTTP server on its own thread: run takes one connection at a time, serve reads its
 * request and writes the reply, and answer works that reply out from the stored list and values.
 * The test's thread sets and reads the same state through the public methods. One mutex guards it
 * all, so a change falls between two answers and never inside one.
 */
#include "support/fakes/FakeCorvindaleProcessor.h"
#include "support/net/HttpRequestReader.h"
#include <algorithm>

namespace morixtest::fakes
{
    namespace
    {
        // Any status other than 200 and 404 gets the 500 reason text. Content-Length counts the
        // bytes of the body.
        std::string reply (int status, const std::string& body)
        {
            const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Internal Server Error";
            return "HTTP/1.1 " + std::to_string (status) + " " + reason + "\r\nContent-Type: application/json\r\nContent-Length: "
                   + std::to_string (body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        }
    }

    FakeCorvindaleProcessor::FakeCorvindaleProcessor() : juce::Thread ("FakeCorvindaleProcessor")
    {
        // Port 0 lets the system choose. Listening begins before the thread starts, so port() is
        // usable once the constructor returns.
        listening = socket.createListener (0, "127.0.0.1");
        startThread();
    }

    FakeCorvindaleProcessor::~FakeCorvindaleProcessor()
    {
        // The thread has to end before the socket closes, because run still waits on it.
        stopThread (10000);
        socket.close();
    }

    void FakeCorvindaleProcessor::setControlList (const std::string& json)
    {
        const std::lock_guard<std::mutex> l (lock);
        controlList = json;
    }

    void FakeCorvindaleProcessor::setListFails (bool fails)
    {
        const std::lock_guard<std::mutex> l (lock);
        listFails = fails;
    }

    void FakeCorvindaleProcessor::setValue (const std::string& path, const std::string& v)
    {
        const std::lock_guard<std::mutex> l (lock);
        values[path] = v;
    }

    std::string FakeCorvindaleProcessor::value (const std::string& path) const
    {
        const std::lock_guard<std::mutex> l (lock);
        const auto found = values.find (path);
        // An unknown path gives an empty string, just as a stored empty value does.
        return found != values.end() ? found->second : std::string();
    }

    void FakeCorvindaleProcessor::setFails (const std::string& path, bool fails)
    {
        const std::lock_guard<std::mutex> l (lock);
        // Only the mark changes. The stored value stays, so clearing the mark brings the old
        // answer back.
        if (fails)
            failing.insert (path);
        else
            failing.erase (path);
    }

    std::vector<std::string> FakeCorvindaleProcessor::requests() const
    {
        const std::lock_guard<std::mutex> l (lock);
        return received;
    }

    int FakeCorvindaleProcessor::count (const std::string& methodAndPath) const
    {
        const std::lock_guard<std::mutex> l (lock);
        return (int) std::count (received.begin(), received.end(), methodAndPath);
    }

    void FakeCorvindaleProcessor::run()
    {
        // The loop gives up after two minutes even if nobody stops the thread.
        const auto end = juce::Time::getMillisecondCounter() + 120000;
        while (! threadShouldExit() && juce::Time::getMillisecondCounter() < end)
        {
            // The 20 ms timeout is what lets the loop notice a stop request while no client
            // connects.
            if (socket.waitUntilReady (true, 20) != 1)
                continue;
            std::unique_ptr<juce::StreamingSocket> client (socket.waitForNextConnection());
            if (client != nullptr)
                serve (*client);
        }
    }

    void FakeCorvindaleProcessor::serve (juce::StreamingSocket& client)
    {
        const auto request = nettest::readHttpRequest (client, [this] { return threadShouldExit(); });
        if (request.empty())
            return;
        const auto lineEnd = request.find ("\r\n");
        const juce::String line (request.substr (0, lineEnd));
        const auto method = line.upToFirstOccurrenceOf (" ", false, false).toStdString();
        const auto target = line.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
        // "PUT /a%20b HTTP/1.1" gives the method "PUT" and the path "/a b", the form in which
        // values and failing are keyed.
        const auto path = juce::URL::removeEscapeChars (target).toStdString();
        const auto bodyAt = request.find ("\r\n\r\n");
        const auto text = answer (method, path, bodyAt != std::string::npos ? request.substr (bodyAt + 4) : std::string());
        client.write (text.data(), (int) text.size());
    }

    std::string FakeCorvindaleProcessor::answer (const std::string& method, const std::string& path, const std::string& body)
    {
        const std::lock_guard<std::mutex> l (lock);
        // Recorded before the lookup, so requests answered with 404 or 500 are counted too.
        received.push_back (method + " " + path);
        if (path == "/dspmodctrllist/0")
            return listFails ? reply (500, "{}") : reply (200, controlList);
        const auto found = values.find (path);
        if (found == values.end() || failing.count (path) > 0)
            return reply (404, "{}");
        if (method == "PUT")
        {
            // Brackets and blanks go wherever they stand: "[ -6 ]" is kept as "-6", and a later
            // GET wraps it again as "[-6]".
            found->second = juce::String (body).removeCharacters ("[] \r\n").toStdString();
            return reply (200, "{}");
        }
        return reply (200, "[" + found->second + "]");
    }
}
