#include "net/XUDPServer.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XSocketWait.h"
#include "net/XThreadStop.h"
#include "net/XUDPProcessor.h"

XUDPServer::BoundSocket XUDPServer::xbindSocket (int requestedPort, const juce::String& bindAddress)
{
    BoundSocket result;
    result.port = requestedPort;

    auto s = std::make_unique<juce::DatagramSocket> (false);
    if (s->getRawSocketHandle() < 0 || ! s->setEnablePortReuse (true))
        return result;

    const bool ok = bindAddress.isEmpty() ? s->bindToPort (requestedPort)
                                          : s->bindToPort (requestedPort, bindAddress);
    if (! ok)
        return result;

    result.port = s->getBoundPort();
    result.socket = std::move (s);
    return result;
}

XUDPServer::XUDPServer (int requestedPort, bool& bound, const juce::String& bindAddress)
    : XUDPServer (xbindSocket (requestedPort, bindAddress), requestedPort, bound)
{
}

XUDPServer::XUDPServer (BoundSocket b, int requestedPort, bool& ok)
    : juce::Thread ("UDP Server Thread :" + juce::String (b.socket != nullptr ? b.port : requestedPort)),
      port (b.socket != nullptr ? b.port : requestedPort),
      socket (std::move (b.socket)),
      listeners (std::make_shared<juce::Array<XServerListener*>>()),
      gate (std::make_shared<XHandlerGate>())
{
    ok = socket != nullptr;

    if (! ok)
        XUtility::XwriteLogString (1, "XUDPServer->XUDPServer: Cannot create datagram and bind to port "
                                          + juce::String (port) + ". Abort!");
}

XUDPServer::~XUDPServer()
{
    // The derived class owns run(): it must have been stopped already.
    jassert (! isThreadRunning());

    juce::Array<XUDPProcessor*> left;
    {
        const juce::ScopedLock sl (lock);
        left.swapWith (processors);
        poolRetired = true;
    }
    for (auto* p : left)
        XNetworkThreadCleanupManager::getInstance()->XaddThread (p);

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
        const juce::ScopedLock sl (lock);

        for (auto* p : processors)
            if (p->xofferMessage (data, length))
                return true;

        if (processors.size() >= XMAX_PROCESSORS)
        {
            xnoteDropLocked();
            return false;
        }
    }

    auto processor = std::make_unique<XUDPProcessor> (
        [list = listeners] (juce::MemoryBlock& d, int n, bool& handled) { xforward (*list, d, n, handled); }, gate);
    processor->xofferMessage (data, length);
    processor->startThread();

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
    xflushDropLogLocked();
}

void XUDPServer::xflushDropLogLocked()
{
    if (droppedSinceLog == 0)
        return;

    const auto now = XClock::XgetMillisecondCounter();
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
    for (int i = list.size(); --i >= 0;)
        list.getUnchecked (i)->XudpMessageHandler (data, length, handled);
}

//==============================================================================
void XUDPServer::timerCallback()
{
    const juce::ScopedLock sl (lock);

    juce::Array<XUDPProcessor*> retired;
    for (auto* p : processors)
        if (p->xcheckIdle())
            retired.add (p);

    for (auto* p : retired)
    {
        p->XstopProcessor();
        processors.removeFirstMatchingValue (p);
        XNetworkThreadCleanupManager::getInstance()->XaddThread (p);
    }

    // Drops counted in the last second are reported even when no more come.
    xflushDropLogLocked();
}

void XUDPServer::XstopServer()
{
    const juce::ScopedLock sl (lock);

    if (socket == nullptr)
    {
        XUtility::XwriteLogString (1, "XUDPServer->XstopServer: No socket to stop on port " + juce::String (port));
        return;
    }

    for (auto* p : processors)
        XNetworkThreadCleanupManager::getInstance()->XaddThread (p);
    processors.clearQuick();
    poolRetired = true;
    stopRequested = true;
}

//==============================================================================
bool XUDPServer::XsendMessage (const juce::String& address, int remotePort, const void* data, int length)
{
    if (length > XMAX_SEND_SIZE)
    {
        XUtility::XwriteLogString (1, "XUDPServer->XsendMessage: Message size \"" + juce::String (length)
                                          + "\" exceed system maximum of \"" + juce::String (XMAX_SEND_SIZE) + "\"");
        return false;
    }

    const auto target = address + ":" + juce::String (remotePort);
    int lastResult = 0;

    try
    {
        if (xsendFromSocket (address, remotePort, data, length, lastResult))
            return true;

        XUtility::XwriteLogString (1, "XUDPServer->XsendMessage: Error writing UDP message to " + target
                                          + " : error=" + juce::String (lastResult));
    }
    catch (...)
    {
        XUtility::XwriteLogString (1, "XUDPServer->XsendMessage: Exception writing UDP message to " + target);
    }

    XUtility::XwriteLogString (1, "XUDPServer->XsendMessage: Error sending to UDP port " + target);
    return false;
}

bool XUDPServer::xsendFromSocket (const juce::String& address, int remotePort, const void* data, int length, int& lastResult)
{
    // The socket keeps the last resolved address for its writes: one sender at a time.
    const juce::ScopedLock sendSl (sendLock);
    lastResult = 0;
    int remaining = juce::jmax (0, length);

    while (remaining > 0)
    {
        if (socket == nullptr)
            return false;

        if (socket->getRawSocketHandle() >= 0
            && XSocketWait::XwaitUntilWritable (socket->getRawSocketHandle(), XSEND_WAIT_MS) != 1)
            return false;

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
    return socket != nullptr ? XSocketWait::XwaitUntilReadable (socket->getRawSocketHandle(), timeoutMs) : -1;
}

int XUDPServer::xreadDatagram (void* buffer, int maxBytes) const
{
    return socket != nullptr ? XSocketWait::XreadDatagram (socket->getRawSocketHandle(), buffer, maxBytes) : -1;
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
    if (! timerRegistered)
        return;

    if (auto* timer = XNetworkTimerManager::getInstance())
        timer->XremoveTimerListener (this);
    timerRegistered = false;
}

bool XUDPServer::xisFilteredOut (const void* data, int length) const
{
    if (! filteringEnabled)
        return false;

    bool drop = false;
    for (int i = messageFilters.size(); --i >= 0;)
        messageFilters.getUnchecked (i)->XfilterMessage (0, data, length, drop);
    return drop;
}

//==============================================================================
juce::Array<XUDPServer::XProcessorState> XUDPServer::XgetProcessorStates() const
{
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
    return droppedTotal;
}
