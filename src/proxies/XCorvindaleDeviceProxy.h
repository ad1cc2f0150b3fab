#pragma once
#include "proxies/XDeviceProxy.h"
#include "proxies/XDeviceSchematicCopy.h"
#include "records/XDSPBernowSchematic.h"
#include <atomic>
#include <functional>

class XDSPCorvindaleParameterID;
class XDSPProxy;
class XObjectDefinition;

// The online proxy of a Corvindale (HTTP-controlled) device: a device proxy
// with the definition of its model, set by the proxy manager after creation.
// Each change of its online flag is broadcast as "c", and the proxy is on
// the network tick exactly while online. A change of its online status
// queues remote command 6 (online) or 7 (offline) on a worker; for a plain
// device they reach XBaseProxy's unknown-command line and nothing else
// happens, the processors' proxy (below) handles them.
class XCorvindaleDeviceProxy : public XDeviceProxy
{
public:
    explicit XCorvindaleDeviceProxy (XDeviceID* identity);
    ~XCorvindaleDeviceProxy() override;

    // When the flag changes: stored, "c", and the network tick joined
    // (online) or left (offline) while the timer manager exists. Whether it changed.
    bool XsetOnlineFlag (bool online) override;
    // The base's presence handling; a change of the flag queues command 6 or 7.
    void XsetDeviceOnlineStatus (bool online) override;

    // Not owned; the definition libraries keep it. Null until set.
    void XsetDeviceDefinition (XObjectDefinition* definition) { xdefinition = definition; }
    XObjectDefinition* XgetDeviceDefinition() const { return xdefinition.load(); }

private:
    std::atomic<XObjectDefinition*> xdefinition { nullptr };
};

// The online proxy of a Corvindale DSP processor (object type 300016). When
// the processor goes online (command 6, up to 3 attempts 5000 ms apart) it
// reads the processor's list of modules and controls, makes one parameter
// proxy (XDSPCorvindaleProxy) for every element of every control it finds
// and holds one use of each it made, keeps the list text as the device's
// schematic (cache file "<id>_Schematic.xml") and reads every used
// control's value into its parameter proxy; status value 1 ("b") once that
// worked. Going offline (command 7) sets the device's parameter proxies
// offline. The destructor gives back its uses.
//
// The control list is a JSON array of modules ({"mod_name", "ctrlList"}),
// each control {"ctrl_name", "size"} with the element count in hexadecimal
// text; element k of control C of module M is the path
// "/dspcName/0/M/C/k/1", keyed by the 64-bit hash of the path:
//
//     [{"mod_name":"Gain1","ctrlList":[{"ctrl_name":"gain","size":"2"}]}]
//         -> "/dspcName/0/Gain1/gain/0/1", "/dspcName/0/Gain1/gain/1/1"
//
// A control that claims more than XMAX_CONTROL_ELEMENTS elements gets that
// many, with an ERROR line naming it.
//
// Threads: commands 6 and 7 run on proxy workers and may overlap. One value
// read runs at a time (a second call returns at once); the proxy list, the
// schematic record and the update each have a lock of their own.
class XCorvindaleDSPDeviceProxy : public XCorvindaleDeviceProxy
{
public:
    static constexpr int XNUM_ATTEMPTS = 3;
    static constexpr int XRETRY_PAUSE_MS = 5000;
    // The most elements one control may have; the device's "size" is not trusted beyond it.
    static constexpr juce::int64 XMAX_CONTROL_ELEMENTS = 4096;

    explicit XCorvindaleDSPDeviceProxy (XDeviceID* identity);
    ~XCorvindaleDSPDeviceProxy() override;

    using XCorvindaleDeviceProxy::XperformRemoteCommand;
    // 6 online, 7 offline; other numbers as XBaseProxy's.
    bool XperformRemoteCommand (int command) override;

    // The control list and every value read: true.
    bool xcheckDSPDeviceOnlineAction();
    // Every used, readable parameter of the device read and applied; single
    // failures are logged and skipped. True when the read ran or was
    // already running; false without the Corvindale service.
    bool XupdateAllDSPValueFromNetwork();

    // --- reading a control list (no device, no proxies) ----------------------------------------
    // The element count of a "size" text: its hex digits, other characters
    // skipped; a count past XMAX_CONTROL_ELEMENTS comes back as XMAX_CONTROL_ELEMENTS + 1.
    static juce::int64 XreadControlSize (const juce::String& sizeText);
    // Calls the visitor for every element of every control of the list, in
    // order, with the id's module, control name and offset set, its path
    // rebuilt and its key computed (its device id and instance are left as
    // they are). A list that is not an array visits nothing.
    static void XvisitControlList (const juce::var& list, XDSPCorvindaleParameterID& id,
                                   const std::function<void (XDSPCorvindaleParameterID&)>& visit);

    // --- state for the views and tests ---------------------------------------------------------
    XDeviceSchematicCopy& XgetDeviceSchematic() { return xschematic; }
    const XDeviceSchematicCopy& XgetDeviceSchematic() const { return xschematic; }
    void XsetKeptValue (juce::int32 value) { xvalue = value; }
    juce::int32 XgetKeptValue() const { return xvalue.load(); }
    // The parameter proxies this device made (each holds one use of it).
    int XgetNumHeldDSPProxies() const;
    bool XholdsDSPProxy (const XDSPProxy* proxy) const;
    bool XisUpdateRunning() const { return xupdateRunning.load(); }

private:
    bool xperformOnlineCheckWithRetries();
    // One parameter proxy per element of the list (made when the manager has none).
    bool xbuildDSPProxies (const juce::var& list);
    // The list text into the schematic record, its cache file and the export copy.
    void xstoreControlList (const juce::String& reply);
    juce::int64 xgetDeviceNumber() const;

    juce::CriticalSection xupdateLock;   // held while all values are read
    std::atomic<bool> xupdateRunning { false };
    juce::CriticalSection xschematicLock;   // the schematic record
    XDSPBernowSchematic xschematicRecord;
    mutable juce::CriticalSection xproxyListLock;   // the proxy list
    juce::Array<XDSPProxy*> xproxyList;

    XDeviceSchematicCopy xschematic;
    std::atomic<juce::int32> xvalue { 0 };
};
