#pragma once
#include "net/XSerialPort.h"
#include "net/XSerialPortInputStream.h"
#include "net/XSerialPortOutputStream.h"
#include <functional>
#include <memory>

// The serial link of one USB upgrade dialogue with a device's boot loader: a
// port opened by name (8 data bits, no parity, one stop bit, no flow
// control, at the given rate) with an input and an output stream over it.
// Closed when it goes.
//
//     XSerialLink link (portName, 57600);
//     if (! link.XisOpen()) return false;
//     link.Xsend (bytes, 3);                  // returns once the port has the bytes
//     received.XtakeFrom (link.XgetInput());
//     link.Xreopen (460800);                  // the device switched its rate
//
// Owned and used by one dialogue on one thread; the streams' own threads
// move the bytes.
class XSerialLink
{
public:
    XSerialLink (const juce::String& portName, int baudRate);
    ~XSerialLink();

    XSerialLink (const XSerialLink&) = delete;
    XSerialLink& operator= (const XSerialLink&) = delete;

    bool XisOpen() const { return port != nullptr && port->XisOpen(); }
    const juce::String& XgetPortName() const { return portName; }

    // Queues the bytes and waits until the writer has handed them to the
    // port (at most a few real seconds), so that each call is one write on
    // the line and a pause after it starts when the bytes are out.
    void Xsend (const void* data, int count);
    void Xsend (std::initializer_list<juce::uint8> bytes) { Xsend (bytes.begin(), (int) bytes.size()); }

    // The received bytes (the input stream). Runs the read hook first.
    juce::InputStream& XgetInput();

    // Closes the streams and the port; with a rate above 0 opens them again
    // at that rate. False when the port could not be opened again.
    bool Xreopen (int baudRate);
    void Xclose();

    // A test seam: runs before the dialogue reads the received bytes, on the
    // dialogue's thread (a fake line may throw there). Null to remove.
    static void XsetReadHook (std::function<void()> hook);

private:
    void xopen (int baudRate);

    juce::String portName;
    XSerialPort* port = nullptr;
    std::unique_ptr<XSerialPortInputStream> input;
    std::unique_ptr<XSerialPortOutputStream> output;
};
