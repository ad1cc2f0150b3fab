/*
 * Exchanges Dorvan messages with devices over pooled connections that are threads themselves. Each
 * call borrows a connection for its device, host and port, sends or waits for a reply on it, and
 * releases it; handing one out also starts its thread. Frames that connections pass to
 * XdorvanMessageHandler go on to the registered listeners under listenerLock. Connections leave
 * through the clean-up manager or a bounded stop, because an object whose thread still runs cannot
 * be deleted. XstartClient has to run first, as it stores the settings new connections are built
 * with.
 */
#include "net/XTCPDorvanClient.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XThreadStop.h"
#include "protocols/dorvan/XDorvanMessage.h"
#include "protocols/dorvan/XDorvanNumericMessage.h"
#include "protocols/dorvan/XDorvanStringMessage.h"
#include "protocols/dorvan/XDorvanBinaryMessage.h"

XTCPDorvanClient::XTCPDorvanClient()
    : XTCPClientPool ("XTCPDorvanClient")
{
}

XTCPDorvanClient::~XTCPDorvanClient() = default;

// Device 7 on host panel and port 2000 gives 7:panel:2000, so two devices behind the same host and
// port get separate connections.
juce::String XTCPDorvanClient::xmakeKey (juce::int64 deviceID, const juce::String& host, int port)
{
    return juce::String (deviceID) + ":" + host + ":" + juce::String (port);
}

// The settings and running change under one lock, so a connection cannot be made with half of
// them. Only the keep-alive pointer is stored, and it is passed to each new connection, so the
// bytes must stay valid while the client can make connections. A null pointer or a negative length
// gives length 0.
void XTCPDorvanClient::XstartClient (bool async, const void* keepAliveBytes, int keepAliveBytesLength)
{
    if (auto* timer = XNetworkTimerManager::getInstance())
        timer->XaddTimerListener (this);

    const juce::ScopedLock sl (clientLock);
    asynchronous = async;
    keepAlive = keepAliveBytes;
    keepAliveLength = keepAliveBytes != nullptr ? juce::jmax (0, keepAliveBytesLength) : 0;
    running = true;
}

void XTCPDorvanClient::XsetReplyTimeout (int milliseconds)
{
    replyTimeoutMs = milliseconds;
}

void XTCPDorvanClient::XsetMaxFrameBytes (int bytes)
{
    // Read when a connection is made, so pooled connections keep the limit they were built with;
    // the reply time-out, by contrast, is read for each request.
    maxFrameBytes = bytes;
}

void XTCPDorvanClient::XaddListener (XDorvanProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void XTCPDorvanClient::XremoveListener (XDorvanProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

void XTCPDorvanClient::XdorvanMessageHandler (juce::int64 deviceID, const juce::String& host, int port,
                                              juce::MemoryBlock& frame, int length)
{
    // Held while the listeners run, so that a listener removed is never called
    // afterwards.
    const juce::ScopedLock sl (listenerLock);
    // The lock is re-entrant, so a listener may remove itself or others from inside its call.
    // Going backwards with a second range check copes with that: if the listener at index 2 of
    // three removes two entries, index 1 is skipped and index 0 is still called.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XdorvanMessageHandler (deviceID, host, port, frame, length);
}

XTCPDorvanClientConnection* XTCPDorvanClient::xgetConnection (juce::int64 deviceID, const juce::String& host, int port,
                                                              bool closeWhenIdle, bool create, bool* created)
{
    auto* connection = xgetPooledConnection (xmakeKey (deviceID, host, port), closeWhenIdle, create,
                                             [&]() -> XTCPClientConnectionBase*
                                             {
                                                 // Runs under the client lock, which also guards the
                                                 // stored settings read here.
                                                 auto* c = new XTCPDorvanClientConnection (deviceID, host, port, asynchronous,
                                                                                           keepAlive, keepAliveLength,
                                                                                           maxFrameBytes.load(), &liveConnections);
                                                 if (c->XisActive())
                                                     c->XaddListener (this);
                                                 return c;
                                             },
                                             created);
    return static_cast<XTCPDorvanClientConnection*> (connection);
}

void XTCPDorvanClient::xonConnectionHandedOut (XTCPClientConnectionBase* connection)
{
    // Called for every hand-out, not just the first: startThread leaves a running thread as it is.
    static_cast<XTCPDorvanClientConnection*> (connection)->startThread();
}

void XTCPDorvanClient::xdisposeConnection (XTCPClientConnectionBase* base)
{
    auto* connection = static_cast<XTCPDorvanClientConnection*> (base);
    // Detached first, so a thread that takes a while to end no longer has this client as a
    // listener.
    connection->XremoveListener (this);
    connection->signalThreadShouldExit();
    // The manager takes the connection over when there is one. Otherwise it is deleted here only
    // if its thread ended within the limit; if not, it is left alone, since its thread still runs
    // in the object.
    if (auto* cleanup = XNetworkThreadCleanupManager::getInstance())
        cleanup->XaddThread (connection);
    else if (XThreadStop::XstopBounded (*connection, XTHREAD_STOP_MS))
        delete connection;
}

bool XTCPDorvanClient::XsendMessage (juce::int64 deviceID, const juce::String& host, int port, bool closeWhenIdle,
                                     const void* data, int length)
{
    auto* connection = xgetConnection (deviceID, host, port, closeWhenIdle, true);
    if (connection == nullptr)
    {
        XUtility::XwriteLog (1, "XTCPDorvanClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }
    const bool sent = connection->XsendMessage (data, length);
    // Noted only after a successful send and before the release, while the use count still keeps
    // the connection from being removed.
    if (sent)
        connection->XnoteReplyOwed();
    xreleaseConnection (connection);
    return sent;
}

bool XTCPDorvanClient::XsendStartupMessage (juce::int64 deviceID, const juce::String& host, int port,
                                            const void* data, int length)
{
    bool created = false;
    auto* connection = xgetConnection (deviceID, host, port, false, true, &created);
    if (connection == nullptr)
    {
        XUtility::XwriteLog (1, "XTCPDorvanClient->XsendStartupMessage: Failed to get connection! Aborted!");
        return false;
    }

    bool result = true;
    // The startup message goes out only when this call opened the connection. If one was already
    // pooled, nothing is sent and the result is true.
    if (created && ! connection->XsendMessage (data, length))
    {
        XUtility::XwriteLog (1, "XTCPDorvanClient->XsendStartupMessage: Failed to get connection! Aborted!");
        result = false;
    }
    xreleaseConnection (connection);
    return result;
}

bool XTCPDorvanClient::xisBusyReply (const void* frame, int length)
{
    // The command is checked first, so ordinary replies are not parsed any further.
    if (XDorvanMessage::XextractMessageCommand (frame, length) != XDorvanVocabulary::XCMD_ERROR)
        return false;

    std::unique_ptr<XDorvanMessage> message;
    // The message class has to match the value type the vocabulary gives for the error command, as
    // it decides how the buffer is interpreted.
    switch (XDorvanVocabulary::XgetCommandValueType (XDorvanVocabulary::XCMD_ERROR))
    {
        case XDorvanVocabulary::XVALUE_STRING: message = std::make_unique<XDorvanStringMessage>(); break;
        case XDorvanVocabulary::XVALUE_BINARY: message = std::make_unique<XDorvanBinaryMessage>(); break;
        default: message = std::make_unique<XDorvanNumericMessage>(); break;
    }
    if (! message->XinterpretMessageBuffer (frame, length))
        return false;

    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;
    if (! message->XinterpretNextSegment (name, nameLength, value, valueLength))
        return false;

    // Only the first segment is looked at. The 10 passed to XfindSegment is the length of the text
    // /Int/Error, while the value must be the two characters 1 and 0; a value of 1 or 100 does not
    // count as busy.
    return XDorvanMessage::XdetermineTargetID (name, nameLength) == XDorvanVocabulary::XfindSegment ("/Int/Error", 10)
        && valueLength == 2 && value[0] == '1' && value[1] == '0';
}

// Gives -1 when no connection could be had, otherwise the result of the last request made on it.
// The client lock is not held during the request, so other devices can be served meanwhile.
int XTCPDorvanClient::XsendMessageAndGetReply (juce::int64 deviceID, const juce::String& host, int port,
                                               const void* message, int messageLength,
                                               juce::MemoryBlock& reply, int& replyLength)
{
    replyLength = 0;
    auto* connection = xgetConnection (deviceID, host, port, false, true);
    if (connection == nullptr)
    {
        XUtility::XwriteLogString (1, "XTCPDorvanClient->XsendMessageAndGetReply: Failed to get connection to IP :"
                                          + host + ":" + juce::String (port));
        return -1;
    }

    int result = connection->XsendMessageAndGetReply (message, messageLength, reply, replyLength, replyTimeoutMs.load());
    if (result > 0 && xisBusyReply (reply.getData(), replyLength))
    {
        XUtility::XwriteLogString (1, "XTCPDorvanClient->XsendMessageAndGetReply: Detect device busy and temperory not accepting command. IP:"
                                          + host + ":" + juce::String (port));
        // The connection stays borrowed during this wait, so the tick cannot remove it before the
        // second request. There is just one repeat: a second busy reply is returned to the caller
        // like any other.
        XClock::XsleepMs (XBUSY_WAIT_MS);
        result = connection->XsendMessageAndGetReply (message, messageLength, reply, replyLength, replyTimeoutMs.load());
    }

    xreleaseConnection (connection);
    return result;
}

// Looks at the map only: it neither opens nor borrows a connection, and one that is inactive but
// not yet removed still gives true.
bool XTCPDorvanClient::XlookupConnection (juce::int64 deviceID, const juce::String& host, int port)
{
    const juce::ScopedLock sl (clientLock);
    return running && connections.contains (xmakeKey (deviceID, host, port));
}

void XTCPDorvanClient::XdeactivateConnection (juce::int64 deviceID, const juce::String& host, int port)
{
    // With create false nothing is opened just to be shut. Once released, the inactive connection
    // goes at the next tick that finds it unused.
    if (auto* connection = xgetConnection (deviceID, host, port, true, false))
    {
        connection->XclearActive();
        xreleaseConnection (connection);
    }
}

void XTCPDorvanClient::timerCallback()
{
    // A tick that comes while the client stops leaves its connections alone.
    const juce::ScopedLock sl (clientLock);
    // xstopReaderConnections works on plain pointers without the client lock after clearing
    // running, so a tick that deleted connections then would leave it with dangling ones. The base
    // method takes the same lock again, which is allowed because it is re-entrant.
    if (running)
        XTCPClientPool::timerCallback();
}

void XTCPDorvanClient::XstopClient()
{
    // Each connection is its own thread, so the first function just casts it. The second removes
    // this client as listener, as xdisposeConnection does, because this stop does not go through
    // that method.
    xstopReaderConnections ([] (XTCPClientConnectionBase* c) -> juce::Thread& { return *static_cast<XTCPDorvanClientConnection*> (c); },
                            [this] (XTCPClientConnectionBase* c) { static_cast<XTCPDorvanClientConnection*> (c)->XremoveListener (this); },
                            liveConnections, XTHREAD_STOP_MS);
}
