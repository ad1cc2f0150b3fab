/*
 * Serves one TCP connection on its own thread. xrunFramedLoop asks a framer for a whole message,
 * passes it to the server's handler through the gate, sends the reply, and reads from the socket
 * only when the framer has no whole message ready. The run methods differ only in the framer and
 * log name they supply. The lock guards the busy, idle and launched state and keeps the bytes of
 * two sends from mixing. Idle counting through xcheckIdle starts only after xmarkLaunched.
 */
#include "net/XTCPProcessor.h"
#include "core/util/XUtility.h"
#include "net/XSocketWait.h"
#include "net/XTCPStreamFramer.h"
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace
{
    // Leaves the gate when the handler call ends, also by an exception.
    struct GateCall
    {
        // The result of entering is kept because a refused call must neither reach the handler nor
        // be matched by XleaveCall.
        explicit GateCall (XHandlerGate& g) : gate (g), entered (g.XenterCall()) {}
        ~GateCall() { if (entered) gate.XleaveCall(); }
        XHandlerGate& gate;
        const bool entered;
    };
}

XTCPProcessor::XTCPProcessor (juce::StreamingSocket* socket, XServerProcessListener* s, int p, XHandlerGatePtr g)
    : juce::Thread ("TCP Processor Thread"),
      connection (socket),
      port (p),
      server (s),
      gate (std::move (g))
{
}

XTCPProcessor::~XTCPProcessor()
{
    // Owners stop the thread first; never delete a running thread.
    jassert (! isThreadRunning());
    if (connection != nullptr)
        connection->close();
}

int XTCPProcessor::xhandle() const
{
    return connection != nullptr ? connection->getRawSocketHandle() : -1;
}

bool XTCPProcessor::xisConnected() const
{
    if (connection == nullptr || ! connection->isConnected() || peerGone.load() || xhandle() < 0)
        return false;

    // The framework's flag does not see a peer that went away.
    pollfd p { xhandle(), 0, 0 };
    // poll reports these three conditions although no events are asked for, and the zero timeout
    // makes it a mere look. A peer that has only finished sending may not show here; xread sees
    // that as a recv of 0.
    if (::poll (&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        return false;
    return true;
}

bool XTCPProcessor::XsendMessage (const void* data, int length)
{
    const juce::ScopedLock sl (lock);
    return xsendLocked (data, length);
}

// The caller holds the lock for the whole message. A length of 0 on a live connection sends
// nothing and returns true.
bool XTCPProcessor::xsendLocked (const void* data, int length)
{
    if (! xisConnected() || length < 0)
        return false;

    int remaining = length;
    while (remaining > 0)
    {
        // The limit applies to each wait, not to the whole message, so a slow peer that keeps
        // taking bytes can hold the lock for longer than XSEND_WAIT_MS.
        if (XSocketWait::XwaitUntilWritable (xhandle(), XSEND_WAIT_MS) != 1)
            return false;
        if (! xisConnected())
            return false;

        // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE, and
        // MSG_DONTWAIT keeps send from blocking. If 600 of 1000 bytes are taken, 400 remain and
        // the next round starts at offset 600.
        const auto n = ::send (xhandle(), static_cast<const char*> (data) + (length - remaining),
                               (size_t) remaining, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0)
        {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        remaining -= (int) n;
    }
    return true;
}

void XTCPProcessor::XstopProcessor()
{
    XUtility::XwriteLog (4, "XTCPProcessor->XstopProcessor: Stopping TCP Processor Thread.");
    {
        const juce::ScopedLock sl (lock);
        stopRequested = true;
    }
    // Wakes the loop if it is pausing in wait, so the stop is seen without sitting out the pause.
    notify();
}

void XTCPProcessor::xmarkLaunched()
{
    const juce::ScopedLock sl (lock);
    launched = true;
}

bool XTCPProcessor::xcheckIdle (int idleLimitMs)
{
    bool stopNow = false;
    {
        const juce::ScopedLock sl (lock);
        // Before the launch is marked, nothing is counted and even a requested stop is not
        // reported.
        if (! launched)
            return false;
        if (stopRequested)
            return true;
        if (busy)
            return false;

        // The step is added before the strict comparison: with a limit of three steps, the fourth
        // call without activity in between stops the processor. Calls during a handler return
        // earlier and add nothing.
        idle += XIDLE_STEP_MS;
        stopNow = idle > idleLimitMs;
    }
    if (stopNow)
        XstopProcessor();
    return stopNow;
}

bool XTCPProcessor::XisBusy() const
{
    const juce::ScopedLock sl (lock);
    return busy;
}

int XTCPProcessor::XgetIdleMs() const
{
    const juce::ScopedLock sl (lock);
    return idle;
}

//==============================================================================
int XTCPProcessor::xread (XTCPStreamFramer& framer)
{
    const int limit = framer.XreadLimit();
    const int ready = XSocketWait::XwaitUntilReadable (xhandle(), XREAD_WAIT_MS);
    if (ready < 0)
        return -1;
    // Without free space recv would be asked for 0 bytes and return 0, which below means that the
    // peer has closed.
    if (ready == 0 || limit <= 0)
        return 0;

    const auto n = ::recv (xhandle(), framer.XreadSpace(), (size_t) limit, MSG_DONTWAIT);
    if (n > 0)
    {
        framer.XcommitRead ((int) n);
        // The framer decides which bytes count as activity; others leave the idle time running.
        if (framer.XreadCountsAsActivity())
        {
            const juce::ScopedLock sl (lock);
            idle = 0;
        }
        return (int) n;
    }
    // errno is looked at only when recv failed. The three listed values mean nothing to read for
    // now, so the connection stays.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return -1;
    return 0;
}

void XTCPProcessor::xhandleMessage (XTCPStreamFramer& framer, const juce::String& className)
{
    {
        const juce::ScopedLock sl (lock);
        busy = true;
    }

    int replyLength = framer.XinitialReplyLength();
    bool handled = false;
    try
    {
        // The handler runs without the lock, so other threads can send or query the state
        // meanwhile. If the gate refuses the call, replyLength keeps the framer's initial value.
        GateCall call (*gate);
        if (call.entered && server != nullptr)
            server->XincomingTCPMessageHandler (connectionID.load(), framer.XgetInput(), framer.XgetMessageLength(),
                                                framer.XgetReply(), replyLength, handled);
    }
    catch (...)
    {
        // Without this reset xcheckIdle would take the processor for busy from then on. The
        // rethrow leads to the loop's catch, which drops the input.
        const juce::ScopedLock sl (lock);
        busy = false;
        throw;
    }

    {
        const juce::ScopedLock sl (lock);
        busy = false;
        idle = 0;
    }

    if (replyLength > 0)
    {
        // A length beyond the reply buffer would make the send read past its end, so nothing is
        // sent.
        if (replyLength > (int) framer.XgetReply().getSize())
        {
            XUtility::XwriteLogString (4, className + "->run: No reply message generated!");
        }
        else
        {
            const juce::ScopedLock sl (lock);
            if (! xsendLocked (framer.XgetReply().getData(), replyLength))
                XUtility::XwriteLogString (4, className + "->run: Error writing response back! ignore");
        }
    }
    framer.XmessageDone();
}

void XTCPProcessor::xcloseForTooLong (XTCPStreamFramer& framer, const juce::String& className)
{
    XUtility::XwriteLogString (1, className + "->run: Message longer than " + juce::String (framer.XgetMaxInputBytes())
                                      + " bytes on port " + juce::String (port) + ". Closing the connection.");
    framer.XclearInput();
    // Shut down, not closed: another thread may be sending on the socket; the
    // destructor closes it.
    const juce::ScopedLock sl (lock);
    ::shutdown (xhandle(), SHUT_RDWR);
    // From here xisConnected is false, so later sends fail at once.
    peerGone = true;
}

void XTCPProcessor::xrunFramedLoop (XTCPStreamFramer& framer, const juce::String& className)
{
    inputCapacity = (int) framer.XgetInput().getSize();
    replyCapacity = (int) framer.XgetReply().getSize();

    if (connection == nullptr)
    {
        XUtility::XwriteLogString (1, className + "->run: Cannot Start TCP Server Thread. Socket is null");
        return;
    }

    XUtility::XwriteLogString (4, className + "->run: Start TCP Server Thread");
    stopRequested = false;

    while (! threadShouldExit() && ! stopRequested.load() && xisConnected())
    {
        try
        {
            // Held bytes are looked at before the socket: if one read brought three messages, all
            // three are handled before the next xread.
            const auto outcome = framer.XnextMessage();
            inputCapacity = (int) framer.XgetInput().getSize();

            if (outcome == XTCPStreamFramer::Outcome::message)
            {
                xhandleMessage (framer, className);
                inputCapacity = (int) framer.XgetInput().getSize();
                replyCapacity = (int) framer.XgetReply().getSize();
                continue;
            }
            if (outcome == XTCPStreamFramer::Outcome::tooLong)
            {
                xcloseForTooLong (framer, className);
                break;
            }

            const int n = xread (framer);
            if (n < 0)
            {
                peerGone = true;
                stopRequested = true;
                framer.XclearInput();
            }
            else if (n == 0 && ! stopRequested.load())
            {
                // Also keeps the loop from spinning when the socket is readable but the framer has
                // no space, as xread then returns at once. XstopProcessor cuts the pause short.
                wait (XREAD_WAIT_MS);
            }
        }
        catch (...)
        {
            XUtility::XwriteLogString (1, className + "->run: Exception in Message Processing");
            // The input that led to the exception is dropped so that it is not tried again; the
            // loop itself goes on.
            framer.XclearInput();
        }
    }

    // Set however the loop ended, so the next xcheckIdle on a launched processor returns true.
    stopRequested = true;
    XUtility::XwriteLogString (4, className + "->run: Stopped TCP Server Thread");
}

//==============================================================================
void XTCPDorvanProcessor::run()
{
    // The framer is local to the run, so its buffers are worked on by this thread and last until
    // the loop has ended.
    XTCPDorvanFramer framer;
    xrunFramedLoop (framer, "XTCPDorvanProcessor");
}

void XTCPControllerProcessor::run()
{
    XTCPControllerFramer framer;
    xrunFramedLoop (framer, "XTCPControllerProcessor");
}

void XTCPHalvorinProcessor::run()
{
    XTCPHalvorinFramer framer;
    xrunFramedLoop (framer, "XTCPHalvorinProcessor");
}
