/*
 * Queues bytes from callers and sends them on a thread of its own. write appends and wakes the
 * thread, which copies a chunk from the front, sends it without the lock and then removes what the
 * port took. Only that thread removes bytes, so the front of the queue cannot shift during a send.
 */
#include "net/XSerialPortOutputStream.h"
#include <cstring>

XSerialPortOutputStream::XSerialPortOutputStream (XSerialPort* p)
    : juce::Thread ("SerialOutThread"), port (p)
{
    startThread();
}

XSerialPortOutputStream::~XSerialPortOutputStream()
{
    // The loop looks at the flag at least every 100 ms; the event ends an idle wait at once.
    signalThreadShouldExit();
    wakeUp.signal();
    waitForThreadToExit (-1);
}

bool XSerialPortOutputStream::write (const void* data, size_t count)
{
    // True means queued, not sent.
    if (count == 0)
        return true;
    {
        const juce::ScopedLock sl (lock);
        sendBuffer.append (data, count);
        bytesPending += (int) count;
    }
    wakeUp.signal();
    return true;
}

int XSerialPortOutputStream::XgetPendingCount()
{
    const juce::ScopedLock sl (lock);
    return bytesPending;
}

void XSerialPortOutputStream::run()
{
    constexpr int waitMilliseconds = 100;
    char chunk[kChunk];
    while (! threadShouldExit() && port != nullptr && port->XisOpen())
    {
        int count = 0;
        {
            const juce::ScopedLock sl (lock);
            // 300 pending bytes go as 128, 128 and 44 if the port takes each chunk whole.
            count = juce::jmin (bytesPending, kChunk);
            if (count > 0)
                std::memcpy (chunk, sendBuffer.getData(), (size_t) count);
        }
        if (count == 0)
        {
            // A signal given since the count was read is remembered by the event, so the wait then
            // returns at once.
            wakeUp.wait (waitMilliseconds);
            continue;
        }

        const int written = port->XwriteSome (chunk, count);
        if (written <= 0)
        {
            // Full or failed: the same bytes go in the next round.
            port->XwaitUntilReady (true, waitMilliseconds);
            continue;
        }
        {
            const juce::ScopedLock sl (lock);
            // If the port took 100 of 128 bytes, the other 28 stay in front and lead the next
            // chunk.
            sendBuffer.removeSection (0, (size_t) written);
            bytesPending -= written;
            if (bytesPending == 0)
                sendBuffer.reset();
        }
        // Signalled after the count has dropped, so a waiter that then asks for XgetPendingCount
        // sees the progress.
        sentSome.signal();
    }
}
