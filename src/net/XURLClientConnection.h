#pragma once
#include "core/Juce.h"
#include "net/XURLConnectionListener.h"
#include <functional>

// HTTP requests through the framework's web input stream: a worker thread that
// works through queued requests one after the other and reports each to the
// listeners (last added first), and one synchronous JSON read.
//
//     XURLClientConnection connection (7, [] (const juce::String& r) { return r.contains ("error") ? r : juce::String(); });
//     connection.XaddURLConnectionListener (&listener);
//     connection.XaddRequest ("http://10.0.0.9/state");   // the worker starts
//
// A reply body is read up to its Content-Length (a reply without one, or with
// 0, is empty and fails) and at most XMAX_RESPONSE_BYTES; a larger announced
// length fails without reading. The body is taken as Latin-1 up to its first
// zero byte. The thread must have ended before the object is deleted (the
// destructor stops it).
class XURLClientConnection : public juce::Thread
{
public:
    static constexpr int XMAX_RESPONSE_BYTES = 16 * 1024 * 1024;
    static constexpr int XWORKER_PAUSE_MS = 50;

    // The response check gets each queued reply with a backslash before every
    // double quote; an empty result marks the reply a success.
    using ResponseCheck = std::function<juce::String (const juce::String&)>;

    XURLClientConnection (int connectionID, ResponseCheck responseCheck);
    ~XURLClientConnection() override;

    void run() override;

    // Queues a request for the URL (a POST with an empty body) and starts the
    // worker; false when the same URL is queued already.
    bool XaddRequest (const juce::String& url);

    // One GET on the calling thread: the status code, the body (empty on
    // any failure) and success when the body passed the JSON check
    // (XUtilityJson::XrefusalOfJson) and parsed (XgetParsedReply).
    juce::String XreadURLContent (const juce::String& url, const juce::String& extraHeaders,
                                  int& statusCode, bool& success);
    // The same with the HTTP method ("GET", "PUT", ...) and a body (sent
    // only when not empty).
    juce::String XreadURLContent (const juce::String& url, const juce::String& method, const juce::String& body,
                                  const juce::String& extraHeaders, int& statusCode, bool& success);
    juce::var XgetParsedReply() const;

    void XaddURLConnectionListener (XURLConnectionListener* listener);
    // Removes the first entry equal to the listener.
    void XremoveURLConnectionListener (XURLConnectionListener* listener);

    // Clears the running flag (the worker still serves what is queued).
    void XstopRunning();
    bool XisRunning() const;
    int XgetConnectionID() const { return connectionID; }

    // The body of a reply whose headers are read (connected stream): read up
    // to the Content-Length and the maximum, cut at the first zero byte.
    // Empty when there is no or no positive Content-Length, when it is above
    // the maximum or when nothing came.
    static juce::String xreadBody (juce::WebInputStream& stream);

private:
    struct Request
    {
        juce::String url;
        bool isGet = true;
        juce::String command, headers, body;
    };

    bool xtakeRequest (Request& request);
    void xperform (const Request& request);
    void xstartWorker();

    const int connectionID;
    const ResponseCheck responseCheck;

    mutable juce::CriticalSection lock;                 // the five maps and running
    juce::HashMap<juce::String, juce::String> urls;
    juce::HashMap<juce::String, bool> getFlags;
    juce::HashMap<juce::String, juce::String> commands;
    juce::HashMap<juce::String, juce::String> headerTexts;
    juce::HashMap<juce::String, juce::String> bodies;
    bool running = false;

    juce::CriticalSection listenerLock;
    juce::Array<XURLConnectionListener*> listeners;

    mutable juce::CriticalSection replyLock;
    juce::var parsedReply;

    JUCE_DECLARE_NON_COPYABLE (XURLClientConnection)
};
