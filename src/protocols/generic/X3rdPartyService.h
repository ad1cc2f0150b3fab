#pragma once
#include "core/Juce.h"
#include <atomic>
#include <memory>

class XDSP3rdPartyParameterID;
class X3rdPartyDSPServiceListener;
class XTCPClient;
class XUDPClient;

// The process-wide service of the raw 3rd-party commands ("3rd Party Network
// Service"): the byte strings that 3rd-party parameter ids hold are written to
// their devices over TCP or UDP, read back over TCP, and tried out by the
// 3rd-party test screens. Its thread does no work of its own; every send runs
// on the caller's thread (parameter proxies, test processors) and shares the
// two pooled clients, which guard their connection tables themselves.
//
//     service->XprepareNetwork(); service->XsetStopFlag (false); service->startThread();
//     service->XsendDSPWriteCommand (id, bytes);
//     ...
//     service->XsetStopFlag (true); XThreadStop::XstopBounded (*service, 10000); service->XreleaseNetwork();
//
// A read whose reply matches the id's reply pattern is announced to the
// listeners (the DSP proxy manager) on the reading thread, from the most
// recently added listener to the first. A listener may not add or remove
// listeners from inside the call; a listener removed while a read announces
// is not called after XremoveListener returned.
//
// Every failure is one ERROR line and a false result; nothing is retried.
class X3rdPartyService : public juce::Thread
{
public:
    static constexpr int XIDLE_STEP_MS = 1000;
    // Connections used with close-after-use end at the first tick past this.
    static constexpr int XTCP_IDLE_TIMEOUT_MS = 100;
    // The reply room of a test write that expects an answer.
    static constexpr int XTEST_REPLY_ROOM = 100;

    static X3rdPartyService* getInstance();

    X3rdPartyService();
    ~X3rdPartyService() override;

    // Releases the network first, then makes and starts the TCP client (idle
    // time-out 100 ms) and the UDP client (local port chosen by the system);
    // both register with the network timer manager. True.
    bool XprepareNetwork();
    // Stops and deletes both clients (waiting for sends in progress); true.
    bool XreleaseNetwork();
    bool XisNetworkPrepared() const;
    bool XhasTCPClient() const;

    // The TCP client's counted reply limit (55,000 ms in 20 ms polls unless
    // set); applied to the client made by the next XprepareNetwork.
    void XsetReplyTimeout (int milliseconds) { replyTimeoutMs = milliseconds; }

    // Setting the flag also wakes the idle wait.
    void XsetStopFlag (bool stop);
    bool XgetStopFlag() const { return stopFlag.load(); }

    // Clears the stop flag, then idles in 1000 ms waits.
    void run() override;

    // --- raw sends -----------------------------------------------------------------------------
    // Sends the command and reads a reply of up to reply.getSize() bytes
    // (none when 0), flushing old input first and, with stopAtEndByte,
    // ending at the first end byte. The reply is resized to what arrived
    // (a reply cut short by the poll limit included); false with the reply
    // emptied when there is no client, no connection or the send failed.
    bool xtcpSendCommandAndGetReply (const juce::String& ip, int port, bool keepConnection,
                                     const juce::MemoryBlock& command, juce::MemoryBlock& reply,
                                     bool stopAtEndByte, juce::uint8 endByte);
    // One datagram from the UDP client's local port.
    bool xudpSendCommand (const juce::String& ip, int port, const juce::MemoryBlock& command);

    // --- parameter commands ----------------------------------------------------------------------
    // Over TCP (keep connection from TCP_KEEP, nothing read) or UDP.
    bool XsendDSPWriteCommand (XDSP3rdPartyParameterID* id, const juce::MemoryBlock& command);
    // Over TCP only: the reply sized by the id's reply pattern, checked
    // against it; on a match the listeners are told and value holds the
    // reply's value.
    bool XsendDSPReadCommand (XDSP3rdPartyParameterID* id, const juce::MemoryBlock& command, int& value);
    // The command becomes the id's test command. Over TCP without keeping
    // the connection: with an end type the test reply gets at least 100
    // bytes of room and ends at the end byte, without one nothing is read
    // and it is left empty. Over UDP the datagram; another transport sends
    // nothing and passes.
    bool XsendDSPTestWriteCommand (XDSP3rdPartyParameterID* id, const juce::MemoryBlock& command);
    // As the read, without keeping the connection: command and reply are
    // kept as the id's test bytes, the value is taken without checking it
    // and no listener is told.
    bool XsendDSPTestReadCommand (XDSP3rdPartyParameterID* id, const juce::MemoryBlock& command, int& value);

    // True when the id holds a dotted IPv4 address other than 0.0.0.0 and a
    // port from 1 to 65535, the TCP client exists and a plain connection to
    // them opens (closed again at once); nothing is tried otherwise.
    bool XcheckTCPConnection (const XDSP3rdPartyParameterID* id) const;
    // Marks every pooled TCP connection inactive, so that the next send
    // connects afresh; true.
    bool XresetTCPConnections();

    // --- listeners ----------------------------------------------------------------------------
    void XaddListener (X3rdPartyDSPServiceListener* listener);
    void XremoveListener (X3rdPartyDSPServiceListener* listener);

    // The pooled TCP client, or null (tests drive its tick and count its connections).
    std::shared_ptr<XTCPClient> XgetTCPClient() const { return xtcp(); }

private:
    std::shared_ptr<XTCPClient> xtcp() const;
    std::shared_ptr<XUDPClient> xudp() const;
    void xtellListeners (const XDSP3rdPartyParameterID* id, const juce::MemoryBlock& reply) const;
    bool xreadOverTCP (XDSP3rdPartyParameterID* id, const juce::MemoryBlock& command, juce::MemoryBlock& reply,
                       bool keepConnection, bool& noReplyBuffer);

    std::atomic<bool> stopFlag { false };
    std::atomic<int> replyTimeoutMs { -1 };

    // The two client references: taken out under the lock, used without it
    // (a send in progress keeps its client alive; the release waits for it).
    mutable juce::CriticalSection clientLock;
    std::shared_ptr<XTCPClient> tcpClient;
    std::shared_ptr<XUDPClient> udpClient;

    mutable juce::CriticalSection listenerLock;   // held while listeners are called
    juce::Array<X3rdPartyDSPServiceListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (X3rdPartyService)
};
