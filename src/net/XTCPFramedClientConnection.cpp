/*
 * Reads messages from one TCP socket on a thread of its own and hands them to listeners. Each pass
 * of run() calls xreadNextMessage; the three framing readers here share one loop,
 * xreadFramedMessage, and differ only in the function that finds a message among the held bytes.
 * That loop fills the fixed buffer through xreadStep, takes a message out through xtake and ends
 * without one through xgiveUp. The buffer and its count held are used under the connection lock,
 * while the listeners run without it.
 */
#include "net/XTCPFramedClientConnection.h"
#include "core/util/XUtility.h"
#include "net/XSocketWait.h"
#include "net/XTCPFraming.h"
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

XTCPFramedClientConnection::XTCPFramedClientConnection (const juce::String& threadPrefix, const juce::String& h, int p,
                                                        std::atomic<int>* live)
    : juce::Thread (threadPrefix + juce::String (p)),
      XTCPClientConnectionBase (h, p),
      liveCount (live)
{
    if (liveCount != nullptr)
        ++*liveCount;
}

XTCPFramedClientConnection::~XTCPFramedClientConnection()
{
    // Owners stop the thread first; never delete a running thread.
    jassert (! isThreadRunning());
    {
        const juce::ScopedLock sl (connectionLock);
        if (socket != nullptr)
            socket->close();
        socket.reset();
    }
    if (liveCount != nullptr)
        --*liveCount;
}

juce::String XTCPFramedClientConnection::xconnectFailureLine() const
{
    return xclassName() + "->XTCPClientConnection: Cannot form connection to remore host ";
}

juce::String XTCPFramedClientConnection::xreaderPrefix (const char* reader) const
{
    return xclassName() + "::" + reader + ": ";
}

void XTCPFramedClientConnection::xonClosed()
{
    stop = true;
    held = 0;
}

// Can wait for a reader, which keeps the connection lock while it waits for bytes.
bool XTCPFramedClientConnection::XisSocketConnected() const
{
    const juce::ScopedLock sl (connectionLock);
    return xisSocketConnected();
}

void XTCPFramedClientConnection::XaddListener (XGenericProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void XTCPFramedClientConnection::XremoveListener (XGenericProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

// Makes one wait and at most one recv. The result gone means there is no socket, the peer closed
// or the read failed; nothing means the caller may try again.
XTCPFramedClientConnection::Step XTCPFramedClientConnection::xreadStep()
{
    const int handle = xhandle();
    if (handle < 0)
        return Step::gone;
    // With a full buffer recv would be asked for 0 bytes, and its result of 0 would be taken for a
    // closed peer.
    if (held >= XBUFFER_BYTES)
        return Step::nothing;

    const int ready = XSocketWait::XwaitUntilReadable (handle, XREAD_STEP_MS);
    if (ready < 0)
        return Step::gone;
    if (ready == 0)
        return Step::nothing;

    const auto n = ::recv (handle, buffer + held, (size_t) (XBUFFER_BYTES - held), MSG_DONTWAIT);
    if (n > 0)
    {
        held += (int) n;
        return Step::bytes;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return Step::gone;
    return Step::nothing;
}

// Copies the message out and discards it together with the drop bytes before it; the rest moves to
// the front for the next call. With 10 bytes held, drop 2 and length 5, used is 7 and the last 3
// bytes stay. The out array needs room for a full buffer.
int XTCPFramedClientConnection::xtake (juce::uint8* out, int drop, int length)
{
    std::memcpy (out, buffer + drop, (size_t) length);
    const int used = drop + length;
    held -= used;
    if (held > 0)
        std::memmove (buffer, buffer + used, (size_t) held);
    return length;
}

// Ends a read that found no message. An incomplete message stays held for the next call, but a
// full buffer is emptied, since no further byte could complete it and reading would stand still.
int XTCPFramedClientConnection::xgiveUp (bool peerGone)
{
    if (peerGone)
    {
        // A device that ends the connection is said once; the next message
        // opens a new one.
        if (XisActive())
            XUtility::XwriteLogString (1, xclassName() + "->run: Connection closed by the remote host " + xlogTarget()
                                              + ". A new one opens for the next message.");
        xcloseConnection();
    }
    else if (held >= XBUFFER_BYTES)
        held = 0;
    return -1;
}

// The find function sets start and length and returns true when the held bytes contain a whole
// message. The timeout counts silence, so a device that keeps sending bytes can hold the call
// longer than timeoutMs.
template <typename FindMessage>
int XTCPFramedClientConnection::xreadFramedMessage (juce::uint8* out, int timeoutMs, const char* reader,
                                                    bool heldBytesFirst, FindMessage&& find)
{
    const juce::ScopedLock sl (connectionLock);
    try
    {
        if (stop)
            return -1;
        int waited = 0;
        for (;;)
        {
            // Only for framing where held bytes already are a message; the other readers make one
            // read step first.
            if (int start = 0, length = 0; heldBytesFirst && find (start, length))
                return xtake (out, start, length);

            const auto step = xreadStep();
            if (step == Step::bytes)
                waited = 0;

            int start = 0, length = 0;
            // Searched before the step's result is acted on, so complete messages still held when
            // the peer closes are returned, one per call, before the connection is closed.
            if (find (start, length))
                return xtake (out, start, length);

            if (step == Step::gone)
                return xgiveUp (true);
            if (step == Step::nothing)
                waited += XREAD_STEP_MS;
            // With a timeout of one step, as a caller may pass, a single empty step ends the call.
            if (held >= XBUFFER_BYTES || waited >= timeoutMs || threadShouldExit() || stop)
                return xgiveUp (false);
        }
    }
    catch (...)
    {
        held = 0;
        XUtility::XwriteLogString (1, xreaderPrefix (reader) + "Exception detected! Skipping message...");
        return -1;
    }
}

int XTCPFramedClientConnection::xreadNextIPFramingMessage (juce::uint8* out, int timeoutMs)
{
    // Bytes an earlier reader left are a message of their own; so is whatever
    // one read brings.
    return xreadFramedMessage (out, timeoutMs, "xreadNextIPFramingMessage", true, [this] (int& start, int& length)
    {
        start = 0;
        length = held;
        return held > 0;
    });
}

int XTCPFramedClientConnection::xreadNextStopFramingMessage (juce::uint8* out, int timeoutMs,
                                                             const juce::uint8* stopBytes, int stopLength)
{
    return xreadFramedMessage (out, timeoutMs, "xreadNextStopFramingMessage", false, [&] (int& start, int& length)
    {
        start = 0;
        // The message begins at the first held byte, so a length above 0 is the sign that the stop
        // bytes were found.
        length = XTCPFraming::XfindStopMessage (buffer, held, stopBytes, stopLength);
        return length > 0;
    });
}

int XTCPFramedClientConnection::xreadNextStartStopFramingMessage (juce::uint8* out, int timeoutMs,
                                                                  const juce::uint8* startBytes, int startLength,
                                                                  const juce::uint8* stopBytes, int stopLength)
{
    return xreadFramedMessage (out, timeoutMs, "xreadNextStartStopFramingMessage", false, [&] (int& start, int& length)
    {
        const int end = XTCPFraming::XfindStartStopMessage (buffer, held, XBUFFER_BYTES, startBytes, startLength,
                                                            stopBytes, stopLength, start);
        // The end index is inclusive: start 3 and end 9 give 7 bytes. When end is negative the
        // length is meaningless, and the false result keeps it from being used.
        length = end - start + 1;
        return end >= 0;
    });
}

void XTCPFramedClientConnection::run()
{
    {
        const juce::ScopedLock sl (connectionLock);
        if (socket == nullptr)
        {
            XUtility::XwriteLogString (1, xclassName() + "->run: Not able to run background processing Thread on TCP port "
                                              + juce::String (port));
            return;
        }
    }
    // Cleared only once a socket is known to exist, because the readers return -1 while stop is
    // set.
    stop = false;

    // As large as the receive buffer, so a message taken from it always fits.
    juce::uint8 message[XBUFFER_BYTES];
    while (! threadShouldExit() && ! stop)
    {
        try
        {
            if (active)
            {
                xaddUse();
                // Gives the use back at the end of the block, after the listeners have run, and
                // also when a reader or listener throws.
                struct Release { XTCPFramedClientConnection& c; ~Release() { c.xreleaseUse(); } } release { *this };
                const int length = xreadNextMessage (message, XREAD_STEP_MS);
                if (length > 0)
                {
                    juce::Array<XGenericProtocolListener*> current;
                    {
                        const juce::ScopedLock sl (listenerLock);
                        // The copy lets listeners run without the list's lock. One removed
                        // meanwhile can still get this message.
                        current = listeners;
                    }
                    for (int i = current.size(); --i >= 0;)
                        current.getUnchecked (i)->XgenericMessageHandler (0, host, port, message, length);
                }
            }
        }
        catch (...)
        {
            XUtility::XwriteLogString (1, xclassName() + "->run: Exception detected! Skipping message...");
        }

        // Pauses after each pass, also after a delivered message, so at most one message is handed
        // on between pauses.
        if (! stop)
            wait (XPASS_PAUSE_MS);
    }
}
