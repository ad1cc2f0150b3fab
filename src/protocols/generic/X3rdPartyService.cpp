/*
 * Sends raw command bytes to 3rd-party devices through one TCP and one UDP client and reads
 * replies over TCP. XprepareNetwork installs the clients; each send copies a shared pointer under
 * clientLock and works on without the lock, so XreleaseNetwork can clear the members while a send
 * is still finishing. The parameter commands choose the transport from the id and hand the bytes
 * to the raw sends; an ordinary read whose reply yields a value then calls the listeners under a
 * lock of their own. The service's thread only idles until it is stopped.
 */
#include "protocols/generic/X3rdPartyService.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "net/XTCPClient.h"
#include "net/XThreadStop.h"
#include "net/XUDPClient.h"
#include "protocols/generic/X3rdPartyDSPServiceListener.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"

namespace
{
    // Runs during static initialisation and only registers the maker; the service itself is built
    // when the maker is called.
    const bool registeredX3rdPartyService = XStartupObjects::XregisterMaker (XStartupObjects::Step::thirdPartyService, []
    {
        return std::make_unique<XStartupObjects::HolderOf<X3rdPartyService>>();
    });

    // Compared with the id's XgetTransport(). Any other number is refused by the write and by both
    // reads, while the test write reports success for it without sending or touching the test
    // bytes.
    constexpr int transportTCP = 0;
    constexpr int transportUDP = 1;

    void logErrorX3rdPartyService (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }

    // (The framework's assignment copies even an empty block with memcpy from null.)
    void copyBlockX3rdPartyService (juce::MemoryBlock& target, const juce::MemoryBlock& source)
    {
        target.replaceAll (source.getData(), source.getSize());
    }
}

X3rdPartyService* X3rdPartyService::getInstance()
{
    juce::ignoreUnused (registeredX3rdPartyService);
    return XStartupObjects::XgetProcessObjects().XgetObject<X3rdPartyService> (XStartupObjects::Step::thirdPartyService);
}

X3rdPartyService::X3rdPartyService() : juce::Thread ("3rd Party Network Service") {}

X3rdPartyService::~X3rdPartyService()
{
    // The loop in run() reads a member of this object, so the thread is stopped before the members
    // are destroyed.
    stopFlag = true;
    XThreadStop::XstopBounded (*this, 10000);
    XreleaseNetwork();
}

void X3rdPartyService::XsetStopFlag (bool stop)
{
    // The flag is stored before the wake-up. The other way round, the loop could wake, still see
    // false and wait for up to another 1000 ms.
    stopFlag = stop;
    if (stop)
        notify();
}

void X3rdPartyService::run()
{
    stopFlag = false;
    while (! threadShouldExit() && ! stopFlag.load())
        wait (XIDLE_STEP_MS);
}

// --- network ----------------------------------------------------------------------------------

bool X3rdPartyService::XprepareNetwork()
{
    // Stops any earlier clients before new ones are made. Until the new pair is installed below,
    // sends find no client and fail.
    XreleaseNetwork();
    auto tcp = std::make_shared<XTCPClient>();
    tcp->XsetIdleTimeout (XTCP_IDLE_TIMEOUT_MS);
    // A negative value means no limit was ever set, and the client keeps its own default.
    if (replyTimeoutMs.load() >= 0)
        tcp->XsetReplyTimeout (replyTimeoutMs.load());
    tcp->XstartClient();
    auto udp = std::make_shared<XUDPClient> (0);
    udp->XstartClient();

    // The clients are published only after they are configured and started, so another thread
    // cannot pick up a half-prepared one.
    const juce::ScopedLock sl (clientLock);
    tcpClient = std::move (tcp);
    udpClient = std::move (udp);
    return true;
}

bool X3rdPartyService::XreleaseNetwork()
{
    std::shared_ptr<XTCPClient> tcp;
    std::shared_ptr<XUDPClient> udp;
    {
        // Moving the references out leaves the members null, so new sends fail at once and a
        // second release has nothing to do. The stops run after the lock is let go, because they
        // may wait for a send and xtcp() and xudp() need this lock meanwhile.
        const juce::ScopedLock sl (clientLock);
        tcp = std::move (tcpClient);
        udp = std::move (udpClient);
    }
    // A send in progress holds its own reference; each stop waits for it.
    if (tcp != nullptr)
        tcp->XstopClient();
    if (udp != nullptr)
        udp->XstopClient();
    return true;
}

bool X3rdPartyService::XisNetworkPrepared() const
{
    // Checking TCP is enough, since both clients are set and cleared together under the lock.
    return xtcp() != nullptr;
}

bool X3rdPartyService::XhasTCPClient() const
{
    return xtcp() != nullptr;
}

std::shared_ptr<XTCPClient> X3rdPartyService::xtcp() const
{
    // The lock covers only the copying of the pointer. The copy keeps the client alive for the
    // caller even if the network is released in the meantime.
    const juce::ScopedLock sl (clientLock);
    return tcpClient;
}

std::shared_ptr<XUDPClient> X3rdPartyService::xudp() const
{
    const juce::ScopedLock sl (clientLock);
    return udpClient;
}

// --- raw sends --------------------------------------------------------------------------------

bool X3rdPartyService::xtcpSendCommandAndGetReply (const juce::String& ip, int port, bool keepConnection,
                                                    const juce::MemoryBlock& command, juce::MemoryBlock& reply,
                                                    bool stopAtEndByte, juce::uint8 endByte)
{
    const auto tcp = xtcp();
    // The size of reply on entry is the room for the answer, so callers must size it first; an
    // empty block means nothing is read. The client takes the opposite of keepConnection, a
    // close-after-use flag. A missing client becomes -1 and shares the failure path.
    const int received = tcp == nullptr ? -1
                                        : tcp->XsendMessageAndGetReply (ip, port, ! keepConnection, command.getData(),
                                                                        (int) command.getSize(), reply.getData(),
                                                                        (int) reply.getSize(), true, stopAtEndByte, endByte);
    // Only a negative count is a failure; 0 received bytes is a success with an empty reply. On
    // failure the block is emptied, so that the unused room is not taken for an answer.
    if (received < 0)
    {
        logErrorX3rdPartyService ("X3rdPartyService::xtcpSendCommandAndGetReply: Error writing TCP message to remote.");
        reply.reset();
        return false;
    }
    // Cuts the room down to what arrived: 12 bytes received into room for 100 leave a block of 12.
    reply.setSize ((size_t) received);
    return true;
}

bool X3rdPartyService::xudpSendCommand (const juce::String& ip, int port, const juce::MemoryBlock& command)
{
    const auto udp = xudp();
    if (udp == nullptr || ! udp->XsendMessage (ip, port, command.getData(), (int) command.getSize()))
    {
        // The class name is the one this line has always carried.
        logErrorX3rdPartyService ("XHalvorinService->xudpSendCommand: Error writing 3rd party UDP message to remote");
        return false;
    }
    return true;
}

// --- parameter commands -------------------------------------------------------------------------

bool X3rdPartyService::XsendDSPWriteCommand (XDSP3rdPartyParameterID* id, const juce::MemoryBlock& command)
{
    if (id == nullptr)
    {
        logErrorX3rdPartyService ("X3rdPartyService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!");
        return false;
    }
    if (id->XgetTransport() == transportTCP)
    {
        // Its size of 0 tells the raw send to read no answer.
        juce::MemoryBlock noReply;
        if (! XhasTCPClient()
            || ! xtcpSendCommandAndGetReply (id->XgetIPAddress(), id->XgetPort(), id->XisTCPKeepAlive(), command,
                                             noReply, false, 0))
        {
            logErrorX3rdPartyService ("X3rdPartyService->XsendDSPWriteCommand: Error sending TCP DSP write command. Send Aborted!");
            return false;
        }
        return true;
    }
    if (id->XgetTransport() == transportUDP)
    {
        if (xudp() == nullptr || ! xudpSendCommand (id->XgetIPAddress(), id->XgetPort(), command))
        {
            logErrorX3rdPartyService ("X3rdPartyService->XsendDSPWriteCommand: Error sending UDP DSP write command. Send Aborted!");
            return false;
        }
        return true;
    }
    logErrorX3rdPartyService ("X3rdPartyService->XsendDSPWriteCommand: Invalid transport type. Send Aborted!");
    return false;
}

// Shared by the ordinary and the test read. The id supplies the expected length and the optional
// end byte, which become the limits of the exchange. noReplyBuffer tells the caller that nothing
// was sent because the id gave no usable pattern, as opposed to a failed exchange.
bool X3rdPartyService::xreadOverTCP (XDSP3rdPartyParameterID* id, const juce::MemoryBlock& command,
                                     juce::MemoryBlock& reply, bool keepConnection, bool& noReplyBuffer)
{
    int expected = 0;
    bool usesEndByte = false;
    juce::uint8 endByte = 0;
    // Without a reply pattern there is nothing to read a value from.
    noReplyBuffer = ! id->XgetReadCommandBuffer (reply, expected, usesEndByte, endByte) || expected <= 0;
    if (noReplyBuffer)
        return false;
    // The raw send takes its read limit from the block's size, so it is set to the expected length
    // here.
    reply.setSize ((size_t) expected);
    return xtcpSendCommandAndGetReply (id->XgetIPAddress(), id->XgetPort(), keepConnection, command, reply,
                                       usesEndByte, endByte);
}

bool X3rdPartyService::XsendDSPReadCommand (XDSP3rdPartyParameterID* id, const juce::MemoryBlock& command, int& value)
{
    if (id == nullptr)
    {
        logErrorX3rdPartyService ("X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Null param ID Send Aborted!");
        return false;
    }
    if (id->XgetTransport() != transportTCP)
    {
        logErrorX3rdPartyService ("X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Does not support NON-TCP Read. Send Aborted!");
        return false;
    }

    juce::MemoryBlock reply;
    bool noReplyBuffer = false;
    // The order matters: the value is extracted only from a reply that was received, and listeners
    // hear only of a reply the id accepted. noReplyBuffer is not evaluated here, since each
    // failure ends in the same log line.
    if (XhasTCPClient() && xreadOverTCP (id, command, reply, id->XisTCPKeepAlive(), noReplyBuffer)
        && id->XextractReadResultValue (reply, value))
    {
        xtellListeners (id, reply);
        return true;
    }
    logErrorX3rdPartyService ("X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!");
    return false;
}

bool X3rdPartyService::XsendDSPTestWriteCommand (XDSP3rdPartyParameterID* id, const juce::MemoryBlock& command)
{
    if (id == nullptr)
    {
        logErrorX3rdPartyService ("X3rdPartyService->XsendDSPTestWriteCommand: Error sending DSP Test write command. Send Aborted!");
        return false;
    }
    if (id->XgetTransport() == transportTCP)
    {
        if (! XhasTCPClient())
        {
            logErrorX3rdPartyService ("X3rdPartyService->XsendDSPTestWriteCommand: Error sending TCP DSP Test write command. null value. Send Aborted!");
            return false;
        }
        // End type 0 means that no answer is expected.
        const bool expectsReply = id->XgetEndType() != 0;
        // A reference to the id's own block, so the raw send writes the answer straight into the
        // id and empties it there on failure.
        auto& reply = id->XgetTestReplyBytes();
        if (expectsReply)
            reply.ensureSize (XTEST_REPLY_ROOM, true);
        else
            reply.reset();
        // Stored before sending, so the id holds the attempted command even when the send fails.
        // Without a TCP client this point is not reached and the old test command stays; the UDP
        // branch stores it before looking for its client.
        copyBlockX3rdPartyService (id->XgetTestCommandBytes(), command);
        if (! xtcpSendCommandAndGetReply (id->XgetIPAddress(), id->XgetPort(), false, command, reply, expectsReply,
                                          id->XgetEndByte()))
        {
            logErrorX3rdPartyService ("X3rdPartyService->XsendDSPTestWriteCommand: Error sending TCP DSP Test write command. Send Aborted!");
            return false;
        }
        return true;
    }
    if (id->XgetTransport() == transportUDP)
    {
        copyBlockX3rdPartyService (id->XgetTestCommandBytes(), command);
        if (xudp() == nullptr)
        {
            logErrorX3rdPartyService ("X3rdPartyService->XsendDSPTestWriteCommand: Error sending UDP DSP Test write command. null value. Send Aborted!");
            return false;
        }
        if (! xudpSendCommand (id->XgetIPAddress(), id->XgetPort(), command))
        {
            logErrorX3rdPartyService ("X3rdPartyService->XsendDSPTestWriteCommand: Error sending UDP DSP Test write command. Send Aborted!");
            return false;
        }
        return true;
    }
    return true;
}

bool X3rdPartyService::XsendDSPTestReadCommand (XDSP3rdPartyParameterID* id, const juce::MemoryBlock& command, int& value)
{
    if (id == nullptr)
    {
        logErrorX3rdPartyService ("X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Null param ID Send Aborted!");
        return false;
    }
    if (id->XgetTransport() != transportTCP)
    {
        logErrorX3rdPartyService ("X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Does not support NON-TCP Read. Send Aborted!");
        return false;
    }
    juce::MemoryBlock reply;
    bool noReplyBuffer = false;
    // Asked once, so that the copy, the send and the choice of log line agree. If the client is
    // released after this, xreadOverTCP finds none and fails in the ordinary way.
    const bool hasClient = XhasTCPClient();
    if (hasClient)
        copyBlockX3rdPartyService (id->XgetTestCommandBytes(), command);
    if (! hasClient || ! xreadOverTCP (id, command, reply, false, noReplyBuffer))
    {
        // Separates the cases in which no exchange was tried, for want of a client or a reply
        // pattern, from an exchange that failed.
        if (! hasClient || noReplyBuffer)
            logErrorX3rdPartyService ("X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP read command. Null value. Send Aborted!");
        else
            logErrorX3rdPartyService ("X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Send Aborted!");
        return false;
    }
    // The result is ignored on purpose of the test: a reply that does not fit the pattern is still
    // stored below and the call succeeds, so true does not prove that value was set.
    id->XextractReadResultValue (reply, value);
    copyBlockX3rdPartyService (id->XgetTestReplyBytes(), reply);
    return true;
}

bool X3rdPartyService::XcheckTCPConnection (const XDSP3rdPartyParameterID* id) const
{
    if (id == nullptr)
        return false;
    juce::uint8 address[4] {};
    if (! XUtility::XparseIPAddress (id->XgetIPAddress(), address)
        || (address[0] | address[1] | address[2] | address[3]) == 0)
        return false;
    if (id->XgetPort() < 1 || id->XgetPort() > 65535 || ! XhasTCPClient())
        return false;
    return XTCPClient::XtestConnection (id->XgetIPAddress(), id->XgetPort());
}

bool X3rdPartyService::XresetTCPConnections()
{
    // The local reference keeps the client alive for the call; without a client there is nothing
    // to reset, and the result is true as well.
    if (const auto tcp = xtcp())
        tcp->XdeactivateAllConnections();
    return true;
}

// --- listeners ------------------------------------------------------------------------------------

void X3rdPartyService::XaddListener (X3rdPartyDSPServiceListener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl (listenerLock);
    // Adding a listener twice keeps one entry, so it is told once per read and a single removal is
    // enough.
    listeners.addIfNotAlreadyThere (listener);
}

void X3rdPartyService::XremoveListener (X3rdPartyDSPServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

void X3rdPartyService::xtellListeners (const XDSP3rdPartyParameterID* id, const juce::MemoryBlock& reply) const
{
    // Under the listener lock, so that a listener removed meanwhile is not called after its removal returned.
    const juce::ScopedLock sl (listenerLock);
    // Counting down calls the newest listener first. Adding, removing and announcements from other
    // threads wait on the same lock, so a slow listener holds them all up.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XDSP3rdPartyDataUpdated (id, reply);
}
