#pragma once
#include "net/XMessageFilterListener.h"
#include "net/XServerListener.h"
#include "protocols/halvorin/XHalvorinCPUMessages.h"
#include "protocols/halvorin/XHalvorinDSPServiceListener.h"
#include "protocols/halvorin/XHalvorinDeviceServiceListener.h"
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>

class XDeviceID;
class XHalvorinDeviceID;
class XDSPParameterID;
class XDSPBernowParameterID;
class XHalvorinCPUDataLoadMessage;
class XHalvorinCPUFileLoadMessage;
class XTCPClient;
class XUDPClient;
class XUDPHalvorinServer;

// The process-wide service of the older device family ("Halvorin Network
// Service"): three UDP servers (device frames on 10002, DSP values on 10006,
// 10003), a UDP client that sends to the devices' port 10002 and a TCP client
// for requests to their port 10001.
//
//     auto* s = XHalvorinService::getInstance();   // start-up step halvorinService
//     s->XinitializeNetworkClients();
//     juce::Array<int> failed;
//     if (! s->XstartNetwork (systemDevice, failed)) ... // show the failed ports
//     s->startThread();
//     s->XsendDeviceInfoRequest();                 // devices answer with 0x800E
//     ...
//     s->XstopNetwork();  XThreadStop::XstopBounded (*s, 10000);  s->XstopNetworkClients();
//
// Frames from the devices are handled on the servers' processor threads and
// reported to the listeners, from the last registered to the first. Listener
// lists may change while the servers run: each call goes to a snapshot taken
// under the listener lock. A frame too short for the message its handler reads
// is dropped with a level-4 line. Tests build their own service with endpoints
// on 127.0.0.1 and ports the system picks.
//
// The service also answers as a PC panel of the family (XHalvorinServicePCPanel.cpp):
// a TCP server of the older-family processor type with the service as its
// listener hands it every request frame (XtcpMessageHandler). The system
// itself never creates that server.
class XHalvorinService : public juce::Thread,
                         public XServerListener,
                         public XMessageFilterListener
{
public:
    // The largest file a peer may load into the PC-panel role: a temp file of
    // a segmented transfer, and a file of one PC-data frame.
    static constexpr juce::int64 XMAX_RECEIVE_FILE_BYTES = 64 * 1024 * 1024;
    static constexpr juce::int64 XMAX_PC_DATA_FILE_BYTES = 32 * 1024 * 1024;

    // Addresses, ports and receive limits; the product's defaults.
    struct XEndpoints
    {
        juce::String bindAddress;                       // local servers; empty: every interface
        int mainPort = 10002;
        int dspPort = 10006;
        int thirdPort = 10003;
        int deviceUDPPort = 10002;                      // where the devices listen
        int deviceTCPPort = 10001;
        juce::String broadcastAddress { "255.255.255.255" };
        juce::int64 maxReceiveFileBytes = XMAX_RECEIVE_FILE_BYTES;
        juce::int64 maxPCDataFileBytes = XMAX_PC_DATA_FILE_BYTES;
    };

    // Result codes of the UDP handler (0: handled).
    static constexpr int XRESULT_NONE = -1;             // no result written (own echo, dropped frame)
    static constexpr int XRESULT_HANDLED = 0;
    static constexpr int XRESULT_REPLY_IGNORED = 128;
    static constexpr int XRESULT_DEVICE_INFO_MISMATCH = 129;
    static constexpr int XRESULT_UNKNOWN_PAYLOAD = 130;
    static constexpr int XRESULT_UNEXPECTED_COMMAND = 131;
    // Result codes of the PC-panel role, also written into its reply frames.
    static constexpr int XRESULT_TRANSFER_IN_PROGRESS = 133;   // begin while the slot's transfer runs
    static constexpr int XRESULT_NO_TRANSFER = 134;            // segment or end without a begin
    static constexpr int XRESULT_TEMP_FILE_ERROR = 135;        // temp file not deleted, opened, written or too long
    static constexpr int XRESULT_BAD_SEGMENT = 136;            // segment out of sequence or empty
    static constexpr int XRESULT_PC_FILE_ERROR = 137;          // a PC-panel file not replaced, refused name or too long

    // The one service of the process (null before the start-up objects are built).
    static XHalvorinService* getInstance();

    XHalvorinService();
    explicit XHalvorinService (XEndpoints endpoints);
    // Stops the thread, the servers and the clients.
    ~XHalvorinService() override;

    // --- life ----------------------------------------------------------------------------
    void XinitializeNetworkClients();
    // Starts the three servers; false when one could not bind, its port then in failedPorts.
    bool XstartNetwork (XHalvorinDeviceID* systemDevice, juce::Array<int>& failedPorts);
    bool XstopNetwork();
    bool XstopNetworkClients();
    void XsetHeartBeatEnabled (bool enabled) { heartBeatEnabled = enabled; }
    bool XisHeartBeatEnabled() const { return heartBeatEnabled; }

    void XaddDeviceServiceListener (XHalvorinDeviceServiceListener* listener);
    void XremoveDeviceServiceListener (XHalvorinDeviceServiceListener* listener);
    void XaddDSPServiceListener (XHalvorinDSPServiceListener* listener);
    void XremoveDSPServiceListener (XHalvorinDSPServiceListener* listener);
    // The devices that have DSP proxies (the DSP port's filter lets only theirs through).
    void XaddDSPDevice (juce::uint64 deviceId);
    void XremoveDSPDevice (juce::uint64 deviceId);
    bool XhasDSPDevice (juce::uint64 deviceId) const;

    // --- discovery and sends -----------------------------------------------------------
    bool XsendDeviceInfoRequest();
    bool xsendSystemDeviceInfo();
    bool xsendSystemHeartBeat();
    // Command 0x8037 to the device, or broadcast without one.
    bool XsendDeviceUDPTestResponse (const XDeviceID* device);
    // Each prepares the header (destination, source, transport 2, length and
    // checksum) and sends to the devices' UDP port.
    bool xudpSendCommand (const XDeviceID* device, XHalvorinMessage& message);
    bool xudpSendCommandToAllInterfaces (const XDeviceID* device, XHalvorinMessage& message);
    bool xudpSendBroadcastCommandToSpecificInterfaces (const XDeviceID* device, const juce::String& interfaceAddress,
                                                       XHalvorinMessage& message);

    // --- TCP exchanges with one device (XHalvorinServiceTCP.cpp) ---------------------------
    // Each completes the request's header (destination the device's MAC, source
    // the local interface's or zeros, transport 1, length and checksum) and
    // sends it to the device's TCP port. A reply is accepted when it is a whole
    // frame that fits the reply's own buffer, is at least as long as the reply
    // message expects, passes its checksum and carries result 0; result 20
    // (busy) is retried once after a 2000 ms pause (XClock). One level-1 line
    // per failure (busy lines at level 2) and false.
    static constexpr juce::uint8 XRESULT_DEVICE_BUSY = 20;
    static constexpr int XBUSY_RETRY_MS = 2000;

    // The reply check of every exchange over the received bytes in the reply's buffer.
    static bool XisReplyAcceptable (const XHalvorinMessage& reply, juce::uint32 received);

    bool xtcpSendCommandAndGetReply (const XDeviceID* device, XHalvorinMessage& request, XHalvorinMessage& reply);
    // An extended request (payload type 3) answered by a normal frame.
    bool xtcpSendExtendedMessageCommandAndGetReply (const XDeviceID* device, XHalvorinMessage& request, XHalvorinMessage& reply);
    // The reply goes into a 26-byte command message of its own and is dropped after its checks.
    bool xtcpSendCommand (const XDeviceID* device, XHalvorinMessage& request);
    // Sends only.
    bool xtcpSendCommandWithNoReply (const XDeviceID* device, XHalvorinMessage& request);
    // An action message (command, 0, 0) with its action byte; the reply a command message.
    bool xtcpSendSimpleCPUActionCommandMessage (const XDeviceID* device, juce::uint16 command, juce::uint8 action);
    // A command message (0x0049, 0, 0).
    bool xtcpSendSimpleCPUCommandMessage (const XDeviceID* device);

    // --- segment sequences (XHalvorinServiceSequences.cpp) -----------------------------------
    // A block moves in numbered segments between a begin and an end command.
    // Load: the data message (its first two words W0, W1 loaded) is each
    // segment's request. Read: a command message (W0, W1, i) asks for segment i
    // and the data message takes the answer; its last, shorter segment (every
    // segment with fitReplyPerSegment) is read into a buffer of its exact size.
    // Progress goes to every device listener per segment: (i == 0,
    // i == count - 1, the UI text, i / (count - 1); 1.0 for a single segment).
    // A failure stops at once, without the end command.
    enum XSequenceKind { XSEQUENCE_READ = 0, XSEQUENCE_LOAD = 1 };
    static constexpr juce::uint32 XCURRENT_VALUES_SIZE = 20992;     // preset 70

    bool xtcpSendCommandSequenceAndGetReply (const XDeviceID* device, int kind, juce::uint16 beginCommand,
                                             juce::uint16 endCommand, juce::uint16 segmentLength,
                                             XHalvorinCPUDataLoadMessage& dataMessage, juce::uint8* buffer,
                                             juce::uint32 totalSize, bool fitReplyPerSegment, int progressTextId);
    // Begin 0x003D with path (120 bytes), hash (32) and size; 4096-byte segments; end 0x0041.
    bool xtcpSendFileLoadCommandSequenceAndGetReply (const XDeviceID* device, const juce::String& fileName,
                                                     const juce::String& fileHash, XHalvorinCPUFileLoadMessage& dataMessage,
                                                     const juce::uint8* buffer, juce::uint32 totalSize);

    bool XloadNetlistToDevice (const XDeviceID* device, const juce::uint8* buffer, juce::uint32 size);
    bool XreadNetlistFromDevice (const XDeviceID* device, juce::uint8* buffer, juce::uint32 size);
    bool XloadSchematicToDevice (const XDeviceID* device, const juce::uint8* buffer, juce::uint32 size);
    bool XreadSchematicFromDevice (const XDeviceID* device, juce::uint8* buffer, juce::uint32 size);
    bool XloadPresetToDevice (const XDeviceID* device, juce::uint16 preset, const juce::uint8* buffer, juce::uint32 size);
    bool XreadPresetFromDevice (const XDeviceID* device, juce::uint16 preset, juce::uint8* buffer, juce::uint32 size);
    // buffer holds XCURRENT_VALUES_SIZE bytes.
    bool XreadCurrentValueFromDevice (const XDeviceID* device, juce::uint8* buffer);
    bool XloadMiniPanelConfigToDevice (const XDeviceID* device, const juce::uint8* buffer, juce::uint32 size);
    bool XreadMiniPanelConfigFromDevice (const XDeviceID* device, juce::uint8* buffer, juce::uint32 size);
    bool Xload3rdPartyConfigToDevice (const XDeviceID* device, const juce::uint8* buffer, juce::uint32 size);
    bool Xread3rdPartyConfigFromDevice (const XDeviceID* device, juce::uint8* buffer, juce::uint32 size);
    bool XloadZipFirmwareToDevice (const XDeviceID* device, const juce::uint8* buffer, juce::uint32 size, juce::uint16 segmentLength);
    bool XreadZipFirmwareFromDevice (const XDeviceID* device, juce::uint8* buffer, juce::uint32 size, juce::uint16 segmentLength);
    bool XloadFirmwareToDevice (const XDeviceID* device, const juce::uint8* buffer, juce::uint32 size, juce::uint16 segmentLength);
    bool XreadFirmwareFromDevice (const XDeviceID* device, juce::uint8* buffer, juce::uint32 size, juce::uint16 segmentLength);
    bool XloadFileToDevice (const XDeviceID* device, const juce::String& fileName, const juce::String& fileHash,
                            const juce::uint8* buffer, juce::uint32 size);

    // --- DSP commands (XHalvorinServiceDSP.cpp) ------------------------------------------------
    // One parameter written; the device acknowledges with a 20-byte frame.
    bool XsendDSPWriteCommand (const XDeviceID* device, const XDSPParameterID* parameterId, juce::int32 value);
    // One parameter read: the returned address into parameterId, the value into
    // value, and every DSP listener told (last added first). On failure value
    // is left as it was.
    bool XsendDSPReadCommand (const XDeviceID* device, XDSPParameterID* parameterId, juce::int32& value);
    // The frame of the command as lower-case hex, each byte two digits and a
    // blank; empty without a device.
    void XobtainDSPReadCommandString (const XDeviceID* device, const XDSPParameterID* parameterId, juce::String& text);
    void XobtainDSPWriteCommandString (const XDeviceID* device, const XDSPParameterID* parameterId, juce::int32 value,
                                       juce::String& text);
    // Many parameters read, 70 per exchange; only the maker's parameter ids
    // count, others are skipped. Every returned value goes to the DSP
    // listeners. False for an empty list or a failed exchange.
    bool XsendDSPReadCommand (const XDeviceID* device, const juce::Array<XDSPParameterID*>& parameters);

    // --- device requests (XHalvorinServiceRequests.cpp) -----------------------------------
    // Each sends one request over TCP (UDP where said) and checks the reply;
    // a missing client or a failed exchange logs the request's line, false.
    // Text fields take the text's UTF-8 bytes, at most the field, zero-filled.
    // Reads fill their outputs only from an accepted reply.
    bool XsendRemoteResetRequest (const XDeviceID* device, bool alsoUDP);
    bool XsendDevicePasswordChangeRequest (const XDeviceID* device, const juce::String& password);
    bool XsendDeviceNameChangeRequest (const XDeviceID* device, const juce::String& name);
    // The device's own interface, then its first and second audio-network
    // interface; a null address leaves its 4 bytes zero.
    bool XsendDeviceEthernetSetupRequest (const XDeviceID* device,
                                          const juce::uint8* ip, const juce::uint8* gateway, const juce::uint8* mask, juce::uint8 dhcp,
                                          const juce::uint8* ip1, const juce::uint8* gateway1, const juce::uint8* mask1, juce::uint8 dhcp1,
                                          const juce::uint8* ip2, const juce::uint8* gateway2, const juce::uint8* mask2, juce::uint8 dhcp2);
    // 70 bytes, one per preset.
    bool XloadPresetMaskToDevice (const XDeviceID* device, const juce::uint8* mask);
    bool XsendNetlistInfoRequest (const XDeviceID* device, juce::uint32& size, juce::String& hash);
    bool XloadNetlistInfoToDevice (const XDeviceID* device, juce::uint32 size, const juce::String& hash);
    bool XsendSchematicInfoRequest (const XDeviceID* device, juce::uint32& size, juce::String& hash);
    bool XloadSchematicInfoToDevice (const XDeviceID* device, juce::uint32 size, const juce::String& hash);
    bool XsendDeviceNetlistRunRequest (const XDeviceID* device);
    // Sent without waiting for a reply.
    bool XsendDeviceFirmwareUpgradeRunRequest (const XDeviceID* device);
    bool XsendDeviceAction2ARequest (const XDeviceID* device, juce::uint8 action);
    bool XsendDeviceAction0DRequest (const XDeviceID* device, juce::uint8 action);
    // Action 1 of 0x0050, after a design push.
    bool XsendDeviceInitializeRequest (const XDeviceID* device);
    bool XsendDevicePresetRecallRequest (const XDeviceID* device, juce::uint16 preset);
    bool XsendDeviceCommand36Request (const XDeviceID* device);
    bool XsendDeviceCommand49Request (const XDeviceID* device);
    bool XreadFileInfoFromDevice (const XDeviceID* device, const juce::String& name, juce::String& hash, juce::uint32& size);
    bool XloadRTClockToDevice (const XDeviceID* device, const juce::String& time);
    bool XreadDeviceRTClock (const XDeviceID* device, juce::String& time);
    bool XsendDeviceSiteManagerConfigReloadRequest (const XDeviceID* device);
    bool XsendDeviceSiteManagerClearConfigRequest (const XDeviceID* device);
    // Four zero bytes without an address.
    bool XloadDNSIPToDevice (const XDeviceID* device, const juce::uint8* dnsServer);
    bool XloadTimeZoneToDevice (const XDeviceID* device, const juce::String& timeZone, juce::uint8 ntpOn);
    // dnsServer takes 4 bytes (nothing for null).
    bool XreadDeviceKestumInfo (const XDeviceID* device, juce::uint8* dnsServer, juce::String& timeZone, bool& ntpOn,
                                juce::String& text1, juce::String& text2, juce::String& text3,
                                juce::String& text4, juce::String& text5, juce::String& text6);
    // Whole files to a PC or touch panel in one extended frame each.
    bool XloadPCPanelConfigToDevice (const XDeviceID* device, const juce::String& name, const juce::uint8* data, juce::uint32 size);
    bool XloadPCImageFileToDevice (const XDeviceID* device, const juce::String& name, const juce::uint8* data, juce::uint32 size);
    bool XloadAndroidFirmwareToDevice (const XDeviceID* device, const juce::String& name, const juce::uint8* data, juce::uint32 size);
    // Command 0x0037 over UDP to the device (broadcast without one): through
    // every listed interface, or through the one given. False only without a UDP client.
    bool XperformUdpTest (const XDeviceID* device);
    bool XperformUdpTest (const XDeviceID* device, const juce::String& interfaceAddress);
    // Status, text and hash of presets 0 to 69 in 7 exchanges of ten; the
    // arrays grow to 70 entries. A failure stops at once (presets read so far stay filled).
    bool XsendPresetInfoRequest (const XDeviceID* device, juce::Array<juce::uint8>& statuses, juce::StringArray& texts,
                                 juce::StringArray& hashes);

    // --- received frames ----------------------------------------------------------------
    // One frame of length bytes (N + 2); the result code, XRESULT_NONE when none.
    int XhandleUDPFrame (juce::uint8* data, int length);

    // --- PC-panel role (XHalvorinServicePCPanel.cpp) --------------------------------------
    // Receive slots of the segmented transfers a peer loads, by kind; each
    // writes the temp file XHALVORIN_RECEIVE_FILE_NAMES[slot] in the data folder.
    enum XReceiveSlot { XSLOT_NETLIST = 0, XSLOT_SCHEMATIC, XSLOT_FIRMWARE, XSLOT_PRESET, XSLOT_FILE, XSLOT_MINI_PANEL,
                        XNUM_RECEIVE_SLOTS };
    enum XBulkAction { XBULK_BEGIN = 0, XBULK_SEGMENT = 1, XBULK_END = 2 };

    // One request frame as a TCP server hands it on: data holds the whole
    // frame (length = N, or L for an extended one, the buffer at least
    // length + 2 bytes). The reply frame goes into reply, whose capacity
    // replyLength gives on entry; replyLength then holds the bytes to send
    // back (0: none). Returns the result code (XRESULT_NONE for a frame too
    // short for the message its handler reads, dropped with a level-4 line).
    int XhandleTCPFrame (juce::uint8* data, int length, juce::uint8* reply, int& replyLength);
    // Whether a peer's name can name a file of the data folder: not empty,
    // not "." or "..", no separator ("/", "\\", ":") and no control character.
    static bool XisPlainFileName (const juce::String& name);
    // Whether the slot's transfer is in progress, and its expected sequence.
    bool XisReceiveInProgress (int slot) const;
    juce::uint16 XgetExpectedSequence (int slot) const;

    // XServerListener
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int connectionId, juce::MemoryBlock& data, int length,
                             juce::MemoryBlock& reply, int& replyLength, bool& handled) override;
    void XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled) override;
    // XMessageFilterListener
    void XfilterMessage (int source, const void* data, int length, bool& drop) override;

    // juce::Thread: the heartbeat loop (only sleeps while the heartbeat is off).
    void run() override;

    // --- state for callers and tests ----------------------------------------------------------
    // The ports the servers are bound to (0 when not running).
    int XgetMainPort() const;
    int XgetDSPPort() const;
    int XgetThirdPort() const;
    bool XhasNetworkClients() const;
    const XEndpoints& XgetEndpoints() const { return endpoints; }
    XTCPClient* XgetTCPClient() const;

private:
    int xhandleUDPCPUMessage (juce::uint8* data, int length);
    void xhandleDSPValue (juce::uint8* data, int length, juce::uint64 deviceId);
    // The entries of a multi frame of length bytes (N + 2) to the DSP
    // listeners when one of them has proxies for the device; the last entry
    // decoded into last (left as it was when none). handler begins the lines.
    void xhandleDSPMultiValues (juce::uint8* data, int length, juce::uint64 deviceId,
                                const char* handler = "XudpMessageHandler", XDSPBernowParameterID* last = nullptr);

    // PC-panel role; length is N (L), the bytes hold length + 2.
    int xhandleTCPCPUMessage (juce::uint8* data, int length, juce::uint8* reply, int& replyLength);
    int xhandleTCPPCConfigMessage (juce::uint8* data, int length, juce::uint8* reply, int& replyLength);
    int xhandleTCPDSPWriteMessage (juce::uint8* data, int length, juce::uint8* reply, int& replyLength);
    int xhandleTCPDSPMultiWriteMessage (juce::uint8* data, int length, juce::uint8* reply, int& replyLength);
    int xhandleBulkDataLoadMessage (int slot, int action, XHalvorinCPUDataLoadMessage& message);
    // The name request: the system device renamed and its file saved, under
    // the system-device lock; false when the file could not be saved.
    bool xsetSystemDeviceName (const juce::String& name);
    // Writes a PC-data file of the data folder through a temporary file; false when it was not replaced.
    bool xreplacePCDataFile (const juce::String& fileName, const juce::uint8* bytes, juce::uint32 size);

    // One slot of the segmented transfers a peer loads (see XNUM_RECEIVE_SLOTS).
    struct XReceiveState
    {
        mutable std::mutex lock;                        // the fields below, one transfer step at a time
        bool inProgress = false;
        std::unique_ptr<juce::FileOutputStream> stream;
        juce::uint16 expectedSequence = 0;
        juce::File file;
    };
    // Ends the slot's transfer (lock held): no stream, not in progress, sequence 0.
    static void xclearSlot (XReceiveState& slot);

    // Destination, source, transport and completion; false when it cannot be completed.
    bool xprepareHeader (const XDeviceID* device, XHalvorinMessage& message) const;
    juce::String xdestinationOf (const XDeviceID* device) const;
    std::shared_ptr<XUDPClient> xudpClient() const;
    std::shared_ptr<XTCPClient> xtcpClient() const;
    // Completes a TCP request; the bytes to send in length (N + 2 or L + 2), false when it cannot be completed.
    static bool xcompleteTCPHeader (const XDeviceID& device, XHalvorinMessage& request, bool extended, juce::uint32& length);
    // Sends a completed frame and checks the reply (busy retried once); prefix begins each log line.
    bool xexchange (const juce::String& prefix, const XDeviceID& device, const juce::uint8* frame, juce::uint32 length,
                    XHalvorinMessage& reply, const char* writeError);
    void xreportProgress (const XDeviceID& device, int segment, int count, int textId);
    void xreportDSPValue (juce::uint64 deviceId, XDSPParameterID* parameterId, juce::int32 value);
    // An exchange with the request's own failure line when there is no client or it fails.
    bool xrequest (const char* operation, const char* failure, const XDeviceID* device, XHalvorinMessage& request,
                   XHalvorinMessage& reply);
    bool xloadPCData (const char* operation, const char* failure, juce::uint16 command, const XDeviceID* device,
                      const juce::String& name, const juce::uint8* data, juce::uint32 size);
    juce::Array<XHalvorinDeviceServiceListener*> xdeviceListeners() const;
    juce::Array<XHalvorinDSPServiceListener*> xdspListeners() const;
    XUDPHalvorinServer* xstartServer (int port, bool filtered, juce::Array<int>& failedPorts, bool& allBound);
    void xstopServer (std::unique_ptr<XUDPHalvorinServer>& server);

    const XEndpoints endpoints;

    std::atomic<XHalvorinDeviceID*> systemDevice { nullptr };
    std::atomic<bool> heartBeatEnabled { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> pcPanelServerEnabled { false };
    std::atomic<bool> answerDeviceInfoRequests { false };

    mutable juce::CriticalSection clientLock;          // swaps of the two client pointers
    std::shared_ptr<XTCPClient> tcpClient;
    std::shared_ptr<XUDPClient> udpClient;

    mutable juce::CriticalSection serverLock;          // the three server pointers
    std::unique_ptr<XUDPHalvorinServer> mainServer;
    std::unique_ptr<XUDPHalvorinServer> dspServer;
    std::unique_ptr<XUDPHalvorinServer> thirdServer;

    mutable juce::CriticalSection listenerLock;        // both listener arrays
    juce::Array<XHalvorinDeviceServiceListener*> deviceListeners;
    juce::Array<XHalvorinDSPServiceListener*> dspListeners;

    mutable juce::CriticalSection serviceLock;         // the DSP device set
    std::set<juce::uint64> dspDevices;

    std::array<XReceiveState, XNUM_RECEIVE_SLOTS> receiveSlots;
    std::mutex pcDataLock;                             // one PC-data file replaced at a time

    juce::CriticalSection messageLock;                 // the two messages below
    XHalvorinCPUCommandMessage heartBeatMessage;
    XHalvorinCPUDeviceInfoMessage systemDeviceInfo;
    juce::int32 lastHeartBeatStatus = 0;

    JUCE_DECLARE_NON_COPYABLE (XHalvorinService)
};
