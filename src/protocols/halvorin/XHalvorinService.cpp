/*
 * Sends and receives the older family's frames over UDP and passes what arrives to registered
 * listeners. Three servers feed received frames into XhandleUDPFrame(), which sorts them by
 * payload type and hands CPU frames on by command; the DSP server also asks XfilterMessage() which
 * senders to accept. Outgoing messages pass through xprepareHeader() before a shared UDP client
 * sends them. XinitializeNetworkClients() must run before a send can succeed, and XstartNetwork()
 * before frames arrive. Separate locks guard clients, servers, listeners, DSP device ids and the
 * two reused messages.
 */
#include "protocols/halvorin/XHalvorinService.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "net/XTCPClient.h"
#include "net/XThreadStop.h"
#include "net/XUDPClient.h"
#include "net/XUDPHalvorinServer.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinDSPMessages.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XHalvorinDeviceID.h"

namespace
{
    using C = XHalvorinCPUCommands;

    // The maker is registered as a side effect of initialising this constant, so it happens during
    // static initialisation, before getInstance() can find an object.
    const bool registeredHalvorinService = XStartupObjects::XregisterMaker (XStartupObjects::Step::halvorinService, []
    {
        return std::make_unique<XStartupObjects::HolderOf<XHalvorinService>>();
    });

    // Milliseconds handed to XstopBounded(): two minutes for a server thread, ten seconds for the
    // service's own thread.
    constexpr int kServerStopMs = 120000;
    constexpr int kThreadStopMs = 10000;
    // Destination MAC for a message without a device; xprepareHeader() pairs it with the broadcast
    // IP address that xdestinationOf() picks.
    constexpr juce::uint8 kBroadcastMac[6] { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

    // Frame sizes below which a handler's message is not there (N + 2).
    constexpr int kMinFrameHalvorinService = XHalvorinMessage::XFRAME_OVERHEAD;
    // 20 bytes of frame plus 6 of command words make 26, the least from which all three CPU words
    // can be read.
    constexpr int kMinCPUFrame = XHalvorinMessage::XFRAME_OVERHEAD + XHalvorinCPUPayload::XWORDS_SIZE;
    constexpr int kMinDSPValueFrame = XHalvorinMessage::XFRAME_OVERHEAD + XDSP_ADDRESS_AND_VALUE_SIZE;
    // Only the two-byte entry count must be present, giving 22; missing entries are dealt with
    // later, in xhandleDSPMultiValues().
    constexpr int kMinDSPMultiFrameHalvorinService = XHalvorinMessage::XFRAME_OVERHEAD + 2;
    constexpr int kMinDeviceInfoFrame = XHalvorinMessage::XFRAME_OVERHEAD + (int) XHalvorinCPUDeviceInfoPayload::XSIZE;

    void logDroppedHalvorinService (const char* what, int length, int needed, const char* handler = "XudpMessageHandler")
    {
        XUtility::XwriteLogString (4, juce::String ("XHalvorinService->") + handler + ": " + what + " frame of "
                                          + juce::String (length) + " bytes shorter than " + juce::String (needed)
                                          + ". Ignored.");
    }
}

XHalvorinService* XHalvorinService::getInstance()
{
    // Refers to the constant only to avoid an unused-variable warning; the registration has
    // already run by then.
    juce::ignoreUnused (registeredHalvorinService);
    return XStartupObjects::XgetProcessObjects().XgetObject<XHalvorinService> (XStartupObjects::Step::halvorinService);
}

XHalvorinService::XHalvorinService() : XHalvorinService (XEndpoints {})
{
}

// Only names the thread and stores the endpoints; no socket is opened and no thread started here.
XHalvorinService::XHalvorinService (XEndpoints e)
    : juce::Thread ("Halvorin Network Service"), endpoints (std::move (e))
{
}

// The order matters: the service thread sends through the clients, and server callbacks enter this
// object and may send replies, so both stop before the clients go. The process-wide local
// interface is cleared only if it is still this service's device, which leaves one set by another
// owner in place.
XHalvorinService::~XHalvorinService()
{
    stopRequested = true;
    XThreadStop::XstopBounded (*this, kThreadStopMs);
    XstopNetwork();
    XstopNetworkClients();
    if (XHalvorinMessage::XgetLocalInterface() == systemDevice.load() && systemDevice.load() != nullptr)
        XHalvorinMessage::XsetLocalInterface (nullptr);
}

// --- life ----------------------------------------------------------------------------------------

void XHalvorinService::XinitializeNetworkClients()
{
    // Old clients are stopped first, and the new ones are started before they are published under
    // clientLock. A sender in between finds a null client and reports failure instead of using one
    // that has not been started.
    XstopNetworkClients();

    auto tcp = std::make_shared<XTCPClient>();
    tcp->XstartClient();
    auto udp = std::make_shared<XUDPClient>();
    udp->XstartClient();

    const juce::ScopedLock sl (clientLock);
    tcpClient = std::move (tcp);
    udpClient = std::move (udp);
}

// Takes both clients out under clientLock, so later senders get null at once, and stops them after
// releasing it, so that other users of the lock do not wait for the stop. Calling it with no
// clients is harmless and also gives true.
bool XHalvorinService::XstopNetworkClients()
{
    std::shared_ptr<XTCPClient> tcp;
    std::shared_ptr<XUDPClient> udp;
    {
        const juce::ScopedLock sl (clientLock);
        tcp = std::move (tcpClient);
        udp = std::move (udpClient);
        tcpClient = nullptr;
        udpClient = nullptr;
    }
    // A send still holding its own reference finishes before the client stops.
    if (tcp != nullptr)
        tcp->XstopClient();
    if (udp != nullptr)
        udp->XstopClient();
    return true;
}

// The constructor reports through bound whether the port was taken. A server that failed to bind
// is still returned, but has no listener and no running thread; the caller owns the result either
// way.
XUDPHalvorinServer* XHalvorinService::xstartServer (int port, bool filtered, juce::Array<int>& failedPorts, bool& allBound)
{
    bool bound = false;
    auto* server = new XUDPHalvorinServer (port, bound, endpoints.bindAddress);
    if (bound)
    {
        server->XaddServerListener (this);
        if (filtered)
        {
            // Listener and filter are in place before startThread(), so even the first frame
            // received meets them.
            server->XaddMessageFilterListener (this);
            server->XenableMessageFiltering();
        }
        server->startThread();
    }
    else
    {
        failedPorts.add (port);
        allBound = false;
    }
    return server;
}

// Restarts cleanly from any state by stopping the old servers first. A port that cannot be bound
// does not stop the others from starting: it is added to failedPorts and the result becomes false.
// The service's own thread is not started here.
bool XHalvorinService::XstartNetwork (XHalvorinDeviceID* device, juce::Array<int>& failedPorts)
{
    // Read before the reset below, because the old status seeds the third word of the new
    // heartbeat frame.
    juce::int32 keptStatus = 0;
    {
        const juce::ScopedLock sl (messageLock);
        keptStatus = lastHeartBeatStatus;
    }
    XstopNetwork();
    failedPorts.clear();

    {
        const juce::ScopedLock sl (messageLock);
        lastHeartBeatStatus = 0;
        juce::uint16 offset = 0;
        heartBeatMessage.XinitializeMessage (offset, nullptr, 0);
        heartBeatMessage.XloadCommand (C::XHEARTBEAT, 0, (juce::uint16) keptStatus);
        systemDeviceInfo.XinitializeMessage (offset, nullptr, 0);
        systemDeviceInfo.XloadCommand (C::XDEVICE_INFO_REPLY, 0, 0);
        // The device's details are written into the frame once, here. xsendSystemDeviceInfo()
        // sends this frame without refilling it, so a later change to the device shows only after
        // another XstartNetwork().
        if (device != nullptr)
            systemDeviceInfo.XloadDeviceInfo (*device);
    }

    stopRequested = false;
    pcPanelServerEnabled = false;
    answerDeviceInfoRequests = true;

    bool allBound = true;
    // The servers are created outside serverLock and moved into the members together. Only the DSP
    // port is filtered by device id.
    std::unique_ptr<XUDPHalvorinServer> main (xstartServer (endpoints.mainPort, false, failedPorts, allBound));
    std::unique_ptr<XUDPHalvorinServer> dsp (xstartServer (endpoints.dspPort, true, failedPorts, allBound));
    std::unique_ptr<XUDPHalvorinServer> third (xstartServer (endpoints.thirdPort, false, failedPorts, allBound));
    {
        const juce::ScopedLock sl (serverLock);
        mainServer = std::move (main);
        dspServer = std::move (dsp);
        thirdServer = std::move (third);
    }

    // The caller's pointer is kept, not a copy of the device, so the device must outlive its use
    // here and as the local interface. A null device leaves frames without a source MAC and makes
    // xsendSystemDeviceInfo() refuse to send.
    systemDevice = device;
    XHalvorinMessage::XsetLocalInterface (device);
    heartBeatEnabled = pcPanelServerEnabled && answerDeviceInfoRequests;
    return allBound;
}

// Waits for the server's thread before deleting the server, since that thread runs inside the
// object.
void XHalvorinService::xstopServer (std::unique_ptr<XUDPHalvorinServer>& server)
{
    if (server != nullptr)
    {
        XThreadStop::XstopBounded (*server, kServerStopMs);
        server.reset();
    }
}

// Moving the servers out under serverLock makes the port getters return 0 at once and keeps the
// lock free during the waits. All three servers are told to stop before the first wait begins, so
// the waits overlap. Servers that were never created are skipped, which lets XstartNetwork() call
// this on its first run.
bool XHalvorinService::XstopNetwork()
{
    heartBeatEnabled = false;

    std::unique_ptr<XUDPHalvorinServer> main, dsp, third;
    {
        const juce::ScopedLock sl (serverLock);
        main = std::move (mainServer);
        dsp = std::move (dspServer);
        third = std::move (thirdServer);
    }
    // The PC-panel server would stop first; this system never creates it.
    if (main != nullptr)
        main->XstopServer();
    if (dsp != nullptr)
    {
        dsp->XremoveMessageFilterListener (this);
        dsp->XstopServer();
    }
    if (third != nullptr)
        third->XstopServer();

    xstopServer (main);
    xstopServer (dsp);
    xstopServer (third);

    // Ends the loop in run(); notify() cuts its one-second wait short. XstartNetwork() clears the
    // flag again but does not start the thread.
    stopRequested = true;
    notify();
    return true;
}

// Announces the device once, then sends a heartbeat about once a second while heartbeats are
// enabled and a device is set. The try block surrounds the whole loop, so an exception ends the
// thread's work, not just one pass.
void XHalvorinService::run()
{
    try
    {
        stopRequested = false;
        if (heartBeatEnabled)
            xsendSystemDeviceInfo();

        while (! threadShouldExit() && ! stopRequested)
        {
            wait (1000);
            // Checked again after the wait because a stop request may be what ended it; without
            // this a heartbeat could go out after the stop.
            if (threadShouldExit() || stopRequested)
                break;
            if (heartBeatEnabled && systemDevice.load() != nullptr)
                xsendSystemHeartBeat();
        }
    }
    catch (...)
    {
        XUtility::XwriteLog (1, "XHalvorinService->run: Exception detected! Skipping...");
    }
}

// --- listeners -----------------------------------------------------------------------------------

void XHalvorinService::XaddDeviceServiceListener (XHalvorinDeviceServiceListener* listener)
{
    // Null and repeated listeners are ignored. The list holds plain pointers and owns nothing, so
    // a listener has to remove itself before it is destroyed.
    const juce::ScopedLock sl (listenerLock);
    if (listener != nullptr)
        deviceListeners.addIfNotAlreadyThere (listener);
}

void XHalvorinService::XremoveDeviceServiceListener (XHalvorinDeviceServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    deviceListeners.removeFirstMatchingValue (listener);
}

void XHalvorinService::XaddDSPServiceListener (XHalvorinDSPServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    if (listener != nullptr)
        dspListeners.addIfNotAlreadyThere (listener);
}

void XHalvorinService::XremoveDSPServiceListener (XHalvorinDSPServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    dspListeners.removeFirstMatchingValue (listener);
}

// Gives a copy, so callbacks run without listenerLock and may add or remove listeners themselves.
// A removal therefore takes effect from the next copy: a delivery already under way may still call
// the removed listener.
juce::Array<XHalvorinDeviceServiceListener*> XHalvorinService::xdeviceListeners() const
{
    const juce::ScopedLock sl (listenerLock);
    return deviceListeners;
}

juce::Array<XHalvorinDSPServiceListener*> XHalvorinService::xdspListeners() const
{
    const juce::ScopedLock sl (listenerLock);
    return dspListeners;
}

// Ids entered here decide which senders XfilterMessage() lets through on the DSP port; an unlisted
// device's frames are dropped there.
void XHalvorinService::XaddDSPDevice (juce::uint64 deviceId)
{
    const juce::ScopedLock sl (serviceLock);
    dspDevices.insert (deviceId);
}

void XHalvorinService::XremoveDSPDevice (juce::uint64 deviceId)
{
    const juce::ScopedLock sl (serviceLock);
    dspDevices.erase (deviceId);
}

bool XHalvorinService::XhasDSPDevice (juce::uint64 deviceId) const
{
    const juce::ScopedLock sl (serviceLock);
    return dspDevices.count (deviceId) != 0;
}

// --- sends ---------------------------------------------------------------------------------------

std::shared_ptr<XUDPClient> XHalvorinService::xudpClient() const
{
    // The returned reference keeps the client object alive through a send even if
    // XstopNetworkClients() drops the member meanwhile.
    const juce::ScopedLock sl (clientLock);
    return udpClient;
}

bool XHalvorinService::XhasNetworkClients() const
{
    const juce::ScopedLock sl (clientLock);
    return udpClient != nullptr && tcpClient != nullptr;
}

// Gives a plain pointer without a share in ownership, so it must not be used after the clients are
// stopped or replaced.
XTCPClient* XHalvorinService::XgetTCPClient() const
{
    const juce::ScopedLock sl (clientLock);
    return tcpClient.get();
}

juce::String XHalvorinService::xdestinationOf (const XDeviceID* device) const
{
    return device != nullptr ? device->XgetIPAddressText() : endpoints.broadcastAddress;
}

// Completes the message in place. Addresses and transport type must be written before the length
// and checksum, because the checksum covers bytes 4 to 16 where they lie. For a CPU message with
// just its three words N becomes 18 + 6 = 24 and the frame has 26 bytes. False means there is no
// buffer or no length could be written.
bool XHalvorinService::xprepareHeader (const XDeviceID* device, XHalvorinMessage& message) const
{
    message.XloadMACAddresses (device != nullptr ? device->XgetMACAddress() : kBroadcastMac);
    message.XloadTransportType (XHalvorinMessage::XTRANSPORT_UDP);
    return message.XhasBuffer() && message.XupdateMessageLengthAndCRC() != 0;
}

bool XHalvorinService::xudpSendCommand (const XDeviceID* device, XHalvorinMessage& message)
{
    auto client = xudpClient();
    bool sent = false;
    // The client is tested first, so without one the message is left unchanged.
    if (client != nullptr && xprepareHeader (device, message))
    {
        juce::uint32 size = 0;
        const auto* bytes = message.XgetMessageBuffer (size);
        sent = client->XsendMessage (xdestinationOf (device), endpoints.deviceUDPPort, bytes, (int) size);
    }
    if (! sent)
        XUtility::XwriteLog (1, "XHalvorinService->xudpSendCommand: Error writing UDP message to remote");
    return sent;
}

// With a null device the frame first goes out once by the default route and then once from each
// local address: two addresses make three sends. With a device only the sends from local addresses
// are made, or a single default send when no address is known.
bool XHalvorinService::xudpSendCommandToAllInterfaces (const XDeviceID* device, XHalvorinMessage& message)
{
    if (! xprepareHeader (device, message))
    {
        XUtility::XwriteLog (1, "XHalvorinService::xudpSendCommandToAllInterfaces: empty message. Abort!");
        return false;
    }
    auto client = xudpClient();
    juce::uint32 size = 0;
    const auto* bytes = message.XgetMessageBuffer (size);
    const auto destination = xdestinationOf (device);
    const int port = endpoints.deviceUDPPort;
    const auto generic = [&] (const juce::String& to) {
        if (client != nullptr && client->XsendMessage (to, port, bytes, (int) size))
            return true;
        XUtility::XwriteLog (1, "XHalvorinService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to generic interface");
        return false;
    };

    // A failed default broadcast ends the whole attempt before any interface is tried.
    if (device == nullptr && ! generic (endpoints.broadcastAddress))
        return false;

    const juce::StringArray interfaces = XSystemSettings::XgetSystemSettings().localAddresses.get();
    if (interfaces.isEmpty())
        return generic (destination);

    // A failure on one interface is logged and the rest are still tried, so the true below does
    // not mean that every send succeeded.
    for (const auto& local : interfaces)
        if (client == nullptr || ! client->XsendMessageToInterface (destination, local, port, bytes, (int) size))
            XUtility::XwriteLogString (1, "XHalvorinService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to interface :" + local);
    return true;
}

bool XHalvorinService::xudpSendBroadcastCommandToSpecificInterfaces (const XDeviceID* device, const juce::String& interfaceAddress,
                                                                     XHalvorinMessage& message)
{
    auto client = xudpClient();
    if (client == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinService::xudpSendBroadcastCommandToSpecificInterfaces: *** Null udp client object :");
        return false;
    }
    bool sent = false;
    if (xprepareHeader (device, message))
    {
        juce::uint32 size = 0;
        const auto* bytes = message.XgetMessageBuffer (size);
        const auto destination = xdestinationOf (device);
        const juce::StringArray interfaces = XSystemSettings::XgetSystemSettings().localAddresses.get();
        // The address is used as the sending interface only if it is among the system's known
        // local addresses; otherwise the frame goes by the default route, and the result is that
        // of the send chosen.
        sent = interfaces.contains (interfaceAddress)
                 ? client->XsendMessageToInterface (destination, interfaceAddress, endpoints.deviceUDPPort, bytes, (int) size)
                 : client->XsendMessage (destination, endpoints.deviceUDPPort, bytes, (int) size);
    }
    if (! sent)
        XUtility::XwriteLogString (1, "XHalvorinService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :" + interfaceAddress);
    return sent;
}

// False only when there is no UDP client. A send that fails is logged and still gives true, so the
// result tells that a send was attempted, not that it worked; the other send methods built this
// way follow the same rule.
bool XHalvorinService::XsendDeviceInfoRequest()
{
    XHalvorinCPUCommandMessage request;
    juce::uint16 offset = 0;
    request.XinitializeMessage (offset, nullptr, 0);
    if (xudpClient() == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinService->XsendDeviceInfoRequest: UDP Client not available. Send Aborted!");
        return false;
    }
    request.XloadCommand (C::XDEVICE_INFO, 0, 0);
    if (! xudpSendCommandToAllInterfaces (nullptr, request))
        XUtility::XwriteLog (1, "XHalvorinService->XsendDeviceInfoRequest: Error writing UDP message to remote");
    return true;
}

bool XHalvorinService::xsendSystemDeviceInfo()
{
    if (xudpClient() == nullptr || systemDevice.load() == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinService->xsendSystemDeviceInfo: UDP Client not available. Send Aborted!");
        return false;
    }
    // One message object serves both the service thread and the threads answering requests.
    // Sending rewrites its header and checksum, so the lock is held until the send is over.
    const juce::ScopedLock sl (messageLock);
    if (! xudpSendCommandToAllInterfaces (nullptr, systemDeviceInfo))
        XUtility::XwriteLog (1, "XHalvorinService->xsendSystemDeviceInfo: Error writing UDP message to remote");
    return true;
}

bool XHalvorinService::xsendSystemHeartBeat()
{
    if (xudpClient() == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinService->xsendSystemHeartBeat: UDP Client not available. Send Aborted!");
        return false;
    }
    // The status comes from the settings' device record, not from systemDevice, and counts as 0
    // without a record. It is read before messageLock is taken, which keeps the two locks from
    // nesting.
    const auto record = XSystemSettings::XgetSystemSettings().systemDeviceID.get();
    const auto status = record != nullptr ? (juce::int32) record->XgetStatusWord() : 0;

    const juce::ScopedLock sl (messageLock);
    // The words are rewritten only when the status changes. The comparison uses all 32 bits but
    // the frame carries the low 16: 0x00012345 is sent as 0x2345.
    if (status != lastHeartBeatStatus)
    {
        lastHeartBeatStatus = status;
        heartBeatMessage.XloadCommand (C::XHEARTBEAT, 0, (juce::uint16) status);
    }
    if (! xudpSendCommand (nullptr, heartBeatMessage))
        XUtility::XwriteLog (1, "XHalvorinService->xsendSystemHeartBeat: Error writing UDP message to remote");
    return true;
}

// A null device makes this a broadcast, which is how the UDP test handler calls it.
bool XHalvorinService::XsendDeviceUDPTestResponse (const XDeviceID* device)
{
    if (xudpClient() == nullptr)
    {
        XUtility::XwriteLog (1, "XHalvorinService->XsendDeviceUDPTestResponse: UDP Client not available. Send Aborted!");
        return false;
    }
    XHalvorinCPUCommandMessage response;
    juce::uint16 offset = 0;
    response.XinitializeMessage (offset, nullptr, 0);
    response.XloadCommand (C::XUDP_TEST_REPLY, 0, 0);
    if (! xudpSendCommand (device, response))
        XUtility::XwriteLog (1, "XHalvorinService->XsendDeviceUDPTestResponse: Error writing UDP message to remote");
    return true;
}

// --- received frames -----------------------------------------------------------------------------

void XHalvorinService::XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled)
{
    // The stated length is cut to the bytes the block really holds, since all later checks rely on
    // it.
    length = juce::jmin (length, (int) data.getSize());
    const int result = XhandleUDPFrame (static_cast<juce::uint8*> (data.getData()), length);
    // XRESULT_NONE leaves handled as the caller set it. XRESULT_HANDLED sets it to true, and every
    // other result, such as XRESULT_REPLY_IGNORED, sets it to false.
    if (result != XRESULT_NONE)
        handled = result == XRESULT_HANDLED;
}

// Sets drop on every path. Frames with a non-zero source go at once; the rest pass only if their
// source MAC's id was added with XaddDSPDevice(). A frame too short to hold the MAC yields id 0,
// which is looked up like any other.
void XHalvorinService::XfilterMessage (int source, const void* data, int length, bool& drop)
{
    if (source != 0)
    {
        drop = true;
        return;
    }
    // A negative length is raised to 0 first; cast directly it would become a huge unsigned value
    // and pass the getter's length check.
    const auto id = XHalvorinMessage::XgetDeviceID (static_cast<const juce::uint8*> (data), (juce::uint32) juce::jmax (0, length));
    const juce::ScopedLock sl (serviceLock);
    drop = dspDevices.count (id) == 0;
}

// The 20-byte minimum makes the whole header readable, so type, result code and source MAC can be
// taken without further checks. Each case then tests the size its own payload needs before it
// binds or reads anything.
int XHalvorinService::XhandleUDPFrame (juce::uint8* data, int length)
{
    if (data == nullptr || length < kMinFrameHalvorinService)
    {
        logDroppedHalvorinService ("A", length, kMinFrameHalvorinService);
        return XRESULT_NONE;
    }
    // A broadcast can come back to the host that sent it, so frames carrying the local MAC as
    // source are left out.
    if (XHalvorinMessage::XisMessageFromLocalInterface (data))
        return XRESULT_NONE;

    const auto n = (juce::uint32) length;
    const auto deviceId = XHalvorinMessage::XgetDeviceID (data, n);
    switch (XHalvorinMessage::XgetPayloadType (data, n))
    {
        case XHalvorinMessage::XPAYLOAD_DSP:
            if (length < kMinDSPValueFrame)
            {
                logDroppedHalvorinService ("DSP value", length, kMinDSPValueFrame);
                return XRESULT_NONE;
            }
            // The result is XRESULT_HANDLED even if no listener is registered.
            xhandleDSPValue (data, length, deviceId);
            return XRESULT_HANDLED;

        case XHalvorinMessage::XPAYLOAD_CPU:
            if (length < kMinCPUFrame)
            {
                logDroppedHalvorinService ("CPU", length, kMinCPUFrame);
                return XRESULT_NONE;
            }
            return xhandleUDPCPUMessage (data, length);

        case XHalvorinMessage::XPAYLOAD_DSP_MULTI:
            if (length < kMinDSPMultiFrameHalvorinService)
            {
                logDroppedHalvorinService ("DSP multi", length, kMinDSPMultiFrameHalvorinService);
                return XRESULT_NONE;
            }
            xhandleDSPMultiValues (data, length, deviceId);
            return XRESULT_HANDLED;

        case XHalvorinMessage::XPAYLOAD_PC_DATA:
            // Command and sender are read, nothing else is done.
            if (length >= kMinCPUFrame)
                juce::ignoreUnused (XHalvorinCPUMessage::XgetCPUCommand (data, n), deviceId);
            return XRESULT_HANDLED;

        default:
            return XRESULT_UNKNOWN_PAYLOAD;
    }
}

// The data is not const because binding the message writes into the received header. Listeners are
// called from last added to first, and the parameter they are given lives on this stack frame, so
// they must not keep its address.
void XHalvorinService::xhandleDSPValue (juce::uint8* data, int length, juce::uint64 deviceId)
{
    XHalvorinDSPWriteMessage message;
    juce::uint16 offset = 0;
    message.XinitializeMessage (offset, data, (juce::uint32) length);
    XDSPBernowParameterID parameter;
    juce::int32 value = 0;
    message.XreadParameterValue (&parameter, value);
    const auto listeners = xdspListeners();
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XDSPHalvorinDataUpdated (deviceId, &parameter, value);
}

// Delivers the entries one by one in frame order, each to every listener. When last is given it
// receives the final delivered entry's parameter, and it stays unchanged if no entry was
// delivered.
void XHalvorinService::xhandleDSPMultiValues (juce::uint8* data, int length, juce::uint64 deviceId,
                                              const char* handler, XDSPBernowParameterID* last)
{
    XHalvorinDSPMultiWriteMessage message;
    juce::uint16 offset = 0;
    message.XinitializeMessage (offset, data, (juce::uint32) length);

    const auto listeners = xdspListeners();
    bool hasProxies = false;
    for (int i = listeners.size(); --i >= 0;)
    {
        // Reset for each listener, so one that leaves it untouched counts as a no. A single yes is
        // enough, and every listener then gets the values, not just the one that answered.
        bool answer = false;
        listeners.getUnchecked (i)->XhasDeviceDSPProxies (deviceId, answer);
        hasProxies = hasProxies || answer;
    }
    if (! hasProxies)
        return;

    // The count from the frame is limited to XMAX_ENTRIES, while the loop runs on the entries
    // actually present. If the count is 3 and 2 are present, one line is logged and two entries
    // are delivered.
    const int count = juce::jmin ((int) message.XgetParameterCount(), XHalvorinDSPMultiPayload::XMAX_ENTRIES);
    const int present = message.XgetNumEntriesPresent();
    if (present < count)
        logDroppedHalvorinService ("DSP multi entries of a", length, XHalvorinMessage::XFRAME_OVERHEAD + 2 + XDSP_ADDRESS_AND_VALUE_SIZE * count,
                    handler);

    for (int index = 0; index < present; ++index)
    {
        XDSPBernowParameterID parameter;
        juce::int32 value = 0;
        message.XreadParameterValue (index, &parameter, value);
        for (int i = listeners.size(); --i >= 0;)
            listeners.getUnchecked (i)->XDSPHalvorinDataUpdated (deviceId, &parameter, value);
        if (last != nullptr && index == present - 1)
            message.XreadParameterValue (index, last, value);
    }
}

// Expects at least 26 bytes, which XhandleUDPFrame() has checked. Type, result code and device id
// are read from the raw bytes before any message is bound, because binding overwrites the result
// code with 0.
int XHalvorinService::xhandleUDPCPUMessage (juce::uint8* data, int length)
{
    const auto n = (juce::uint32) length;
    const auto command = XHalvorinCPUMessage::XgetCPUCommand (data, n);
    // Requests carry 0 here, so a non-zero code marks a reply and is ignored whatever its command.
    if (XHalvorinMessage::XgetResultCode (data, n) != 0)
        return XRESULT_REPLY_IGNORED;

    const auto deviceId = XHalvorinMessage::XgetDeviceID (data, n);
    const auto listeners = xdeviceListeners();
    // Works on the copied list, last added first, so listeners may change their registration
    // during a call.
    const auto each = [&listeners] (auto&& call) {
        for (int i = listeners.size(); --i >= 0;)
            call (*listeners.getUnchecked (i));
    };

    switch (command)
    {
        case C::XDEVICE_INFO:
            // The answer is broadcast, not addressed to the asking device, and the request counts
            // as handled even when answering is switched off.
            if (answerDeviceInfoRequests)
                xsendSystemDeviceInfo();
            return XRESULT_HANDLED;

        case C::XIGNORED_0032:
        case C::XRESET_REPLY:
        case C::XIGNORED_8032:
            return XRESULT_HANDLED;

        case C::XUDP_TEST:
            XsendDeviceUDPTestResponse (nullptr);
            return XRESULT_HANDLED;

        case C::XHEARTBEAT:
        {
            // The status travels in the third CPU word, the same place xsendSystemHeartBeat() puts
            // it.
            const auto status = XHalvorinCPUMessage::XgetCPUPayloadSequence (data, n);
            each ([&] (XHalvorinDeviceServiceListener& l) { l.XDeviceHeartBeatReceived (deviceId, status); });
            return XRESULT_HANDLED;
        }

        case C::XCURRENT_VALUES_CHANGED:
            each ([&] (XHalvorinDeviceServiceListener& l) { l.XDeviceCurrentValueChanged (deviceId); });
            return XRESULT_HANDLED;

        case C::XONLINE_CHECK_REQUEST:
            each ([&] (XHalvorinDeviceServiceListener& l) { l.XDeviceOnlineCheckRequested (deviceId); });
            return XRESULT_HANDLED;

        case C::XUDP_TEST_REPLY:
            each ([&] (XHalvorinDeviceServiceListener& l) { l.XDeviceUDPTestResponseReceived (deviceId); });
            return XRESULT_HANDLED;

        case C::XDEVICE_INFO_REPLY:
        {
            // Checked before binding, because a field missing from the frame would be left unread
            // and the record would be incomplete.
            if (length < kMinDeviceInfoFrame)
            {
                logDroppedHalvorinService ("Device information", length, kMinDeviceInfoFrame);
                return XRESULT_NONE;
            }
            XHalvorinCPUDeviceInfoMessage message;
            juce::uint16 offset = 0;
            message.XinitializeMessage (offset, data, n);
            XHalvorinDeviceID record;
            message.XreadDeviceInfo (record);
            // The id inside the payload must match the one from the header's source MAC. A
            // mismatch is logged and listeners never see the record.
            if (record.XgetDeviceID() != deviceId)
            {
                XUtility::XwriteLogString (1, "XHalvorinService->xhandleUDPCPUMessage: Received invalid Device Info Message : id="
                                                  + juce::String (deviceId) + " Not match with Device Info Data! Skipping Device Info");
                return XRESULT_DEVICE_INFO_MISMATCH;
            }
            // The record is local to this case, so a listener that needs it later has to copy it.
            each ([&] (XHalvorinDeviceServiceListener& l) { l.XDeviceInfoReceived (deviceId, record, true); });
            return XRESULT_HANDLED;
        }

        default:
            XUtility::XwriteLogString (1, "XHalvorinService->xhandleUDPCPUMessage: Unexpected CPU command received :"
                                              + juce::String::formatted ("0x%4x", (unsigned int) command));
            return XRESULT_UNEXPECTED_COMMAND;
    }
}

// --- state ---------------------------------------------------------------------------------------

int XHalvorinService::XgetMainPort() const
{
    // Gives 0 both without a server and for one that failed to bind. The bound test is needed
    // because xstartServer() returns unbound servers too, and they are stored like the others. The
    // two getters below follow the same rule.
    const juce::ScopedLock sl (serverLock);
    return mainServer != nullptr && mainServer->XisBound() ? mainServer->XgetPort() : 0;
}

int XHalvorinService::XgetDSPPort() const
{
    const juce::ScopedLock sl (serverLock);
    return dspServer != nullptr && dspServer->XisBound() ? dspServer->XgetPort() : 0;
}

int XHalvorinService::XgetThirdPort() const
{
    const juce::ScopedLock sl (serverLock);
    return thirdServer != nullptr && thirdServer->XisBound() ? thirdServer->XgetPort() : 0;
}
