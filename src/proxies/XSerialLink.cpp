#include "proxies/XSerialLink.h"
#include <mutex>

namespace
{
    // Real milliseconds a write may take to reach the port before the
    // caller goes on (the writer thread hands it on at once; a full line
    // takes a few).
    constexpr int kHandOverLimitMs = 5000;

    std::mutex hookLock;   // the read hook below: tests set it while dialogues run
    std::function<void()> readHook;
}

XSerialLink::XSerialLink (const juce::String& name, int baudRate) : portName (name)
{
    xopen (baudRate);
}

XSerialLink::~XSerialLink()
{
    Xclose();
}

void XSerialLink::xopen (int baudRate)
{
    port = XopenSerialPort (portName, XSerialPortConfig { baudRate, 8, 0, 0, 0 });
    if (port->XisOpen())
    {
        input = std::make_unique<XSerialPortInputStream> (port);
        output = std::make_unique<XSerialPortOutputStream> (port);
    }
}

void XSerialLink::Xsend (const void* data, int count)
{
    if (output == nullptr || data == nullptr || count <= 0)
        return;
    output->write (data, (size_t) count);
    // Woken as the writer hands bytes on; each round waits at most a millisecond.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) kHandOverLimitMs;
    while (output->XgetPendingCount() > 0 && port->XisOpen() && juce::Time::getMillisecondCounter() < deadline)
        output->XwaitForProgress (1);
}

juce::InputStream& XSerialLink::XgetInput()
{
    std::function<void()> hook;
    {
        const std::lock_guard<std::mutex> l (hookLock);
        hook = readHook;
    }
    if (hook)
        hook();
    if (input == nullptr)
    {
        static juce::MemoryInputStream nothing (nullptr, 0, false);
        return nothing;
    }
    return *input;
}

bool XSerialLink::Xreopen (int baudRate)
{
    Xclose();
    if (baudRate <= 0)
        return true;
    xopen (baudRate);
    return XisOpen();
}

void XSerialLink::Xclose()
{
    if (port == nullptr)
        return;
    // Closing the device first ends the streams' waits at once; their
    // threads then end on their own.
    port->XcloseHandle();
    input.reset();
    output.reset();
    XcloseSerialPort (port);
    port = nullptr;
}

void XSerialLink::XsetReadHook (std::function<void()> hook)
{
    const std::lock_guard<std::mutex> l (hookLock);
    readHook = std::move (hook);
}
