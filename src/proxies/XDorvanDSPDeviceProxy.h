#pragma once
#include "proxies/XDeviceSchematicCopy.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "records/XDSPBernow3rdPartyControlConfig.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include <atomic>

class XDSPParameterID;
class XDSPProxy;

// The online proxy of a current-family DSP processor (object type 300007).
// Beside what every current-family proxy does it keeps a local copy of the
// design the device holds (netlist, schematic, 200 preset slots, 3rd-party
// configuration; each record reads and writes its own cache file) and:
//
//   - the online check (command 6, xcheckDSPDeviceOnlineAction): brings the
//     local copy and the identity record in step with the device, then
//     reads the device's current values into the DSP parameter proxies;
//   - command 7 (offline), 15 (current values), 32 (resource figures, "e");
//     with one argument 21 preset recall, 31/37/38 device files into local
//     files, 36 sampling rate (after clearing the design);
//   - the definition cache (the local records loaded from their cache files
//     when the definition arrives; a mismatch clears the record's hash);
//   - the firmware upgrade of a processor's packages (kind 4: CPU, main
//     board, front panel or I/O card, all I/O cards);
//   - the periodic re-sync on the network tick (DSP_PERIODIC_READ).
//
//     proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XDEVICE_ONLINE);
//
// The design push (commands 13 and 14 with seven arguments: netlist,
// schematic, preset, 3rd-party configuration, touch flag, name, backup
// text) sends what differs from the device, reads it all back with the
// online check and only then writes the cache files and the identity
// record. At most 50 pushes run in the process at once (XacquirePushSlot);
// two pushes to one device run one after the other, and a push's read-back
// waits for a check of the device that is running instead of skipping it.
//
// Action messages beside the base's: "i" the local records or the record's
// file information changed, "e" resource figures read.
//
// Threads: the check, the reads and the upgrade run on proxy workers; the
// tick on the network timer's thread (it only queues work); a status word on
// the thread that delivers it. The online-check mark (XDeviceProxy) keeps two
// checks apart; a current-value read sets its running flag before it takes
// the current-value lock, which it holds for the whole read, so the proxy
// manager can wait on that lock until a read has ended. The held parameter
// proxies are guarded by a lock of their own. The local records are written
// only by the check and read by the views afterwards. The wall-panel I/O
// proxy (XDorvanDraskIODeviceProxy) derives from this class.
class XDorvanDSPDeviceProxy : public XDorvanDeviceProxy
{
public:
    // Device files the proxy watches.
    static constexpr const char* XREPORT_PATH = "/root/report";
    static constexpr const char* XPROJECT_BACKUP_PATH = "/root/data/ProjectFileBackup.xml";
    static constexpr const char* XTOUCH_CONFIG_PATH = "/root/data/VistapConfig.xml";
    static constexpr const char* XSCHEDULER_PATH = "/root/data/scheduler.conf";
    static constexpr const char* XCONTROLLER_PATH = "/root/data/ProjectControlSchematic.xml";
    // Device paths of the firmware components.
    static constexpr const char* XMAIN_BOARD_FIRMWARE_PATH = "/root/tmp/board/mainboard.xfw";
    static constexpr const char* XIO_FIRMWARE_PATH = "/root/tmp/board/io-fp.xfw";
    static constexpr const char* XALL_IO_FIRMWARE_PATH = "/root/tmp/board/io.zip";
    // The buffer a current-value download goes into.
    static constexpr int XCURRENT_VALUE_BUFFER_BYTES = 1048576;
    // The largest schematic a device may announce; a larger size is refused.
    static constexpr juce::uint32 XMAX_SCHEMATIC_BYTES = 64u * 1024u * 1024u;
    // The size a device reports for a netlist or schematic it does not hold.
    static constexpr juce::uint32 XNO_DATA_SIZE = 0xFFFFFFFFu;
    // Pause between two failed attempts of the online check (ms).
    static constexpr int XRETRY_PAUSE_MS = 5000;
    static constexpr int XNUM_ATTEMPTS = 3;
    // Pause between clearing the design and setting the sampling rate (ms).
    static constexpr int XSAMPLING_RATE_PAUSE_MS = 3000;
    // Alert bits this class drives beside the clock bits.
    static constexpr juce::uint32 XALERT_MAIN_BOARD_OLD = 32;
    static constexpr juce::uint32 XALERT_PUSH_FAILED = 64;
    // The push gate: pushes running at once in the process, and its poll (ms).
    static constexpr int XMAX_CONCURRENT_PUSHES = 50;
    static constexpr int XPUSH_GATE_POLL_MS = 20;
    // Group ids sent with a design, at most (8 bytes each, big-endian).
    static constexpr int XMAX_GROUP_IDS = 256;
    // Status word bits whose falling edge the proxy reacts to.
    static constexpr juce::uint32 XSTATUS_UPDATE_CONNECTION = 0x20;
    static constexpr juce::uint32 XSTATUS_CONTROL_CONNECTION = 0x80;

    // Action indexes of this class (XDeviceProxy::XACTION_TEXTS).
    static constexpr int XACTION_RESOURCES = XACTION_STATUS_WORD;   // "e"
    static constexpr int XACTION_LOCAL_DESIGN = 8;                  // "i"

    explicit XDorvanDSPDeviceProxy (XDeviceID* identity);
    // Every held parameter proxy gives back its use, then the records go.
    ~XDorvanDSPDeviceProxy() override;

    // --- remote commands ----------------------------------------------------------------------
    using XDorvanDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (int command) override;
    bool XperformRemoteCommand (int command, XArg a1) override;
    // 13 (push what changed) and 14 (forced push); others go to the base.
    bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6, XArg a7) override;

    // --- virtual operations -------------------------------------------------------------------
    // The base's update; then a falling bit 5 reconnects the update
    // connection, reads the file status and the current values, and a
    // falling bit 7 releases the control connection too.
    bool XsetDeviceStatusFlags (juce::uint32 statusWord) override;
    // The base's check, then alert 32 from the main-board base version
    // against the version the model's id table lists ("f").
    bool XcheckDeviceFirmwareVersion() override;
    // Keeps the definition and loads the local records from their cache files.
    void XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition) override;
    // "Run /Dev/ClearData"; status 3 whatever the reply; the local presets
    // are emptied when the device took it.
    bool XclearDeviceData() override;
    // Kind 4 packages by their package type; others go to the base.
    bool xloadDeviceFirmware (XBernowFirmware* firmware) override;
    virtual bool xreadDeviceCurrentValue();
    // Takes the online-check mark (a check already running: the warning and
    // true) and runs xrunOnlineCheck.
    virtual bool xcheckDSPDeviceOnlineAction (bool forceRead, bool readCurrentValues, bool writeCache);
    // The design push; true when the device holds the design, verified.
    virtual bool xloadDeviceNetlistPresetSchematic (XDSPBernowNetlist* netlist, XDSPBernowPreset* preset,
                                                    XDSPBernowSchematic* schematic, XDSPBernow3rdPartyControlConfig* config,
                                                    bool touch, const juce::String& name, const juce::String& backup, bool force);

    // --- the process-wide push gate -----------------------------------------------------------
    // Waits in 20 ms steps while 50 pushes run, then counts this one and
    // pauses 20 ms. Release gives the slot back (never below 0).
    static void XacquirePushSlot();
    static void XreleasePushSlot();
    static int XgetNumRunningPushes();

    // The network tick: the base's countdown, then the periodic re-sync.
    void timerCallback() override;

    // --- other operations ---------------------------------------------------------------------
    // The four file flags and the backup and touch-panel hashes; false only
    // without a current-family record.
    bool xreadDeviceFileStatus (bool& changed);
    // Applies a current-value text ("/name:value" segments) to the DSP
    // parameter proxies; false without a DSP proxy manager.
    bool xapplyDeviceCurrentValueToDSPProxy (const char* buffer, juce::uint32 length);

    // --- state for the views and the push -----------------------------------------------------
    // Held for the whole of a current-value read; the proxy manager takes
    // and releases it to wait until a running read has ended.
    juce::CriticalSection& XgetCurrentValueLock() { return xcurrentValueLock; }
    bool XisCurrentValueReadRunning() const { return xcurrentValueReadRunning.load(); }

    // The local records (the check and the push write them on one worker).
    XDSPDorvanNetlist& XgetLocalNetlist() { return xnetlist; }
    XDSPBernowSchematic& XgetLocalSchematic() { return xschematicRecord; }
    XDSPDorvan3rdPartyControlConfig& XgetLocal3rdPartyConfig() { return x3rdPartyConfig; }

    // What the physical device exports of the design stored on the device:
    // the schematic bytes (with a text) and the preset record, and a flag byte.
    XDeviceSchematicCopy& XgetDeviceSchematic() { return xschematic; }
    const XDeviceSchematicCopy& XgetDeviceSchematic() const { return xschematic; }
    // Replaces the local preset record (null: a new empty one).
    void XsetDevicePresets (XDSPDorvanPreset* presets);
    XDSPDorvanPreset::Ptr XgetDevicePresets() const;
    void XsetFlagByte (juce::uint8 flag) { xflagByte = flag; }
    juce::uint8 XgetFlagByte() const { return xflagByte.load(); }

    bool XhasReportFile() const { return xreportFile.load(); }
    // What the online check found, set as it would (tests of the screens that read it).
    void XsetReportFile (bool present) { xreportFile = present; }
    bool XhasProjectBackup() const { return xprojectBackup.load(); }
    bool XhasTouchPanelConfig() const { return xtouchPanelConfig.load(); }

    // The re-sync counter (ticks towards the next periodic read).
    juce::int32 XgetResyncCounter() const { return xresyncCounter.load(); }
    void XsetResyncCounter (juce::int32 ticks) { xresyncCounter = ticks; }

    // The held parameter proxies (each holds one use).
    int XgetNumHeldDSPProxies() const;
    bool XholdsDSPProxy (const XDSPProxy* proxy) const;

protected:
    // The check itself, with the online-check mark held; clears it at the end.
    virtual bool xrunOnlineCheck (bool forceRead, bool readCurrentValues, bool writeCache);
    // A push's read-back: waits until no other check of the device runs,
    // takes the mark and runs xrunOnlineCheck (forceRead, false, false).
    bool xverifyWithOnlineCheck (bool forceRead);
    // Online read mode 1 of the current-value read: the maker's parameters
    // in one DSP and one control-logic ("/CTL/") multiple read.
    virtual bool xsendMultipleReads (const juce::Array<XDSPParameterID*>& used);
    // Ends a check: "i" when a flag is set, the mark cleared; the result.
    bool xendOnlineCheck (bool announce, bool result);
    void xsendLocalDesignAction() { sendActionMessage (XACTION_TEXTS[(size_t) XACTION_LOCAL_DESIGN]); }
    // Held for the whole of a push: two pushes to one device run in turn.
    juce::CriticalSection xpushLock;

private:
    // The push's failure: the line, the push-in-progress flag cleared, false.
    bool xpushFails (const juce::String& text);
    bool xperformOnlineCheckWithRetries();
    bool xperformOfflineAction();
    bool xreadResourceInfo();
    bool xsetSamplingRate (int rate);
    bool xpartialOnlineRead();
    // A device-announced size past its local buffer: the line, status 2, the end.
    bool xrefuseDeviceSize (const char* text, bool announce);
    // The schematic record's bytes mirrored into the export copy.
    void xmirrorSchematic();
    // Minus (|r| mod n) with a new pseudo-random r; 0 for n below 1.
    juce::int32 xrandomStart (int n);
    bool xholdProxy (XDSPProxy* proxy);
    void xclearProgressCounters();

    juce::CriticalSection xcurrentValueLock;   // held for the whole of a current-value read
    XDSPDorvanNetlist xnetlist;
    XDSPBernowSchematic xschematicRecord;
    XDSPDorvan3rdPartyControlConfig x3rdPartyConfig;
    mutable juce::CriticalSection xpresetLock;   // the preset record's pointer
    XDSPDorvanPreset::Ptr xpresets;
    mutable juce::CriticalSection xheldLock;   // the held DSP proxies
    juce::Array<XDSPProxy*> xheldProxies;
    int xheldGeneration = -1;                // the DSP proxy manager's generation they were held in
    std::atomic<juce::int32> xresyncCounter { 0 };
    std::atomic<bool> xcurrentValueReadRunning { false };
    std::atomic<bool> xreportFile { false };
    std::atomic<bool> xprojectBackup { false };
    std::atomic<bool> xtouchPanelConfig { false };

    XDeviceSchematicCopy xschematic;
    std::atomic<juce::uint8> xflagByte { 0 };
    juce::Random xrandom;   // the network tick's thread after construction
};
