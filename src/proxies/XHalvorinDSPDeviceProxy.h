#pragma once
#include "proxies/XDeviceSchematicCopy.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include <atomic>
#include <vector>

class XDSPBernowNetlist;
class XDSPBernowPreset;
class XDSPBernow3rdPartyControlConfig;
class XDSPProxy;

// The online proxy of an older-family DSP processor (object type 300002).
// Beside everything of XHalvorinDeviceProxy it keeps a local copy of what
// the device holds (netlist, schematic, 70 preset slots, 3rd-party control
// configuration), each record with its own cache file in the device cache
// folder, and:
//   - brings that copy in step with the device when it comes online (the
//     online check, remote commands 6 and 8);
//   - pushes a compiled design and verifies it by reading it back (13, 14);
//   - reads the device's current values (preset slot 70) into the DSP proxy
//     manager's parameter proxies (15, and the proxy manager's request when
//     the device reports changed values), and re-reads them periodically on
//     the network tick when the DSP_PERIODIC_READ setting asks for it;
//   - recalls a preset (21).
//
//     proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XPUSH_DESIGN,
//                                   juce::var (netlist), juce::var (schematic), juce::var (presets),
//                                   juce::var (config), juce::var ("Hall A"));
//
// Everything goes through the older family's service as CPU messages over
// TCP; bulk data moves in the service's load and read sequences, whose
// progress reaches the proxy through its proxy manager.
//
// Action messages beside the base's: "b" status value (1 in step, 2 reading
// failed, 3 the device holds no design), "i" the local netlist, schematic or
// presets changed.
//
// Threads: commands run on proxy workers; one online check runs at a time
// (the check guard of XDeviceProxy turns a second caller away with true) and
// one current-value read (its flag turns a second caller away with true).
// The record pointers are swapped under the design lock; their contents are
// changed only by the check and the push on workers. The held-proxy lock
// guards the list of parameter proxies this proxy holds a use of; the DSP
// proxy manager's lock is never taken while it is held.
class XHalvorinDSPDeviceProxy : public XHalvorinDeviceProxy
{
public:
    static constexpr int XNUM_PRESET_SLOTS = 70;
    static constexpr juce::uint32 XCURRENT_VALUES_SIZE = 20992;       // preset slot 70
    static constexpr juce::uint32 XCURRENT_VALUES_OFFSET = 4608;      // first value in the block
    static constexpr int XMAX_CURRENT_VALUES = 4094;                   // indexes 0 to 4093
    static constexpr juce::uint32 XDEVICE_NETLIST_SIZE = 4096;         // what the netlist information states
    static constexpr juce::uint32 XNO_DESIGN = 0xFFFFFFFF;             // size of a design the device does not hold
    // The largest schematic the proxy takes from a device; a larger announced
    // size is refused before any buffer is made.
    static constexpr juce::uint32 XMAX_SCHEMATIC_BYTES = 16 * 1024 * 1024;
    static constexpr int XONLINE_CHECK_ATTEMPTS = 3;
    static constexpr int XONLINE_CHECK_RETRY_MS = 5000;
    // "i": the local netlist, schematic or presets changed.
    static constexpr XAction XACTION_DESIGN_RECORDS = static_cast<XAction> (8);

    explicit XHalvorinDSPDeviceProxy (XDeviceID* identity);
    // Every held parameter proxy gives back the use this proxy took.
    ~XHalvorinDSPDeviceProxy() override;

    // --- remote commands ----------------------------------------------------------------------
    using XHalvorinDeviceProxy::XperformRemoteCommand;
    // 6 the online check with up to three attempts, 7 the parameter proxies
    // offline, 8 one check, 15 the current-value read; others to the base.
    bool XperformRemoteCommand (int command) override;
    // 21 recalls the preset numbered by the argument; others to the base.
    bool XperformRemoteCommand (int command, XArg a1) override;
    // 13 (14 forced): netlist, schematic, preset, 3rd-party configuration
    // (objects in variants) and the device name; false when an object is
    // missing or of another class. Others to the base.
    bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5) override;

    // Stores the definition, checks the firmware, then loads the local
    // caches and compares them with the hashes of the identity record: a
    // netlist or schematic that does not match clears the record's hash, so
    // that the next online check reads it from the device again.
    // The older family's processors have one DSP core.
    void XsetHalvorinDefinitionCache (XHalvorinDeviceDefinition* definition) override;
    void XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition) override;

    // The network tick: the base's countdown, then the periodic re-sync
    // (command 15 queued every interval + 2 ticks while online).
    void timerCallback() override;

    // --- operations ---------------------------------------------------------------------------
    // Brings the local copy in step with the device. False with status 2
    // (reading failed) or 3 (no design) as it ends; true when another check
    // is running (nothing done). Never sets status 1 itself.
    bool xcheckDSPDeviceOnlineAction (bool forceNetlistRead, bool readCurrentValues, bool writeCache);
    // The same check after any other check of the device has ended, for a
    // check whose outcome counts (the online commands, a push's read-back).
    bool xcheckDSPDeviceOnlineActionInTurn (bool forceNetlistRead, bool readCurrentValues, bool writeCache);
    // The design push: what changed is sent and verified, then the preset
    // mask, the name, the initialise action, the netlist run (when sent) and
    // the current values read back. Every failure clears push-in-progress.
    bool xloadDeviceNetlistPresetSchematic (XDSPBernowNetlist* netlist, XDSPBernowPreset* preset,
                                            XDSPBernowSchematic* schematic, XDSPBernow3rdPartyControlConfig* config,
                                            const juce::String& name, bool force);
    // Reads preset slot 70 and applies it; true at once while another read runs.
    bool xreadDeviceCurrentValue();
    // Applies a XCURRENT_VALUES_SIZE-byte block: from byte 4608 one
    // big-endian 32-bit value per netlist index, up to the first index
    // without parameter. Refused when the netlist holds no parameter or the
    // block's first byte is not 0.
    bool xapplyDeviceCurrentValueToDSPProxy (const juce::uint8* block);
    // Command 0x0031 with the preset number; true when acknowledged.
    bool xrecallPreset (int preset);

    // --- local copies -------------------------------------------------------------------------
    // The schematic bytes as read from the device, for the design export.
    XDeviceSchematicCopy& XgetDeviceSchematic() { return xschematicCopy; }
    const XDeviceSchematicCopy& XgetDeviceSchematic() const { return xschematicCopy; }
    void XsetDevicePresets (XDSPHalvorinPreset* presets);
    XDSPHalvorinPreset::Ptr XgetDevicePresets() const;
    void XsetDeviceNetlist (XDSPHalvorinNetlist* netlist);
    XDSPHalvorinNetlist::Ptr XgetDeviceNetlist() const;
    XDSPBernowSchematic::Ptr XgetLocalSchematic() const;
    XDSPHalvorin3rdPartyControlConfig::Ptr XgetLocal3rdPartyConfig() const;

    // The re-sync counter (seconds towards the next read; negative: waiting).
    int XgetResyncCounter() const { return xresyncCounter.load(); }
    void XsetResyncCounter (int value) { xresyncCounter = value; }
    // The parameter proxies this proxy holds a use of.
    int XgetNumHeldProxies() const;

private:
    // The local netlist, schematic, presets and 3rd-party configuration of
    // the device from their cache files (a mismatch clears the record's hash).
    void xloadLocalCaches (int numCores);
    struct XHeldProxy
    {
        XDSPProxy* proxy;
        juce::int64 key;
    };

    // The check itself, its mark set; the mark is cleared as it ends.
    bool xrunMarkedOnlineCheck (bool forceNetlistRead, bool readCurrentValues, bool writeCache);
    // The failure line of the check: its text, the status value to set (0: none), false.
    bool xcheckFails (const char* text, int status);
    // The push's failure: its line, push-in-progress off, false.
    bool xpushFails (const juce::String& text);
    // Reads a schematic of the announced size into the record; a size above
    // XMAX_SCHEMATIC_BYTES is refused with a line.
    bool xreadSchematic (XHalvorinService& service, const XHalvorinDeviceID& record, XDSPBernowSchematic& schematic,
                         juce::uint32 size);
    static int xrandomWait (int range);

    mutable juce::CriticalSection xheldLock;       // xheld only
    std::vector<XHeldProxy> xheld;
    mutable juce::CriticalSection xdesignLock;     // the four record pointers below
    XDSPHalvorinNetlist::Ptr xnetlist;
    XDSPBernowSchematic::Ptr xschematic;
    XDSPHalvorin3rdPartyControlConfig::Ptr xconfig;
    XDSPHalvorinPreset::Ptr xpresets;
    XDeviceSchematicCopy xschematicCopy;
    std::atomic<int> xresyncCounter { 0 };
    std::atomic<bool> xcurrentValueReadRunning { false };
};
