/*
 * Runs queued URL requests on a worker thread and also offers a blocking read on the caller's
 * thread. XaddRequest stores a request in five maps under one lock and starts the worker if none
 * is marked as running; run takes entries out one at a time and performs them with that lock
 * released, so callers can queue more during a slow transfer. Queued results go to the listeners,
 * while the blocking read returns its text and keeps the parsed JSON under a separate lock. Both
 * paths share xreadBody, so the same size and length rules apply to each.
 */
#include "net/XURLClientConnection.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityJson.h"

XURLClientConnection::XURLClientConnection (int id, ResponseCheck check)
    : juce::Thread ("URL Client Connection"),
      connectionID (id),
      responseCheck (std::move (check))
{
}

XURLClientConnection::~XURLClientConnection()
{
    // Waits without a time limit, so a request in progress is finished and reported first;
    // requests still queued are not performed.
    stopThread (-1);
}

void XURLClientConnection::XaddURLConnectionListener (XURLConnectionListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.add (listener);
}

void XURLClientConnection::XremoveURLConnectionListener (XURLConnectionListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

void XURLClientConnection::XstopRunning()
{
    // The worker loop does not test this flag. Clearing it makes the next XaddRequest go through
    // xstartWorker, which waits for the current worker to end.
    const juce::ScopedLock sl (lock);
    running = false;
}

bool XURLClientConnection::XisRunning() const
{
    const juce::ScopedLock sl (lock);
    return running;
}

juce::var XURLClientConnection::XgetParsedReply() const
{
    const juce::ScopedLock sl (replyLock);
    return parsedReply;
}

bool XURLClientConnection::XaddRequest (const juce::String& url)
{
    bool start = false;
    {
        const juce::ScopedLock sl (lock);
        // Keyed by the whole URL text, so that two URLs never share an entry.
        if (urls.contains (url) || getFlags.contains (url))
            return false;
        urls.set (url, url);
        // False makes xperform send a POST. The five maps must gain and lose a key together,
        // because xtakeRequest reads them all by the same key.
        getFlags.set (url, false);
        commands.set (url, {});
        headerTexts.set (url, {});
        bodies.set (url, {});

        // A worker that runs takes the request: it ends only when it finds the
        // queue empty under this lock, clearing running as it does.
        start = ! running;
        running = true;
    }
    // Done after the lock is released, because the worker being waited for may still need that
    // lock to finish.
    if (start)
        xstartWorker();
    return true;
}

void XURLClientConnection::xstartWorker()
{
    // A worker that found the queue empty has left run() or is about to.
    waitForThreadToExit (-1);
    // Starting has no effect while the previous thread still exists, hence the wait before it.
    startThread();
}

// The caller holds the lock. Entries come in the map's iteration order, not in the order they were
// added.
bool XURLClientConnection::xtakeRequest (Request& request)
{
    for (juce::HashMap<juce::String, juce::String>::Iterator i (urls); i.next();)
    {
        const auto key = i.getKey();
        if (! getFlags.contains (key))
            continue;
        request.url = i.getValue();
        request.isGet = getFlags[key];
        request.command = commands[key];
        request.headers = headerTexts[key];
        request.body = bodies[key];
        // Once removed, the same URL can be queued again even while this request is being
        // performed. The iterator is not used after the removal, as the function returns at once.
        urls.remove (key);
        getFlags.remove (key);
        commands.remove (key);
        headerTexts.remove (key);
        bodies.remove (key);
        return true;
    }
    return false;
}

juce::String XURLClientConnection::xreadBody (juce::WebInputStream& stream)
{
    // The Content-Length as the stream reports it (-1 when the reply has none).
    const auto announced = stream.getTotalLength();
    if (announced <= 0 || announced > XMAX_RESPONSE_BYTES)
        return {};

    // The limit check above keeps the length within int range, so the casts below lose nothing.
    juce::HeapBlock<char> bytes ((size_t) announced, true);
    int got = 0;
    while (got < (int) announced && ! stream.isExhausted())
    {
        const int n = stream.read (bytes.get() + got, (int) announced - got);
        // A connection that ends early keeps what arrived: with 10 bytes announced and 4 received,
        // the text is made from those 4.
        if (n <= 0)
            break;
        got += n;
    }

    // 8-bit characters (Latin-1) up to the first zero byte.
    juce::String text;
    // Latin-1 characters from 0x80 up take two bytes in UTF-8, so twice the byte count is enough
    // room.
    text.preallocateBytes ((size_t) got * 2);
    for (int i = 0; i < got && bytes[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (unsigned char) bytes[i]);
    return text;
}

void XURLClientConnection::xperform (const Request& request)
{
    juce::URL url (request.url);
    if (! request.isGet && request.body.isNotEmpty())
        url = url.withPOSTData (request.body);

    int statusCode = 0;
    juce::String response;
    bool success = false;
    {
        juce::WebInputStream stream (url, ! request.isGet);
        if (! request.isGet && request.command.isNotEmpty())
            stream.withCustomRequestCommand (request.command);
        if (request.headers.isNotEmpty())
            stream.withExtraHeaders (request.headers);

        const bool connected = stream.connect (nullptr);
        // Read even when connecting failed, since the listeners get the status code either way.
        statusCode = stream.getStatusCode();
        if (connected)
        {
            response = xreadBody (stream);
            if (response.isNotEmpty())
            {
                // Only the check sees the escaped text; the listeners get the response as read.
                // Without a check function, any reply that is not empty counts as a success.
                const auto escaped = XUtility::XescapeQuotes (response);
                success = (responseCheck ? responseCheck (escaped) : juce::String()).isEmpty();
            }
        }
    }

    // A copy lets the callbacks run without listenerLock; a listener added or removed during them
    // counts from the next request on.
    juce::Array<XURLConnectionListener*> current;
    {
        const juce::ScopedLock sl (listenerLock);
        current = listeners;
    }
    for (int i = current.size(); --i >= 0;)
        current.getUnchecked (i)->XURLCompleted (connectionID, request.url, request.isGet, statusCode, success, response);
}

void XURLClientConnection::run()
{
    while (! threadShouldExit())
    {
        Request request;
        bool taken = false;
        {
            const juce::ScopedLock sl (lock);
            // The empty test and the clearing of running share one lock hold, so a request cannot
            // slip in between and be left without a worker.
            if (urls.size() == 0)
            {
                running = false;
                return;
            }
            taken = xtakeRequest (request);
        }

        if (taken)
            xperform (request);

        wait (XWORKER_PAUSE_MS);
    }

    // Reached when the thread is told to exit. Requests may remain queued, and a later XaddRequest
    // starts a worker that serves them too.
    const juce::ScopedLock sl (lock);
    running = false;
}

juce::String XURLClientConnection::XreadURLContent (const juce::String& urlText, const juce::String& extraHeaders,
                                                    int& statusCode, bool& success)
{
    return XreadURLContent (urlText, "GET", {}, extraHeaders, statusCode, success);
}

juce::String XURLClientConnection::XreadURLContent (const juce::String& urlText, const juce::String& method, const juce::String& body,
                                                    const juce::String& extraHeaders, int& statusCode, bool& success)
{
    success = false;
    statusCode = 0;

    juce::URL url (urlText);
    const bool withBody = body.isNotEmpty();
    if (withBody)
        url = url.withPOSTData (body);
    juce::WebInputStream stream (url, withBody);
    // The stream already defaults to POST with a body and GET without, so only other combinations
    // need a custom command: PUT with a body, or DELETE or POST without one.
    if (method.isNotEmpty() && method != (withBody ? "POST" : "GET"))
        stream.withCustomRequestCommand (method);
    if (extraHeaders.isNotEmpty())
        stream.withExtraHeaders (extraHeaders);
    const bool connected = stream.connect (nullptr);
    statusCode = stream.getStatusCode();
    if (! connected)
        return {};

    const auto text = xreadBody (stream);
    if (text.isEmpty())
        return {};

    // The text as it came is what parses; escaping its quotes would break
    // every JSON string in it.
    juce::var parsed;
    const auto result = XUtilityJson::XparseJson (text, parsed);
    {
        const juce::ScopedLock sl (replyLock);
        // Replaced whether or not the parse succeeded, whereas the early returns above leave the
        // previous reply in place. A body that fails to parse is still returned, with success
        // false.
        parsedReply = parsed;
    }
    success = result.wasOk();
    return text;
}
