/*
 * Turns a device address and a protocol description into ready-made message lists, then sends them
 * from a background thread. Registration builds the lists, starts a UDP server where the protocol
 * asks for one and sends the TCP start messages; the loop thread later walks the periodic lists.
 * One array owns the lists while the maps merely point at them, so a reset marks a list obsolete
 * and a clean-up deletes it once it is no longer busy. Slow network work follows one pattern:
 * collect pointers or copies under the map lock, release it, then send or stop. XprepareNetwork
 * must come before registration for start messages to go out.
 */
#include "protocols/generic/XGenericDSPService.h"
#include "core/app/XClock.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "net/XTCPGenericClient.h"
#include "net/XThreadStop.h"
#include "net/XUDPClient.h"
#include "net/XUDPGenericServer.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPServiceListener.h"
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericMessageList.h"
#include "protocols/generic/XGenericOutMessage.h"
#include "protocols/generic/XGenericProtocolDescription.h"
#include "text/XLocalisedText.h"
#include <vector>

namespace
{
    // Runs during static initialisation and files a maker under the genericDSPService step.
    // getInstance looks the object up under the same step and type, so the two must be changed
    // together.
    const bool registeredGenericDSPService = XStartupObjects::XregisterMaker (XStartupObjects::Step::genericDSPService, []
    {
        return std::make_unique<XStartupObjects::HolderOf<XGenericDSPService>>();
    });

    void logErrorGenericDSPService (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // A message of the description loaded with the id and generated once.
    std::unique_ptr<XGenericMessage> generated (const XGenericMessageDescription* description, const XDSPGenericParameterID* id,
                                                const juce::var& dynamicPort, int& sequence)
    {
        // The message is returned even when loading its parameters fails; just the buffer
        // generation is skipped. A caller therefore adds an entry for it either way. The generated
        // length is not handed back from here.
        auto message = std::make_unique<XGenericMessage> (description);
        int length = 0;
        if (message->XloadMessageParamID (id, nullptr, juce::var(), dynamicPort, sequence))
            message->XgenerateMessageBuffer (length);
        return message;
    }
}

XGenericDSPService* XGenericDSPService::getInstance()
{
    juce::ignoreUnused (registeredGenericDSPService);
    return XStartupObjects::XgetProcessObjects().XgetObject<XGenericDSPService> (XStartupObjects::Step::genericDSPService);
}

XGenericDSPService::XGenericDSPService (const juce::String& bind)
    : juce::Thread ("Generic Control Network Service"), bindAddress (bind)
{
}

XGenericDSPService::~XGenericDSPService()
{
    // The loop thread is stopped first because it uses both the clients and the lists that the
    // next two calls take away. With the network already released, the reset finds no TCP client
    // and goes straight to the servers and lists.
    stopFlag = true;
    XThreadStop::XstopBounded (*this, 10000);
    XreleaseNetwork();
    XresetGenericProtocolProcessing();
}

juce::String XGenericDSPService::XmakeAddressKey (const juce::String& ip, int port)
{
    return ip + ":" + juce::String (port);
}

// --- network ----------------------------------------------------------------------------------

bool XGenericDSPService::XprepareNetwork()
{
    // Releasing first lets a repeated call replace the clients. The new ones are set up and
    // started through local pointers and published together at the end, so another thread sees
    // either no client or a started one.
    XreleaseNetwork();
    auto tcp = std::make_shared<XTCPGenericClient>();
    tcp->XsetIdleTimeout (XTCP_IDLE_TIMEOUT_MS);
    // The listener is added before the start, so the client has somewhere to deliver from its
    // first connection on.
    tcp->XaddListener (this);
    tcp->XstartClient();
    auto udp = std::make_shared<XUDPClient> (0);
    udp->XstartClient();

    const juce::ScopedLock sl (mapLock);
    tcpClient = std::move (tcp);
    udpClient = std::move (udp);
    return true;
}

bool XGenericDSPService::XreleaseNetwork()
{
    // The members are emptied under the lock, but the stops run outside it. A periodic pass needs
    // the map lock to release its list after sending, so a stop that waited for that pass while
    // holding the lock could block for good. A second call finds both pointers null and does
    // nothing.
    std::shared_ptr<XTCPGenericClient> tcp;
    std::shared_ptr<XUDPClient> udp;
    {
        const juce::ScopedLock sl (mapLock);
        tcp = std::move (tcpClient);
        udp = std::move (udpClient);
    }
    // A command still sending holds its own reference; the stop waits for it.
    if (tcp != nullptr)
    {
        tcp->XremoveListener (this);
        tcp->XstopClient();
    }
    if (udp != nullptr)
        udp->XstopClient();
    return true;
}

bool XGenericDSPService::XisNetworkPrepared() const
{
    const juce::ScopedLock sl (mapLock);
    // Testing one client is enough for both, since the two pointers are set together and cleared
    // together under this lock.
    return tcpClient != nullptr;
}

std::shared_ptr<XTCPGenericClient> XGenericDSPService::XgetTCPClient() const
{
    const juce::ScopedLock sl (mapLock);
    // The caller gets a shared reference, which keeps the client object alive even if the network
    // is released meanwhile. It is null while the network is not prepared.
    return tcpClient;
}

// --- registration ------------------------------------------------------------------------------

XGenericMessageList* XGenericDSPService::xmakeList (const juce::String& ip, int port, int localPort,
                                                   const XGenericProtocolDescription* protocol,
                                                   const XDeviceGenericParameterID* deviceValues)
{
    // The array owns the new list; the pointer returned is for a map and must not be deleted by
    // its holder. The callers hold the map lock, which guards the array as well. The order of
    // filling matters: the protocol's key values first, the device's values next if there are any,
    // and the IP address last.
    auto* list = allLists.add (new XGenericMessageList (protocol, ip, port, localPort));
    auto id = std::make_unique<XDSPGenericParameterID>();
    protocol->XfillKeyParameterValues (id.get());
    if (deviceValues != nullptr)
        id->XgetDeviceValues().XcopyFrom (deviceValues);
    id->XsetIPAddress (ip);
    list->XsetParameterID (std::move (id));
    return list;
}

XGenericMessageList* XGenericDSPService::xmakeProcessingList (const juce::String& ip, int port, int localPort,
                                                             const XGenericProtocolDescription* protocol,
                                                             const XDeviceGenericParameterID* deviceValues)
{
    auto* list = xmakeList (ip, port, localPort, protocol, deviceValues);
    for (const auto* message : protocol->XgetProcessMessages())
    {
        // Null entries are left out, so a position in the list need not equal the position in the
        // protocol's own array.
        if (message == nullptr)
            continue;
        // The sequence restarts at 0 for each message here, unlike in the start list, where the
        // messages share one counter.
        int sequence = 0;
        list->XaddMessage (generated (message, list->XgetParameterID(), juce::var(), sequence), 0, -1, -1);
    }
    return list;
}

XGenericMessageList* XGenericDSPService::xmakeStartList (const juce::String& ip, const juce::String& key,
                                                        const XGenericProtocolDescription* protocol,
                                                        const XDeviceGenericParameterID* deviceValues)
{
    auto* list = xmakeList (ip, protocol->XgetRemotePort(), 0, protocol, deviceValues);
    // A reference into the map, so the start messages share the connection's counter and any
    // change made while loading one carries over to the next and stays stored. Registration sets
    // the entry to 0 just before this call.
    int& sequence = tcpSequence[key];
    for (auto* out : protocol->XgetTCPStartMessages())
        if (out->XgetMessage() != nullptr)
            list->XaddMessage (generated (out->XgetMessage(), list->XgetParameterID(), juce::var(), sequence), -1,
                               out->XgetStartOffset(), out->XgetSendGap());
    return list;
}

XGenericMessageList* XGenericDSPService::xmakePeriodicList (const juce::String& ip, int port, int localPort,
                                                           const XGenericProtocolDescription* protocol,
                                                           const XDeviceGenericParameterID* deviceValues, bool tcp)
{
    auto* list = xmakeList (ip, port, localPort, protocol, deviceValues);
    // The flag picks which of the protocol's two periodic sets is used; the caller must store the
    // list in the matching map, because the loop chooses the transport by map.
    const auto& outs = tcp ? protocol->XgetTCPPeriodicMessages() : protocol->XgetUDPPeriodicMessages();
    for (auto* out : outs)
    {
        if (out->XgetMessage() == nullptr)
            continue;
        int sequence = 0;
        // The local port goes in twice: the list keeps it to choose the sending socket, and the
        // message gets it as its dynamic port value. It is 0 for TCP and for a UDP protocol
        // without its own server.
        list->XaddMessage (generated (out->XgetMessage(), list->XgetParameterID(), juce::var (localPort), sequence),
                           out->XgetPeriodicTime(), out->XgetStartOffset(), out->XgetSendGap());
    }
    return list;
}

bool XGenericDSPService::xsendStartMessages (const juce::String& key, const juce::String& ip,
                                             const XGenericProtocolDescription* protocol)
{
    std::shared_ptr<XTCPGenericClient> tcp;
    juce::Array<juce::MemoryBlock> buffers;
    juce::Array<int> lengths, gaps;
    {
        // Buffers, lengths and gaps are copied here because a reset may delete the list once the
        // lock is released. The client reference is taken for the same reason.
        const juce::ScopedLock sl (mapLock);
        const auto found = tcpStart.find (key);
        // Without a client or a start list there is nothing to send, and this counts as success. A
        // registration made before the network is prepared is therefore not reported as failed.
        if (tcpClient == nullptr || found == tcpStart.end())
            return true;
        tcp = tcpClient;
        buffers = found->second->XgetBuffers();
        lengths = found->second->XgetLengths();
        gaps = found->second->XgetSendGaps();
    }
    return tcp->XsendStartupMessage (ip, protocol->XgetRemotePort(), protocol, ! protocol->XgetTCPKeep(), buffers, lengths, gaps);
}

bool XGenericDSPService::XregisterGenericProtocolProcessing (const juce::String& deviceIP, const XGenericProtocolDescription* protocol,
                                                             const XDeviceGenericParameterID* deviceValues, juce::String& errorText)
{
    if (protocol == nullptr)
        return false;

    const auto tcpKey = XmakeAddressKey (deviceIP, protocol->XgetRemotePort());
    bool sendStart = false;
    // The new periodic list waits (busy) for the start messages: the service
    // loop would otherwise open the connection with a periodic message, and
    // the start messages, sent only on a new connection, would never go.
    XGenericMessageList* heldPeriodic = nullptr;
    {
        const juce::ScopedLock sl (mapLock);
        // Stays 0 when the protocol needs no server; the periodic UDP list then sends through the
        // shared UDP client.
        int boundPort = 0;
        if (protocol->XgetNeedUDPServer())
        {
            const auto udpKey = XmakeAddressKey (deviceIP, protocol->XgetUDPServerPort());
            const auto known = udpProtocols.find (udpKey);
            // The same description at the same address reuses the running server and its port. A
            // different description falls through to the start attempt, which refuses an address
            // already in use, and the user gets the error text with the address.
            if (known != udpProtocols.end() && known->second == protocol)
            {
                boundPort = udpServerPorts[udpKey];
            }
            else if (! xstartUDPServerLocked (deviceIP, protocol, boundPort))
            {
                errorText = XgetMessageText (239) + udpKey;
                return false;
            }
            else
            {
                udpProtocols[udpKey] = protocol;
                udpSequence[udpKey] = 0;
                if (udpProcessing.count (udpKey) == 0)
                {
                    udpProcessing[udpKey] = xmakeProcessingList (deviceIP, protocol->XgetUDPServerPort(), boundPort,
                                                                 protocol, deviceValues);
                }
            }
        }

        if (protocol->XgetTransport() == XGenericProtocolDescription::X_TRANSPORT_TCP)
        {
            const auto known = tcpProtocols.find (tcpKey);
            // One TCP address carries one protocol, compared by pointer. Registering the same
            // description again passes both tests, builds nothing, sends no start messages and
            // returns true.
            if (known != tcpProtocols.end() && known->second != protocol)
            {
                logErrorGenericDSPService ("XGenericDSPService::XregisterGenericProtocolProcessing: *** multiple TCP protocol registered to same IP address:" + tcpKey);
                errorText = XgetMessageText (236) + deviceIP;
                return false;
            }
            if (known == tcpProtocols.end())
            {
                tcpProtocols[tcpKey] = protocol;
                tcpSequence[tcpKey] = 0;
                tcpProcessing[tcpKey] = xmakeProcessingList (deviceIP, protocol->XgetRemotePort(), 0, protocol, deviceValues);
                tcpStart[tcpKey] = xmakeStartList (deviceIP, tcpKey, protocol, deviceValues);
                tcpPeriodic[tcpKey] = xmakePeriodicList (deviceIP, protocol->XgetRemotePort(), 0, protocol, deviceValues, true);
                sendStart = true;
                // Marked busy while the map lock is still held, so the loop has no moment in which
                // it could take the list first. The pointer is set just when the mark succeeded,
                // so the later release never clears a mark someone else made.
                if (auto* periodic = tcpPeriodic[tcpKey]; periodic != nullptr && periodic->XtryMarkBusy())
                    heldPeriodic = periodic;
            }
        }
        else if (protocol->XgetTransport() == XGenericProtocolDescription::X_TRANSPORT_UDP)
        {
            // This map is keyed by the remote port, whereas the UDP processing map above uses the
            // server port. An existing list for the address is kept as it is.
            const auto key = XmakeAddressKey (deviceIP, protocol->XgetRemotePort());
            if (udpPeriodic.count (key) == 0)
                udpPeriodic[key] = xmakePeriodicList (deviceIP, protocol->XgetRemotePort(), boundPort, protocol, deviceValues, false);
        }
        // Opens the gate for the periodic sends, under the same lock that filled the maps, so the
        // loop does not see a half-made registration.
        started = true;
    }

    // The start messages go out with the map lock released (a connect may take seconds).
    const bool startSent = ! sendStart || xsendStartMessages (tcpKey, deviceIP, protocol);
    // Done before the result is looked at, so the periodic list is released whether or not the
    // start messages went out.
    if (heldPeriodic != nullptr)
    {
        // Busy, the list outlived any reset meanwhile (the clean-up leaves busy lists).
        const juce::ScopedLock sl (mapLock);
        heldPeriodic->XclearBusy();
    }
    if (! startSent)
    {
        logErrorGenericDSPService ("XGenericDSPService->XregisterGenericProtocolProcessing: Error sending TCP Startup message! Skipping");
        errorText = XgetMessageText (237) + tcpKey + XgetMessageText (238);
        // Drops the connection, while the entries in the maps stay until a reset. The client may
        // have gone since the send, hence the null test.
        if (auto tcp = XgetTCPClient())
            tcp->XdeactivateConnection (deviceIP, protocol->XgetRemotePort(), protocol);
        return false;
    }
    return true;
}

bool XGenericDSPService::xstartUDPServer (const juce::String& deviceIP, const XGenericProtocolDescription* protocol, int& port)
{
    const juce::ScopedLock sl (mapLock);
    return xstartUDPServerLocked (deviceIP, protocol, port);
}

bool XGenericDSPService::xstartUDPServerLocked (const juce::String& deviceIP, const XGenericProtocolDescription* protocol, int& port)
{
    if (protocol == nullptr)
        return false;
    const auto key = XmakeAddressKey (deviceIP, protocol->XgetUDPServerPort());
    // Taken inside the map lock, which the caller already holds; taking the two in the opposite
    // order could deadlock with a registration or a reset.
    const juce::ScopedLock sl (serverLock);
    if (udpServers.count (key) != 0 || udpServerPorts.count (key) != 0)
    {
        logErrorGenericDSPService ("XGenericDSPService::xstartUDPServer: *** UDP port already used" + juce::String (protocol->XgetUDPServerPort()));
        return false;
    }
    bool bound = false;
    // The constructor reports through bound whether it got the port. On failure the server is
    // destroyed on return, with no map touched and port left unchanged.
    auto server = std::make_unique<XUDPGenericServer> (deviceIP, protocol->XgetUDPServerPort(), protocol, bound, bindAddress);
    if (! bound)
        return false;
    port = server->XgetPort();
    // The listener is in place before the thread starts, so the first data received already has a
    // receiver.
    server->XaddGenericProtocolListener (this);
    server->startThread();
    serversByPort.emplace (port, server.get());   // the first server of a port keeps it
    udpServerPorts[key] = port;
    // Example: a protocol asking for port 0 that is given 50123 has the key "ip:0", and this entry
    // leads from "ip:50123" back to it. With a fixed port both texts are equal.
    udpKeyOfBoundAddress[XmakeAddressKey (deviceIP, port)] = key;
    udpServers[key] = std::move (server);
    return true;
}

int XGenericDSPService::XgetUDPServerPort (const juce::String& deviceIP, const XGenericProtocolDescription* protocol) const
{
    if (protocol == nullptr)
        return 0;
    const juce::ScopedLock sl (mapLock);
    const auto found = udpServerPorts.find (XmakeAddressKey (deviceIP, protocol->XgetUDPServerPort()));
    return found != udpServerPorts.end() ? found->second : 0;
}

int XGenericDSPService::XgetNumRegisteredProtocols() const
{
    const juce::ScopedLock sl (mapLock);
    // A protocol on TCP that also has its own UDP server counts twice, once in each map; a UDP
    // protocol without a server adds nothing.
    return (int) (tcpProtocols.size() + udpProtocols.size());
}

bool XGenericDSPService::XisStarted() const
{
    const juce::ScopedLock sl (mapLock);
    return started;
}

int XGenericDSPService::XgetNumLists() const
{
    const juce::ScopedLock sl (mapLock);
    return allLists.size();
}

void XGenericDSPService::xmarkAllObsoleteLocked()
{
    // The caller must hold the map lock. Emptying the maps keeps the loop from taking these lists
    // again, while the objects stay in allLists so that a pass still sending from one can finish.
    for (auto* map : { &tcpProcessing, &tcpStart, &tcpPeriodic, &udpProcessing, &udpPeriodic })
    {
        for (auto& entry : *map)
            entry.second->XmarkObsolete();
        map->clear();
    }
    tcpProtocols.clear();
    udpProtocols.clear();
    tcpSequence.clear();
    udpSequence.clear();
}

bool XGenericDSPService::XresetGenericProtocolProcessing()
{
    std::vector<std::unique_ptr<XUDPGenericServer>> servers;
    std::shared_ptr<XTCPGenericClient> tcp;
    {
        const juce::ScopedLock sl (mapLock);
        started = false;
        tcp = tcpClient;
        {
            // The periodic pass looks up and uses a server's raw pointer entirely under this lock.
            // Once the maps are emptied here, no pass can still hold a pointer to a server about
            // to be destroyed.
            const juce::ScopedLock ss (serverLock);
            for (auto& entry : udpServers)
                servers.push_back (std::move (entry.second));
            udpServers.clear();
            udpServerPorts.clear();
            serversByPort.clear();
            udpKeyOfBoundAddress.clear();
        }
        xmarkAllObsoleteLocked();
    }
    if (tcp != nullptr)
        tcp->XdeactivateAllConnections();
    // Stopped with no lock held: a server thread may be waiting for the map lock.
    for (auto& server : servers)
    {
        server->XstopServer();
        // Waits up to 120,000 ms for each server, one after another, so a reset can take long when
        // several are slow to stop.
        XThreadStop::XstopBounded (*server, XSERVER_STOP_MS);
        server.reset();
    }
    // Lists that a running pass still has marked busy survive this call and go in a later
    // clean-up.
    XcleanUp();
    return true;
}

void XGenericDSPService::XcleanUp()
{
    const juce::ScopedLock sl (mapLock);
    // Counts down because removing an entry shifts those after it; going up would skip the
    // neighbour of each removed list. Removal from the owned array also deletes the list.
    for (int i = allLists.size(); --i >= 0;)
        if (allLists.getUnchecked (i)->XisRemovable())
            allLists.remove (i);
}

// --- listeners ----------------------------------------------------------------------------------

void XGenericDSPService::XaddListener (XGenericDSPServiceListener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void XGenericDSPService::XremoveListener (XGenericDSPServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

juce::Array<XGenericDSPServiceListener*> XGenericDSPService::xlistenersNewestFirst() const
{
    // Returns a copy to walk without the lock. The lock does not cover that later use, so a
    // listener in the copy may have been removed by then; xtellListeners holds the lock during its
    // calls instead.
    const juce::ScopedLock sl (listenerLock);
    juce::Array<XGenericDSPServiceListener*> copy;
    for (int i = listeners.size(); --i >= 0;)
        copy.add (listeners.getUnchecked (i));
    return copy;
}

void XGenericDSPService::xtellListeners (const XDSPGenericParameterID* id, const juce::var& value, bool createProxy) const
{
    // Under the listener lock, so that a listener removed meanwhile is not called after its removal returned.
    const juce::ScopedLock sl (listenerLock);
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XDSPGenericDataUpdated (id, value, createProxy);
}

// --- the loop -----------------------------------------------------------------------------------

void XGenericDSPService::XsetStopFlag (bool stop)
{
    stopFlag = stop;
    if (stop)
        notify();
}

void XGenericDSPService::xsendPeriodicLists (bool tcp)
{
    std::vector<XGenericMessageList*> taken;
    std::shared_ptr<XTCPGenericClient> tcpSender;
    std::shared_ptr<XUDPClient> udpSender;
    {
        // Marking a list busy is what keeps its raw pointer valid after the lock is released,
        // since the clean-up leaves busy lists alone. A list already busy, such as one held by a
        // registration, is passed over until a later pass.
        const juce::ScopedLock sl (mapLock);
        if (! started || (tcp ? tcpClient == nullptr : udpClient == nullptr))
            return;
        tcpSender = tcpClient;
        udpSender = udpClient;
        for (auto& entry : tcp ? tcpPeriodic : udpPeriodic)
            if (entry.second->XtryMarkBusy())
                taken.push_back (entry.second);
    }

    for (auto* list : taken)
    {
        const auto* protocol = list->XgetProtocol();
        const int count = list->XgetNumMessages();
        for (int i = 0; i < count; ++i)
        {
            // Each check counts a fixed 200 ms step, not measured time, so time spent sending or
            // sleeping in gaps is not included.
            if (! list->XisDue (i, XLOOP_STEP_MS))
                continue;
            const auto& buffer = list->XgetBuffers().getReference (i);
            // Keeps the length inside the buffer: a stated 40 for a 32-byte buffer sends 32, and a
            // negative length sends 0.
            const int length = juce::jlimit (0, (int) buffer.getSize(), list->XgetLengths()[i]);
            if (tcp)
            {
                tcpSender->XsendMessage (list->XgetAddress(), list->XgetPort(), protocol, false, buffer.getData(), length);
            }
            else
            {
                // Held across both the lookup and the send, so a reset cannot take the server away
                // in between. It ends before the gap below, so no lock is held while sleeping.
                const juce::ScopedLock ss (serverLock);
                const auto server = list->XgetLocalPort() > 0 ? serversByPort.find (list->XgetLocalPort()) : serversByPort.end();
                if (server != serversByPort.end())
                    server->second->XsendMessage (list->XgetAddress(), list->XgetPort(), buffer.getData(), length);
                else
                    udpSender->XsendMessage (list->XgetAddress(), list->XgetPort(), list->XgetLocalPort(), buffer.getData(), length);
            }
            const int gap = list->XgetSendGaps()[i];
            // The gap follows a message that was sent, but not the last position in the list.
            // Three due messages with a gap of 50 give two sleeps, 100 ms in all, which also
            // delays the lists after this one.
            if (gap > 0 && i < count - 1)
                XClock::XsleepMs (gap);
        }
        const juce::ScopedLock sl (mapLock);
        // The list must not be touched after this: if a reset made it obsolete during the send,
        // any clean-up may now delete it.
        list->XclearBusy();
    }
}

void XGenericDSPService::XrunLoopPass()
{
    xsendPeriodicLists (true);
    xsendPeriodicLists (false);
    cleanupTimer += XLOOP_STEP_MS;
    // The comparison is strict: 300 passes of 200 ms reach exactly 60,000 and do not trigger it,
    // so the clean-up runs on pass 301, at 60,200.
    if (cleanupTimer > XCLEANUP_PERIOD_MS)
    {
        XcleanUp();
        cleanupTimer = 0;
    }
}

void XGenericDSPService::run()
{
    stopFlag = false;
    try
    {
        while (! threadShouldExit() && ! stopFlag.load())
        {
            XClock::XsleepMs (XLOOP_STEP_MS);
            // Checked again because the stop may have been asked for during the sleep; without
            // this, one more round of messages would go out. As the sleep comes first, nothing is
            // sent in the first 200 ms.
            if (threadShouldExit() || stopFlag.load())
                break;
            XrunLoopPass();
        }
    }
    catch (...)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XGenericDSPService->run: Exception detected! Skipping...");
    }
}
