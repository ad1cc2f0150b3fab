#pragma once
#include "core/Juce.h"
#include <atomic>
#include <shared_mutex>

// A serial port (the devices' recovery console over a USB serial adapter),
// opened by its "COM" name with given line settings.
//
//     XSerialPortConfig config { 57600, 8, 0, 0, 0 };
//     XSerialPort* port = XopenSerialPort ("FT232R USB UART (COM3)", config);
//     if (port->XisOpen()) { ... XSerialPortInputStream in (port); ... }
//     XcloseSerialPort (port);
//
// The "COM" name is taken from the description: the first "COM" and the four
// characters from it, five when they hold no ")". The names map to devices
// through XSerialPortDevices (src/net/XSerialPortDevices.h). A port is opened
// exclusively: a second open of an open port fails. Nothing is logged; the
// caller checks XisOpen.
struct XSerialPortConfig
{
    int baudRate = 57600;
    int dataBits = 8;        // its low byte is the byte size
    int parity = 0;          // 1 odd, 2 even, 3 space, 4 mark, any other none
    int stopBits = 0;        // 1 one and a half (two here), 2 two, any other one
    int flowControl = 0;     // 1 hardware handshake, 2 XON/XOFF, any other none
};

class XSerialPort
{
public:
    XSerialPort (const juce::String& description, const XSerialPortConfig& config);
    ~XSerialPort();

    XSerialPort (const XSerialPort&) = delete;
    XSerialPort& operator= (const XSerialPort&) = delete;

    bool XisOpen() const { return handle.load() >= 0; }
    const juce::String& XgetPortName() const { return portName; }

    // The "COM" name in a description (empty when there is none).
    static juce::String XportNameFromDescription (const juce::String& description);

    // Closes the device when it is open; the record stays. Threads working on
    // the port see it closed at their next step (at most 100 ms later).
    void XcloseHandle();

    // --- for the streams ------------------------------------------------------------------

    // Waits up to `milliseconds` until the device has bytes to read (or can
    // take bytes when `forWriting`); false when the port is closed, or closes
    // during the wait.
    bool XwaitUntilReady (bool forWriting, int milliseconds);
    // Non-blocking read and write of the device: the byte count, 0 when none
    // could be moved now, -1 when the port is closed or failed.
    int XreadAvailable (void* destination, int maximum);
    int XwriteSome (const void* source, int count);

private:
    juce::String portName;
    std::atomic<int> handle { -1 };
    int wakePipe[2] = { -1, -1 };   // written by XcloseHandle to end waits at once
    // Shared around each call on the device, taken whole to close it: the
    // device is never closed (and its number reused) under a call.
    std::shared_mutex useLock;
};

XSerialPort* XopenSerialPort (const juce::String& description, const XSerialPortConfig& config);
// Closes the handle when it is open and deletes the record.
void XcloseSerialPort (XSerialPort* port);
// Closes the handle when it is open, keeping the record.
void XcloseSerialPortHandle (XSerialPort* port);
