#pragma once
#include "proxies/XDeviceProxy.h"
#include <array>
#include <atomic>

class XBernowFirmware;
class XBernowNetworkConfig;
class XDeviceCapabilities;
class XDeviceModelDefinition;
class XDorvanDeviceDefinition;
class XHalvorinDeviceDefinition;
class XObjectDefinition;
class XHalvorinDeviceID;
class XHalvorinService;

// The online proxy of an older-family (Halvorin) device, and the base of
// every proxy of both of the maker's families: the older family's DSP and
// panel proxies, the current family's control-device proxy and, through
// XDorvanDeviceProxy, every other current-family proxy. It adds the device's
// definition (set by its proxy manager), the family's answers to the views
// (version text, IO counts, passwords, audio-network and time settings), the
// plain device operations, the network tests, the firmware loads
// (XHalvorinDeviceProxyFirmware.cpp) and the remote commands the setup
// screens and the console send (numbers: proxies/XRemoteCommands.h):
//
//     proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XSET_DEVICE_NAME, juce::var ("Foyer"));
//
// Every device operation goes through the older family's service with the
// proxy's identity record; the current family overrides them. The record is
// an XHalvorinDeviceID for this family; every family-specific operation first
// checks the record's class and does nothing (false, 0 or an empty text) for
// another.
//
// Action messages sent here beside XDeviceProxy's: "b" status value, "c"
// online flag, "g" TCP test ended, "h" UDP test state or counters, "j"
// upgrading state, "k" time settings, "l" USB status or progress, "m" USB
// upgrade done, "n" USB upgrade failed.
//
// Threads: commands run on proxy workers (or the caller's thread), the
// network tick on the message thread, UDP test answers on the service's
// threads. The test states, counters, USB progress and flags are atomics
// that any thread may read; the steps of the UDP test are taken under one
// lock, and the texts (interface, version, USB status) are read and written
// under another.
class XHalvorinDeviceProxy : public XDeviceProxy
{
public:
    // TCP test state.
    enum XTcpTestState { XTCP_TEST_IDLE = 0, XTCP_TEST_RUNNING, XTCP_TEST_PASSED, XTCP_TEST_FAILED };
    // UDP test state.
    enum XUdpTestState { XUDP_TEST_IDLE = 0, XUDP_TEST_WAITING, XUDP_TEST_ANSWERED, XUDP_TEST_FAILED };
    // Upper bounds (ms) of the response histogram's buckets; slower answers
    // (and lost probes) count as over range.
    static constexpr int XNUM_RESPONSE_BUCKETS = 13;
    static constexpr std::array<int, XNUM_RESPONSE_BUCKETS> XRESPONSE_BUCKET_MS {
        1, 2, 3, 5, 10, 20, 30, 50, 100, 500, 1000, 2000, 3000
    };
    // Alert bits of the identity record.
    static constexpr juce::uint32 XALERT_CLOCK_OFF = 2;          // device clock outside the 30 s window
    static constexpr juce::uint32 XALERT_FIRMWARE_MINOR = 4;     // same major version, older firmware
    static constexpr juce::uint32 XALERT_FIRMWARE_MAJOR = 8;     // older major version
    static constexpr juce::uint32 XALERT_CLOCK_AHEAD = 16;       // device clock more than 30 s ahead

    explicit XHalvorinDeviceProxy (XDeviceID* identity);
    ~XHalvorinDeviceProxy() override;

    // XDeviceProxy's, then both test states idle, no answer awaited, the
    // texts empty, the continuous test off, the counters and the histogram
    // 0, the USB status cleared.
    void XobjectInitialize() override;

    // --- remote commands ----------------------------------------------------------------------
    using XDeviceProxy::XperformRemoteCommand;
    // Without arguments: 0 reset, 9 TCP test, 10 UDP test, 12 stop the
    // continuous UDP test, 16 clear data, 25 clock; one argument: 1 name, 2
    // flash, 3 mute, 4 password, 5 network settings, 6 status 1, 11 start a
    // continuous UDP test, 23 network firmware, 24 USB firmware, 26 DNS; two:
    // 27 time zone. Every other number (and 3 to 8 arguments) is unknown to
    // XBaseProxy.
    bool XperformRemoteCommand (int command) override;
    bool XperformRemoteCommand (int command, XArg a1) override;
    bool XperformRemoteCommand (int command, XArg a1, XArg a2) override;

    // Stores the flag; a change sends "c": true.
    bool XsetOnlineFlag (bool online) override;

    // --- identity and views -------------------------------------------------------------------
    // XDeviceProxy's update, then the firmware check when it changed
    // something; "j" when the upgrading flag of two older-family records differed.
    bool XupdateDeviceID (const XDeviceID& record) override;
    // The definition's description, else the record's model name.
    juce::String XgetDeviceModelName() const override;
    // The tile view of the definition's device model, else 410000.
    int XgetNetworkViewId() const override;
    // The definition's image key (IMAGE), else "device_default_png".
    juce::String XgetDeviceImageKey() const override;
    // "Digital(<version>) Analog(<id>:<version>) Panel(<id>:<version>)", kept
    // as the version text.
    juce::String XgetFirmwareVersionText() override;
    // The definition's analog (type 4), network (2) and logic (5) counts, in
    // (direction 0) or out (1); 0 otherwise or without a definition.
    int XgetIODimension (int ioType, int direction) const override;
    // XDeviceProxy's; a change of the online flag queues command 6 (online)
    // or 7 (offline) without arguments on a worker.
    void XsetDeviceOnlineStatus (bool online) override;
    // The network tick: the countdown, then the UDP test's wait (see the .cpp).
    void timerCallback() override;

    // Firmware the device runs against the version its model requires:
    // alert bit 8 for an older major version, bit 4 for an older minor or
    // patch, neither when it is current ("f" after each bit). False without
    // a definition or a record.
    virtual bool XcheckDeviceFirmwareVersion();

    // --- passwords ----------------------------------------------------------------------------
    // PASSWORD0 and LOCAL_PASS; empty without an older-family record.
    virtual juce::String XgetDevicePassword() const;
    virtual juce::String XgetLocalPassword() const;
    bool XisPasswordProtected() const override;
    // PASSWORD0 empty or equal to LOCAL_PASS.
    virtual bool XisPasswordAccepted() const;
    bool XisLoggedIn() const override { return XisPasswordAccepted(); }
    // Stores LOCAL_PASS; true with skipCheck or without a device password,
    // else whether it equals the device password. False without a record.
    virtual bool XsetLocalPassword (const juce::String& password, bool skipCheck);
    // The UPGRADING flag.
    virtual bool XisUpgrading() const;

    // --- audio-network interfaces and time settings ---------------------------------------------
    // Audio-network interfaces 1 and 2 of the record: the MAC (this family's
    // record has none: null), IP address, subnet mask, gateway (null without
    // a record of the family) and DHCP flag.
    virtual const juce::uint8* XgetDanteDeviceMac1() const { return nullptr; }
    virtual const juce::uint8* XgetDanteDeviceIp1() const;
    virtual const juce::uint8* XgetDanteDeviceSubnetMask1() const;
    virtual const juce::uint8* XgetDanteDeviceGateway1() const;
    virtual bool XgetDanteDeviceDHCP1() const;
    virtual const juce::uint8* XgetDanteDeviceMac2() const { return nullptr; }
    virtual const juce::uint8* XgetDanteDeviceIp2() const;
    virtual const juce::uint8* XgetDanteDeviceSubnetMask2() const;
    virtual const juce::uint8* XgetDanteDeviceGateway2() const;
    virtual bool XgetDanteDeviceDHCP2() const;
    // DNS_IP (4 bytes; null without a record), NTP and TIMEZONE.
    virtual const juce::uint8* XgetDNSIp() const;
    virtual bool XisNTPEnabled() const;
    virtual juce::String XgetTimeZone() const;

    // Stores the device's definition (not owned; the definition libraries
    // keep it), then checks the firmware version: a current-family
    // (card-based) definition, or one of the older family's own.
    virtual void XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition);
    virtual void XsetHalvorinDefinitionCache (XHalvorinDeviceDefinition* definition);
    // The device's current-family definition; null until the proxy manager
    // set it, and for a device of the older family.
    XDorvanDeviceDefinition* XgetDeviceDefinition() const { return xdefinition.load(); }
    // The device's older-family definition; null for the current family.
    XHalvorinDeviceDefinition* XgetHalvorinDefinition() const { return xhalvorinDefinition.load(); }
    // What both families' definitions tell alike (counts, checks, the
    // operations the device offers), its device model and the definition as
    // such (description, image, maker, id); null without a definition.
    const XDeviceCapabilities* XgetCapabilities() const;
    XDeviceModelDefinition* XgetDeviceModel() const;
    XObjectDefinition* XgetObjectDefinition() const;
    // The definition's boot id and base model name (0 and empty without one).
    juce::uint16 XgetDefinitionBootID() const;
    juce::String XgetDefinitionBaseName() const;

    // --- device operations (older-family service) -----------------------------------------------
    // Reset by TCP and by UDP to every interface.
    virtual bool XresetDevice();
    // Command 0x0049; the status value becomes 3 whatever the reply.
    virtual bool XclearDeviceData();
    // Command 0x0036 and its reply: state 2 (true) or 3.
    virtual bool XperformTcpTest();
    // One probe (command 0x0037) to every interface or through one; the
    // answer is awaited on the network tick. False (state 3) without a UDP client.
    virtual bool XperformUdpTest();
    virtual bool XperformUdpTestOnInterface (const juce::String& interfaceAddress);
    virtual bool XsetDeviceName (const juce::String& name);
    virtual bool XsetDevicePassword (const juce::String& password);
    // The record's own interface settings and its two audio-network interfaces'.
    virtual bool XsetNetworkConfig (const XBernowNetworkConfig& config);
    virtual bool XsetDeviceFlash (bool on);
    virtual bool XsetDeviceMute (bool on);
    virtual bool XsendUDPTestResponse();
    // Sends the computer's time, reads the device clock back and sets alert
    // bit 2 (outside the 30 s window) and bit 16 (ahead). False, nothing
    // changed, when either exchange fails.
    virtual bool XsyncDeviceClock();
    // The address as four bytes, most significant first.
    virtual bool XsetDNSIp (juce::uint32 address);
    // The zone and NTP flag, then the settings read back; true when both worked.
    virtual bool XsetTimeZone (bool ntpOn, const juce::String& zone);
    // Reads DNS, NTP and time zone into the record ("k" when one changed).
    virtual bool XreadDeviceTimeSettings();

    // --- firmware (XHalvorinDeviceProxyFirmware.cpp) ------------------------------------------
    // Kinds 1 (512-byte segments) and 2 (4096): load, read back, compare, run.
    virtual bool xloadDeviceFirmware (XBernowFirmware* firmware);
    // Kind 1 hex text over the USB serial line named by the image's path text.
    virtual bool xloadDeviceUSBFirmware (XBernowFirmware* firmware);
    // Kind 3: the touch panel's application package as "AndroidApp.zip".
    virtual bool xloadAndroidDeviceFirmware (XBernowFirmware* firmware);
    // The boot-loader dialogue of the USB upgrade over the named port.
    bool xprocessHalvorinUSBFirmwareUpgrade (const juce::String& portName, const char* image, int recordCount,
                                             int recordLength, juce::uint8 bootByte1, juce::uint8 bootByte2);

    // --- UDP test answers ---------------------------------------------------------------------
    // The device answered a probe (the proxy manager passes it on): counted
    // in the histogram by its round trip (continuous test; ignored when no
    // answer is awaited), or ends a single test as answered; "h".
    virtual void XUDPTestResponseReceived();

    // --- state for the views ------------------------------------------------------------------
    int XgetTcpTestState() const { return xtcpTestState.load(); }
    int XgetUdpTestState() const { return xudpTestState.load(); }
    int XgetUdpWait() const { return xudpWait.load(); }
    bool XisContinuousUdpTest() const { return xcontinuousUdpTest.load(); }
    juce::String XgetUdpTestInterface() const;
    int XgetProbesSent() const { return xprobesSent.load(); }
    int XgetAnswersReceived() const { return xanswersReceived.load(); }
    int XgetProbesLost() const { return xprobesLost.load(); }
    int XgetResponseCount (int bucket) const;
    int XgetOverRangeCount() const { return xoverRangeCount.load(); }
    juce::String XgetVersionText() const;

    // USB upgrade: status text, progress (0 to 1), busy, and the user's
    // cancel (set through the physical device while busy).
    juce::String XgetUSBUpgradeStatus() const;
    double XgetUSBUpgradeProgress() const { return xusbProgress.load(); }
    bool XisUSBUpgradeBusy() const { return xusbBusy.load(); }
    void XsetUSBStopRequest (bool stop) { xusbStopRequest = stop; }
    bool XisUSBStopRequested() const { return xusbStopRequest.load(); }

    // Values the proxy keeps for the device's views as they were handed to
    // it: a pair of 32-bit values, a text, and a data block with two 32-bit
    // values (its length and a tag). Zeros, empty and no block until set.
    void XsetKeptValuePair (juce::int32 first, juce::int32 second);
    void XgetKeptValuePair (juce::int32& first, juce::int32& second) const;
    void XsetKeptText (const juce::String& text);
    juce::String XgetKeptText() const;
    void XsetKeptDataBlock (const void* data, size_t size, juce::int32 tag);
    // The block's bytes (null when none) and its length and tag. The bytes
    // stay valid until the next XsetKeptDataBlock.
    const void* XgetKeptDataBlock (juce::int32& length, juce::int32& tag) const;

    // The service the operations use: the process's, or the one a test set
    // (null: the process's again).
    static void xuseServiceForTests (XHalvorinService* service);

protected:
    // The older family's service; null when there is none.
    static XHalvorinService* xgetHalvorinService();
    // The record as the family's; null for another class.
    const XHalvorinDeviceID* xgetHalvorinRecord() const;
    XHalvorinDeviceID* xgetHalvorinRecord();

    // The audio-network interface (1 or 2) of the record: what the getters read.
    virtual const juce::uint8* xgetAudioNetworkIP (int number) const;
    virtual const juce::uint8* xgetAudioNetworkSubnetMask (int number) const;
    virtual const juce::uint8* xgetAudioNetworkGateway (int number) const;
    virtual bool xgetAudioNetworkDHCP (int number) const;

    // Whether the record is of the proxy's family (the family's operations
    // do nothing for another).
    virtual bool xhasFamilyRecord() const;
    // Sends one UDP test probe to every interface (empty text) or through
    // one; true when it went out. The family's service does the sending.
    virtual bool xsendUdpProbe (const juce::String& interfaceAddress);
    // Keeps the text a family's XgetFirmwareVersionText composed.
    void xsetVersionText (const juce::String& text);
    // The TCP and UDP tests' states, set by a family's own tests.
    void xsetTcpTestState (int state) { xtcpTestState = state; }
    void xsetUdpTestState (int state) { xudpTestState = state; }

    // The clock comparison of a device clock read back: bits 2 and 16.
    void xapplyDeviceClock (const juce::String& deviceClock);
    // Stores the USB status (message text id) and progress, then sends the action.
    void xsetUSBStatus (int messageId, double progress, XAction action);
    // Stores a status text of its own (a fixed text, a text with a figure
    // after it) and the progress; no action.
    void xsetUSBStatusText (const juce::String& text, double progress);
    // Takes the USB busy flag for one upgrade: false when another holds it.
    bool xbeginUSBUpgrade();
    void xendUSBUpgrade() { xusbBusy = false; }

    // The step of a probe after its send: counted, its wait started.
    void xprobeSent();
    // A probe that could not be sent: no answer awaited, state 3.
    void xprobeFailed();

private:
    // The steps of the continuous UDP test (command 11).
    bool xstartContinuousUdpTest (const juce::String& interfaceAddress);
    bool xstopContinuousUdpTest();

    std::atomic<int> xtcpTestState { XTCP_TEST_IDLE };
    std::atomic<int> xudpTestState { XUDP_TEST_IDLE };
    std::atomic<int> xudpWait { -1 };
    std::atomic<bool> xcontinuousUdpTest { false };
    std::atomic<juce::int64> xudpSendTime { 0 };
    std::atomic<int> xprobesSent { 0 };
    std::atomic<int> xanswersReceived { 0 };
    std::atomic<int> xprobesLost { 0 };
    std::array<std::atomic<int>, XNUM_RESPONSE_BUCKETS> xresponseHistogram {};
    std::atomic<int> xoverRangeCount { 0 };
    std::atomic<XDorvanDeviceDefinition*> xdefinition { nullptr };
    std::atomic<XHalvorinDeviceDefinition*> xhalvorinDefinition { nullptr };
    std::atomic<double> xusbProgress { 0.0 };
    std::atomic<bool> xusbBusy { false };
    std::atomic<bool> xusbStopRequest { false };

    juce::CriticalSection xudpTestLock;   // one step of the UDP test at a time (probe, tick, answer, start, stop)
    mutable juce::CriticalSection xtextLock;   // the three texts below and the kept values
    juce::String xudpTestInterface;
    juce::String xversionText;
    juce::String xusbStatusText;
    juce::int32 xkeptFirst = 0, xkeptSecond = 0;
    juce::String xkeptText;
    juce::MemoryBlock xkeptBlock;
    juce::int32 xkeptTag = 0;
};
