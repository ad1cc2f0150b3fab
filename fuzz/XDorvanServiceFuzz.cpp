// Feeds arbitrary bytes to the current-family service's handlers of device
// messages: as a UDP datagram (heartbeat, UDP test, reset, network set-up),
// as an unasked TCP frame (keep-alive answer from the keep-alive port,
// update) and as a device-information reply. No TCP client exists, so no
// handler reaches the network; the listener answers "new device" and
// "refresh" by the first byte, so that every branch is taken.
#include "core/app/XSystemSettings.h"
#include "net/XNetworkTimerManager.h"
#include "net/XThreadStop.h"
#include "protocols/dorvan/XDorvanService.h"
#include "protocols/dorvan/XDorvanStringMessage.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    struct Listener : XDorvanDeviceServiceListener, XDorvanDSPServiceListener, XDorvanControlCommandListener
    {
        int answer = 0;
        void XDeviceHeartBeatReceived (juce::uint64, bool& drop, bool& isNew, bool& refresh) override
        {
            drop = (answer & 1) != 0;
            isNew = (answer & 2) != 0;
            refresh = (answer & 4) != 0;
        }
        void XDeviceDiscovered (juce::uint64, const juce::String&, const juce::String&, const juce::String&, const juce::String&, bool) override {}
        void XDeviceNetworkInfoUpdate (juce::uint64, const juce::String&, const juce::String&, const juce::String&, bool) override {}
        void XDeviceStatusReceived (juce::uint64, juce::int32) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDeviceInfoReceived (juce::uint64, XDorvanDeviceID&, bool, bool) override {}
        void XDeviceUDPTestResponse (juce::uint64) override {}
        void XDeviceUpdateReceived (juce::uint64) override {}
        void XDSPValueUpdateReceived (juce::uint64, juce::int64, const juce::String&) override {}
        void XgetDSPSubscriptions (juce::uint64, juce::StringArray& paths) override { paths.add ("/DSP/a"); }
        void XdeviceResetRequested() override {}
        void XethernetSetupRequested (const juce::uint8*, const juce::uint8*, const juce::uint8*, bool, const juce::uint8*) override {}
    };

    struct Harness
    {
        Harness() : service (endpoints())
        {
            const juce::uint8 mac[6] { 0x0A, 0xBB, 0xCC, 0xDD, 0xEE, 0x0F };
            pc.XsetMACAddress (mac);
            juce::Array<int> failed;
            service.XstartNetwork (&pc, failed);
            service.XaddDeviceServiceListener (&listener);
            service.XaddDSPServiceListener (&listener);
            service.XaddControlCommandListener (&listener);
        }

        static XDorvanService::XEndpoints endpoints()
        {
            XDorvanService::XEndpoints e;
            e.udpPort = 0;
            e.udpBindAddress = "127.0.0.1";
            e.broadcastAddress = "127.0.0.1";
            e.broadcastPort = 9;
            return e;
        }

        XHalvorinDeviceID pc;
        XDorvanService service;
        Listener listener;
    };

    Harness* harness = nullptr;

    // The service's threads are stopped before the program's static objects
    // go (the settings the log reads among them, made here first so that
    // they go after), so none of them runs while the process exits.
    void stopHarness()
    {
        harness->service.XstopNetwork();
        XThreadStop::XstopBounded (harness->service, 10000);
        harness->service.XdeleteNetworkClients();
        delete harness;
        harness = nullptr;
        // The network timer's watchdog thread goes too: a thread still
        // starting or ending while the framework's static objects go reads
        // freed memory.
        XNetworkTimerManager::XdeleteInstance();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (harness == nullptr)
    {
        XSystemSettings::XgetSystemSettings();
        // The framework's shared record of its threads is made here too,
        // before the exit handler is registered, so that at exit it goes
        // after stopHarness has stopped every thread: made later by a thread
        // of the harness, it would go first, and a thread starting or ending
        // after it would read freed memory.
        juce::Thread::getCurrentThread();
        harness = new Harness();
        std::atexit (stopHarness);
    }
    auto& h = *harness;
    if (size < 1)
        return 0;
    h.listener.answer = data[0];
    juce::MemoryBlock frame (data + 1, size - 1);
    const int length = (int) frame.getSize();

    bool handled = false;
    h.service.XudpMessageHandler (frame, length, handled);
    h.service.XdorvanMessageHandler (0x1122334455, "127.0.0.1", h.service.XgetEndpoints().keepAlivePort, frame, length);
    h.service.XdorvanMessageHandler (0x1122334455, "127.0.0.1", 4000, frame, length);

    XDorvanStringMessage reply;
    if (reply.XinterpretMessageBuffer (frame.getData(), length))
    {
        XDorvanDeviceID record;
        h.service.XprocessDeviceInfoMessage (reply, 0x1122334455, record);
    }
    return 0;
}
