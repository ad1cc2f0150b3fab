#pragma once
#include "proxies/XHalvorinDeviceProxy.h"
#include <array>
#include <vector>

class XDeviceID;
class XDorvanDeviceID;
class XDorvanRecoveryFirmware;
class XDorvanService;
class XSerialLink;

// The online proxy of a current-family (Dorvan) device, and the base of the
// family's other proxies (DSP, Drask IO, Vistap, Kelpo, Temra, WAN). It keeps
// the older family's remote-command table but sends every device operation
// through the current family's service (protocols/dorvan/XDorvanService) with
// its identity record, an XDorvanDeviceID; every operation checks the
// record's class first and does nothing (false, 0 or an empty value) for
// another. It answers the views from that record (passwords, audio-network
// interfaces, DNS, NTP, time zone, upgrade state, REMOTE flag) and counts the
// device's IO from the definitions of its installed cards:
//
//     proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XFETCH_RUNTIME_LOG, juce::var (path));
//
// Remote commands handled here (numbers: proxies/XRemoteCommands.h): without
// arguments 0 reset, 6 status 1 (no traffic), 16 clear data, 25 clock, 39
// device information by address, 40 read the clock; with one 1 name, 2
// flash, 3 mute, 4 password, 5 network settings, 23 network firmware, 24
// USB firmware (a recovery image; true and nothing done for any other
// object), 43 runtime log; with two 30 recovery boot (port, boot type).
// Every other number goes to XHalvorinDeviceProxy unchanged, which handles
// 9, 10, 12, 6 and 11 with one argument, 26 and 27 through the virtual
// operations of this class.
//
// Action messages beside the base classes': "a" network settings, "k" cards,
// "o" device clock read; "j" after a network firmware run was sent and when
// a USB upgrade begins; "l", "m", "n" USB status, success, failure.
//
// USB serial work (XDorvanDeviceProxyUSB.cpp): the console makes a plain
// proxy with a fresh record for a device that is not on the network and
// queues command 30 or 24 on it. Each dialogue with the boot loader blocks
// its thread for minutes, polling every 20 ms on XClock; the user's cancel
// (XsetUSBStopRequest) ends it at the next poll. The port is closed on
// every return.
//
// Threads: commands run on proxy workers, two at once for the same proxy if
// queued so; the record's fields are written without a lock (the views read
// them after the change or action message). The IO table and totals are read
// and replaced under a lock of their own; the upload path is fixed at
// construction.
class XDorvanDeviceProxy : public XHalvorinDeviceProxy
{
public:
    // The device path firmware goes to (and the path the run names, whatever
    // the upload path of a subclass).
    static constexpr const char* XFIRMWARE_UPLOAD_PATH = "/root/tmp/Firmware.zip";
    // The device's runtime log, fetched by command 43.
    static constexpr const char* XRUNTIME_LOG_PATH = "/root/tmp/bernow_runtime.log";
    // A card id that names no card.
    static constexpr juce::int32 XNO_CARD = 9999999;
    // The IO totals, in order: types 4, 2, 5, 3, 8, 7, each in then out.
    static constexpr int XNUM_IO_TOTALS = 12;
    static constexpr std::array<int, XNUM_IO_TOTALS> XIO_TOTAL_TYPES { 4, 4, 2, 2, 5, 5, 3, 3, 8, 8, 7, 7 };
    // The IO table: 21 point types by 3 directions (in, out, in-out).
    static constexpr int XNUM_IO_TYPES = 21;
    static constexpr int XNUM_IO_DIRECTIONS = 3;
    static constexpr int XNUM_IO_ENTRIES = XNUM_IO_TYPES * XNUM_IO_DIRECTIONS;
    // The card group the tables count.
    static constexpr int XCARD_IO_GROUP = 3;
    // Status word bits the proxy reacts to.
    static constexpr juce::uint32 XSTATUS_UPGRADING = 0x40;
    static constexpr juce::uint32 XSTATUS_INFO_PENDING = 0x100;

    explicit XDorvanDeviceProxy (XDeviceID* identity);
    ~XDorvanDeviceProxy() override;

    // --- remote commands ----------------------------------------------------------------------
    using XHalvorinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (int command) override;
    bool XperformRemoteCommand (int command, XArg a1) override;
    bool XperformRemoteCommand (int command, XArg a1, XArg a2) override;

    // --- identity and views -------------------------------------------------------------------
    // The base update between the card bookkeeping: card ids filled from the
    // model's card table (by the record's model name), the IO counted again,
    // and "k" when the card data of the two records differed.
    bool XupdateDeviceID (const XDeviceID& record) override;
    // The record's REMOTE flag.
    bool XisRemoteDevice() const override;
    // Sets the REMOTE flag and posts a change message.
    void XsetRemoteDevice (bool remote) override;
    // "CPU (<version>) Main Board (<MAIN_VER>)", kept as the version text.
    juce::String XgetFirmwareVersionText() override;
    // Entry 3 * type + direction of the IO table; 0 outside it.
    int XgetIODimension (int ioType, int direction) const override;
    // One of the 12 IO totals (XIO_TOTAL_TYPES); 0 outside them.
    int XgetIOTotal (int index) const;
    // A new status word: "e"; bit 6 sets the UPGRADING flag (change
    // message), bit 8 falling asks the device for its information again.
    // Bit 6 falling while the device stays online queues the online check
    // (command 6), which reads the information of a device back from an
    // upgrade; a device that went offline while it restarted has it read
    // by the online check that its return queues.
    bool XsetDeviceStatusFlags (juce::uint32 statusWord) override;
    // After the device reported an upgrade: one try to read its information
    // (the new firmware's version) into the record. True when nothing is
    // due, the device still reports upgrading (the read stays due), or the
    // information came and the record took it; false when the
    // request failed (the connection released when the device went offline
    // stays in the pool until the network tick retires it, and a device
    // that has just restarted may not accept yet) or the record was busy
    // with another thread: it stays due, and the online check tries again
    // after its pause.
    bool xreadInfoAfterUpgrade();
    bool XisUpgradeInfoDue() const { return xupgradeInfoDue.load(); }
    // Tries of the read above in the plain online check, this far apart.
    static constexpr int XUPGRADE_INFO_ATTEMPTS = 3;
    static constexpr int XUPGRADE_INFO_PAUSE_MS = 5000;

    juce::String XgetDevicePassword() const override;
    juce::String XgetLocalPassword() const override;
    bool XsetLocalPassword (const juce::String& password, bool skipCheck) override;
    bool XisUpgrading() const override;
    const juce::uint8* XgetDanteDeviceMac1() const override;
    const juce::uint8* XgetDanteDeviceMac2() const override;
    const juce::uint8* XgetDNSIp() const override;
    bool XisNTPEnabled() const override;
    juce::String XgetTimeZone() const override;
    // The device clock text the last clock read (command 40) took; a worker
    // writes it while the views read it, so it is read through here.
    juce::String XgetDeviceClockText() const;

    // Stores the definition, checks the firmware version, counts the IO again.
    void XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition) override;

    // The device's reported network settings: false when all four equal the
    // record's; otherwise the addresses that parse are stored (the IP address
    // and mask with the broadcast address made again), the DHCP flag too, "a".
    bool XupdateNetworkSettings (const juce::String& ip, const juce::String& gateway, const juce::String& subnetMask, bool dhcp);

    // --- device operations (current-family service) ---------------------------------------------
    bool XresetDevice() override;
    // "Run /Dev/ClearData"; the status value becomes 3 whatever the reply.
    bool XclearDeviceData() override;
    // "Run /Int/TcpTest": state 2 (true) or 3.
    bool XperformTcpTest() override;
    bool XsetDeviceName (const juce::String& name) override;
    bool XsetDevicePassword (const juce::String& password) override;
    // The main interface's settings, then the device's information read again.
    bool XsetNetworkConfig (const XBernowNetworkConfig& config) override;
    bool XsetDeviceFlash (bool on) override;
    bool XsetDeviceMute (bool on) override;
    bool XsyncDeviceClock() override;
    bool XsetDNSIp (juce::uint32 address) override;
    // The zone, then (only when it was taken) the NTP flag.
    bool XsetTimeZone (bool ntpOn, const juce::String& zone) override;

    // Downloads a device file into a local file (replaced); with unpack, a
    // zip archive's first entry is written instead of the archive.
    bool xreadDeviceFileToLocalFile (const juce::String& devicePath, const juce::String& localFile, bool unpack);

    // --- firmware (XDorvanDeviceProxyFirmware.cpp) ----------------------------------------------
    // Uploads the image to the upload path, reads it back, compares it and
    // asks the device to run it.
    bool xloadDeviceFirmware (XBernowFirmware* firmware) override;

    // --- USB serial (XDorvanDeviceProxyUSB.cpp) -------------------------------------------------
    // Boot types: 6 recovery boot, 7 quick and 8 full diagnostic test.
    static constexpr int XBOOT_RECOVERY = 6;
    static constexpr int XBOOT_QUICK_TEST = 7;
    static constexpr int XBOOT_FULL_TEST = 8;
    // Upgrade types of a recovery image: 2 main board, 3 processor board, 4
    // and 5 I/O boards.
    static constexpr int XUPGRADE_MAIN_BOARD = 2;
    static constexpr int XUPGRADE_PROCESSOR_BOARD = 3;
    static constexpr int XUPGRADE_IO_BOARDS = 4;
    static constexpr int XUPGRADE_IO_BOARDS_2 = 5;
    // Line rates of the dialogues.
    static constexpr int XCONSOLE_BAUD = 57600;
    static constexpr int XRECOVERY_PORT_BAUD = 115200;
    static constexpr int XTRANSFER_BAUD = 460800;

    // Talks to the boot loader over its console until it starts the
    // recovery system (6) or a diagnostic test (7, 8): true once done.
    bool xbootDeviceIntoRecoveryMode (const juce::String& portName, int bootType);
    // A recovery image (XDorvanRecoveryFirmware) over the port its path text
    // names, by its upgrade type; UPGRADING and the USB busy flag held
    // throughout, "j" at the start.
    bool xloadDeviceUSBFirmware (XBernowFirmware* firmware) override;
    // Types 2, 4, 5: blocks of 4098 bytes, each acknowledged.
    bool xprocessDorvanUSBMainIOFirmwareUpgrade (int upgradeType, const juce::String& portName, const juce::uint8* image,
                                                 int length, juce::uint8 bootIdFirst, juce::uint8 bootIdSecond);
    // Type 3: the recovery program, then 32 MiB of flash data in blocks of 16384.
    bool xprocessDorvanUSBDSPFirmwareUpgrade (const juce::String& portName, const juce::uint8* program, int programLength,
                                              const juce::uint8* flash, int flashLength);
    // The wall-panel I/O devices: 32 MiB in blocks of 8192.
    bool xprocessDraskUSBFirmwareUpgrade (const juce::String& portName, const juce::uint8* image, int length);
    // The wall-panel USB upgrade of a recovery image that already carries its
    // boot id: the USB busy flag and UPGRADING held throughout, "j" at the
    // start. Its error lines begin with the prefix.
    bool xrunDraskUSBUpgrade (XDorvanRecoveryFirmware& image, const juce::String& logPrefix);

    // One image of a network firmware upgrade: where it goes on the device,
    // its bytes, and the text a read-back difference is logged with.
    struct XFirmwareImage
    {
        juce::String path;
        const void* data;
        juce::int32 length;
        const char* validation;
    };
    // Uploads each image and reads it back, then compares every read-back
    // with what was sent. Empty when all arrived whole; otherwise the line
    // to log: "error loading device firmware!", or the first difference
    // (the validation text, position, both byte values).
    static juce::String xsendFirmwareImages (XDorvanService& service, const XDeviceID* record,
                                             const std::vector<XFirmwareImage>& images);
    // Closes the link's streams and port; with a rate above 0 opens them
    // again at that rate. False when the port cannot be opened.
    bool xreopenSerialPort (const juce::String& portName, int baudRate, XSerialLink& link);
    // One flash block as the boot loader takes it: 02 for a block of all FF,
    // else 01, the bytes and their CRC-32 most significant byte first.
    static void XframeFlashBlock (const juce::uint8* block, int size, std::vector<juce::uint8>& frame);

    // --- plain state --------------------------------------------------------------------------
    juce::String XgetFirmwareUploadPath() const { return xfirmwareUploadPath; }
    bool XhasRuntimeLog() const { return xruntimeLog.load(); }
    void XsetRuntimeLog (bool present) { xruntimeLog = present; }
    // The proxy manager's last full refresh of the device (ms).
    juce::int64 XgetLastRefreshTime() const { return xlastRefreshTime.load(); }
    void XsetLastRefreshTime (juce::int64 ms) { xlastRefreshTime = ms; }

    // The service the operations use: the process's, or the one a test set
    // (null: the process's again).
    static void xuseDorvanServiceForTests (XDorvanService* service);

    // The service the proxy's operations use (and the physical device's
    // direct text-protocol commands): the one a test set, else the process's.
    static XDorvanService* xgetDorvanService();

protected:
    // For subclasses that upload firmware elsewhere.
    XDorvanDeviceProxy (XDeviceID* identity, const juce::String& firmwareUploadPath);

    const XDorvanDeviceID* xgetDorvanRecord() const;
    XDorvanDeviceID* xgetDorvanRecord();

    bool xhasFamilyRecord() const override;
    bool xsendUdpProbe (const juce::String& interfaceAddress) override;
    const juce::uint8* xgetAudioNetworkIP (int number) const override;
    const juce::uint8* xgetAudioNetworkSubnetMask (int number) const override;
    const juce::uint8* xgetAudioNetworkGateway (int number) const override;
    bool xgetAudioNetworkDHCP (int number) const override;

    // Card ids from the reported card types through the model's card table.
    void xfillCardIDs (XDorvanDeviceID& record) const;

public:
    // The same through the given definition's model (no model: no card
    // anywhere); the proxy manager fills a new device's record with it.
    static void XfillCardIDs (XDorvanDeviceID& record, const XDorvanDeviceDefinition* definition);

protected:
    // The IO table and totals from the installed cards' definitions.
    void xrecomputeIODimensions();

private:
    class XUSBDialogue;

    bool xclearDataAndReleaseConnections();
    bool xqueryWanDeviceInfo();
    bool xreadDeviceClock();

    const juce::String xfirmwareUploadPath;
    std::atomic<bool> xruntimeLog { false };
    std::atomic<juce::int64> xlastRefreshTime { 0 };
    // Set when the device reports an upgrade; its information is read again
    // once it is back (xreadInfoAfterUpgrade).
    std::atomic<bool> xupgradeInfoDue { false };
    // Updates of the record given up because another thread was reading it.
    std::atomic<juce::uint32> xskippedIdentityUpdates { 0 };

    mutable juce::CriticalSection xclockLock;   // the record's clock text
    mutable juce::CriticalSection xioLock;   // the two tables below
    std::array<int, XNUM_IO_TOTALS> xioTotals {};
    std::array<int, XNUM_IO_ENTRIES> xioTable {};
};
