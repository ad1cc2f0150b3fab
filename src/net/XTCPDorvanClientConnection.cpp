/*
 * Moves frames that run from ESC to CR over one TCP socket and keeps that socket alive from a
 * background thread. The constructor connects; run() then loops, reading and delivering frames on
 * an asynchronous connection and sending the keep-alive on both kinds. Requests on a synchronous
 * connection run on the caller's thread and share the frame reader, the receive buffer and the
 * connection lock with the keep-alive exchange. A lost peer, a failed request or an oversized
 * frame closes the connection, which sets stop, and stop ends the loop and makes later reads
 * return -1.
 */
#include "net/XTCPDorvanClientConnection.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XSocketWait.h"
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace
{
    constexpr char kESC = 0x1B;
    constexpr char kCR = 0x0D;
}

// A null keep-alive counts as length 0, and a frame limit below 1024 is raised to 1024, so the
// first buffer never exceeds the limit. A failed connect still leaves a usable object: stop is
// true, and the frame readers return -1.
XTCPDorvanClientConnection::XTCPDorvanClientConnection (juce::int64 id, const juce::String& h, int p, bool async,
                                                        const void* keepAliveBytes, int keepAliveBytesLength,
                                                        int maxFrame, std::atomic<int>* live)
    : juce::Thread ("TCP_Dorvan_" + juce::String (p)),
      XTCPClientConnectionBase (h, p),
      deviceID (id),
      asynchronous (async),
      keepAlive (static_cast<const char*> (keepAliveBytes)),
      keepAliveLength (keepAliveBytes != nullptr ? juce::jmax (0, keepAliveBytesLength) : 0),
      maxFrameBytes (juce::jmax (XBUFFER_BYTES, maxFrame)),
      liveCount (live)
{
    if (liveCount != nullptr)
        ++*liveCount;

    xconnect();

    const juce::ScopedLock sl (connectionLock);
    stop = ! active;
    buffer.malloc ((size_t) XBUFFER_BYTES);
}

XTCPDorvanClientConnection::~XTCPDorvanClientConnection()
{
    // Owners stop the thread first; never delete a running thread.
    jassert (! isThreadRunning());
    {
        const juce::ScopedLock sl (connectionLock);
        if (socket != nullptr)
            socket->close();
        socket.reset();
    }
    // The counter belongs to the creator and must outlive this object. It goes down after the
    // socket is closed.
    if (liveCount != nullptr)
        --*liveCount;
}

juce::String XTCPDorvanClientConnection::xlogTarget() const
{
    return juce::String (deviceID) + "@" + host + ":" + juce::String (port);
}

// Emptying the buffer keeps a partial frame of the closed stream from being joined to later bytes.
// The counts belong to the connection lock, so a close has to happen under it.
void XTCPDorvanClientConnection::xonClosed()
{
    stop = true;
    held = 0;
    scanned = 0;
}

// Reads the atomic copy, so the caller does not wait behind a request that holds the connection
// lock.
int XTCPDorvanClientConnection::XgetBufferCapacity() const
{
    return capacityNow.load();
}

void XTCPDorvanClientConnection::XaddListener (XDorvanProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void XTCPDorvanClientConnection::XremoveListener (XDorvanProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

// Calls a copy of the list, last registered first, so a listener may add or remove listeners while
// it runs. A listener removed during a delivery can still receive that frame and must stay alive
// until the delivery ends.
void XTCPDorvanClientConnection::xdeliver (juce::MemoryBlock& frame, int length)
{
    juce::Array<XDorvanProtocolListener*> current;
    {
        const juce::ScopedLock sl (listenerLock);
        current = listeners;
    }
    for (int i = current.size(); --i >= 0;)
        current.getUnchecked (i)->XdorvanMessageHandler (deviceID, host, port, frame, length);
}

// The caller holds the connection lock and leaves room in the buffer: with held equal to capacity,
// recv would be asked for 0 bytes and its result of 0 would look like a closed peer. The frame
// reader therefore empties or enlarges the buffer before each poll. The silence in waited is
// counted in steps, not measured: three empty polls in a row make 60, and one new byte sets it
// back to 0.
int XTCPDorvanClientConnection::xpoll (int& waited)
{
    const int handle = xhandle();
    if (handle < 0)
        return -1;

    const int ready = XSocketWait::XwaitUntilReadable (handle, XPOLL_MS);
    if (ready < 0)
        return -1;
    if (ready == 1)
    {
        const auto n = ::recv (handle, buffer.get() + held, (size_t) (capacity - held), MSG_DONTWAIT);
        if (n > 0)
        {
            held += (int) n;
            waited = 0;
            return (int) n;
        }
        // A result of 0 means the peer closed. The three excepted errors mean only that no data
        // came this time, so they count as an empty poll.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return -1;
    }
    waited += XPOLL_MS;
    return 0;
}

// The start may lie at or past held, as when nothing follows the ESC yet and the search begins at
// 1. The check keeps the memchr length above zero.
int XTCPDorvanClientConnection::xfind (char byte, int from) const
{
    if (from >= held)
        return -1;
    const void* found = std::memchr (buffer.get() + from, byte, (size_t) (held - from));
    return found != nullptr ? (int) (static_cast<const char*> (found) - buffer.get()) : -1;
}

int XTCPDorvanClientConnection::xreadNextStartStopFramingMessage (juce::MemoryBlock& frame, int& length, int timeoutMs)
{
    const juce::ScopedLock sl (connectionLock);
    length = 0;

    try
    {
        // A block that grew for an earlier long frame enlarges the receive buffer in one step, so
        // the next long frame needs fewer doublings. The realloc keeps the bytes already held.
        if ((int) frame.getSize() > capacity && (int) frame.getSize() <= maxFrameBytes)
        {
            buffer.realloc ((size_t) frame.getSize());
            capacity = (int) frame.getSize();
            capacityNow = capacity;
            shrinkCountdown = XSHRINK_FRAMES;
        }
        if (stop)
            return -1;

        int waited = 0;
        bool peerGone = false;

        // The start: bytes before an ESC are of no frame and are dropped.
        int start = xfind (kESC, 0);
        while (start < 0 && ! threadShouldExit() && ! stop && waited < timeoutMs)
        {
            // This also gives xpoll the whole buffer to fill, so the search for a start never has
            // to enlarge it.
            held = 0;
            if (xpoll (waited) < 0)
            {
                peerGone = true;
                break;
            }
            start = xfind (kESC, 0);
        }
        if (start < 0)
        {
            held = 0;
            scanned = 0;
            if (peerGone)
                xcloseConnection();
            return -1;
        }
        if (start > 0)
        {
            // Brings the ESC to index 0, which the search for the end and the copy of the frame
            // both rely on.
            std::memmove (buffer.get(), buffer.get() + start, (size_t) (held - start));
            held -= start;
            scanned = 0;
        }

        // The end.
        int end = xfind (kCR, juce::jmax (1, scanned));
        while (end < 0 && ! stop && ! threadShouldExit() && waited < timeoutMs)
        {
            // Bytes searched once are not searched again. With 500 bytes held and no CR, scanned
            // becomes 500; if the poll brings 300 more, the next search covers only 500 to 799.
            scanned = held;
            if (held == capacity)
            {
                if (capacity >= maxFrameBytes)
                {
                    XUtility::XwriteLogString (1, "XTCPDorvanClientConnection::xreadNextStartStopFramingMessage: Frame longer than "
                                                      + juce::String (maxFrameBytes) + " bytes from " + xlogTarget()
                                                      + ". Closing the connection.");
                    xcloseConnection();
                    return -1;
                }
                // Doubles from 1024 to 2048 and so on, with the last step cut to the limit: a
                // limit of 3000 gives 1024, 2048, 3000. The product is 64 bits wide so that it
                // cannot overflow an int.
                capacity = (int) juce::jmin ((juce::int64) maxFrameBytes, (juce::int64) capacity * 2);
                buffer.realloc ((size_t) capacity);
                capacityNow = capacity;
                shrinkCountdown = XSHRINK_FRAMES;
            }
            if (xpoll (waited) < 0)
            {
                peerGone = true;
                break;
            }
            end = xfind (kCR, juce::jmax (1, scanned));
        }

        if (end < 0)
        {
            // A partial frame waits for the rest, unless the peer went away.
            if (peerGone)
                xcloseConnection();
            else
                scanned = held;
            return -1;
        }

        // The length includes both the ESC and the CR: with the CR at index 3 it is 4. The block
        // is enlarged but not cut down, so callers must use this length and not the block's size.
        const int frameLength = end + 1;
        if ((int) frame.getSize() < frameLength)
            frame.setSize ((size_t) frameLength);
        std::memcpy (frame.getData(), buffer.get(), (size_t) frameLength);
        length = frameLength;

        held -= frameLength;
        scanned = 0;
        if (held > 0)
        {
            std::memmove (buffer.get(), buffer.get() + frameLength, (size_t) held);
        }
        else if (shrinkCountdown >= 0 && --shrinkCountdown <= 0)
        {
            // Reached only when no bytes are held, so the buffer can be replaced without copying.
            // The countdown falls only on frames that leave the buffer empty, and the frame that
            // made it grow can be the first of the ten.
            shrinkCountdown = -1;
            if (capacity > XBUFFER_BYTES)
            {
                buffer.free();
                buffer.malloc ((size_t) XBUFFER_BYTES);
                capacity = XBUFFER_BYTES;
                capacityNow = capacity;
            }
        }
        return frameLength;
    }
    catch (...)
    {
        // Drops what was held but does not close the connection; the next call starts again by
        // looking for an ESC.
        held = 0;
        scanned = 0;
        XUtility::XwriteLog (1, "XTCPDorvanClientConnection::xreadNextStartStopFramingMessage: Exception detected! Skipping message...");
        return -1;
    }
}

int XTCPDorvanClientConnection::xreadNextFrameOnceReadable (juce::MemoryBlock& frame, int& length)
{
    length = 0;
    int handle = -1;
    {
        const juce::ScopedLock sl (connectionLock);
        if (stop)
            return -1;
        // Bytes held (the start of a frame, or the next frame) are read at once.
        if (held == 0)
            handle = xhandle();
    }

    // The wait for the device is made without the connection lock: a send
    // then never waits behind a reader that is only listening. The handle may
    // be closed meanwhile; the read below, under the lock, finds that out.
    if (handle >= 0 && XSocketWait::XwaitUntilReadable (handle, XPOLL_MS) == 0)
        return -1;
    // A failed wait also comes here: the read polls the socket again under the lock and closes the
    // connection if the peer is gone.
    return xreadNextStartStopFramingMessage (frame, length, XPOLL_MS);
}

// Holds the connection lock from the first dropped answer to the reply, so no other request or
// keep-alive can come in between and take the wrong frame. The nested reads lock again, which
// works because juce::CriticalSection is re-entrant. The reply block also receives the dropped
// answers, so its content is meaningful only when the result is above 0.
int XTCPDorvanClientConnection::XsendMessageAndGetReply (const void* data, int length, juce::MemoryBlock& reply,
                                                         int& replyLength, int timeoutMs)
{
    replyLength = 0;
    if (asynchronous)
    {
        XUtility::XwriteLog (1, "XTCPDorvanClientConnection->XsendMessageAndGetReply: Trying to send message and get reply on an async connection. This operation is NOT supported. Abort send!");
        return -1;
    }

    const juce::ScopedLock sl (connectionLock);
    if (! active)
    {
        XUtility::XwriteLog (1, "XTCPDorvanClientConnection->XsendMessageAndGetReply: Connection already inactive. Waiting for cleanup");
        return -1;
    }

    try
    {
        // Answers still owed to earlier sends are read and dropped first; a
        // device that stays silent ends the wait for all of them.
        while (owedReplies > 0)
        {
            // With three answers owed, if the first arrives and the second does not, the count
            // drops to 0 and the third is not waited for.
            --owedReplies;
            int dropped = 0;
            if (xreadNextStartStopFramingMessage (reply, dropped, XOWED_REPLY_WAIT_MS) <= 0)
                owedReplies = 0;
        }

        if (! XsendMessage (data, length))
        {
            xcloseConnection();
            XUtility::XwriteLog (1, "XTCPDorvanClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
            return -1;
        }

        const int n = xreadNextStartStopFramingMessage (reply, replyLength, timeoutMs);
        if (n <= 0)
        {
            // The connection cannot be kept after a missed reply: the answer could still arrive
            // and would be taken for the reply to the next request.
            xcloseConnection();
            XUtility::XwriteLog (1, "XTCPDorvanClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!");
            replyLength = 0;
            return -1;
        }
        return n;
    }
    catch (...)
    {
        xcloseConnection();
        XUtility::XwriteLog (1, "XTCPDorvanClientConnection->XsendMessageAndGetReply: Read Exception: Abort Read!");
        replyLength = 0;
        return -1;
    }
}

// Does nothing on an asynchronous connection, where answers reach the listeners like other frames.
void XTCPDorvanClientConnection::XnoteReplyOwed()
{
    const juce::ScopedLock sl (connectionLock);
    if (! asynchronous)
        ++owedReplies;
}

// Waits while a request holds the connection lock, which can last as long as that request's reply
// timeout.
int XTCPDorvanClientConnection::XgetOwedReplies() const
{
    const juce::ScopedLock sl (connectionLock);
    return owedReplies;
}

void XTCPDorvanClientConnection::run()
{
    {
        const juce::ScopedLock sl (connectionLock);
        if (socket == nullptr)
        {
            XUtility::XwriteLogString (1, "XTCPDorvanClientConnection->run: Not able to run background processing Thread on TCP port "
                                              + juce::String (port));
            return;
        }
        stop = ! active;
    }

    juce::MemoryBlock frame ((size_t) XBUFFER_BYTES);
    // Zero makes the first pass send the keep-alive without waiting for a period.
    juce::int64 nextKeepAlive = 0;
    int shrinkPasses = -1;

    while (! threadShouldExit() && ! stop)
    {
        bool delivered = false;
        try
        {
            const auto now = XClock::XgetMillisecondCounter();

            if (asynchronous && active)
            {
                xaddUse();
                int length = 0;
                const int n = xreadNextFrameOnceReadable (frame, length);
                if (n > 0)
                {
                    xdeliver (frame, length);
                    delivered = true;
                }
                xreleaseUse();
            }

            if (now > nextKeepAlive && keepAliveLength > 0)
            {
                // Set before the attempt, so a failed send is not repeated on the next pass. Sent
                // at 12000, the next one is due on the first pass after 17000.
                nextKeepAlive = now + XKEEP_ALIVE_PERIOD_MS;
                if (active)
                {
                    xaddUse();
                    {
                        // Lock order: this connection's lock, then the listeners'
                        // own locks (the service then takes the update client's).
                        const juce::ScopedLock sl (connectionLock);
                        if (asynchronous)
                        {
                            XsendMessage (keepAlive, keepAliveLength);
                        }
                        else
                        {
                            int length = 0;
                            // Requests from other threads wait during this exchange. If no reply
                            // comes, the call closes the connection, stop becomes true and the
                            // thread's loop ends.
                            if (XsendMessageAndGetReply (keepAlive, keepAliveLength, frame, length, XKEEP_ALIVE_REPLY_MS) > 0)
                            {
                                xdeliver (frame, length);
                                delivered = true;
                            }
                        }
                    }
                    xreleaseUse();
                }
            }

            // Ten passes after the block has grown it is replaced by one of 1024 bytes. Passes
            // count here, with or without a frame. Without this the large block would make the
            // reader enlarge its buffer again after each shrink.
            if ((int) frame.getSize() > XBUFFER_BYTES && shrinkPasses < 0)
                shrinkPasses = XSHRINK_FRAMES;
            if (shrinkPasses >= 0 && --shrinkPasses <= 0)
            {
                shrinkPasses = -1;
                if ((int) frame.getSize() > XBUFFER_BYTES)
                    frame = juce::MemoryBlock ((size_t) XBUFFER_BYTES);
            }
        }
        catch (...)
        {
            XUtility::XwriteLog (1, "XTCPDorvanClientConnection->run: Exception detected! Skipping message...");
        }

        // Pauses only after a pass that delivered nothing, so frames queued back to back are read
        // without delay. A notify() ends the pause early.
        if (! delivered && ! stop)
            wait (XPOLL_MS);
    }
}
