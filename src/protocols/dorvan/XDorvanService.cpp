/*
 * Handles the service's start, stop and listener lists, and the sorting of incoming datagrams.
 * XcreateNetworkClients builds three TCP clients and a UDP sender, the TCP ones around one
 * keep-alive frame; XstartNetwork then binds the UDP server, which delivers datagrams to
 * XudpMessageHandler. There a message object of the command's value class parses the frame before
 * a handler for that command takes it. ownMAC, set in XstartNetwork, is what the address checks at
 * the end compare against, so they depend on the network having been started with a system record.
 */
#include "protocols/dorvan/XDorvanService.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "net/XTCPDorvanClient.h"
#include "net/XThreadStop.h"
#include "net/XUDPClient.h"
#include "net/XUDPDorvanServer.h"
#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "protocols/dorvan/XDorvanServiceSegments.h"
#include "records/XHalvorinDeviceID.h"

namespace
{
    // The initializer is run for its side effect: it registers the maker under the same step that
    // getInstance looks up.
    const bool registeredDorvanService = XStartupObjects::XregisterMaker (XStartupObjects::Step::dorvanService, []
    {
        return std::make_unique<XStartupObjects::HolderOf<XDorvanService>>();
    });

    constexpr int kServerStopMs = 120000;
    // Serves both ways: XstartNetwork writes it as the destination of the information request, and
    // xisMeantForUs accepts it as a destination in what arrives.
    const char* const kAnyPC = "00-00-00-00-00-00";

    // Null and already listed pointers are ignored, so one removal is enough however often a
    // listener was added. The list holds plain pointers and does not own them.
    template <typename T>
    void addOnce (juce::CriticalSection& lock, juce::Array<T*>& list, T* listener)
    {
        const juce::ScopedLock sl (lock);
        if (listener != nullptr && ! list.contains (listener))
            list.add (listener);
    }

    template <typename T>
    void removeFirst (juce::CriticalSection& lock, juce::Array<T*>& list, T* listener)
    {
        const juce::ScopedLock sl (lock);
        // indexOf gives -1 for a listener that is not in the list, which makes removing it a
        // no-op.
        const int index = list.indexOf (listener);
        if (index >= 0)
            list.remove (index);
    }
}

XDorvanService::XDorvanService()
    : XDorvanService (XEndpoints {})
{
}

XDorvanService::XDorvanService (XEndpoints e)
    : juce::Thread ("Dorvan Network Service"),
      endpoints (std::move (e))
{
    juce::ignoreUnused (registeredDorvanService);
}

XDorvanService::~XDorvanService()
{
    // The service's own thread ends first, then the UDP server, and the clients go last because
    // handling a datagram can lead to sends through them.
    XThreadStop::XstopBounded (*this, 10000);
    XstopNetwork();
    XdeleteNetworkClients();
}

XDorvanService* XDorvanService::getInstance()
{
    return XStartupObjects::XgetProcessObjects().XgetObject<XDorvanService> (XStartupObjects::Step::dorvanService);
}

std::unique_ptr<XDorvanMessage> XDorvanService::xcreateMessage (int command)
{
    switch (XDorvanVocabulary::XgetCommandValueType (command))
    {
        case XDorvanVocabulary::XVALUE_STRING: return std::make_unique<XDorvanStringMessage>();
        case XDorvanVocabulary::XVALUE_BINARY: return std::make_unique<XDorvanBinaryMessage>();
        // Every other value type lands here, so the caller gets a message object for any command
        // and never null.
        default: return std::make_unique<XDorvanNumericMessage>();
    }
}

int XDorvanService::XgetUDPPort() const
{
    return udpServer != nullptr ? udpServer->XgetPort() : 0;
}

// --- life cycle -----------------------------------------------------------------------------------

bool XDorvanService::XcreateNetworkClients()
{
    // Makes a repeated call start afresh, and ensures no earlier client is left when the shared
    // keep-alive frame is rebuilt below.
    XdeleteNetworkClients();

    keepAliveMessage.XinitializeMessage (XDorvanVocabulary::XCMD_KEEP_ALIVE);
    int keepAliveLength = 0;
    // The buffer belongs to the keepAliveMessage member rather than to a local, so it does not
    // vanish when this function returns. All three TCP clients are given the same frame.
    const char* keepAlive = keepAliveMessage.XgetMessageBuffer (keepAliveLength);

    controlClient = std::make_unique<XTCPDorvanClient>();
    // Only the control client gets the configured reply timeout, set before the client starts.
    controlClient->XsetReplyTimeout (endpoints.replyTimeoutMs);
    controlClient->XstartClient (false, keepAlive, keepAliveLength);
    controlClient->XaddListener (this);

    updateClient = std::make_unique<XTCPDorvanClient>();
    updateClient->XstartClient (true, keepAlive, keepAliveLength);
    updateClient->XaddListener (this);

    // Unlike the other two, this client is not given the service as a listener.
    spareClient = std::make_unique<XTCPDorvanClient>();
    spareClient->XstartClient (false, keepAlive, keepAliveLength);
    spareClient->XsetIdleTimeout (-1);

    udpClient = std::make_unique<XUDPClient>();
    udpClient->XstartClient();
    return true;
}

bool XDorvanService::XdeleteNetworkClients()
{
    // Walks pointers to the members because a unique_ptr cannot be copied into the list. Clients
    // that are already null are skipped, so this can run before creation or twice in a row. Each
    // client is stopped and detached from the service before it is destroyed.
    for (auto* client : { &controlClient, &updateClient, &spareClient })
    {
        if (*client == nullptr)
            continue;
        (*client)->XdeactivateAllConnections();
        (*client)->XstopClient();
        (*client)->XremoveListener (this);
        client->reset();
    }
    if (udpClient != nullptr)
    {
        udpClient->XstopClient();
        udpClient.reset();
    }
    return true;
}

// Returns false with the port added to failedPorts when the UDP port cannot be bound. The record
// may be null, which leaves ownMAC empty; otherwise only its pointer is kept, so the caller must
// keep the record alive.
bool XDorvanService::XstartNetwork (const XHalvorinDeviceID* record, juce::Array<int>& failedPorts)
{
    // An earlier server has to give up the port before the same one is bound again.
    XstopNetwork();
    failedPorts.clear();
    // Cleared here so that a restart with a null record does not keep the MAC of the previous one.
    ownMAC = {};

    systemRecord = record;
    // Devices compare the destination byte for byte with the upper-case form.
    if (record != nullptr)
        ownMAC = XUtility::XmacAddressToString (record->XgetMACAddress()).toUpperCase();

    // Built after ownMAC is set, since the request carries it as the source address. A changed MAC
    // therefore reaches the request only through another start.
    deviceInfoRequest.XinitializeMessage (XDorvanVocabulary::XCMD_DEV_INFO);
    deviceInfoRequest.XaddSegment (XDorvanVocabulary::XCMD_DEV_INFO, XDorvanSegments::srcMac, ownMAC);
    deviceInfoRequest.XaddSegment (XDorvanVocabulary::XCMD_DEV_INFO, XDorvanSegments::destMac, juce::String (kAnyPC));

    // Undoes the flag that XstopNetwork set a few lines above.
    stopFlag = false;
    bool bound = false;
    // The constructor reports through bound whether it got the port; an unbound server is
    // discarded without its thread ever being started.
    udpServer = std::make_unique<XUDPDorvanServer> (endpoints.udpPort, bound, endpoints.udpBindAddress);
    if (! bound)
    {
        udpServer.reset();
        failedPorts.add (endpoints.udpPort);
        return false;
    }
    // Attached before the thread starts, so the first datagram already finds its listener.
    udpServer->XaddServerListener (this);
    udpServer->startThread();
    return true;
}

// Does nothing to the server when none exists, so it can be called at any time, as XstartNetwork
// and the destructor do.
bool XDorvanService::XstopNetwork()
{
    if (udpServer != nullptr)
    {
        udpServer->XstopServer();
        // The wait can block the caller for up to 120000 ms, that is two minutes.
        if (XThreadStop::XstopBounded (*udpServer, kServerStopMs))
            udpServer.reset();
        else
            udpServer.release();   // still running: never deleted under its own thread
    }
    // run() looks at this flag between waits of 1000 ms and is not woken here, so its loop can go
    // on for about a second more.
    stopFlag = true;
    return true;
}

// The thread itself handles no messages; it only stays alive until it is told to exit or the
// network stops.
void XDorvanService::run()
{
    stopFlag = false;
    try
    {
        while (! threadShouldExit() && ! stopFlag)
            wait (1000);
    }
    catch (...)
    {
        XUtility::XwriteLog (1, "XDorvanService->run: Exception detected! Skipping...");
    }
}

// --- listeners --------------------------------------------------------------------------------------

void XDorvanService::XaddDeviceServiceListener (XDorvanDeviceServiceListener* l) { addOnce (listenerLock, deviceListeners, l); }
void XDorvanService::XremoveDeviceServiceListener (XDorvanDeviceServiceListener* l) { removeFirst (listenerLock, deviceListeners, l); }
void XDorvanService::XaddDSPServiceListener (XDorvanDSPServiceListener* l) { addOnce (listenerLock, dspListeners, l); }
void XDorvanService::XremoveDSPServiceListener (XDorvanDSPServiceListener* l) { removeFirst (listenerLock, dspListeners, l); }
void XDorvanService::XaddControlCommandListener (XDorvanControlCommandListener* l) { addOnce (listenerLock, controlListeners, l); }
void XDorvanService::XremoveControlCommandListener (XDorvanControlCommandListener* l) { removeFirst (listenerLock, controlListeners, l); }

// Returns a copy made under the lock, so a listener may add or remove listeners while the caller
// walks the result.
juce::Array<XDorvanDeviceServiceListener*> XDorvanService::xdeviceListeners() const
{
    const juce::ScopedLock sl (listenerLock);
    return deviceListeners;
}

juce::Array<XDorvanDSPServiceListener*> XDorvanService::xdspListeners() const
{
    const juce::ScopedLock sl (listenerLock);
    return dspListeners;
}

juce::Array<XDorvanControlCommandListener*> XDorvanService::xcontrolListeners() const
{
    const juce::ScopedLock sl (listenerLock);
    return controlListeners;
}

// --- UDP ----------------------------------------------------------------------------------------------

void XDorvanService::XudpMessageHandler (juce::MemoryBlock& data, int length, bool&)
{
    const int command = XDorvanMessage::XextractMessageCommand (data.getData(), length);
    // Zero means no command could be read from the datagram, so it is dropped before a message
    // object is made.
    if (command == 0)
    {
        XUtility::XwriteLog (1, "XDorvanService->XudpMessageHandler: Invalid command. Skipping message");
        return;
    }

    auto message = xcreateMessage (command);
    // The result is kept rather than tested at once, so a malformed frame is logged under its own
    // command and an unexpected command is reported whether or not it parsed.
    const bool parsed = message->XinterpretMessageBuffer (data.getData(), length);
    using V = XDorvanVocabulary;
    switch (command)
    {
        case V::XCMD_HEART_BEAT:
            if (! parsed || ! xhandleHeartBeatMessage (*message))
                XUtility::XwriteLog (1, "XDorvanService->XudpMessageHandler: Error processing heartbeat message");
            break;
        case V::XCMD_RUN:
            if (! parsed || ! xhandleUDPRunMessage (*message))
                XUtility::XwriteLog (1, "XDorvanService->XudpMessageHandler: Error processing UDP Run message");
            break;
        case V::XCMD_RESET:
            if (! parsed || ! xhandleUDPResetMessage (*message))
                XUtility::XwriteLog (1, "XDorvanService->XudpMessageHandler: Error processing UDP device reset message");
            break;
        case V::XCMD_SET_ETHERNET:
            if (! parsed || ! xhandleUDPEthernetSetupMessage (*message))
                XUtility::XwriteLog (1, "XDorvanService->XudpMessageHandler: Error processing UDP device ethernet setup message");
            break;
        default:
            XUtility::XwriteLogString (1, "XDorvanService->XudpMessageHandler: Unexpected Message Command for UDP:" + juce::String (command));
            break;
    }
}

// Sends one finished frame out of each local interface. An empty frame or a missing UDP client, as
// before XcreateNetworkClients, gives false.
bool XDorvanService::xudpSendBroadcastCommandToAllInterfaces (XDorvanMessage& message)
{
    int length = 0;
    const char* frame = message.XgetMessageBuffer (length);
    if (frame == nullptr || length <= 0)
    {
        XUtility::XwriteLog (1, "XDorvanService::xudpSendBroadcastCommandToAllInterfaces: empty message. Abort!");
        return false;
    }
    if (udpClient == nullptr)
        return false;

    const auto interfaces = XSystemSettings::XgetSystemSettings().localAddresses.get();
    // With no known local address the frame goes out once with no interface chosen, and a failed
    // send then makes the call fail.
    if (interfaces.isEmpty())
    {
        if (! udpClient->XsendMessage (endpoints.broadcastAddress, endpoints.broadcastPort, frame, length))
        {
            XUtility::XwriteLog (1, "XDorvanService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to generic interface");
            return false;
        }
        return true;
    }

    // One failing interface must not keep the frame from the others, so it is only logged. The
    // true below means all were tried, not that a send succeeded.
    for (auto& address : interfaces)
        if (! udpClient->XsendMessageToInterface (endpoints.broadcastAddress, address, endpoints.broadcastPort, frame, length))
            XUtility::XwriteLogString (1, "XDorvanService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to interface :" + address);
    return true;
}

bool XDorvanService::xgetDeviceIDFromMACText (const juce::String& text, juce::uint64& id) const
{
    // Set first, so the caller sees 0 whenever the result is false.
    id = 0;
    // Leaves out this PC's own address before any parsing, so it is not taken for a device.
    if (text == ownMAC)
        return false;
    juce::uint8 mac[6] {};
    if (! XUtility::XparseMACAddress (text, mac))
        return false;
    id = XUtility::XmacAddressToUInt64 (mac);
    return true;
}

bool XDorvanService::xisMeantForUs (const char* value, int length) const
{
    if (value == nullptr || length <= 0)
        return false;
    // The value comes with a length, so it is compared as a view of exactly that many bytes; a
    // 16-character value cannot match the 17 characters of kAnyPC.
    const std::string_view text (value, (size_t) length);
    // The isNotEmpty test keeps an unset ownMAC out of the comparison; without a system record
    // only kAnyPC is accepted.
    return text == kAnyPC || (ownMAC.isNotEmpty() && text == ownMAC.toStdString());
}
