/*
 * Discovers serial-to-Ethernet adapters by UDP broadcast and sends them their configuration. The
 * thread broadcasts a discovery message periodically through the UDP client; answers arrive at the
 * UDP server, whose callback decodes them into a record and hands it to the listeners.
 * XprepareNetwork must come before any sending, and XcreateServer before answers can be received.
 * Configuration and answer use different offsets, but the same byte order for ports, serial
 * settings and IP addresses. One lock guards the listener list and the system device.
 */
#include "protocols/generic/XKovraService.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "net/XThreadStop.h"
#include "net/XUDPClient.h"
#include "net/XUDPKovraServer.h"
#include "core/app/XClock.h"
#include "protocols/generic/XKovraDeviceServiceListener.h"
#include "records/XKovraDeviceID.h"

namespace
{
    // The constant exists so that its initialiser registers the maker during static
    // initialisation; getInstance mentions it to count as a use.
    const bool registeredKovraService = XStartupObjects::XregisterMaker (XStartupObjects::Step::kovraService, []
    {
        return std::make_unique<XStartupObjects::HolderOf<XKovraService>>();
    });

    constexpr int kServerStopMs = 120000;
    constexpr int kThreadStopMs = 10000;

    // Numbers least significant byte first.
    void put16 (juce::uint8* at, juce::uint32 value)
    {
        // The casts keep the low eight bits, so 0x1234 is stored as 34 12.
        at[0] = (juce::uint8) value;
        at[1] = (juce::uint8) (value >> 8);
    }

    void put32 (juce::uint8* at, juce::uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = (juce::uint8) (value >> (8 * i));
    }

    // The last octet first.
    void putAddress (juce::uint8* at, const juce::uint8* address)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = address[3 - i];
    }

    juce::uint32 get16 (const juce::uint8* at) { return (juce::uint32) at[0] | ((juce::uint32) at[1] << 8); }

    juce::uint32 get32 (const juce::uint8* at)
    {
        // Each byte is widened before shifting; a top byte of 128 or more, shifted as a signed
        // int, would not fit.
        return (juce::uint32) at[0] | ((juce::uint32) at[1] << 8) | ((juce::uint32) at[2] << 16) | ((juce::uint32) at[3] << 24);
    }

    void getAddress (const juce::uint8* at, juce::uint8* address)
    {
        for (int i = 0; i < 4; ++i)
            address[i] = at[3 - i];
    }
}

XKovraService* XKovraService::getInstance()
{
    juce::ignoreUnused (registeredKovraService);
    return XStartupObjects::XgetProcessObjects().XgetObject<XKovraService> (XStartupObjects::Step::kovraService);
}

XKovraService::XKovraService() : XKovraService (XEndpoints {}) {}

XKovraService::XKovraService (XEndpoints e)
    : juce::Thread ("Kovra Network Service"), endpoints (std::move (e))
{
}

XKovraService::~XKovraService()
{
    // The loop thread is stopped before the server and the client are taken down, because a
    // running pass sends through udpClient.
    stopFlag = true;
    XThreadStop::XstopBounded (*this, kThreadStopMs);
    if (server != nullptr)
    {
        server->XstopServer();
        if (XThreadStop::XstopBounded (*server, kServerStopMs))
            server.reset();
        else
            server.release();   // still running: never deleted under a live thread
    }
    XstopNetworkClients();
}

void XKovraService::XprepareNetwork()
{
    // An existing client is kept, so repeated calls do not open a second one.
    if (udpClient == nullptr)
    {
        udpClient = std::make_unique<XUDPClient> (endpoints.port);
        udpClient->XstartClient();
    }
}

void XKovraService::XstopNetworkClients()
{
    if (udpClient != nullptr)
    {
        udpClient->XstopClient();
        udpClient.reset();
    }
}

bool XKovraService::XcreateServer()
{
    // The previous server is taken down first, since the new one binds the same configured port.
    if (server != nullptr)
    {
        server->XstopServer();
        if (XThreadStop::XstopBounded (*server, kServerStopMs))
            server.reset();
        else
            server.release();
    }

    bool bound = false;
    server = std::make_unique<XUDPKovraServer> (endpoints.port, bound, endpoints.bindAddress);
    // On failure the unbound server object stays in place without a listener or a running thread,
    // until the next XcreateServer or XdeleteServer removes it.
    if (! bound)
        return false;
    // Registered before the thread starts, so that the first message already finds its handler.
    server->XaddServerListener (this);
    server->startThread();
    return true;
}

void XKovraService::XdeleteServer()
{
    server.reset();
}

void XKovraService::XsetStopFlag (bool stop)
{
    // Set before notify, so that the woken loop sees the flag at once instead of sleeping through
    // the rest of its wait.
    stopFlag = stop;
    if (stop)
        notify();
}

void XKovraService::XsetSystemDevice (std::shared_ptr<XHalvorinDeviceID> device)
{
    const juce::ScopedLock sl (lock);
    systemDevice = std::move (device);
}

std::shared_ptr<XHalvorinDeviceID> XKovraService::XgetSystemDevice() const
{
    // The shared pointer is copied under the lock, so the caller's device stays alive even if
    // another one is set right afterwards.
    const juce::ScopedLock sl (lock);
    return systemDevice;
}

void XKovraService::XaddListener (XKovraDeviceServiceListener* listener)
{
    const juce::ScopedLock sl (lock);
    // Null is ignored and a repeated registration has no effect, so a listener is called once per
    // answer and one removal is enough.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XKovraService::XremoveListener (XKovraDeviceServiceListener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (listener);
}

bool XKovraService::XhasListener (XKovraDeviceServiceListener* listener) const
{
    const juce::ScopedLock sl (lock);
    return listeners.contains (listener);
}

void XKovraService::run()
{
    // Clears a stop request left from an earlier run, so that the thread can be started again.
    stopFlag = false;
    try
    {
        // The try block encloses the whole loop, so an exception from a pass ends the thread's
        // work and not just that pass.
        while (! threadShouldExit() && ! stopFlag.load())
        {
            XrunLoopPass();
            wait (endpoints.loopWaitMs);
        }
    }
    catch (...)
    {
        XUtility::XwriteLog (1, "XKovraService->run: Exception detected! Skipping...");
    }
}

void XKovraService::XrunLoopPass()
{
    // Time is counted in nominal steps per pass, not measured, so the real period also depends on
    // loopWaitMs and on how long a pass takes. The step is added after the reset too, so the next
    // broadcast follows after the period divided by the step, rounded up, in passes.
    if (discoveryTimer.load() >= XDISCOVERY_PERIOD_MS)
    {
        discoveryTimer = 0;
        xsendDiscoveryMessage();
    }
    discoveryTimer += XLOOP_STEP_MS;
}

bool XKovraService::xbroadcast (const juce::uint8* bytes, int length)
{
    // Needs an existing udpClient; both callers test it before they get here.
    return udpClient->XsendMessage (endpoints.broadcastAddress, endpoints.targetPort, endpoints.port, bytes, length);
}

bool XKovraService::xsendDiscoveryMessage()
{
    if (udpClient == nullptr)
    {
        XUtility::XwriteLog (1, "XKovraService->xsendDiscoveryMessage: UDP Client not available. Send Aborted!");
        return false;
    }
    if (! xbroadcast (reinterpret_cast<const juce::uint8*> (XDISCOVERY_AND_CODE), XMESSAGE_SIZE))
    {
        XUtility::XwriteLog (1, "XKovraService->xsendDiscoveryMessage: Error writing UDP message to remote");
        return false;
    }
    return true;
}

void XKovraService::XbuildConfigMessage (const XKovraDeviceID& record, juce::uint8 (&message)[XMESSAGE_SIZE])
{
    // Bytes that no field below covers are sent as 0. The fields reach from the MAC address at 0
    // to the subnet mask at 36 to 39, so the message needs at least 40 bytes.
    std::fill (std::begin (message), std::end (message), (juce::uint8) 0);
    std::copy (record.XgetMACAddress(), record.XgetMACAddress() + 6, message);
    // The same code bytes that the discovery message carries at this offset range.
    std::copy (XDISCOVERY_AND_CODE + XCODE_OFFSET, XDISCOVERY_AND_CODE + XCODE_OFFSET + XCODE_SIZE, message + 6);
    putAddress (message + 12, record.XgetTargetIPAddress());
    put16 (message + 16, record.XgetTargetPort());
    putAddress (message + 18, record.XgetIPAddress());
    put16 (message + 22, record.XgetDevicePort());
    putAddress (message + 24, record.XgetGateway());
    message[28] = record.XgetMode();
    // The baud rate takes the low 24 bits and the line parameters the top byte: 115200 (0x01C200)
    // with parameters 3 gives 0x0301C200, sent as 00 C2 01 03. A rate of 2^24 or more would spill
    // into the parameters.
    put32 (message + 29, record.XgetBaudRate() + ((juce::uint32) record.XgetLineParameters() << 24));
    put16 (message + 33, record.XgetAdapterID());
    message[35] = record.XgetIDType();
    putAddress (message + 36, record.XgetSubnetMask());
}

bool XKovraService::XsendKovraConfig (const XKovraDeviceID* record)
{
    if (record == nullptr || udpClient == nullptr)
    {
        XUtility::XwriteLog (1, "XKovraService->XsendKovraConfig: Error sending UDP message to remote");
        return false;
    }
    juce::uint8 message[XMESSAGE_SIZE];
    XbuildConfigMessage (*record, message);
    if (! xbroadcast (message, XMESSAGE_SIZE))
    {
        XUtility::XwriteLog (1, "XKovraService->XsendKovraConfig: Error writing UDP message to remote");
        return false;
    }
    // Blocks the calling thread for the delay. The discovery that follows asks the adapters to
    // report again; its result is ignored, so true means only that the configuration was sent.
    XClock::XsleepMs (XCONFIG_DISCOVERY_DELAY_MS);
    xsendDiscoveryMessage();
    return true;
}

bool XKovraService::XdecodeAnswer (const void* data, int length, XKovraDeviceID& record, juce::uint64& deviceId)
{
    // The reads below go up to byte 34, so XMIN_ANSWER_SIZE must not be less than 35. A rejected
    // answer leaves the record and the id unchanged.
    if (data == nullptr || length < XMIN_ANSWER_SIZE)
        return false;
    const auto* bytes = static_cast<const juce::uint8*> (data);

    // Unlike the other numbers, the id takes the first MAC byte as its highest: 02 00 00 00 00 05
    // gives 0x020000000005.
    deviceId = 0;
    for (int i = 0; i < 6; ++i)
        deviceId = (deviceId << 8) | bytes[i];
    record.XsetDeviceID (deviceId);
    record.XsetMACAddress (bytes);

    const auto version = bytes[6];
    record.XsetAdapterVersion (version);
    // One half-byte for each part, both printed in decimal: 0x23 reads "2.3" and 0x1A reads
    // "1.10".
    record.XsetVersionText (juce::String (version >> 4) + "." + juce::String (version & 0x0F));

    juce::uint8 address[4];
    getAddress (bytes + 7, address);
    record.XsetTargetIPAddress (address);
    record.XsetTargetPort ((juce::uint16) get16 (bytes + 11));
    getAddress (bytes + 13, address);
    record.XsetIPAddress (address);
    record.XsetDevicePort ((juce::uint16) get16 (bytes + 17));
    getAddress (bytes + 19, address);
    record.XsetGateway (address);
    record.XsetMode (bytes[23]);
    const auto serial = get32 (bytes + 24);
    // Reverses the packing of the configuration message: 0x0301C200 splits into 115200 and line
    // parameters 3.
    record.XsetBaudRate (serial & 0x00FFFFFF);
    record.XsetLineParameters ((juce::uint8) (serial >> 24));
    record.XsetAdapterID ((juce::uint16) get16 (bytes + 28));
    record.XsetIDType (bytes[30]);
    getAddress (bytes + 31, address);
    record.XsetSubnetMask (address);
    return true;
}

void XKovraService::XtcpMessageHandler (int, juce::MemoryBlock&, int, juce::MemoryBlock&, int&, bool&)
{
    XUtility::XwriteLog (1, "XKovraService->XtcpMessageHandler: Do not expect TCP message received");
}

void XKovraService::XudpMessageHandler (juce::MemoryBlock& data, int length, bool&)
{
    // The stated length is capped at the block's real size, so the length test in XdecodeAnswer
    // holds for bytes that exist.
    length = juce::jmin (length, (int) data.getSize());
    XKovraDeviceID record;
    juce::uint64 deviceId = 0;
    if (! XdecodeAnswer (data.getData(), length, record, deviceId))
        return;

    juce::Array<XKovraDeviceServiceListener*> current;
    {
        const juce::ScopedLock sl (lock);
        // Listeners are called from a copy and without the lock, so a slow one does not hold up
        // registration; changes to the list apply from the next answer on.
        current = listeners;
    }
    for (int i = current.size(); --i >= 0;)
        current.getUnchecked (i)->XDeviceInfoReceived (deviceId, record, true);
}
