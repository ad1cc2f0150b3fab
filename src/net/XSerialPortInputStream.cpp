/*
 * Moves bytes from a serial port into memory on a thread of its own, so that readers take what is
 * there without waiting for the device. The thread waits for input, drains the port and appends to
 * the buffer; read and readNextLine take from its front. Both sides hold the lock, under which
 * bytesAvailable equals the buffer's size.
 */
#include "net/XSerialPortInputStream.h"
#include "net/XSerialPortDevices.h"
#include <cstring>

XSerialPortInputStream::XSerialPortInputStream (XSerialPort* p)
    : juce::Thread ("SerialInThread"), port (p)
{
    startThread();
}

XSerialPortInputStream::~XSerialPortInputStream()
{
    // The loop looks at the flag at least every 100 ms.
    signalThreadShouldExit();
    // -1 waits without a limit: the thread uses the members until it ends, so they must not be
    // destroyed earlier.
    waitForThreadToExit (-1);
}

void XSerialPortInputStream::run()
{
    constexpr int waitMilliseconds = 100;
    char chunk[256];
    while (! threadShouldExit() && port != nullptr && port->XisOpen())
    {
        if (! port->XwaitUntilReady (false, waitMilliseconds))
            continue;
        // Drains the port before waiting again, at most 256 bytes a time.
        for (;;)
        {
            const int n = port->XreadAvailable (chunk, (int) sizeof (chunk));
            if (n <= 0)
                break;
            {
                const juce::ScopedLock sl (lock);
                receiveBuffer.append (chunk, (size_t) n);
                bytesAvailable += n;
            }
            // Called after the lock is released and the bytes are stored, so the hook can already
            // read them.
            XSerialPortDevices::xcallReceivedHook (n);
        }
    }
}

juce::int64 XSerialPortInputStream::getTotalLength()
{
    const juce::ScopedLock sl (lock);
    return bytesAvailable;
}

bool XSerialPortInputStream::isExhausted()
{
    const juce::ScopedLock sl (lock);
    return bytesAvailable == 0;
}

int XSerialPortInputStream::read (void* destination, int maximum)
{
    const juce::ScopedLock sl (lock);
    // A negative maximum counts as 0. With 10 bytes held and a maximum of 4, 4 are copied and 6
    // stay.
    const int n = juce::jmin (bytesAvailable, juce::jmax (0, maximum));
    if (n == 0)
        return 0;
    std::memcpy (destination, receiveBuffer.getData(), (size_t) n);
    receiveBuffer.removeSection (0, (size_t) n);
    bytesAvailable -= n;
    if (bytesAvailable == 0)
        receiveBuffer.reset();
    return n;
}

juce::String XSerialPortInputStream::readNextLine()
{
    juce::MemoryOutputStream line;
    char c = 0;
    // read also gives 0 when the buffer runs empty, so an unfinished line is returned as it
    // stands.
    while (read (&c, 1) == 1 && c != '\n')
        line.writeByte (c);
    return line.toString().trim();
}
