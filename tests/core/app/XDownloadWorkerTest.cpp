/*
 * Runs the loader's download thread against a small HTTP server on the local machine and checks
 * what is reported and what lands on disk. A test sets the server's reply, registers listeners and
 * places a request; the loader's thread fetches and unpacks the archive, then calls the listeners,
 * whose events wake the test. Clock hooks take the place of the real pause after a download.
 * Listeners and server are declared before the loader, so the loader is destroyed first and its
 * thread cannot outlive what it calls.
 */
#include "core/app/XDownloadWorker.h"
#include "core/app/XClock.h"
#include "support/FakeClock.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <atomic>
#include <vector>

namespace
{
    constexpr int boundedWaitMs = 10000;

    // A small HTTP server on 127.0.0.1 that answers every request with the reply
    // set up by the test. It ends by itself after a bounded time.
    class LocalHttpServer : private juce::Thread
    {
    public:
        enum class Mode
        {
            answer,          // send the reply at once
            holdThenAnswer,  // wait for release(), then send the reply
            stall            // send headers promising more than ever comes, then wait
        };

        LocalHttpServer()
            : juce::Thread ("LocalHttpServer")
        {
            // Port 0 lets the system pick a free port, which url() then reads back; the listener
            // is bound before the thread starts, so a test can connect as soon as the constructor
            // returns.
            listening = socket.createListener (0, "127.0.0.1");
            startThread();
        }

        ~LocalHttpServer() override
        {
            // The release signal comes first because serve() may be blocked on it for up to 10
            // seconds, during which it does not look at the exit flag. The socket is closed only
            // once the thread that polls it has stopped.
            releaseEvent.signal();
            signalThreadShouldExit();
            stopThread (boundedWaitMs);
            socket.close();
        }

        bool isListening() const { return listening; }

        juce::String url (const juce::String& path) const
        {
            return "http://127.0.0.1:" + juce::String (socket.getBoundPort()) + path;
        }

        // Takes effect from the next request whose header has been read in full. A reply already
        // being held or stalled keeps the values it copied, so this may be called while the server
        // is busy.
        void setReply (int newStatus, const std::string& newBody, Mode newMode = Mode::answer)
        {
            const juce::ScopedLock sl (lock);
            status = newStatus;
            body = newBody;
            mode = newMode;
        }

        // The event resets itself, so each successful wait uses up one arrival; two requests
        // arriving before a wait count as one signal. Use requests() for the exact number.
        bool waitForRequest() { return requestEvent.wait (boundedWaitMs); }
        void release() { releaseEvent.signal(); }
        int requests() const { return requestCount.load(); }

    private:
        void run() override
        {
            const auto end = juce::Time::getMillisecondCounter() + 30000;

            while (! threadShouldExit() && juce::Time::getMillisecondCounter() < end)
            {
                // The result is 1 when a connection is pending, 0 on time-out and -1 on error. The
                // 20 ms limit lets the loop look at the exit flag and the end time regularly.
                if (socket.waitUntilReady (true, 20) != 1)
                    continue;

                std::unique_ptr<juce::StreamingSocket> client (socket.waitForNextConnection());

                if (client != nullptr)
                    serve (*client);
            }
        }

        void serve (juce::StreamingSocket& client)
        {
            juce::String request;
            char buffer[1024];
            const auto end = juce::Time::getMillisecondCounter() + 5000;

            // Reads until the blank line that ends the HTTP header, which may arrive in several
            // pieces. The 5 second limit keeps a client that sends only part of a header from
            // holding the server; whatever has arrived by then is answered.
            while (! request.contains ("\r\n\r\n") && juce::Time::getMillisecondCounter() < end && ! threadShouldExit())
            {
                if (client.waitUntilReady (true, 20) != 1)
                    continue;

                // The non-blocking read returns what is there instead of waiting for 1024 bytes,
                // which a short request would never fill. Zero or less means the client has gone,
                // and such a connection is not counted.
                const int got = client.read (buffer, sizeof (buffer), false);

                if (got <= 0)
                    return;

                request += juce::String (buffer, (size_t) got);
            }

            int replyStatus;
            std::string replyBody;
            Mode replyMode;
            {
                // The reply is copied so that the lock is not held during the waits and writes
                // below; otherwise setReply() would block for as long as a reply is held.
                const juce::ScopedLock sl (lock);
                replyStatus = status;
                replyBody = body;
                replyMode = mode;
            }

            // Counted before the signal, so a test woken by waitForRequest() already sees this
            // request in requests(). The reply is also fixed by then, and a later setReply()
            // cannot alter it.
            ++requestCount;
            requestEvent.signal();

            if (replyMode == Mode::holdThenAnswer)
                releaseEvent.wait (boundedWaitMs);

            if (replyMode == Mode::stall)
            {
                // The header promises 1000000 bytes but only the two bytes "PK" follow, so the
                // client keeps waiting for the other 999998 on an open connection. The status and
                // body given to setReply() are not used in this mode.
                const juce::String head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n"
                                          "Content-Length: 1000000\r\nConnection: close\r\n\r\nPK";
                client.write (head.toRawUTF8(), (int) head.getNumBytesAsUTF8());
                releaseEvent.wait (boundedWaitMs);
                return;
            }

            // The length is taken from the byte count of the body, so an archive containing zero
            // bytes is announced in full; an empty body gives a length of 0 and no second write.
            const juce::String head = "HTTP/1.1 " + juce::String (replyStatus) + " Reply\r\n"
                                      "Content-Type: application/zip\r\nContent-Length: "
                                      + juce::String ((juce::int64) replyBody.size())
                                      + "\r\nConnection: close\r\n\r\n";
            client.write (head.toRawUTF8(), (int) head.getNumBytesAsUTF8());

            if (! replyBody.empty())
                client.write (replyBody.data(), (int) replyBody.size());
        }

        juce::StreamingSocket socket;
        bool listening = false;
        juce::CriticalSection lock;
        int status = 200;
        std::string body;
        Mode mode = Mode::answer;
        // The release event is created with manual reset: after one release() it stays signalled,
        // so later held or stalled replies of the same server would pass straight through. The
        // request event resets after each wait.
        juce::WaitableEvent requestEvent, releaseEvent { true };
        std::atomic<int> requestCount { 0 };
    };

    // Keeps each result together with the thread that delivered it. The optional order list is
    // shared between listeners, but each one locks only its own lock, so the list relies on the
    // calls coming one after another and should be read after the loader's thread has ended.
    struct RecordingListener : XSoftwareLoaderListener
    {
        explicit RecordingListener (std::vector<int>* sharedOrder = nullptr, int tagToRecord = 0)
            : order (sharedOrder), tag (tagToRecord) {}

        void XsoftwareLoadFinished (bool success) override
        {
            {
                const juce::ScopedLock sl (lock);
                outcomes.push_back (success);
                threads.push_back (juce::Thread::getCurrentThreadId());

                if (order != nullptr)
                    order->push_back (tag);
            }
            // Signalled after the result is stored and the lock is released, so a woken test finds
            // the result in results(). Several reports before a wait merge into one signal.
            reported.signal();
        }

        std::vector<bool> results() const
        {
            const juce::ScopedLock sl (lock);
            return outcomes;
        }

        juce::CriticalSection lock;
        std::vector<bool> outcomes;
        std::vector<juce::Thread::ThreadID> threads;
        std::vector<int>* order;
        int tag;
        juce::WaitableEvent reported;
    };

    // Builds a real archive in memory. An empty list gives an archive without entries, which one
    // of the failure cases needs.
    std::string zipOf (const std::vector<std::pair<juce::String, juce::String>>& entries)
    {
        juce::ZipFile::Builder builder;

        for (const auto& [name, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9, name,
                              juce::Time (2024, 0, 2, 3, 4, 6));

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        // The size is passed explicitly because archive data contains zero bytes, at which a plain
        // C string would be cut off.
        return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
    }
}

//==============================================================================
TEST (XSoftwareLoader, archive_of_two_entries_is_unpacked_and_reported_once_to_every_listener)
{
    FakeClock clock;   // the pause after a download passes at once
    LocalHttpServer server;
    ASSERT_TRUE (server.isListening());
    server.setReply (200, zipOf ({ { "a.txt", "new alpha" }, { "sub/b.txt", "beta" } }));

    const auto folder = morixtest::testHome().getChildFile ("download");
    ASSERT_TRUE (folder.createDirectory());
    // The old file shows that unpacking replaces an existing file instead of skipping it or
    // failing.
    ASSERT_TRUE (folder.getChildFile ("a.txt").replaceWithText ("old alpha"));

    std::vector<int> order;
    RecordingListener first (&order, 1), second (&order, 2);
    XSoftwareLoader loader;
    loader.XaddListener (&first);
    loader.XaddListener (&second);

    ASSERT_TRUE (loader.XrequestDownload (server.url ("/package.zip"), folder));
    // The first listener is called last, so its signal means both have been told. The wait for the
    // thread's end is still needed before the slept time is read, as the pause follows the
    // download.
    ASSERT_TRUE (first.reported.wait (boundedWaitMs));
    ASSERT_TRUE (loader.waitForThreadToExit (boundedWaitMs));

    EXPECT_EQ (first.results(), std::vector<bool> { true });
    EXPECT_EQ (second.results(), std::vector<bool> { true });
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));   // the most recently added first
    EXPECT_EQ (folder.getChildFile ("a.txt").loadFileAsString(), "new alpha");
    EXPECT_EQ (folder.getChildFile ("sub/b.txt").loadFileAsString(), "beta");
    EXPECT_EQ (server.requests(), 1);
    EXPECT_EQ (clock.totalSleptMs(), XSoftwareLoader::XLOADER_PAUSE_MS);
}

TEST (XSoftwareLoader, failed_downloads_report_false_and_write_nothing)
{
    FakeClock clock;
    LocalHttpServer server;
    ASSERT_TRUE (server.isListening());

    struct Case
    {
        const char* what;
        int status;
        std::string body;
    };

    // The first three cases arrive with status 200 and must fail because of their content; the
    // last carries a usable archive, so only its 404 status can make it fail.
    const Case cases[] = {
        { "empty answer", 200, {} },
        { "not an archive", 200, "<html>no archive here</html>" },
        { "archive without entries", 200, zipOf ({}) },
        { "error status with an archive", 404, zipOf ({ { "a.txt", "alpha" } }) },
    };

    int n = 0;

    for (const auto& c : cases)
    {
        server.setReply (c.status, c.body);
        // Each case gets its own folder, case0 to case3, so a file left by one case cannot spoil
        // the count of the next.
        const auto folder = morixtest::testHome().getChildFile ("case" + juce::String (n++));
        ASSERT_TRUE (folder.createDirectory());

        RecordingListener listener;
        XSoftwareLoader loader;
        loader.XaddListener (&listener);
        ASSERT_TRUE (loader.XrequestDownload (server.url ("/x.zip"), folder)) << c.what;
        ASSERT_TRUE (listener.reported.wait (boundedWaitMs)) << c.what;
        ASSERT_TRUE (loader.waitForThreadToExit (boundedWaitMs)) << c.what;

        EXPECT_EQ (listener.results(), std::vector<bool> { false }) << c.what;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << c.what;
    }
}

TEST (XSoftwareLoader, unreachable_address_reports_false)
{
    FakeClock clock;
    int closedPort = 0;
    {
        // The system picks a free port, and leaving the block closes the listener again. The
        // number is then one on which nothing is listening, so the connection is refused at once
        // instead of timing out.
        juce::StreamingSocket probe;
        ASSERT_TRUE (probe.createListener (0, "127.0.0.1"));
        closedPort = probe.getBoundPort();
    }

    RecordingListener listener;
    XSoftwareLoader loader;
    loader.XaddListener (&listener);
    ASSERT_TRUE (loader.XrequestDownload ("http://127.0.0.1:" + juce::String (closedPort) + "/x.zip",
                                          morixtest::testHome().getChildFile ("out")));
    ASSERT_TRUE (listener.reported.wait (boundedWaitMs));
    EXPECT_EQ (listener.results(), std::vector<bool> { false });
    EXPECT_FALSE (morixtest::testHome().getChildFile ("out").exists());
}

TEST (XSoftwareLoader, entry_leaving_the_folder_is_refused)
{
    FakeClock clock;
    LocalHttpServer server;
    ASSERT_TRUE (server.isListening());
    // The entry order matters: with area/target as the folder, the second entry would resolve to
    // area/evil.txt, and the third shows that unpacking stops at the refused entry instead of
    // skipping it. The fate of ok.txt is not checked.
    server.setReply (200, zipOf ({ { "ok.txt", "fine" }, { "../evil.txt", "escaped" }, { "late.txt", "never" } }));

    const auto parent = morixtest::testHome().getChildFile ("area");
    const auto folder = parent.getChildFile ("target");
    ASSERT_TRUE (folder.createDirectory());

    RecordingListener listener;
    XSoftwareLoader loader;
    loader.XaddListener (&listener);
    ASSERT_TRUE (loader.XrequestDownload (server.url ("/slip.zip"), folder));
    ASSERT_TRUE (listener.reported.wait (boundedWaitMs));

    EXPECT_EQ (listener.results(), std::vector<bool> { false });
    EXPECT_FALSE (parent.getChildFile ("evil.txt").exists());
    EXPECT_FALSE (morixtest::testHome().getChildFile ("evil.txt").exists());
    EXPECT_FALSE (folder.getChildFile ("late.txt").exists());
}

TEST (XSoftwareLoader, request_placed_while_a_download_runs_is_dropped)
{
    FakeClock clock;
    LocalHttpServer server;
    ASSERT_TRUE (server.isListening());
    server.setReply (200, zipOf ({ { "a.txt", "alpha" } }), LocalHttpServer::Mode::holdThenAnswer);
    const auto folder = morixtest::testHome().getChildFile ("first");

    RecordingListener listener;
    XSoftwareLoader loader;
    loader.XaddListener (&listener);
    ASSERT_TRUE (loader.XrequestDownload (server.url ("/one.zip"), folder));
    // Once the server has the request, the loader's thread is certain to be inside the download;
    // without this wait the second request might come too early to test the refusal.
    ASSERT_TRUE (server.waitForRequest());

    EXPECT_FALSE (loader.XrequestDownload (server.url ("/two.zip"), morixtest::testHome().getChildFile ("second")));

    server.release();
    ASSERT_TRUE (listener.reported.wait (boundedWaitMs));
    ASSERT_TRUE (loader.waitForThreadToExit (boundedWaitMs));

    EXPECT_EQ (listener.results(), std::vector<bool> { true });
    EXPECT_EQ (server.requests(), 1);
    EXPECT_TRUE (folder.getChildFile ("a.txt").existsAsFile());
    EXPECT_FALSE (morixtest::testHome().getChildFile ("second").exists());
}

TEST (XSoftwareLoader, request_placed_in_the_pause_is_served_by_the_same_thread)
{
    // The pause blocks until the test lets it go.
    juce::WaitableEvent pauseEntered, pauseDone;
    std::atomic<int> pauses { 0 };
    // Only the third hook, the sleep, is filled in. It blocks on the first loader pause; sleeps of
    // another length are not counted, and later pauses return at once, so the second and third
    // downloads are not held up.
    XClock::XsetHooks ({ {}, {}, [&] (int ms) {
                            if (ms == XSoftwareLoader::XLOADER_PAUSE_MS && pauses++ == 0)
                            {
                                pauseEntered.signal();
                                pauseDone.wait (boundedWaitMs);
                            }
                        } });

    LocalHttpServer server;
    ASSERT_TRUE (server.isListening());
    server.setReply (200, zipOf ({ { "a.txt", "alpha" } }));

    RecordingListener listener;
    XSoftwareLoader loader;
    loader.XaddListener (&listener);
    ASSERT_TRUE (loader.XrequestDownload (server.url ("/one.zip"), morixtest::testHome().getChildFile ("one")));
    ASSERT_TRUE (pauseEntered.wait (boundedWaitMs));

    // The thread is now held in its pause, after the first download and before its end, so this
    // request must be accepted, unlike one placed during a transfer.
    ASSERT_TRUE (loader.XrequestDownload (server.url ("/two.zip"), morixtest::testHome().getChildFile ("two")));
    pauseDone.signal();
    ASSERT_TRUE (loader.waitForThreadToExit (boundedWaitMs));

    EXPECT_EQ (listener.results(), (std::vector<bool> { true, true }));
    // The size is asserted because the next line reads both elements. The thread list is read
    // without the lock, which is possible only because the loader's thread has ended.
    ASSERT_EQ (listener.threads.size(), (size_t) 2);
    EXPECT_EQ (listener.threads[0], listener.threads[1]);
    EXPECT_TRUE (morixtest::testHome().getChildFile ("two/a.txt").existsAsFile());

    // After the thread ended, a new request starts it again.
    ASSERT_TRUE (loader.XrequestDownload (server.url ("/three.zip"), morixtest::testHome().getChildFile ("three")));
    ASSERT_TRUE (loader.waitForThreadToExit (boundedWaitMs));
    EXPECT_EQ (listener.results().size(), (size_t) 3);
    EXPECT_EQ (server.requests(), 3);
}

TEST (XSoftwareLoader, stop_ends_a_blocking_download_promptly)
{
    FakeClock clock;
    LocalHttpServer server;
    ASSERT_TRUE (server.isListening());
    server.setReply (200, {}, LocalHttpServer::Mode::stall);

    RecordingListener listener;
    XSoftwareLoader loader;
    loader.XaddListener (&listener);
    ASSERT_TRUE (loader.XrequestDownload (server.url ("/stalled.zip"), morixtest::testHome().getChildFile ("out")));
    // Makes sure that the stop hits a running transfer and not a thread that has yet to connect.
    ASSERT_TRUE (server.waitForRequest());

    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (loader.XstopLoader (5000));
    // The counter is unsigned, so the difference stays right even if it wraps to 0 between the two
    // readings.
    const auto took = juce::Time::getMillisecondCounter() - started;

    EXPECT_FALSE (loader.isThreadRunning());
    EXPECT_LT (took, 3000u);                          // far below the transfer time-out
    EXPECT_TRUE (listener.results().empty());         // a stopped request is not reported
    EXPECT_FALSE (morixtest::testHome().getChildFile ("out").exists());

    // The loader takes requests again after a stop.
    server.release();
    server.setReply (200, zipOf ({ { "a.txt", "alpha" } }));
    ASSERT_TRUE (loader.XrequestDownload (server.url ("/next.zip"), morixtest::testHome().getChildFile ("out")));
    ASSERT_TRUE (listener.reported.wait (boundedWaitMs));
    // Exactly one result shows that the stopped request was not reported late, after the restart.
    EXPECT_EQ (listener.results(), std::vector<bool> { true });
}
