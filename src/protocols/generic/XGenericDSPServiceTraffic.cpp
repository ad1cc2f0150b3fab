// The generic service's traffic: data the devices send, and the commands of
// the generic parameter proxies.
#include "core/util/XUtility.h"
#include "core/util/XUtilityAddress.h"
#include "net/XTCPGenericClient.h"
#include "net/XUDPClient.h"
#include "net/XUDPGenericServer.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericMessageDescription.h"
#include "protocols/generic/XGenericMessageList.h"
#include "protocols/generic/XGenericProtocolDescription.h"

namespace
{
    void logErrorGenericDSPServiceTraffic (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }

    constexpr int replyCapacity = 2048;
}

// --- received data ----------------------------------------------------------------------------------

void XGenericDSPService::XgenericMessageHandler (int transport, const juce::String& deviceIP, int port,
                                                 const juce::uint8* data, int length)
{
    // An empty message ends here, before a list is marked busy for it.
    if (data == nullptr || length <= 0)
        return;

    XGenericMessageList* list = nullptr;
    const XGenericProtocolDescription* protocol = nullptr;
    {
        // The lock covers only the lookup and the busy mark. Interpreting the data and calling the
        // listeners run without it, so that a slow listener does not hold up commands, which need
        // the same lock. From then on the busy mark keeps the list to this call.
        const juce::ScopedLock sl (mapLock);
        auto key = XmakeAddressKey (deviceIP, port);
        // A UDP message arrives with the port the socket really got, while the maps use the key of
        // the registration. For a server registered with port 0 and bound to, say, 50123, this
        // turns the key of 50123 back into the registered one.
        if (transport == 1)
            if (const auto bound = udpKeyOfBoundAddress.find (key); bound != udpKeyOfBoundAddress.end())
                key = bound->second;   // the server's port was chosen by the system
        const auto& protocols = transport == 0 ? tcpProtocols : udpProtocols;
        const auto& lists = transport == 0 ? tcpProcessing : udpProcessing;
        const auto p = protocols.find (key);
        const auto l = lists.find (key);
        // XtryMarkBusy has to stand last: a list marked first and then dropped by another test
        // would stay busy. When two messages for one list overlap, the second is lost, not queued.
        if (p == protocols.end() || l == lists.end() || l->second->XgetParameterID() == nullptr || ! l->second->XtryMarkBusy())
            return;   // unknown, not ready or busy: dropped
        protocol = p->second;
        list = l->second;
    }

    // The id belongs to the list and is used again for later messages, so the protocol's key
    // values and the sender's address are set anew before the message adds its own.
    auto* id = list->XgetParameterID();
    protocol->XfillKeyParameterValues (id);
    id->XsetDevicePhysicalID ((juce::int64) XUtilityAddress::XipAddressToUInt32 (deviceIP));

    // No early return may be added from here on: the mark is cleared only at the bottom, and a
    // list left busy drops its later messages.
    if (protocol->XisYVSpecialHandle())
    {
        xreadYVFrame (id, data, length);
    }
    else
    {
        // The first message description that fits the data wins, so list order decides when
        // several would fit. A stop request is noticed between two messages, not inside one.
        for (int i = 0; i < list->XgetNumMessages() && ! stopFlag.load(); ++i)
        {
            auto* message = list->XgetMessage (i);
            if (! message->XinterpretMessageBuffer (data, length))
                continue;
            const auto* description = message->XgetMessageDescription();
            for (int p = 0; p < description->XgetProcessProxyCount(); ++p)
            {
                const auto* proxy = description->XgetProcessProxy (p);
                juce::var value;
                if (message->XreadMessageProxyParam (proxy, id, value))
                {
                    // Called for its side effect: reading the proxy parameter can change the id's
                    // key values, and the listeners need a packed key that matches them.
                    id->XgetPackedID();
                    xtellListeners (id, value, proxy->XgetCreateProxyIfNeeded());
                }
            }
            break;
        }
    }

    const juce::ScopedLock sl (mapLock);
    list->XclearBusy();
}

// Walks a frame of tagged items. Key items change the id, number items change the pending value,
// and tag 31 reports the two together. Neither is reset after a report, so one frame can set its
// keys once and report several values, or change a single key between reports. The first byte must
// be 1 and the next two are skipped; a tag without a branch below is passed over as a single byte.
void XGenericDSPService::xreadYVFrame (XDSPGenericParameterID* id, const juce::uint8* data, int length) const
{
    if (data == nullptr || length < 1 || data[0] != 0x01 || id == nullptr)
        return;

    const auto& keys = id->XgetKeyValues();
    juce::var value;
    int position = 3;
    // Every item is read only when its bytes are all there.
    while (position < length)
    {
        const int tag = data[position++];
        const int left = length - position;
        if (tag == 2)
            break;
        if (tag >= 3 && tag <= 7)
        {
            // Tag 3 carries 4 raw bytes and tag 7 carries 8; they become the first key value.
            const int n = tag - 3 + 4;
            if (left < n)
                break;
            id->XsetKeyBytesValue (0, data + position, n);
            position += n;
        }
        else if (tag == 8)
        {
            if (left < 1)
                break;
            // The byte after tag 8 is stepped over so that it is not taken for a tag.
            ++position;
        }
        else if (tag >= 9 && tag <= 12)
        {
            if (left < 1)
                break;
            // Indexed by tag - 9. The byte is sent 32 above its value, so tag 10 followed by 37
            // gives key 4 the value 5. It is consumed even when the id has no such one-byte key,
            // which keeps the walk in step with the frame.
            static const int keyOfTag[] = { 3, 4, 1, 2 };
            const int key = keyOfTag[tag - 9];
            const auto byte = (juce::uint8) (data[position++] - 32);
            if (key < keys.XgetValueCount() && keys.XgetValueType (key) == XDeviceGenericParameterID::X_UINT8)
                id->XsetKeyUInt8Value (key, byte);
        }
        else if (tag >= 16 && tag <= 24)
        {
            // Tags 16 to 24 announce 1 to 9 base-96 digits, highest first, each sent 32 above its
            // value. Tag 18 with the bytes 33, 34, 35 gives 1 * 9216 + 2 * 96 + 3 = 9411, the same
            // form XGenericMessage writes for X_FIELD_YV_INT.
            const int n = tag - 15;
            if (left < n)
                break;
            juce::uint32 number = 0;
            for (int i = 0; i < n; ++i)
                number = number * 96u + (juce::uint32) (data[position + i] - 32);
            value = (int) number;
            position += n;
        }
        else if (tag == 31)
        {
            id->XgetPackedID();
            xtellListeners (id, value, false);
        }
    }
}

// --- commands ---------------------------------------------------------------------------------------

bool XGenericDSPService::XsendDSPUDPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* description,
                                             const XDSPGenericParameterID* parameterId,
                                             const juce::Array<const juce::var*>* proxyValues, const juce::var& value)
{
    if (parameterId == nullptr)
    {
        logErrorGenericDSPServiceTraffic ("XGenericDSPService->XsendDSPUDPCommand: Error sending DSP command. Null param ID Send Aborted!");
        return false;
    }

    const auto& ip = parameterId->XgetIPAddress();
    // The generated bytes lie inside this object, so it has to outlive the send.
    XGenericMessage message (description);
    const juce::uint8* bytes = nullptr;
    int length = 0, localPort = 0;
    std::shared_ptr<XUDPClient> udp;
    {
        // The sequence number is read, used and moved on in one step, so
        // that no two commands to one address carry the same number.
        const juce::ScopedLock sl (mapLock);
        // The shared pointer is copied so that the client stays alive after the lock is released.
        udp = udpClient;
        if (protocol != nullptr && description != nullptr)
        {
            const auto key = XmakeAddressKey (ip, protocol->XgetUDPServerPort());
            localPort = protocol->XgetLocalUDPPort();
            // A protocol that needs a server but fixes no port uses the one the system chose; it
            // goes into the message as well as into the send below.
            if (localPort == 0 && protocol->XgetNeedUDPServer() && protocol->XgetUDPServerPort() == 0)
                if (const auto bound = udpServerPorts.find (key); bound != udpServerPorts.end())
                    localPort = bound->second;
            // A new address starts at 0. This is a reference into the map that loading the message
            // moves on in place, so the load has to stay under the lock.
            int& sequence = udpSequence[key];
            if (message.XloadMessageParamID (parameterId, proxyValues, value, juce::var (localPort), sequence))
                bytes = message.XgenerateMessageBuffer (length);
        }
    }
    if (bytes == nullptr || length <= 0)
    {
        logErrorGenericDSPServiceTraffic ("XGenericDSPService->XsendDSPUDPCommand: Error preparing out Message. Aborted!");
        return false;
    }

    bool sent = false;
    {
        const juce::ScopedLock ss (serverLock);
        // The protocol cannot be null here, as without it no bytes were made. The server on the
        // local port sends if there is one; otherwise the plain client does, and is told the port.
        const auto server = localPort > 0 ? serversByPort.find (localPort) : serversByPort.end();
        if (server != serversByPort.end())
            sent = server->second->XsendMessage (ip, protocol->XgetRemotePort(), bytes, length);
        else if (udp != nullptr)
            sent = udp->XsendMessage (ip, protocol->XgetRemotePort(), localPort, bytes, length);
    }
    if (! sent)
        logErrorGenericDSPServiceTraffic ("XGenericDSPService->XsendDSPUDPCommand: Error sending DSP outGoing UDP command. Send Aborted!");
    return sent;
}

bool XGenericDSPService::XsendDSPTCPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* description,
                                             const XGenericMessageDescription* replyDescription,
                                             const XDSPGenericParameterID* parameterId,
                                             const juce::Array<const juce::var*>* proxyValues, const juce::var& value)
{
    if (parameterId == nullptr)
    {
        logErrorGenericDSPServiceTraffic ("XGenericDSPService->XsendDSPTCPCommand: Error sending DSP command. Null param ID Send Aborted!");
        return false;
    }
    auto tcp = XgetTCPClient();
    if (tcp == nullptr)
    {
        logErrorGenericDSPServiceTraffic ("XGenericDSPService->XsendDSPTCPCommand: TCP Client not started yet!");
        return false;
    }

    const auto& ip = parameterId->XgetIPAddress();
    const int remotePort = protocol != nullptr ? protocol->XgetRemotePort() : 0;
    // TCP state is filed under the remote port, where the UDP command uses the server port.
    const auto key = XmakeAddressKey (ip, remotePort);
    XGenericMessage message (description);
    const juce::uint8* bytes = nullptr;
    int length = 0;
    bool hasStartList = false;
    {
        const juce::ScopedLock sl (mapLock);
        const auto registeredProtocol = tcpProtocols.find (key);
        if (protocol == nullptr || registeredProtocol == tcpProtocols.end())
        {
            logErrorGenericDSPServiceTraffic ("XGenericDSPService->XsendDSPTCPCommand: Protocol not registered yet, skipping TCP out message!");
            return false;
        }
        // Only noted under the lock; the start messages go out after it is released. If they fail,
        // that is logged and the command is still sent.
        hasStartList = tcpStart.count (key) != 0;
        int& sequence = tcpSequence[key];
        if (description != nullptr && message.XloadMessageParamID (parameterId, proxyValues, value, juce::var(), sequence))
            bytes = message.XgenerateMessageBuffer (length);
    }
    if (bytes == nullptr || length <= 0)
    {
        logErrorGenericDSPServiceTraffic ("XGenericDSPService->XsendDSPTCPCommand: Error preparing out Message. Aborted!");
        return false;
    }

    // The start messages go only when this opens a new connection.
    if (hasStartList && ! xsendStartMessages (key, ip, protocol))
        logErrorGenericDSPServiceTraffic ("XGenericDSPService->XsendDSPReadCommand: Error sending TCP Startup message! Skipping");

    const bool closeWhenIdle = ! protocol->XgetTCPKeep();
    // Without a reply description, success means that the bytes were sent. With one, it means that
    // an answer came and fits the description.
    if (replyDescription == nullptr)
    {
        if (tcp->XsendMessage (ip, remotePort, protocol, closeWhenIdle, bytes, length))
            return true;
        logErrorGenericDSPServiceTraffic ("XGenericDSPService->XsendDSPReadCommand: Error sending DSP outGoing TCP command. Send Aborted!");
        return false;
    }

    juce::HeapBlock<juce::uint8> reply (replyCapacity, true);
    const int replyLength = tcp->XsendMessageAndGetReply (ip, remotePort, protocol, closeWhenIdle, bytes, length, reply.get());
    if (replyLength > 0)
    {
        XGenericMessage answer (replyDescription);
        if (answer.XinterpretMessageBuffer (reply.get(), replyLength))
        {
            // Reading a proxy parameter may write into the id, and the caller's is const. The copy
            // starts with the keys the command addressed, and keys set by one proxy stay for the
            // next.
            XDSPGenericParameterID copy;
            copy.XcopyFrom (parameterId);
            for (int p = 0; p < replyDescription->XgetProcessProxyCount(); ++p)
            {
                juce::var read;
                if (answer.XreadMessageProxyParam (replyDescription->XgetProcessProxy (p), &copy, read))
                {
                    copy.XgetPackedID();
                    xtellListeners (&copy, read, false);
                }
            }
            // An answer that fits counts as success even when no proxy parameter gave a value.
            return true;
        }
    }
    logErrorGenericDSPServiceTraffic ("XGenericDSPService->XsendDSPTCPCommand: Error reading back message. Aborted!");
    return false;
}
