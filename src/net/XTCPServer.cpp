/*
 * Binds a listening socket in the constructor, then accepts connections on the server's own thread
 * and gives each one to a newly made processor thread. Processors call back into the server with
 * their messages, which go on to the registered listeners together with connection events. A
 * network timer tick drives the removal of idle processors. The accept lock sets the stop against
 * a connection being taken in, and the server's lock guards the processor list. Processors that
 * leave without being deleted here go to the clean-up manager, and the gate shared with them is
 * closed before the server's members go.
 */
#include "net/XTCPServer.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XSocketWait.h"
#include "net/XTCPProcessor.h"
#include "net/XThreadStop.h"
#include <map>
#include <mutex>

namespace
{
    // Shared by all servers in the process. The mutex is needed because accept threads look makers
    // up while other threads may register them.
    struct MakerRegistry
    {
        std::mutex lock;
        std::map<int, XTCPServer::ProcessorMaker> makers;
    };

    MakerRegistry& registry()
    {
        // Built on first use, so a registration made during static initialisation of another unit
        // finds a constructed map.
        static MakerRegistry r;
        return r;
    }

    juce::String portText (int port) { return juce::String (port); }
}

bool XTCPServer::XregisterProcessorType (int type, ProcessorMaker maker)
{
    // xmakeProcessor settles these two types before it looks at the registry, so a maker for them
    // would not be reached.
    if (type == XPROCESSOR_DORVAN || type == XPROCESSOR_CONTROLLER || ! maker)
        return false;
    auto& r = registry();
    std::lock_guard<std::mutex> l (r.lock);
    // emplace keeps an existing entry: a second maker for the same type is dropped and the result
    // is false.
    return r.makers.emplace (type, std::move (maker)).second;
}

//==============================================================================
XTCPServer::ListenResult XTCPServer::xlisten (int requestedPort, const juce::String& address, bool& listening)
{
    ListenResult result;
    // Kept when listening fails, so that log lines and the thread name still show the requested
    // port.
    result.port = requestedPort;
    const auto p = portText (requestedPort);

    XUtility::XwriteLogString (1, "XTCPServer->XTCPServer: In New XTCPServer before new Streaming Socket port : " + p);
    auto s = std::make_unique<juce::StreamingSocket>();
    XUtility::XwriteLogString (1, "XTCPServer->XTCPServer: Trying to Listen on Port : " + p);

    listening = false;
    for (int left = XLISTEN_ATTEMPTS; left > 0; --left)
    {
        if (s->createListener (requestedPort, address))
        {
            // Differs from the requested port when that was 0; the wake connection in XstopServer
            // needs the real one.
            result.port = s->getBoundPort();
            XUtility::XwriteLogString (1, "XTCPServer->XTCPServer: Port listen successful on Port : " + portText (result.port));
            listening = true;
            break;
        }
        XUtility::XwriteLogString (1, "XTCPServer->XTCPServer: ****** Listen failed on Port : " + p
                                          + "  retry count : " + juce::String (left));
        s->close();
        XClock::XsleepMs (XLISTEN_RETRY_MS);
    }

    XUtility::XwriteLogString (1, "XTCPServer->XTCPServer: Server setup completed on Port : " + portText (result.port)
                                      + (listening ? "  SUCCESSFUL" : " *** FAILED ***"));
    // A failed listen leaves the socket null, and run, the send methods and XstopServer test for
    // exactly that.
    if (listening)
        result.socket = std::move (s);
    return result;
}

// Listening happens while the delegated constructor's argument is evaluated, because the thread
// name and the const port need its result.
XTCPServer::XTCPServer (int requestedPort, int type, bool& listening, const juce::String& address)
    : XTCPServer (xlisten (requestedPort, address, listening), type, address)
{
}

XTCPServer::XTCPServer (ListenResult listened, int type, const juce::String& address)
    : juce::Thread ("TCP Server Thread :" + portText (listened.port)),
      port (listened.port),
      processorType (type),
      bindAddress (address),
      socket (std::move (listened.socket)),
      gate (std::make_shared<XHandlerGate>())
{
}

XTCPServer::~XTCPServer()
{
    // The accept thread has to end first: it uses the socket and can still append processors to
    // the list emptied below.
    if (isThreadRunning())
    {
        XstopServer();
        XThreadStop::XstopBounded (*this, XPROCESSOR_STOP_MS);
    }
    jassert (! isThreadRunning());

    // Processors the owner did not stop (a server never started, or stopped
    // without XstopServer) go to the clean-up manager.
    juce::Array<XTCPProcessor*> left;
    {
        // Takes the whole list over under the lock, so that the loop below can stop and hand over
        // the processors without holding it.
        const juce::ScopedLock sl (lock);
        left.swapWith (processors);
    }
    for (auto* p : left)
    {
        p->XstopProcessor();
        XNetworkThreadCleanupManager::getInstance()->XaddThread (p);
    }

    // A retired processor may be in a handler call still.
    gate->XcloseAndWait ("XTCPServer->~XTCPServer");

    if (socket != nullptr)
        socket->close();
    socket.reset();
}

void XTCPServer::XaddServerListener (XServerListener* listener)
{
    // A listener added twice is stored once and so gets each event once.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XTCPServer::XremoveServerListener (XServerListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void XTCPServer::XsetIdleLimit (int milliseconds)
{
    idleLimit = milliseconds;
}

int XTCPServer::XgetNumProcessors() const
{
    const juce::ScopedLock sl (lock);
    return processors.size();
}

juce::Array<XTCPProcessor*> XTCPServer::XgetProcessors() const
{
    const juce::ScopedLock sl (lock);
    // A copy of the list, but not of the processors: a pointer in it is valid only until the
    // server stops or retires that processor.
    return processors;
}

//==============================================================================
void XTCPServer::run()
{
    if (socket == nullptr)
    {
        XUtility::XwriteLogString (1, "XTCPServer->run: Not able to run TCP Server Thread on port " + portText (port));
        return;
    }

    // The flag is true from construction, so it must be cleared here or the loop would end at its
    // first test.
    stopRequested = false;
    XUtility::XwriteLogString (1, "XTCPServer->run: starting TCP Server processing for port " + portText (port));
    if (auto* timer = XNetworkTimerManager::getInstance())
    {
        timer->XaddTimerListener (this);
        timerRegistered = true;
    }

    while (! threadShouldExit() && ! stopRequested.load())
    {
        // An exception costs only the connection being accepted; the loop goes on with the next
        // one.
        try
        {
            xacceptOne();
        }
        catch (...)
        {
            XUtility::XwriteLog (1, "XTCPServer->run: Exception detected! Skipping message...");
        }
    }

    // Balances the registration above, and only if it took place, since the timer manager may have
    // been null.
    if (timerRegistered)
    {
        if (auto* timer = XNetworkTimerManager::getInstance())
            timer->XremoveTimerListener (this);
        timerRegistered = false;
    }
    XUtility::XwriteLogString (1, "XTCPServer->run: Stopped TCP Server Thread on port " + portText (port));
}

void XTCPServer::xacceptOne()
{
    XUtility::XwriteLogString (1, "XTCPServer->run: waiting for new connection from port " + portText (port));

    // Blocks until a connection is there; the slices let a bounded stop end
    // the loop even when the stop's own connection could not be made.
    for (;;)
    {
        if (threadShouldExit())
            return;
        // 1 means a connection is waiting and a negative result goes back to run, which tests its
        // stop conditions; otherwise the next slice of 100 ms begins.
        const int ready = XSocketWait::XwaitUntilReadable (socket->getRawSocketHandle(), XACCEPT_POLL_MS);
        if (ready == 1)
            break;
        if (ready < 0)
            return;
    }

    std::unique_ptr<juce::StreamingSocket> connection (socket->waitForNextConnection());
    XUtility::XwriteLogString (1, "XTCPServer->run: detected new connection from port " + portText (port));
    if (connection == nullptr)
        return;

    // Held from the stop test until the processor is started. XstopServer therefore finds a new
    // processor either listed and running, or not made at all because this test saw the flag. The
    // stop's own wake connection also ends here and is closed.
    const juce::ScopedLock al (acceptLock);
    if (stopRequested.load())
    {
        connection->close();
        return;
    }

    // Ownership of the connection passes on with release(); xmakeProcessor deletes it when the
    // type has no processor.
    if (auto* processor = xcreateProcessor (connection.release()))
    {
        // Started only after the listeners were told, so an owner can set the connection id before
        // the first message arrives.
        processor->startThread();
        processor->xmarkLaunched();
    }
}

XTCPProcessor* XTCPServer::xmakeProcessor (juce::StreamingSocket* connection)
{
    switch (processorType)
    {
        case XPROCESSOR_DORVAN:      return new XTCPDorvanProcessor (connection, this, port, gate);
        case XPROCESSOR_CONTROLLER:  return new XTCPControllerProcessor (connection, this, port, gate);
        default: break;
    }

    {
        auto& r = registry();
        std::lock_guard<std::mutex> l (r.lock);
        // Looked up for each connection, so a maker registered after the server was built serves
        // later connections. The maker runs with the registry's mutex held and must not register a
        // type itself, as that mutex is not recursive.
        const auto it = r.makers.find (processorType);
        if (it != r.makers.end())
            return it->second (connection, this, port, gate);
    }

    if (processorType == XPROCESSOR_3RD_PARTY_CONTROL)
    {
        // The 3rd-party control service supplies this type; without it the
        // connection cannot be served.
        XUtility::XwriteLogString (1, "XTCPServer->xcreateProcessor: No processor for type " + juce::String (processorType)
                                          + " on port " + portText (port) + ". Connection closed.");
        // The raw pointer is owned here, and no processor exists to take it.
        delete connection;
        return nullptr;
    }
    return new XTCPHalvorinProcessor (connection, this, port, gate);
}

XTCPProcessor* XTCPServer::xcreateProcessor (juce::StreamingSocket* connection)
{
    auto* processor = xmakeProcessor (connection);
    if (processor == nullptr)
        return nullptr;

    {
        const juce::ScopedLock sl (lock);
        processors.add (processor);
    }
    // Called after the server's lock is released, though still under the accept lock when the
    // accept loop is the caller. Counting down lets a listener remove itself without another being
    // skipped.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XtcpConnectionCreatedHandler (processor, port);
    return processor;
}

void XTCPServer::xremoveProcessor (XTCPProcessor* processor)
{
    if (processor == nullptr)
        return;

    XUtility::XwriteLog (4, "XTCPServer->xremoveProcessor: Removing processor from TCP Server");
    {
        const juce::ScopedLock sl (lock);
        // Off the list first, so sends no longer find it; then the listeners are told while the
        // object still exists; the clean-up manager gets it last.
        processors.removeAllInstancesOf (processor);
    }
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XtcpConnectionRemovedHandler (processor, port);
    XNetworkThreadCleanupManager::getInstance()->XaddThread (processor);
}

//==============================================================================
void XTCPServer::XincomingTCPMessageHandler (int connectionID, juce::MemoryBlock& data, int length,
                                             juce::MemoryBlock& reply, int& replyLength, bool& handled)
{
    // Every listener is called, even after one has set handled. They share one reply buffer,
    // length and flag, so a later call sees and may overwrite what an earlier one left.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XtcpMessageHandler (connectionID, data, length, reply, replyLength, handled);
}

void XTCPServer::XincomingUDPMessageHandler (juce::MemoryBlock&, int, bool&)
{
    XUtility::XwriteLog (1, "XTCPServer->XincomingUDPMessageHandler: Unexpected UDP message");
}

void XTCPServer::timerCallback()
{
    const int limit = idleLimit.load();
    if (limit <= 0)
        return;

    const juce::ScopedLock sl (lock);

    // Every processor once, also when an earlier one goes in this pass.
    const auto current = processors;
    juce::Array<XTCPProcessor*> toRemove;
    for (auto* p : current)
        if (p->xcheckIdle (limit))
            toRemove.add (p);

    for (auto* p : toRemove)
        xremoveProcessor (p);
}

//==============================================================================
bool XTCPServer::XsendMessageToConnection (int connectionID, const void* data, int length)
{
    // Held during the send so that neither the stop nor the reaper can take the processor away
    // meanwhile. A slow peer can thus keep other users of this lock waiting.
    const juce::ScopedLock sl (lock);
    if (socket == nullptr)
        return false;

    // The first match in order of acceptance wins. Ids start at -1, so asking for -1 reaches the
    // oldest connection the owner has not tagged.
    for (auto* p : processors)
        if (p->XgetConnectionID() == connectionID)
            return p->XsendMessage (data, length);
    return false;
}

bool XTCPServer::XsendMessageToAllConnections (const void* data, int length)
{
    const juce::ScopedLock sl (lock);
    if (socket == nullptr)
    {
        XUtility::XwriteLogString (1, "XTCPServer->XsendMessageToAllConnections: No socket to send on port " + portText (port));
        return false;
    }

    bool allSent = true;
    // The send stands left of the && so that one failure does not skip the remaining connections.
    // With no connections the result is true.
    for (auto* p : processors)
        allSent = p->XsendMessage (data, length) && allSent;
    return allSent;
}

void XTCPServer::XstopServer()
{
    std::unique_ptr<juce::StreamingSocket> wake;
    {
        // Waits for a connection that is just being taken in, so its processor is in the list
        // walked below.
        const juce::ScopedLock al (acceptLock);
        const juce::ScopedLock sl (lock);

        if (socket == nullptr)
        {
            XUtility::XwriteLogString (1, "XTCPServer->XstopServer: No socket to stop on port " + portText (port));
            return;
        }

        for (auto* p : processors)
        {
            p->XstopProcessor();
            // Deleted only once its thread has ended; otherwise the manager takes it over. The
            // limit is given to each processor in turn, not to the whole loop.
            if (XThreadStop::XstopBounded (*p, XPROCESSOR_STOP_MS))
                delete p;
            else
                XNetworkThreadCleanupManager::getInstance()->XaddThread (p);
        }
        processors.clearQuick();
        // Set before the wake connection is made, so the accept loop finds it true when it gets
        // past the accept lock.
        stopRequested = true;

        // Wakes the blocked accept.
        const bool anyInterface = bindAddress.isEmpty() || bindAddress == "0.0.0.0";
        // A listener on every interface is reached through loopback; one bound to a specific
        // address has to be called on that address.
        wake = std::make_unique<juce::StreamingSocket>();
        wake->connect (anyInterface ? "127.0.0.1" : bindAddress, port, XWAKE_CONNECT_MS);
    }
    // Declared outside the block so that it is closed after both locks are free and the accept
    // loop can proceed.
    wake->close();
}
