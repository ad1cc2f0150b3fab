#pragma once
#include "core/Juce.h"
#include "net/XDorvanProtocolListener.h"
#include "net/XMessageFilterListener.h"
#include "net/XServerListener.h"
#include "protocols/dorvan/XDorvanNumericMessage.h"
#include "protocols/dorvan/XDorvanServiceListeners.h"
#include "protocols/dorvan/XDorvanStringMessage.h"
#include <atomic>
#include <memory>
#include <vector>

class XDeviceID;
class XDSPParameterID;
class XDorvanDeviceID;
class XHalvorinDeviceID;
class XTCPDorvanClient;
class XUDPClient;
class XUDPDorvanServer;

// The process-wide service of the current device family: devices announce
// themselves by "HeartBeat" datagrams on the family's UDP port; the service
// reads a new device's information over TCP ("DevInfo"), reports devices to
// the device listeners, opens each device's update connection with its
// subscriptions and hands pushed values to the DSP listeners. Requests go on
// the device's control connection (one at a time, the next frame is the
// reply), subscriptions and asynchronous commands on its update connection.
//
//     auto* service = XDorvanService::getInstance();
//     service->XcreateNetworkClients();
//     juce::Array<int> failed;
//     if (service->XstartNetwork (systemRecord, failed)) service->startThread();
//     ...
//     service->XstopNetwork(); XThreadStop::XstopBounded (*service, 10000); service->XdeleteNetworkClients();
//
// The listener lists are guarded: the console adds listeners while the servers
// already run. A list is copied under its lock and the copy is called, in the
// lists' order (last added first where stated), without the lock held.
//
// Lock order: a request connection's lock -> the service (a keep-alive answer)
// -> the update client's lock. The service holds none of its own locks while
// it calls a client or a listener.
class XDorvanService : public juce::Thread,
                       public XServerListener,
                       public XDorvanProtocolListener,
                       public XMessageFilterListener
{
public:
    // Where the service listens and sends; tests give their own.
    struct XEndpoints
    {
        int udpPort = 19153;
        juce::String udpBindAddress;                   // empty: every interface
        juce::String broadcastAddress = "255.255.255.255";
        int broadcastPort = 19153;
        int keepAlivePort = 19150;                     // the control port whose keep-alive answers count
        int replyTimeoutMs = 55000;                    // the control client's counted reply silence
        int wanControlPort = 19150;                    // the control port of devices reached by address
    };

    static constexpr juce::uint64 XNO_UPDATE_CHECK_ID = 99;
    static constexpr juce::int32 XSTATUS_NO_UPDATE_BIT = 0x20;
    static constexpr int XREPLY_BLOCK_BYTES = 1024;

    XDorvanService();
    explicit XDorvanService (XEndpoints endpoints);
    ~XDorvanService() override;

    static XDorvanService* getInstance();

    // --- life cycle ---------------------------------------------------------------------------
    bool XcreateNetworkClients();
    bool XdeleteNetworkClients();
    bool XstartNetwork (const XHalvorinDeviceID* systemRecord, juce::Array<int>& failedPorts);
    bool XstopNetwork();
    void run() override;

    bool XisNetworkRunning() const { return networkRunning.load(); }
    void XsetNetworkRunning (bool running) { networkRunning = running; }
    const juce::String& XgetOwnMACText() const { return ownMAC; }
    bool XisResetInProgress() const { return resetInProgress.load(); }
    // Off after construction; the console turns it on before it starts the
    // service. While on, the DSP proxies read current values even of devices
    // without parameter proxies.
    void XsetReadAllFlag (bool on) { readAll = on; }
    bool XgetReadAllFlag() const { return readAll.load(); }

    // --- listeners ----------------------------------------------------------------------------
    void XaddDeviceServiceListener (XDorvanDeviceServiceListener* listener);
    void XremoveDeviceServiceListener (XDorvanDeviceServiceListener* listener);
    void XaddDSPServiceListener (XDorvanDSPServiceListener* listener);
    void XremoveDSPServiceListener (XDorvanDSPServiceListener* listener);
    void XaddControlCommandListener (XDorvanControlCommandListener* listener);
    void XremoveControlCommandListener (XDorvanControlCommandListener* listener);

    // --- UDP ----------------------------------------------------------------------------------
    void XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled) override;
    bool xudpSendBroadcastCommandToAllInterfaces (XDorvanMessage& message);

    // --- device information -------------------------------------------------------------------
    // A reply to a read a proxy asked for, into the caller's record; reported
    // (slot 6 with true, true) only when it comes from the expected device.
    bool XprocessDeviceInfoMessage (XDorvanMessage& reply, juce::uint64 expectedID, XDorvanDeviceID& record);

    // --- TCP exchanges ------------------------------------------------------------------------
    bool xtcpSendControlCommandAndGetReply (const XDeviceID* device, XDorvanMessage& message,
                                            juce::MemoryBlock& reply, int& replyLength);
    bool xtcpSendControlCommandNoReply (const XDeviceID* device, XDorvanMessage& message);
    bool xtcpSendAysncCommand (const XDeviceID* device, XDorvanMessage& message);
    bool xcheckAndCreateUpdateTCPConnection (juce::uint64 id, const juce::String& ip, int updatePort);
    bool xunscribeAllforUpdateTCPConnection (juce::uint64 id, const juce::String& ip, int updatePort);

    void XdorvanMessageHandler (juce::int64 deviceID, const juce::String& host, int port,
                                juce::MemoryBlock& frame, int length) override;

    // --- one-segment senders ------------------------------------------------------------------
    bool XsendTCPCommand (const XDeviceID* device, const juce::String& name, const juce::String& value);
    bool XsendTCPCommandNoReply (const XDeviceID* device, const juce::String& name, const juce::String& value);
    bool XsendTCPStringCommand (const XDeviceID* device, int command, const juce::String& name, const juce::String& value);
    bool XsendTCPStringCommandNoReply (const XDeviceID* device, int command, const juce::String& name, const juce::String& value);
    bool XsendTCPMultiSegmentStringCommand (const XDeviceID* device, const juce::StringArray& names, const juce::StringArray& values);
    bool XsendTCPBinaryCommand (const XDeviceID* device, int command, const juce::String& name, const void* bytes, int length);
    bool XsendTCPBinaryCommandNoReply (const XDeviceID* device, const juce::String& name, const void* bytes, int length);

    // --- parameter subscriptions and reads ----------------------------------------------------
    static constexpr int XDSP_READ_BATCH = 20;
    static constexpr int XDSP_BATCH_PAUSE_MS = 20;

    bool XsendDSPSubscriptionMessage (const XDeviceID* device, const juce::Array<const juce::String*>& paths);
    bool XsendDSPUnsubscriptionMessage (const XDeviceID* device, const juce::Array<const juce::String*>& paths);
    bool XsendCTLRead (const XDeviceID* device, const juce::String& path, juce::int64 pathHash, juce::String& value);
    bool XsendDSPRead (const XDeviceID* device, const juce::String& path, juce::int64 pathHash, juce::int32& value);
    bool XsendCTLWrite (const XDeviceID* device, const juce::String& path, const juce::String& value);
    bool XsendDSPWrite (const XDeviceID* device, const juce::String& path, juce::int32 value);
    static void XgenerateDSPReadMessage (const juce::String& path, juce::String& text);
    static void XgenerateDSPWriteMessage (const juce::String& path, juce::int32 value, juce::String& text);
    bool XsendDeviceCTLMultipleRead (const XDeviceID* device, const juce::Array<XDSPParameterID*>& parameters);
    bool XsendDeviceDSPMultipleRead (const XDeviceID* device, const juce::Array<XDSPParameterID*>& parameters);

    // --- device status reads ------------------------------------------------------------------
    bool XreadDeviceAmpInfo (const XDeviceID* device, juce::String& micName, juce::String& ch1Name, juce::String& ch2Name,
                             juce::String& ch3Name, juce::String& ch4Name, juce::int32& inStatus, juce::int32& out1Status,
                             juce::int32& out2Status, juce::int32& out3Status, juce::int32& out4Status, juce::int32& ch1Test,
                             juce::int32& ch2Test, juce::int32& ch3Test, juce::int32& ch4Test, juce::int32& testTone,
                             juce::int32& testVolume, juce::int32& startTest);
    bool XreadDeviceUSBInfo (const XDeviceID* device, bool& enabled, juce::String& name, juce::int32& id);
    bool XreadDeviceBluetoothInfo (const XDeviceID* device, bool& enabled, juce::String& broadcastName, bool& pairing,
                                   bool& led, juce::int32& connectionMode, juce::int32& supportedProfile, bool& pin,
                                   juce::String& pinCode);
    bool XreadDeviceResourceInfo (const XDeviceID* device, juce::int32& temperature, juce::int32& programCore1,
                                  juce::int32& dataCore1, juce::int32& externalCore1, juce::int32& programCore2,
                                  juce::int32& dataCore2, juce::int32& externalCore2, juce::int32& dspWriteErrors);
    bool XreadDeviceConfigInfo (const XDeviceID* device, juce::String& projectID, juce::String& netlistHash,
                                juce::int32& netlistSize, juce::String& schematicHash, juce::int32& schematicSize);

    // --- file transfer -------------------------------------------------------------------------
    static constexpr int XFILE_CHUNK_BYTES = 1048576;
    static constexpr int XNUM_PRESETS = 200;

    bool XloadDeviceFile (const XDeviceID* device, const juce::String& path, const void* data, juce::int32 size);
    bool XreadDeviceFile (const XDeviceID* device, const juce::String& path, void* destination, juce::int32 size);
    bool XreadDeviceFileInfo (const XDeviceID* device, const juce::String& path, juce::int32& size, juce::String& hash);
    bool XdeleteDeviceFile (const XDeviceID* device, const juce::String& path);
    bool XloadDevicePreset (const XDeviceID* device, juce::uint16 preset, const void* data, juce::int32 size);
    bool XloadDeviceCardConfig (const XDeviceID* device, const void* data, juce::int32 size);
    bool XloadDevice3rdPartyConfig (const XDeviceID* device, const void* data, juce::int32 size);
    bool XloadDeviceGroupID (const XDeviceID* device, const void* data, juce::int32 size);
    bool XloadDeviceSchematic (const XDeviceID* device, const void* data, juce::int32 size);
    bool XloadDeviceNetlist (const XDeviceID* device, const void* data, juce::int32 size);
    // The segment name of one chunk: the path, then "[start end total]".
    static juce::String XgetChunkName (const juce::String& path, juce::int64 start, juce::int64 end, juce::int64 total);

    // --- device data reads --------------------------------------------------------------------
    bool XperformUdpTestOnInterface (const XDeviceID* device, const juce::String& interfaceAddress);
    bool XperformUdpTest (const XDeviceID* device);
    bool XperformTcpTest (const XDeviceID* device);
    bool XreadDeviceControllerInfo (const XDeviceID* device, const juce::String& path, bool& enabled, juce::String& hash);
    bool XreadDeviceSchedulerInfo (const XDeviceID* device, const juce::String& path, bool& enabled, juce::String& hash);
    bool XreadDeviceRTClock (const XDeviceID* device, juce::String& clock);
    bool XreadDeviceCurrentDSPValue (const XDeviceID* device, void* buffer, juce::int32& byteCount);
    bool XreadDevice3rdPartyConfig (const XDeviceID* device, void* buffer, juce::int32 size);
    bool XreadDevicePresetData (const XDeviceID* device, juce::uint16 preset, void* buffer, juce::int32 size);
    bool XreadDeviceSchematic (const XDeviceID* device, void* buffer, juce::int32 size);
    bool XreadDeviceNetlist (const XDeviceID* device, void* buffer, juce::int32 size);
    bool XreadDevicePresetInfo (const XDeviceID* device, juce::uint8* presence, juce::int32* sizes,
                                juce::String* names, juce::String* hashes);
    // Decodes a preset table into the four 200-entry arrays (set to "no preset" first).
    static void XdecodePresetTable (const void* bytes, int length, juce::uint8* presence, juce::int32* sizes,
                                    juce::String* names, juce::String* hashes);

    // --- device setting commands --------------------------------------------------------------
    bool XsetDeviceName (const XDeviceID* device, const juce::String& name);
    bool XsetDevicePassword (const XDeviceID* device, const juce::String& password);
    bool XsetDeviceFlash (const XDeviceID* device, bool on);
    bool XsetDeviceCurrentPreset (const XDeviceID* device, juce::uint32 preset);
    bool XsetDevicePowerOnPreset (const XDeviceID* device, juce::uint16 preset);
    bool XsetDeviceSamplingRate (const XDeviceID* device, juce::int32 rate);
    bool XsetDeviceSchedulerEnable (const XDeviceID* device, bool on);
    bool XsetDeviceControllerEnable (const XDeviceID* device, bool on);
    bool XclearDeviceData (const XDeviceID* device);
    bool XinitDeviceNetlist (const XDeviceID* device);
    bool XrunDeviceNetlist (const XDeviceID* device);
    bool XsetDeviceNTPEnable (const XDeviceID* device, bool on);
    bool XsetDeviceTimeZone (const XDeviceID* device, const juce::String& zone);
    bool XsetDeviceDNSIp (const XDeviceID* device, const juce::uint8* dns);
    bool XsetDeviceClock (const XDeviceID* device, const juce::String& clock);
    bool XsetDeviceUSBEnable (const XDeviceID* device, bool on);
    bool XsetDeviceUSBName (const XDeviceID* device, const juce::String& name);
    bool XsetDeviceUSBID (const XDeviceID* device, juce::int32 id);
    bool XapplyDeviceUSBConfig (const XDeviceID* device);
    bool XsetDeviceBluetoothEnable (const XDeviceID* device, bool on);
    bool XsetDeviceBluetoothBroadcastName (const XDeviceID* device, const juce::String& name);
    bool XsetDeviceBluetoothPairing (const XDeviceID* device, bool on);
    bool XsetDeviceBluetoothConnectionMode (const XDeviceID* device, juce::int32 mode);
    bool XsetDeviceBluetoothLED (const XDeviceID* device, bool on);
    bool XsetDeviceBluetoothSupportedProfile (const XDeviceID* device, juce::int32 profile);
    bool XsetDeviceBluetoothPIN (const XDeviceID* device, bool on);
    bool XsetDeviceBluetoothPinCode (const XDeviceID* device, const juce::String& code);
    bool XclearDeviceBluetoothPairing (const XDeviceID* device);
    bool XdisconnectDeviceBluetooth (const XDeviceID* device);
    bool XapplyDeviceBluetoothConfig (const XDeviceID* device);
    bool XsetDeviceAmpMicName (const XDeviceID* device, const juce::String& name);
    bool XsetDeviceAmpChannel1Name (const XDeviceID* device, const juce::String& name);
    bool XsetDeviceAmpChannel2Name (const XDeviceID* device, const juce::String& name);
    bool XsetDeviceAmpChannel3Name (const XDeviceID* device, const juce::String& name);
    bool XsetDeviceAmpChannel4Name (const XDeviceID* device, const juce::String& name);
    bool XsetDeviceAmpChannel1Test (const XDeviceID* device, juce::int32 value);
    bool XsetDeviceAmpChannel2Test (const XDeviceID* device, juce::int32 value);
    bool XsetDeviceAmpChannel3Test (const XDeviceID* device, juce::int32 value);
    bool XsetDeviceAmpChannel4Test (const XDeviceID* device, juce::int32 value);
    bool XsetDeviceAmpTestTone (const XDeviceID* device, juce::int32 value);
    bool XsetDeviceAmpTestVolume (const XDeviceID* device, juce::int32 value);
    bool XsetDeviceAmpStartTest (const XDeviceID* device, juce::int32 value);

    bool XremoveDevicePreset (const XDeviceID* device, const juce::Array<juce::uint16>& presets);
    bool XsetDeviceNetlistSchematicInfo (const XDeviceID* device, const juce::String& projectID, const juce::String& netlistHash,
                                         juce::uint32 netlistSize, const juce::String& schematicHash, juce::uint32 schematicSize);
    bool XsendDeviceFirmwareUpgradeSetRequest (const XDeviceID* device, juce::int32 type);
    bool XrunDeviceFirmwareUpgrade (const XDeviceID* device);
    bool XsendDeviceResetCommand (const XDeviceID* device);
    bool XsetDeviceNetworkConfig (const XDeviceID* device, const juce::uint8* ip, const juce::uint8* gateway,
                                  const juce::uint8* subnet, bool dhcp, const juce::uint8* dns);
    bool XsendDeviceInfoRequest (const XDeviceID* device);
    bool XsendWanDeviceInfoQueryRequest (juce::uint64 id, const juce::String& ip, XDorvanDeviceID& record);
    bool XopenDeviceUpdateConnection (const XDeviceID* device);
    bool XreleaseDeviceTCPConnections (const XDeviceID* device, bool releaseControl);
    // Whether the update client holds a connection to the device's update port.
    bool XhasDeviceUpdateConnection (const XDeviceID* device);

    // One value of a status read: the segment asked for and where its value goes.
    struct XStatusField
    {
        const char* segment;
        juce::String* text = nullptr;
        juce::int32* number = nullptr;
        bool* flag = nullptr;
    };

    // --- the unused server operations ---------------------------------------------------------
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int, juce::MemoryBlock&, int, juce::MemoryBlock&, int&, bool&) override {}
    void XfilterMessage (int, const void*, int, bool&) override {}

    // For tests and the other parts of the service.
    XTCPDorvanClient* XgetControlClient() const { return controlClient.get(); }
    XTCPDorvanClient* XgetUpdateClient() const { return updateClient.get(); }
    XTCPDorvanClient* XgetSpareClient() const { return spareClient.get(); }
    const XEndpoints& XgetEndpoints() const { return endpoints; }
    int XgetUDPPort() const;

    // The record as the family's, or null (with no line).
    static const XDorvanDeviceID* xasDorvan (const XDeviceID* device);
    // A message of the command's value class.
    static std::unique_ptr<XDorvanMessage> xcreateMessage (int command);

protected:
    bool xhandleHeartBeatMessage (XDorvanMessage& message);
    bool xhandleUDPRunMessage (XDorvanMessage& message);
    bool xhandleUDPResetMessage (XDorvanMessage& message);
    bool xhandleUDPEthernetSetupMessage (XDorvanMessage& message);
    bool xhandleDeviceInfoMessage (XDorvanMessage& reply);

    // The device id of a MAC text; false for our own MAC or a text that is no MAC.
    bool xgetDeviceIDFromMACText (const juce::String& text, juce::uint64& id) const;
    // "/Int/DestMac" meant for this PC: our MAC text byte for byte, or all zeros.
    bool xisMeantForUs (const char* value, int length) const;

    // Parses a device-information reply into the record.
    struct XDeviceInfoParse
    {
        juce::uint64 senderID = 0;
        bool meantForUs = false;
        bool controlPortGiven = false;
        bool updatePortGiven = false;
    };
    XDeviceInfoParse xparseDeviceInfo (XDorvanMessage& reply, XDorvanDeviceID& record) const;
    void xreportDeviceInfo (juce::uint64 id, XDorvanDeviceID& record, bool first, bool second);

    juce::Array<XDorvanDeviceServiceListener*> xdeviceListeners() const;
    juce::Array<XDorvanDSPServiceListener*> xdspListeners() const;
    juce::Array<XDorvanControlCommandListener*> xcontrolListeners() const;

    // Sends on the control client and checks for "Ok"; false (and no line) otherwise.
    bool xexchange (const XDorvanDeviceID& device, XDorvanMessage& message, juce::MemoryBlock& reply, int& replyLength);
    bool xsendSubscription (const char* operation, int command, const XDeviceID* device,
                            const juce::Array<const juce::String*>& paths);
    bool xreadOne (const char* operation, bool text, const XDeviceID* device, const juce::String& path,
                   juce::int64 pathHash, juce::String& textValue, juce::int32& numberValue);
    // Hands every readable segment of the reply to the DSP listeners as text.
    void xreportValues (juce::uint64 id, XDorvanMessage& reply);

    // The common sequence of the status reads: a "Get" of the numeric fields,
    // then a "GetStr" of the texts (either may be empty).
    bool xreadStatus (const char* operation, const XDeviceID* device, const std::vector<XStatusField>& numeric,
                      const std::vector<XStatusField>& texts);

    // Calls XDeviceLocalProgressUpdate on every device listener, the last added first.
    void xreportProgress (juce::uint64 id, bool begin, bool end, const juce::String& text, double fraction);
    // The binary downloads into a caller buffer; byteCount is null for the reads of known size.
    bool xdownload (const char* operation, const char* dataError, int textID, const juce::String& segment,
                    const XDeviceID* device, void* buffer, juce::int32 capacity, juce::int32* byteCount);
    bool xreadEnableInfo (const char* operation, const char* segment, const XDeviceID* device,
                          const juce::String& path, bool& enabled, juce::String& hash);
    bool xloadSingle (const XDeviceID* device, int command, const juce::String& segment, int textID,
                      const void* data, juce::int32 size);
    // The PC's MAC text, empty without a system record.
    juce::String xownMACText() const;

    bool xsendOneSegment (const char* name, const XDeviceID* device, XDorvanMessage& message,
                          bool added, bool withReply);

private:
    const XEndpoints endpoints;
    const XHalvorinDeviceID* systemRecord = nullptr;
    juce::String ownMAC;
    std::atomic<bool> stopFlag { false };
    std::unique_ptr<XTCPDorvanClient> controlClient, updateClient, spareClient;
    std::unique_ptr<XUDPDorvanServer> udpServer;
    std::unique_ptr<XUDPClient> udpClient;
    std::atomic<bool> networkRunning { false };

    mutable juce::CriticalSection listenerLock;
    juce::Array<XDorvanDeviceServiceListener*> deviceListeners;
    juce::Array<XDorvanDSPServiceListener*> dspListeners;
    juce::Array<XDorvanControlCommandListener*> controlListeners;

    XDorvanNumericMessage keepAliveMessage;
    XDorvanStringMessage deviceInfoRequest;
    std::atomic<bool> resetInProgress { false };
    std::atomic<bool> readAll { false };

    JUCE_DECLARE_NON_COPYABLE (XDorvanService)
};
