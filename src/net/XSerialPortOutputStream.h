#pragma once
#include "net/XSerialPort.h"

// Bytes for a serial port, queued by `write` (which never waits) and sent by
// the thread "SerialOutThread" in chunks of at most 128 bytes, in order. Bytes
// the port does not take stay queued for the next round. The thread ends by
// itself when the port is closed; the destructor asks it to stop and waits
// for it (at most about 100 ms), never ending it by force. The port record
// must outlive the stream.
class XSerialPortOutputStream : public juce::OutputStream,
                                public juce::Thread
{
public:
    explicit XSerialPortOutputStream (XSerialPort* port);
    ~XSerialPortOutputStream() override;

    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return -1; }
    bool write (const void* data, size_t count) override;

    // Bytes queued and not yet sent.
    int XgetPendingCount();
    // Waits up to the given real milliseconds (at most) for the writer to hand
    // on more bytes; returns at once when it did since the last call.
    void XwaitForProgress (int milliseconds) { sentSome.wait (milliseconds); }

    void run() override;

private:
    static constexpr int kChunk = 128;

    XSerialPort* port;
    juce::CriticalSection lock;   // guards the queue against the writer thread
    int bytesPending = 0;
    juce::MemoryBlock sendBuffer;
    juce::WaitableEvent wakeUp;   // auto-reset; signalled by write
    juce::WaitableEvent sentSome; // auto-reset; signalled by the writer after each chunk
};
