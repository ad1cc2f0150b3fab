#pragma once
#include "net/XSerialPort.h"

// The bytes a serial port receives, collected by the thread "SerialInThread"
// from construction on. `read` never waits: it hands out what has arrived,
// oldest first. The thread ends by itself when the port is closed; the
// destructor asks it to stop and waits for it (at most about 100 ms), never
// ending it by force. The port record must outlive the stream.
//
// The change broadcaster is part of the class; it sends no messages.
class XSerialPortInputStream : public juce::InputStream,
                               public juce::ChangeBroadcaster,
                               public juce::Thread
{
public:
    explicit XSerialPortInputStream (XSerialPort* port);
    ~XSerialPortInputStream() override;

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destination, int maximum) override;
    // The bytes up to a line feed (dropped), or up to the last one received,
    // trimmed of surrounding white space.
    juce::String readNextLine() override;
    juce::int64 getPosition() override { return -1; }
    bool setPosition (juce::int64) override { return false; }

    void run() override;

private:
    XSerialPort* port;
    juce::CriticalSection lock;   // guards the received bytes against the reader thread
    int bytesAvailable = 0;
    juce::MemoryBlock receiveBuffer;
};
