#pragma once
#include "devices/XPhysicalDanteDeviceStatusListener.h"
#include "devices/XPhysicalDeviceStatusListener.h"
#include "project/XBaseContainer.h"
#include "project/XProjectDeviceInterface.h"
#include <map>
#include <memory>

class XComponent;
class XDeviceGenericParameterID;
class XDSPSchematicInterface;
class XObjectDefinition;
class XPhysicalDevice;
class XProjectScheduleContainer;
class XProjectThirdPartyControlContainer;

// The part of every project device that maps it to a device found on the
// network. A project device class derives from a component class first and
// from XBaseDevice second:
//
//     class XSomeDevice : public XCardConnectivityComponent, public XBaseDevice
//
// The device is a container of its own children (schematics, panels, lists;
// only the nine element names of kChildTags are read back), it may be mapped
// to one physical device by that device's 64-bit id and follows it as status
// listener (and as Dante listener when the device is Dante-capable: a Dante
// device, or one with a paired Dante proxy), or it may be addressed by a
// control IP address instead. It also carries the operations that the
// project calls on every device without knowing its family; each family
// overrides what applies to it and the defaults below answer otherwise.
//
// The project reaches every device through XProjectDeviceInterface, whose
// operations are joined here to the device's own (one body each):
//
//     XhasConfigMap      -> XisConfigMappable      XhasControlMap  -> XisControlMappable
//     XisControlIPInUse  -> XcheckControlIPConflict XcheckBeforeSave -> XvalidateDevice
//     XprepareOnline     -> XcheckDeviceDesign     XapplyDeviceIDMaps -> XafterProjectSave
//     XcompileDevice (maps, 6 outputs) -> XcompileDevice (4 maps, 6 outputs)
//     XpushDesign        -> XpushDeviceDesign
//
// Message thread only; no locks.
class XBaseDevice : public XBaseContainer,
                    public XPhysicalDeviceStatusListener,
                    public XPhysicalDanteDeviceStatusListener,
                    public XProjectDeviceInterface
{
public:
    static constexpr int kNumChildTags = 9;
    // The child elements a device reads back, in this order.
    static const char* const kChildTags[kNumChildTags];
    static constexpr int kDefaultNetworkViewID = 410000;
    // The size of the name tables the labels are set from.
    static constexpr int kMaxLabelTableEntries = 128;

    using XDeviceTargets = std::map<juce::uint16, juce::uint64>;
    using XDeviceTypes = std::map<juce::uint16, int>;
    using XGenericRecords = std::map<juce::uint16, XDeviceGenericParameterID*>;

    // Mapped to the device when one is given: its id comes from the
    // identity record of the device's proxy (0 without proxy).
    explicit XBaseDevice (XPhysicalDevice* physicalDevice = nullptr);
    // Unmaps itself (this class's own unmapping), deletes the generic
    // parameter record, then the container part deletes the children.
    ~XBaseDevice() override;

    // --- container ------------------------------------------------------------------------
    // No kind of child is pasted into a device.
    bool XacceptsObjectKind (int kindBits) override;

    // --- operations of the device, with the defaults of a device of no family -------------
    virtual juce::uint16 XgetDeviceCompID() { return 0; }
    // MODEL_NAME of the mapped device's identity record; empty when not mapped.
    virtual juce::String XgetDeviceModelName();
    virtual juce::String XgetPhysicalModelName() { return {}; }
    virtual juce::String XgetProcessorName() { return {}; }
    virtual bool XisFixedArchitecture() { return true; }
    virtual bool XisFixedModules() { return false; }
    // True only when the mapped device id is not 0, a physical device is
    // mapped, it has a proxy and the proxy reports the device online.
    bool XisMappedDeviceOnline() override;
    // Whether the device uses the IP address (and then the message says so); false here.
    virtual bool XcheckControlIPConflict (const juce::String& ipAddress, juce::String& message);
    virtual int XgetNetworkViewGUIObjectID() { return kDefaultNetworkViewID; }
    // Leaves any mapped device, then maps to the device the physical device
    // manager holds under the id (listener added once); false, unmapped, when
    // the manager holds none. The control IP is left as it is. Ends the wait
    // for a device of a stored id (see XgetAwaitedDeviceID).
    virtual bool XmapPhysicalDevice (juce::uint64 deviceId);
    // Leaves the mapped physical device (no longer its listener), and stops
    // waiting for one; true.
    virtual bool XunmapPhysicalDevice();
    // Stores the text and its address (see XgetControlAddress); true.
    virtual bool XsetControlIP (const juce::String& ipAddress);
    // Empties the text and the address; true.
    virtual bool XclearControlIP();
    bool XisDSPDevice() override { return false; }
    virtual bool XcanExportDesign() { return false; }
    virtual bool XcanImportDesign() { return false; }
    // Configured through a mapped physical device; false here.
    virtual bool XisConfigMappable() { return false; }
    // Addressed by a control IP; false here.
    virtual bool XisControlMappable() { return false; }
    // The device's generic parameter record; null unless a family made one.
    XDeviceGenericParameterID* XgetDeviceGenericParameterID() override { return xgenericParameters.get(); }
    virtual void* XgetControlProtocolData() { return nullptr; }
    // Labels the network-audio points from the mapped device's Dante names; nothing here.
    virtual void XupdateDanteIONamesFromPhysicalDevice (int& receiveCount, int& transmitCount);
    virtual juce::String XgetManufacturerName() { return "Unknown"; }
    // The mapped physical device's image name; "device_default_png" when not mapped.
    virtual juce::String XgetDeviceImageName();
    int XgetDSPDeviceType() override { return 0; }
    // The mapped physical device's value; 0 when not mapped.
    virtual int XgetCardSlotValue (int cardSlot, int item);
    virtual juce::uint16 XgetMaxAudioIO() { return 0; }
    virtual juce::uint16 XgetMaxNetworkIO() { return 0; }
    virtual juce::uint16 XgetMaxLogicIO() { return 0; }
    virtual juce::uint16 XgetMaxControlIO() { return 0; }
    virtual juce::uint16 XgetMaxTriggerIO() { return 0; }
    virtual juce::uint16 XgetMaxReservedIO() { return 0; }
    virtual juce::uint16 XgetMaxHWChannel() { return 0; }
    virtual juce::uint16 XgetHWModuleID() { return 0; }
    virtual juce::uint16 XgetMaxCPUChannel() { return 0; }
    virtual juce::uint16 XgetCPUModuleID() { return 0; }
    virtual juce::uint16 XgetMaxSysChannel() { return 0; }
    virtual juce::uint16 XgetSysModuleID() { return 0; }
    // After the project file is written, with the save's four maps; nothing here.
    virtual void XafterProjectSave (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                    const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords);
    // The project compile: four inputs (the maps), then the outputs: whether
    // the device has a go-online target, the target's text, its online flag,
    // the target kind (0 mapped physical device, 3 control IP), the error text
    // the device appends to, and the status (1 nothing compiled, 2 failed).
    // A device of no family compiles nothing: true, outputs untouched.
    virtual bool XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                 const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords, bool& targetFlag,
                                 juce::String& targetText, bool& onlineFlag, int& targetKind, juce::String& errorText,
                                 int& status);
    // Before the project file is written: on false, level 2 an error, 1 a warning.
    virtual bool XvalidateDevice (int& level, juce::String& message);
    virtual bool XprepareDanteTransmitters (juce::String& errorText, int& status);
    // Hands the compiled design to the mapped device: the device appends the
    // physical device it asked to the list and failures to the error text.
    virtual bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                                    juce::uint8 keepDante, juce::String& errorText);
    // Asked while going online, for each device whose mapped device is online.
    virtual bool XcheckDeviceReady (int& level, juce::String& message);
    virtual bool XcheckDeviceDesign (int& errorCode, juce::String& messages);

    // --- XProjectDeviceInterface, joined to the operations above -------------------------------
    bool XhasConfigMap() override { return XisConfigMappable(); }
    bool XhasControlMap() override { return XisControlMappable(); }
    bool XisControlIPInUse (const juce::String& ipAddress, juce::String& message) override
    {
        return XcheckControlIPConflict (ipAddress, message);
    }
    bool XcheckBeforeSave (int& errorCode, juce::String& messages) override { return XvalidateDevice (errorCode, messages); }
    bool XprepareOnline (int& errorCode, juce::String& messages) override { return XcheckDeviceDesign (errorCode, messages); }
    void XapplyDeviceIDMaps (const XProjectDeviceIDMaps& maps) override;
    // The project's status output is the target kind, its error code the status.
    bool XcompileDevice (const XProjectDeviceIDMaps& maps, bool& targetFlag, juce::String& targetName,
                         bool& onlineFlag, int& status, juce::String& messages, int& errorCode) override;
    // The context's list and error text (a scratch pair when it is null); the
    // option is the mode flag, the value the Dante flag; the number is unused.
    bool XpushDesign (XProjectPushContext* context, juce::uint8 option, juce::uint8 value, int number) override;
    // The mapped physical device (null when none).
    XProjectPhysicalDeviceInterface* XgetMappedPhysicalDeviceInterface() const override;

    // --- XPhysicalDeviceStatusListener -----------------------------------------------------
    // The mapped physical device goes: the device unmaps (virtually).
    void XphysicalDeviceDeleted (XPhysicalDevice* device) override;

    // --- plain accessors -------------------------------------------------------------------
    juce::uint64 XgetMappedDeviceID() const override { return xmappedDeviceId; }
    XPhysicalDevice* XgetMappedPhysicalDevice() const { return xmappedDevice; }
    // A non-zero mapped id and a mapped physical device.
    bool XisMapped() const { return xmappedDeviceId != 0 && xmappedDevice != nullptr; }
    // The id a loaded file mapped the device to while no device of that id is
    // known yet (a project opened before its devices answered); 0 when the
    // device waits for none. The device stays unmapped meanwhile, keeps the id
    // in what it writes, and maps itself (without a modified mark: the file
    // holds the mapping already) as soon as the physical device manager tells
    // of a device with that id.
    juce::uint64 XgetAwaitedDeviceID() const { return xawaitedDeviceId; }
    const juce::String& XgetControlIP() const { return xcontrolIP; }
    bool XhasControlIP() const { return xcontrolIP.isNotEmpty(); }
    // Low 32 bits: the IPv4 address, first octet most significant (0 when
    // the text does not parse); high 32 bits 0x0F000000. 0 without a control IP.
    juce::uint64 XgetControlAddress() const override { return xcontrolAddress; }
    // The id in the mapped physical device's identity record; 0 when not mapped or without proxy.
    juce::uint64 XgetMappedProxyDeviceID() const;
    // The MAC bytes the mapped device's proxy reports; null when not mapped or without proxy.
    const juce::uint8* XgetMappedDeviceMac() const;
    // NAME in the mapped physical device's identity record; empty when not mapped.
    juce::String XgetMappedDeviceName() const;
    // Reads (and caches) the mapped device's proxy online flag; the cached
    // flag when nothing is mapped.
    bool XgetMappedDeviceOnline();
    // A Dante device, or one with a paired Dante proxy.
    static bool XisDanteCapable (XPhysicalDevice* device);
    // MAPPED_DEVICE_ID of a device element: a signed 64-bit decimal number
    // (blanks around and one sign allowed); 0 for anything else, a number
    // out of range included.
    static juce::uint64 XparseMappedDeviceID (const juce::String& text);

    // --- Dante, forwarded to the mapped physical device (the default when not mapped) ---------
    juce::String XgetDanteDeviceName();
    juce::String XgetDanteVendorName();
    juce::String XgetDanteProductType();
    juce::String XgetDanteProductVersion();
    juce::String XgetDanteModelName();
    juce::String XgetDanteSWVersion();
    juce::String XgetDanteFWVersion();
    juce::String XgetDanteClockText();
    juce::int64 XgetDanteSamplingRate();
    juce::int64 XgetDanteEncoding();
    juce::int64 XgetDanteClockValueA();
    juce::int64 XgetDanteClockValueB();
    juce::int64 XgetDanteClockValueC();
    juce::Array<juce::int64> XgetDanteAvailableSamplingRates();
    juce::Array<juce::int64> XgetDanteAvailableEncodings();
    juce::uint32 XgetDanteCapabilityMask();
    juce::uint16 XgetDanteClockValueF();
    int XgetDanteNumInterfaces();
    int XgetDanteNumInputs();
    int XgetDanteNumOutputs();
    // 6 when not mapped.
    int XgetDanteClockStatus();
    bool XgetDanteClockPreferredMaster();
    int XgetDanteDeviceClockState (int interfaceNumber);
    int XgetDanteInterfaceTxUtil (int interfaceNumber);
    int XgetDanteInterfaceTxError (int interfaceNumber);
    int XgetDanteInterfaceRxUtil (int interfaceNumber);
    int XgetDanteInterfaceRxError (int interfaceNumber);
    juce::String XgetDanteDeviceClockStateName (int interfaceNumber);
    const juce::String* XgetDanteTransmitChannelNameList();
    const juce::String* XgetDanteTransmitChannelLabelList();
    const bool* XgetDanteTransmitChannelMuteStateList();
    const juce::String* XgetDanteReceiveChannelNameList();
    const juce::String* XgetDanteReceiveConnectionNameList();
    juce::String XgetDanteTransmitChannelName (int channel);
    juce::String XgetDanteTransmitChannelLabel (int channel);
    juce::String XgetDanteReceiveChannelName (int channel);
    juce::String XgetDanteReceiveConnectionName (int channel);
    // True when not mapped.
    bool XgetDanteTransmitChannelMuteState (int channel);

    // Interface 0 or 1 goes to the mapped device; any other number logs
    // "XBaseDevice-><operation>: Invalid interface Number <n>" (level 1).
    // The default (null, false, 0) when not mapped or refused.
    const juce::uint8* XgetDanteDeviceIp (int interfaceNumber);
    const juce::uint8* XgetDanteDeviceSubnetMask (int interfaceNumber);
    const juce::uint8* XgetDanteDeviceGateway (int interfaceNumber);
    const juce::uint8* XgetDanteDeviceMac (int interfaceNumber);
    bool XgetDanteDeviceDHCP (int interfaceNumber);
    bool XgetDanteInterfaceOnline (int interfaceNumber);
    int XgetDanteInterfaceSpeed (int interfaceNumber);
    // Passed to the mapped device when it is Dante-capable; nothing otherwise.
    void XsetDanteInterfaceStatisticsEnabled (bool enabled);
    // Microseconds, both; whether the request left (the mapped device's answer, false when not passed).
    bool XsetDanteLatency (juce::int64 latency, juce::int64 otherLatency);

    // --- labels from name tables (128 entries) -------------------------------------------------
    // Input i (below NUM_IN_IO and 128) takes names[i].
    void XsetInputLabels (const juce::String* names);
    // Output i (below NUM_OUT_IO and 128) takes labels[i], or names[i] when that is empty.
    void XsetOutputLabels (const juce::String* names, const juce::String* labels);

    // --- child lookups, in child order ---------------------------------------------------------
    XProjectThirdPartyControlContainer* XgetThirdPartyControlContainer() const;
    XProjectScheduleContainer* XgetScheduleContainer() const;
    // The first child of the web server container's class (null when none or
    // when that class is not built in).
    XBaseObject* XgetWebServerContainer() const;
    // The containers a device tile's popup asks its editor to open: the first
    // (scheduler) is the device's own schedule list, else the project's; the
    // second (controller) is none here. Null when the device has none.
    virtual XBaseContainer* XgetFirstSubContainer() const;
    virtual XBaseContainer* XgetSecondSubContainer() const { return nullptr; }
    // The third value the device's editor panels take with the mapped device
    // id as their mode values; 0 here.
    virtual int XgetPanelThirdValue() { return 0; }
    // Whether a DSP schematic opened for the device is locked (read-only
    // without the super-user setting): true without a definition; the
    // definitions carry no lock of their own, so false with one.
    virtual bool XisSchematicLocked();
    // The runtime displays of the device's control panel pages (object
    // 215000 each, made with the editor as parent, in page order) and their
    // page names; false, nothing made, when the device has no such pages.
    virtual bool XcreateControlDisplays (XBaseObject* parentEditor, juce::Array<XBaseObject*>& displays,
                                         juce::StringArray& pageNames) { return false; }
    // What a device with a fixed control panel (the wall-panel I/O unit and
    // the Corvindale processor, opened from the network view) builds for it:
    // the container's name, which names its template, and its channel counts.
    struct XFixedControlContainer
    {
        juce::String name;
        int inputCount = 0;
        int outputCount = 0;
    };
    // Builds the container; false (nothing built) for a device without a
    // fixed control panel, as here.
    virtual bool XbuildFixedControlContainer (XFixedControlContainer& container)
    {
        juce::ignoreUnused (container);
        return false;
    }
    // The sampling-rate index of the first schematic child; 0 without one.
    int XgetSchematicField() const;
    // Sets the first schematic child's sampling-rate index; nothing without one.
    void XsetSchematicField (int samplingRateIndex);
    // The first child's schematic figures when it is a schematic; else all 0.
    void XgetSchematicInfo (int& dspType, int& samplingRateIndex, int& coreCount) const;

protected:
    // The device's component part and its definition (null when none).
    XComponent* xgetDeviceComponent();
    XObjectDefinition* xgetDeviceDefinition();
    // Maps to the device (listeners added once); the id is taken as given.
    void xmapTo (XPhysicalDevice* device, juce::uint64 deviceId);
    // Leaves the mapped device without any override running.
    void xunmap();
    // Stores a mapped id read from a file without mapping (the load maps later).
    void xsetStoredMappedDeviceID (juce::uint64 deviceId) { xmappedDeviceId = deviceId; }
    // Stores the control IP text and its address without a modified mark.
    void xstoreControlIP (const juce::String& ipAddress);
    // Stores the control IP text alone; the address stays as it is.
    void xstoreControlIPText (const juce::String& ipAddress) { xcontrolIP = ipAddress; }
    // The end of a family device's load: with mapOnLoad, maps the stored id
    // when it is above 0 (as a signed number). An id of no known device is
    // awaited (XgetAwaitedDeviceID); one not to be mapped (an import, a
    // negative id) is not kept.
    void xmapStoredDevice (bool mapOnLoad);
    // MAPPED_DEVICE_ID (signed, only when not 0: the mapped id, else the
    // awaited one) and MAPPED_CONTROL_IP (escaped, only when set) of the
    // device's element; false when a write fails.
    bool xwriteMappingAttributes (juce::OutputStream& out) const;
    // The first child that is a schematic, or null.
    XDSPSchematicInterface* xgetFirstSchematicChild() const;

private:
    // True for interface 0 or 1; otherwise the level-1 line of the operation.
    static bool xcheckInterface (int interfaceNumber, const char* operation);

    // Listens to the physical device manager for the awaited id.
    class XAwaitedDeviceWatch;
    // Waits for a device of the id: listens when a manager exists.
    void xawaitDevice (juce::uint64 deviceId);
    void xstopAwaiting();
    // A device was announced: maps to it when it carries the awaited id.
    void xcheckAwaitedDevice();

    juce::uint64 xmappedDeviceId = 0;
    XPhysicalDevice* xmappedDevice = nullptr;   // not owned
    juce::uint64 xawaitedDeviceId = 0;
    std::unique_ptr<XAwaitedDeviceWatch> xawaitedWatch;
    juce::String xcontrolIP;
    juce::uint64 xcontrolAddress = 0;

protected:
    std::unique_ptr<XDeviceGenericParameterID> xgenericParameters;

private:
    bool xcachedOnline = false;
};
