/*
 * Binds a UDP socket and spreads its messages over a pool of worker threads. Data goes from the
 * socket through the reader's queue to the derived class's run(), which may pass it to
 * xdispatchMessage and so to the listeners on a processor thread. run() must call
 * xbeginReceiveLoop first and xendReceiveLoop last, and the derived destructor must stop the
 * thread. One lock guards the pool and its drop counts, another orders the senders. Threads that
 * may still be running go to the clean-up manager and are not deleted here.
 */
#include "net/XUDPServer.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XSocketWait.h"
#include "net/XThreadStop.h"
#include "net/XUDPProcessor.h"
#include "net/XUDPReader.h"

namespace
{
    // The reader ends within one of its waits; this bound only guards a hang.
    constexpr int kReaderStopMs = 5000;
}

XUDPServer::BoundSocket XUDPServer::xbindSocket (int requestedPort, const juce::String& bindAddress)
{
    BoundSocket result;
    result.port = requestedPort;

    auto s = std::make_unique<juce::DatagramSocket> (false);
    // Port reuse has to be set before the bind to have an effect. Each early return leaves the
    // socket null, which is how the constructor learns of the failure.
    if (s->getRawSocketHandle() < 0 || ! s->setEnablePortReuse (true))
        return result;

    const bool ok = bindAddress.isEmpty() ? s->bindToPort (requestedPort)
                                          : s->bindToPort (requestedPort, bindAddress);
    if (! ok)
        return result;

    // With a requested port of 0 the system picks one; this is the port really in use.
    result.port = s->getBoundPort();
    result.receiveBufferSize = XSocketWait::XrequestReceiveBuffer (s->getRawSocketHandle());
    result.socket = std::move (s);
    return result;
}

// Binds before the juce::Thread base is made, because the thread's name carries the bound port.
XUDPServer::XUDPServer (int requestedPort, bool& bound, const juce::String& bindAddress)
    : XUDPServer (xbindSocket (requestedPort, bindAddress), requestedPort, bound)
{
}

// The name and the port test b.socket before it is moved out, and receiveBufferSize tests the
// member after the move. Members are initialised in the order they are declared, so port, socket
// and receiveBufferSize must stay declared in that order.
XUDPServer::XUDPServer (BoundSocket b, int requestedPort, bool& ok)
    : juce::Thread ("UDP Server Thread :" + juce::String (b.socket != nullptr ? b.port : requestedPort)),
      port (b.socket != nullptr ? b.port : requestedPort),
      socket (std::move (b.socket)),
      receiveBufferSize (socket != nullptr ? juce::jmax (0, b.receiveBufferSize) : 0),
      listeners (std::make_shared<juce::Array<XServerListener*>>()),
      gate (std::make_shared<XHandlerGate>()),
      processorFreed (std::make_shared<XUDPProcessorFreed>())
{
    ok = socket != nullptr;
    // Only made here and started with the loop, but its queue exists from now on, so the capacity
    // can be set beforehand.
    if (ok)
        reader = std::make_unique<XUDPReader> (socket->getRawSocketHandle(), port);

    if (! ok)
        XUtility::XwriteLogString (1, "XUDPServer->XUDPServer: Cannot create datagram and bind to port "
                                          + juce::String (port) + ". Abort!");
}

XUDPServer::~XUDPServer()
{
    // The derived class owns run(): it must have been stopped already.
    jassert (! isThreadRunning());

    // Never deleted while running: a reader that did not end (it waits at most
    // 20 ms at a time) goes to the clean-up manager.
    if (! xstopReader())
        XNetworkThreadCleanupManager::getInstance()->XaddThread (reader.release());

    // The pool is emptied under the lock and handed over outside it. The flag makes a dispatch
    // that is just creating a processor hand that one over as well.
    juce::Array<XUDPProcessor*> left;
    {
        const juce::ScopedLock sl (lock);
        left.swapWith (processors);
        poolRetired = true;
    }
    for (auto* p : left)
        XNetworkThreadCleanupManager::getInstance()->XaddThread (p);

    // Processors handed over above may still be running. They call the handler only after entering
    // this gate, so it must be closed before the owner may delete its listeners.
    gate->XcloseAndWait ("XUDPServer->~XUDPServer");
}

void XUDPServer::XaddServerListener (XServerListener* listener)
{
    if (listener != nullptr)
        listeners->addIfNotAlreadyThere (listener);
}

void XUDPServer::XremoveServerListener (XServerListener* listener)
{
    listeners->removeFirstMatchingValue (listener);
}

void XUDPServer::XaddMessageFilterListener (XMessageFilterListener* filter)
{
    if (filter != nullptr)
        messageFilters.addIfNotAlreadyThere (filter);
}

void XUDPServer::XremoveMessageFilterListener (XMessageFilterListener* filter)
{
    messageFilters.removeFirstMatchingValue (filter);
}

void XUDPServer::XenableMessageFiltering()
{
    filteringEnabled = true;
}

//==============================================================================
bool XUDPServer::xdispatchMessage (const void* data, int length)
{
    {
        // Once the pool is found full and busy, the dispatch counts itself as
        // waiting and looks again before it waits: a processor that finishes
        // after that look sees the count and signals (see XUDPProcessorFreed).
        struct WaitingCount
        {
            std::atomic<int>* count = nullptr;
            // Takes the count back on each way out of the block, return or break; otherwise
            // processors would go on signalling an event nobody waits for.
            ~WaitingCount() { if (count != nullptr) --*count; }
        } waiting;

        for (;;)
        {
            {
                // Held during the offers so that the reaper cannot retire a processor in the
                // middle of the walk. The order is this lock first, then the processor's own; a
                // processor does not hold its own lock while it runs the handler.
                const juce::ScopedLock sl (lock);

                // The first idle processor in pool order takes the message. Under light load the
                // work stays with the front ones, and the rest gather idle time until they are
                // retired.
                for (auto* p : processors)
                    if (p->xofferMessage (data, length))
                        return true;

                // The new processor is made after the lock is released. The limit therefore holds
                // only as long as a single thread dispatches.
                if (processors.size() < XMAX_PROCESSORS)
                    break;

                // A message is given up only when the loop is to end; until then a full pool makes
                // the dispatch wait.
                if (! xkeepReceiving())
                {
                    xnoteDropLocked();
                    return false;
                }
            }
            if (waiting.count == nullptr)
            {
                waiting.count = &processorFreed->waiting;
                ++*waiting.count;
                continue;
            }
            // The pool is full and busy: wait for a processor to finish (the
            // reader keeps queueing meanwhile). Bounded, so a stop is seen.
            processorFreed->event.wait (XRECEIVE_WAIT_MS);
        }
    }

    // The lambda copies the shared pointer, so the listener list lives until the last processor is
    // deleted, even after the server is gone.
    auto processor = std::make_unique<XUDPProcessor> (
        [list = listeners] (juce::MemoryBlock& d, int n, bool& handled) { xforward (*list, d, n, handled); }, gate,
        processorFreed);
    // A new processor is alive and idle, so it takes the message. Being busy before its thread
    // starts, it finds work at its first look, and the reaper adds no idle time.
    processor->xofferMessage (data, length);
    processor->startThread();

    // Taken again only to add the processor; a stop may have emptied the pool in between.
    const juce::ScopedLock sl (lock);

    // The pool was retired while the processor was being made.
    if (poolRetired)
        XNetworkThreadCleanupManager::getInstance()->XaddThread (processor.release());
    else
        processors.add (processor.release());
    return true;
}

void XUDPServer::xnoteDropLocked()
{
    ++droppedTotal;
    ++droppedSinceLog;
    // Tried at each drop, so the first one is logged at once and later ones are gathered.
    xflushDropLogLocked();
}

void XUDPServer::xflushDropLogLocked()
{
    if (droppedSinceLog == 0)
        return;

    const auto now = XClock::XgetMillisecondCounter();
    // With an interval of 1000 ms, a drop at 2000 is logged at once, three more up to 2500 only
    // add up, and the first drop or timer tick from 3000 on logs them as 3. The total is not
    // reset.
    if (dropLogged && now - lastDropLogMs < XDROP_LOG_INTERVAL_MS)
        return;

    XUtility::XwriteLogString (1, "XUDPServer->xdispatchMessage: All " + juce::String (XMAX_PROCESSORS)
                                      + " processors busy on port " + juce::String (port)
                                      + ", messages dropped: " + juce::String (droppedSinceLog));
    droppedSinceLog = 0;
    lastDropLogMs = now;
    dropLogged = true;
}

void XUDPServer::XincomingTCPMessageHandler (int, juce::MemoryBlock&, int, juce::MemoryBlock&, int&, bool&)
{
    XUtility::XwriteLog (1, "XUDPServer->XincomingTCPMessageHandler: Unexpected TCP message");
}

void XUDPServer::XincomingUDPMessageHandler (juce::MemoryBlock& data, int length, bool& handled)
{
    xforward (*listeners, data, length, handled);
}

void XUDPServer::xforward (const juce::Array<XServerListener*>& list, juce::MemoryBlock& data, int length, bool& handled)
{
    // The last registered listener comes first. The walk does not stop when one sets handled; the
    // others are still called with the flag as it stands.
    for (int i = list.size(); --i >= 0;)
        list.getUnchecked (i)->XudpMessageHandler (data, length, handled);
}

//==============================================================================
void XUDPServer::timerCallback()
{
    // Keeps a dispatch from offering a message to a processor that is being taken out of the pool.
    const juce::ScopedLock sl (lock);

    // Collected first, because removing from the pool inside the loop over it would upset the
    // iteration.
    juce::Array<XUDPProcessor*> retired;
    // Each idle tick adds 1000 ms and the limit itself still passes: after ten ticks (10000) the
    // processor stays, the eleventh (11000) retires it. From then on it refuses offers.
    for (auto* p : processors)
        if (p->xcheckIdle())
            retired.add (p);

    for (auto* p : retired)
    {
        // Asked to stop before it is handed over, so its thread wakes from its idle wait and
        // leaves its loop.
        p->XstopProcessor();
        processors.removeFirstMatchingValue (p);
        XNetworkThreadCleanupManager::getInstance()->XaddThread (p);
    }

    // Drops counted in the last second are reported even when no more come.
    xflushDropLogLocked();
}

void XUDPServer::XstopServer()
{
    // Only asks the threads to end and waits for none of them, so the caller is not held up by a
    // slow handler.
    const juce::ScopedLock sl (lock);

    if (socket == nullptr)
    {
        XUtility::XwriteLogString (1, "XUDPServer->XstopServer: No socket to stop on port " + juce::String (port));
        return;
    }

    // The gate stays open here, so a message already being handled may still reach the listeners
    // until the destructor closes it.
    for (auto* p : processors)
        XNetworkThreadCleanupManager::getInstance()->XaddThread (p);
    processors.clearQuick();
    poolRetired = true;
    stopRequested = true;
    // Only a signal; xendReceiveLoop and the destructor are where the reader's end is waited for.
    if (reader != nullptr)
        reader->signalThreadShouldExit();
}

//==============================================================================
bool XUDPServer::XsendMessage (const juce::String& address, int remotePort, const void* data, int length)
{
    return xsendLogged ("XUDPServer", address, remotePort, data, length, true);
}

bool XUDPServer::xsendLogged (const char* className, const juce::String& address, int remotePort,
                              const void* data, int length, bool closingLine)
{
    const juce::String opening (juce::String (className) + "->XsendMessage: ");
    // Tested before the socket is touched, so an oversized message is refused whole and nothing of
    // it is sent.
    if (length > XMAX_SEND_SIZE)
    {
        XUtility::XwriteLogString (1, opening + "Message size \"" + juce::String (length)
                                          + "\" exceed system maximum of \"" + juce::String (XMAX_SEND_SIZE) + "\"");
        return false;
    }

    const auto target = address + ":" + juce::String (remotePort);
    int lastResult = 0;

    try
    {
        if (xsendFromSocket (address, remotePort, data, length, lastResult))
            return true;

        XUtility::XwriteLogString (1, opening + "Error writing UDP message to " + target
                                          + " : error=" + juce::String (lastResult));
    }
    catch (...)
    {
        XUtility::XwriteLogString (1, opening + "Exception writing UDP message to " + target);
    }

    // Both an error and an exception lead here, so with closingLine set a failed send writes two
    // lines.
    if (closingLine)
        XUtility::XwriteLogString (1, opening + "Error sending to UDP port " + target);
    return false;
}

bool XUDPServer::xsendFromSocket (const juce::String& address, int remotePort, const void* data, int length, int& lastResult)
{
    // The socket keeps the last resolved address for its writes: one sender at a time.
    const juce::ScopedLock sendSl (sendLock);
    lastResult = 0;
    // A length of 0 or less sends nothing and counts as success.
    int remaining = juce::jmax (0, length);

    while (remaining > 0)
    {
        if (socket == nullptr)
            return false;

        // Bounds the time a full send buffer can hold up this caller, and with it the other
        // senders waiting for the lock.
        if (socket->getRawSocketHandle() >= 0
            && XSocketWait::XwaitUntilWritable (socket->getRawSocketHandle(), XSEND_WAIT_MS) != 1)
            return false;

        // Starts behind what has been sent: with length 100 and 40 remaining, at offset 60.
        lastResult = socket->write (address, remotePort,
                                    static_cast<const char*> (data) + (length - remaining), remaining);
        if (lastResult == -1)
            return false;
        if (lastResult == 0)        // a datagram write takes all or nothing: never loop on 0
            return false;
        remaining -= lastResult;
    }
    return true;
}

int XUDPServer::xwaitReadable (int timeoutMs) const
{
    // Waits on the reader's queue, not on the socket. Without a reader the -1 comes at once, with
    // no wait.
    return reader != nullptr ? reader->XgetQueue().XwaitReadable (timeoutMs) : -1;
}

int XUDPServer::xreadDatagram (void* buffer, int maxBytes) const
{
    // A result of -1 can also mean a datagram longer than maxBytes, which is then lost.
    return reader != nullptr ? reader->XgetQueue().Xpop (buffer, maxBytes) : -1;
}

//==============================================================================
bool XUDPServer::xbeginReceiveLoop (const char* className, bool registerWithTimer)
{
    if (socket == nullptr)
    {
        XUtility::XwriteLogString (1, juce::String (className) + "->run: Not able to run UDP Server Thread on port "
                                          + juce::String (port));
        return false;
    }

    stopRequested = false;
    if (reader != nullptr)
        reader->startThread();

    // The timer is what retires idle processors and reports late drops, so a server that
    // dispatches to the pool needs it.
    if (registerWithTimer)
    {
        if (auto* timer = XNetworkTimerManager::getInstance())
        {
            timer->XaddTimerListener (this);
            timerRegistered = true;
        }
    }
    return true;
}

void XUDPServer::xendReceiveLoop()
{
    // Stopped first, so that nothing is queued any more once the loop is over. The result may be
    // ignored: the destructor tries again and deals with a reader that will not end.
    xstopReader();

    // Only a loop that registered takes the server off the timer.
    if (! timerRegistered)
        return;

    if (auto* timer = XNetworkTimerManager::getInstance())
        timer->XremoveTimerListener (this);
    timerRegistered = false;
}

bool XUDPServer::xstopReader()
{
    // false means the reader may still be running and must not be deleted.
    return reader == nullptr || XThreadStop::XstopBounded (*reader, kReaderStopMs);
}

bool XUDPServer::xisFilteredOut (const void* data, int length) const
{
    if (! filteringEnabled)
        return false;

    // The filters are all called, the last registered first, with the same flag, and its final
    // value decides. A filter that does not mean to overrule another must leave a true as it is.
    bool drop = false;
    for (int i = messageFilters.size(); --i >= 0;)
        messageFilters.getUnchecked (i)->XfilterMessage (0, data, length, drop);
    return drop;
}

//==============================================================================
juce::Array<XUDPServer::XProcessorState> XUDPServer::XgetProcessorStates() const
{
    // Keeps the processors in the pool while they are read. Each value is fetched under the
    // processor's own lock in turn, so busy and idle time may come from slightly different
    // moments.
    const juce::ScopedLock sl (lock);
    juce::Array<XProcessorState> states;
    for (auto* p : processors)
        states.add ({ p->XisBusy(), p->XgetIdleMs(), p->XgetBufferSize() });
    return states;
}

int XUDPServer::XgetNumProcessors() const
{
    const juce::ScopedLock sl (lock);
    return processors.size();
}

int XUDPServer::XgetNumDropped() const
{
    const juce::ScopedLock sl (lock);
    // Counts messages given up because the pool was busy; datagrams refused by the receive queue
    // are counted by the reader.
    return droppedTotal;
}

void XUDPServer::XsetReceiveQueueCapacity (int datagrams)
{
    // Also throws away what is queued, so it is best set before the loop starts.
    if (reader != nullptr)
        reader->XgetQueue().XsetCapacity (datagrams);
}

int XUDPServer::XgetReceiveQueueCapacity() const
{
    // 0 means there is no reader, since a real queue has at least one slot.
    return reader != nullptr ? reader->XgetQueue().XgetCapacity() : 0;
}

int XUDPServer::XgetNumQueued() const
{
    return reader != nullptr ? reader->XgetQueue().Xsize() : 0;
}

juce::int64 XUDPServer::XgetNumReceived() const
{
    return reader != nullptr ? reader->XgetNumReceived() : 0;
}

juce::int64 XUDPServer::XgetNumQueueDropped() const
{
    // Datagrams refused by the full queue, before the loop could see them.
    return reader != nullptr ? reader->XgetNumDropped() : 0;
}
