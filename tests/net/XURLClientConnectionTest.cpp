/*
 * Runs the URL client against a local HTTP server that plays back scripted replies. Queued
 * requests are posted by a worker, which passes the reply text to the response check and then
 * reports the result to the listeners; the worker ends when the queue is empty and is started
 * again by a later request. XreadURLContent instead sends a GET and gives its result straight to
 * the caller. Recorders and checks are called from the worker, so they lock their data, and they
 * are declared before the connection that refers to them.
 */
#include "net/XURLClientConnection.h"
#include "support/net/NetTestSupport.h"
#include "support/net/ScriptedHttpServer.h"
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

using namespace nettest;

namespace
{
    // Upper limit for a wait on the worker, so that a lost request fails the test instead of
    // hanging it.
    constexpr int kBoundedMs = 10000;

    struct Completed
    {
        int id;
        std::string url;
        bool isGet;
        int status;
        bool success;
        std::string response;
    };

    // Stores each completion under a lock, since the worker writes while the test thread polls.
    // Several recorders can share one order list, which then shows the sequence in which they were
    // called.
    struct Recorder : public XURLConnectionListener
    {
        explicit Recorder (std::string n = {}, std::vector<std::string>* shared = nullptr) : name (std::move (n)), order (shared) {}

        void XURLCompleted (int id, const juce::String& url, bool isGet, int status, bool& success, const juce::String& response) override
        {
            // Waits before taking the lock. With the lock held, got() on the test thread would
            // block for as long as the worker is held.
            if (hold != nullptr)
                hold->wait (kBoundedMs);
            std::lock_guard<std::mutex> l (lock);
            results.push_back ({ id, url.toStdString(), isGet, status, success, response.toStdString() });
            if (order != nullptr)
                order->push_back (name);
        }
        std::vector<Completed> got() const { std::lock_guard<std::mutex> l (lock); return results; }
        bool waitFor (size_t n) const { return waitUntil ([&] { return got().size() >= n; }, kBoundedMs); }

        std::string name;
        std::vector<std::string>* order;
        juce::WaitableEvent* hold = nullptr;
        mutable std::mutex lock;
        std::vector<Completed> results;
    };

    // Stands in for the response check: a returned text marks the reply as failed, an empty string
    // accepts it. Its mutex makes it non-copyable, so the tests pass a lambda that refers to it.
    struct CheckRecorder
    {
        std::mutex lock;
        std::vector<std::string> seen;
        std::string failWhenContains = "error";
        juce::String operator() (const juce::String& text)
        {
            std::lock_guard<std::mutex> l (lock);
            seen.push_back (text.toStdString());
            return text.contains (juce::String (failWhenContains)) ? text : juce::String();
        }
    };
}

TEST (URLClientConnection, queuedRequestsArePostedAndReportedToEveryListenerLastFirst)
{
    ScriptedHttpServer server;
    ASSERT_TRUE (server.isListening());
    server.add ({ ScriptedHttpServer::ok ("first"), {} });
    server.add ({ ScriptedHttpServer::ok ("second"), {} });

    CheckRecorder check;
    std::vector<std::string> order;
    Recorder a ("a", &order), b ("b", &order);
    // Manual reset: once signalled it stays signalled, so only the first request is held. With
    // automatic reset, the second call of a would wait for the full 10 seconds.
    juce::WaitableEvent release (true);
    a.hold = &release;
    {
        XURLClientConnection connection (7, [&] (const juce::String& t) { return check (t); });
        // Added first and therefore called last. As soon as b has its first result, the worker is
        // on its way into the held call of a.
        connection.XaddURLConnectionListener (&a);
        connection.XaddURLConnectionListener (&b);

        ASSERT_TRUE (connection.XaddRequest (server.url ("/one")));
        // The worker is held in a listener of the first request: the second
        // URL stays queued, and queuing it again is refused.
        ASSERT_TRUE (waitUntil ([&] { return b.got().size() == 1; }, kBoundedMs));
        EXPECT_TRUE (connection.XaddRequest (server.url ("/two")));
        EXPECT_FALSE (connection.XaddRequest (server.url ("/two")));
        EXPECT_TRUE (connection.XisRunning());
        release.signal();

        ASSERT_TRUE (a.waitFor (2));
        // No stop call is made: the worker ends by itself once the queue is empty.
        ASSERT_TRUE (waitUntil ([&] { return ! connection.XisRunning(); }, kBoundedMs));
    }

    const auto results = a.got();
    EXPECT_EQ (results[0].id, 7);
    EXPECT_EQ (results[0].url, server.url ("/one").toStdString());
    EXPECT_FALSE (results[0].isGet);
    EXPECT_EQ (results[0].status, 200);
    EXPECT_TRUE (results[0].success);
    EXPECT_EQ (results[0].response, "first");
    EXPECT_EQ (results[1].response, "second");
    // Both listeners get the first request before the second one is reported.
    EXPECT_EQ (order, (std::vector<std::string> { "b", "a", "b", "a" }));

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 2u);
    // rfind with position 0 matches at the start only, so this is a "begins with" test. The next
    // check skips the 4 characters of the blank line and finds an empty body.
    EXPECT_EQ (requests[0].rfind ("POST /one ", 0), 0u) << requests[0];
    EXPECT_EQ (requests[0].substr (requests[0].find ("\r\n\r\n") + 4), "");
}

TEST (URLClientConnection, repliesWithoutALengthFailAndQuotesReachTheCheckEscaped)
{
    struct Case
    {
        const char* what;
        std::string reply;
        std::string expectedResponse;
        bool expectedSuccess;
        std::string expectedCheck;    // what the response check saw ("-": not called)
    };
    // Success depends on a non-zero length and on the check, not on the status: the 404 reply
    // succeeds. Only the check sees quotes escaped; listeners get the text as it was sent. The
    // last case gives the length 5 explicitly, as a plain literal would end at the zero byte
    // before it was even sent.
    const std::vector<Case> cases {
        { "no Content-Length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nbody", "", false, "-" },
        { "Content-Length 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", "", false, "-" },
        { "a quote", ScriptedHttpServer::ok ("say \"hi\""), "say \"hi\"", true, "say \\\"hi\\\"" },
        { "the check refuses", ScriptedHttpServer::ok ("error 5"), "error 5", false, "error 5" },
        { "status kept", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope", "nope", true, "nope" },
        { "cut at the first zero byte", ScriptedHttpServer::ok (std::string ("ab\0cd", 5)), "ab", true, "ab" },
    };

    for (const auto& c : cases)
    {
        ScriptedHttpServer server;
        ASSERT_TRUE (server.isListening());
        server.add ({ c.reply, {} });
        CheckRecorder check;
        Recorder recorder;
        {
            XURLClientConnection connection (1, [&] (const juce::String& t) { return check (t); });
            connection.XaddURLConnectionListener (&recorder);
            ASSERT_TRUE (connection.XaddRequest (server.url ("/x"))) << c.what;
            // The success flag already contains the verdict of the check, so once the result is
            // recorded the check has been called, if it is called at all.
            ASSERT_TRUE (recorder.waitFor (1)) << c.what;
        }
        const auto r = recorder.got()[0];
        EXPECT_EQ (r.response, c.expectedResponse) << c.what;
        EXPECT_EQ (r.success, c.expectedSuccess) << c.what;
        if (c.expectedCheck == "-")
            EXPECT_TRUE (check.seen.empty()) << c.what;
        else
            EXPECT_EQ (check.seen, std::vector<std::string> { c.expectedCheck }) << c.what;
    }
}

TEST (URLClientConnection, requestsQueuedWhileTheWorkerEndsAreServed)
{
    ScriptedHttpServer server;
    ASSERT_TRUE (server.isListening());
    Recorder recorder;
    XURLClientConnection connection (2, [] (const juce::String&) { return juce::String(); });
    connection.XaddURLConnectionListener (&recorder);
    // Each request is queued right after the listener call for the one before, when the worker may
    // be finding its queue empty. A request lost in that gap would make waitFor time out; twelve
    // rounds give the race several chances.
    for (int i = 0; i < 12; ++i)
    {
        ASSERT_TRUE (connection.XaddRequest (server.url ("/r" + std::to_string (i))));
        // The worker may be about to end right after its listener call.
        ASSERT_TRUE (recorder.waitFor ((size_t) i + 1)) << i;
    }
    connection.XremoveURLConnectionListener (&recorder);
    connection.XremoveURLConnectionListener (&recorder);    // not there: nothing happens
    EXPECT_TRUE (waitUntil ([&] { return ! connection.XisRunning(); }, kBoundedMs));
    // Twelve requests on the server side mean that none was lost and none was sent twice.
    EXPECT_EQ (server.requests().size(), 12u);
}

TEST (URLClientConnection, readURLContentGivesStatusBodyAndParsedJson)
{
    ScriptedHttpServer server;
    ASSERT_TRUE (server.isListening());
    const std::string json = "{\"name\": \"amp \\\"one\\\"\", \"level\": -3}";
    // The body comes in two parts 100 ms apart.
    const std::string head = "HTTP/1.1 201 Created\r\nContent-Length: " + std::to_string (json.size()) + "\r\nConnection: close\r\n\r\n";
    // The first part is 10 bytes, ending just after the opening quote of the name's value. Neither
    // part is valid JSON alone, so the client has to read on until the announced length is
    // reached.
    server.add ({ head + json.substr (0, 10), json.substr (10) });
    server.add ({ ScriptedHttpServer::ok ("not json {"), {} });
    // The announced length does not fit into 32 bits, and only three bytes follow.
    server.add ({ "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\nConnection: close\r\n\r\nxyz", {} });
    server.add ({ "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{}", {} });

    XURLClientConnection connection (3, {});
    int status = 0;
    bool success = false;

    EXPECT_EQ (connection.XreadURLContent (server.url ("/state"), "X-Token: abc", status, success).toStdString(), json);
    EXPECT_EQ (status, 201);
    EXPECT_TRUE (success);
    // Belongs to the latest read, so it is fetched before the next request.
    const auto parsed = connection.XgetParsedReply();
    EXPECT_EQ (parsed["name"].toString(), "amp \"one\"");
    EXPECT_EQ ((int) parsed["level"], -3);
    const auto request = server.requests()[0];
    EXPECT_EQ (request.rfind ("GET /state ", 0), 0u);
    // Keeps the line end of the last header, so the search below also finds X-Token when it is the
    // last one.
    const auto headers = request.substr (0, request.find ("\r\n\r\n") + 2);
    EXPECT_NE (headers.find ("\r\nX-Token: abc\r\n"), std::string::npos) << request;

    // The text is returned even though it cannot be parsed; only success tells the caller. It was
    // true after the first read, so the false is newly set.
    EXPECT_EQ (connection.XreadURLContent (server.url ("/bad"), {}, status, success), "not json {");
    EXPECT_FALSE (success);

    // An announced body past the limit is refused without reading it.
    EXPECT_EQ (connection.XreadURLContent (server.url ("/huge"), {}, status, success), "");
    EXPECT_FALSE (success);
    // The status is known from the header, so it is given even when the body is refused.
    EXPECT_EQ (status, 200);

    // The body {} would be valid JSON, so the failure comes from the absent length alone.
    EXPECT_EQ (connection.XreadURLContent (server.url ("/nolength"), {}, status, success), "");
    EXPECT_FALSE (success);
}
