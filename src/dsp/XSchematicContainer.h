#pragma once
#include "devices/XDSPSchematicInterface.h"
#include "model/XModuleComponentListener.h"
#include "project/XDocumentContainer.h"
#include <array>
#include <memory>

class XBaseDevice;
class XCompilableComponent;
class XDSP3rdPartyEntry;
class XDSPBernow3rdPartyControlConfig;
class XDSPBernowNetlist;
class XDSPBernowPreset;
class XDSPCompilableComponent;
class XDSPIOModuleComponent;
class XDSPModuleComponent;
class XDSPPhysicalIOCardComponent;
class XModulePresetValue;
class XUniqueName;

// The signal-processing design of one DSP processor (object type 130005): a
// canvas of DSP modules joined by links, the four system components that
// stand for the processor itself, the processor's resource limits and the
// latest resource estimate per core. Every DSP project device owns one as a
// child container; it is saved inside the project file and on its own as
// "Schematic.xml", and it is what the DSP compile reads.
//
// The system components (hardware 2, CPU 1, system 3, system of core 2 4)
// are not children: they are owned here, found only through
// XgetChildByCompID and saved in the wrapper elements HW_COMP, CPU_COMP,
// SYS_COMP and SYS_COMP_CORE2. The card modules of a current-family
// schematic point at the hardware, system and CPU components; the schematic
// points them again after loading and cloning.
//
// Schematic-wide requests (presets, values, 3rd-party entries, point labels)
// go to the components in "order A": hardware, system, system core 2, CPU
// (those present), then every DSP module child in child order. The card
// operations keep the current family's card modules placed on the canvas and
// numbered per kind:
//
//     schematic->XsetDSPType (1, 2);
//     schematic->XreplaceCardModuleToSchematic (65527, 3, 8);   // analog input card in slot 3
//     schematic->XsaveSchematicXML (file, 0);
//
// The compile (XSchematicContainerCompile.cpp) checks the modules against the
// device's processor and the sampling rate, numbers and orders the modules by
// hops, places them on the DSP cores within the limits
// (XSchematicContainerPlacement.cpp) and writes the netlist, the presets and
// the 3rd-party configuration (XSchematicContainerOutput.cpp):
//
//     if (schematic->XvalidateDSPModules (device, errorText))
//         schematic->XcompileSchematic (device, netlist, presets, config, errorCode, errorText);
//
// The compile makes its IO-buffer allocators the process-wide current pair
// for its run, so one compile or estimate runs at a time, on the message
// thread only; it may show modal boxes.
class XSchematicContainer : public XDocumentContainer, public XModuleComponentListener, public XDSPSchematicInterface
{
public:
    static constexpr int XOBJECT_ID = 130005;
    static constexpr int XEDITOR_OBJECT_ID = 220001;
    static constexpr int XNUM_MEMORIES = 7;
    static constexpr int XNUM_FIGURE_CORES = 2;
    static constexpr int XEMPTY_DEFINITION_ID = 9999999;
    static constexpr int XNUM_IO_KINDS = 21;
    // The texts of the sampling-rate indices 0, 1, 2.
    static const char* const XsamplingRateTexts[3];
    using Memories = std::array<juce::uint32, XNUM_MEMORIES>;
    // Maps of IO-buffer ids (reserved ids and the inter-core remapping).
    using IdMap = juce::HashMap<int, int>;

    // Compile constants.
    static constexpr juce::uint16 XCURRENT_ID_BASE = 0x1000;
    static constexpr juce::uint32 XINTER_CORE_COST = 300;
    static constexpr double XMEMORY_HEADROOM = 1.1;
    static constexpr double XPHANTOM_UNIT_MA = 12.5;
    static constexpr int XWORD_LIMIT = 1536;
    static constexpr int XNUM_PRESET_SLOTS_CURRENT = 200;
    static constexpr int XNUM_PRESET_SLOTS_OLDER = 70;

    XSchematicContainer();
    // Deletes the hardware, system, system core 2 and CPU components, then the document.
    ~XSchematicContainer() override;

    // --- container operations -------------------------------------------------------------
    // Clones the children; into a schematic also the DSP type and the system
    // components, and points the target's card modules at the target's ones.
    bool XcloneChildren (XBaseContainer* target) override;
    bool XloadContainerXMLFromResource (const juce::String& resourceName) override;
    bool XloadContainerXMLFromDataBuffer (const juce::MemoryBlock& data) override;
    // The schematic editor (220001) for this schematic, appended to the list (third).
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // Kind bit 2.
    bool XacceptsObjectKind (int kindBits) override { return (kindBits & 2) != 0; }
    // A child by id; else 1 CPU, 2 hardware, 3 system, 4 system core 2.
    XBaseObject* XgetChildByCompID (juce::uint16 componentId) override;
    juce::String XgetChildNameByCompID (juce::uint16 componentId) override;
    // DSP modules take the schematic's DSP type, its listener and their
    // resource figures; the canvas grows to the children's extent + 300 x 200.
    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;

    // --- the element --------------------------------------------------------------------------
    bool XloadXML (const juce::XmlElement& element) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<SCHEMATIC", attributes, children, the system component wrappers, "\n</SCHEMATIC>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // The document rows, the usage rows 44-59 and 210, the sampling-rate row
    // 43, then (current family) the owning card-based device's rows.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The schematic, every child and every system component.
    void XsetModifiedAll (bool modified);

    // --- XModuleComponentListener -------------------------------------------------------------
    void XcurrentValueUpdatedHandler (int, bool) override {}
    void XmoduleLayoutChangedHandler (int) override {}
    void XmoduleResourceChangedHandler (XBaseObject* module) override;

    // --- Schematic.xml ---------------------------------------------------------------------------
    // Through "temp_Schematic.xml" in the data folder and an atomic replace.
    // Option 0 when a device compiles its design, 1 for an export.
    bool XsaveSchematicXML (const juce::File& target, int saveOption) override;
    bool XloadSchematicXML (const juce::File& source) override;

    // --- figures and set-up ---------------------------------------------------------------------------
    // The first system-audio IO module of object id 3 (or null) and the four fields.
    void XgetSchematicInfo (XDSPIOModuleComponent*& audioIOModule, int& dspType, int& samplingRateIndex, int& coreCount,
                            juce::String& modelText) const;
    void XgetSchematicInfo (int& dspType, int& samplingRateIndex, int& coreCount) const override;
    // The title of the device-level parameter panel of the device that holds
    // this schematic (a Corvindale processor asks its first schematic); empty
    // (no panel) unless a design gives one.
    virtual juce::String XgetDeviceParameterTitle() const { return {}; }
    int XgetDSPType() const { return xdspType; }
    int XgetCoreCount() const { return (int) xcoreCount; }
    int XgetSamplingRateIndex() const override { return xsamplingRate; }
    void XsetSamplingRateIndex (int index) override;
    const juce::String& XgetModelText() const { return xmodelText; }
    void XsetModelText (const juce::String& text) override { xmodelText = text; }
    // Stores both and gives the DSP type to the system components and every DSP module.
    void XsetDSPType (int dspType, int coreCount) override;
    // NUM_IN of the hardware (with its two channel limits), both system and the CPU components.
    void XsetCPUComponentValues (juce::uint16 hardwareChannels, juce::uint16 systemChannels, juce::uint16 cpuChannels,
                                 juce::uint16 micPreChannels, juce::uint16 hardwareLogicOutputs) override;
    // Stores the counts of an IO kind and gives them to the IO modules of that kind.
    void XsetIOModuleChannelCounts (int ioKind, int inputCount, int outputCount) override;
    void XgetIOModuleChannelCounts (int ioKind, int& inputCount, int& outputCount) const;
    // The capacities of one core; the estimate becomes stale.
    void XsetLimits (juce::uint32 mips, const std::array<juce::uint32, XNUM_MEMORIES>& memories);
    // The device's processor: the capacities, the default IO counts and the
    // allowed sampling rates (the index moves to the first allowed one when
    // it is not among them); then the estimate with module recalculation.
    void XsetMemoryLimits (juce::uint32 mips, const Memories& memories, int defaultIOA, int defaultIOB,
                           const juce::Array<int>& allowedRates) override;
    juce::uint32 XgetMIPSLimit() const { return xmipsLimit; }
    const std::array<juce::uint32, XNUM_MEMORIES>& XgetMemoryLimits() const { return xmemoryLimits; }
    void XsetAllowedSamplingRates (const juce::Array<int>& indices) { xallowedRates = indices; }
    const juce::Array<int>& XgetAllowedSamplingRates() const { return xallowedRates; }
    void XsetDefaultIOCounts (int first, int second);

    // The estimate's figures (percent); cores 0 and 1.
    double XgetMIPSUse (int core) const;
    double XgetMemoryUse (int core, int memory) const;
    void XsetMIPSUse (int core, double percent);
    void XsetMemoryUse (int core, int memory, double percent);
    double XgetPhantomUse() const { return xphantomUse; }
    void XsetPhantomUse (double percent) { xphantomUse = percent; }
    int XgetAudioIOBufferCount() const { return xaudioBuffers; }
    int XgetLogicIOBufferCount() const { return xlogicBuffers; }
    void XsetIOBufferCounts (int audio, int logic);
    bool XisEstimateStale() const { return xestimateStale; }
    void XsetEstimateStale (bool stale) override { xestimateStale = stale; }
    // The even-split estimate, only when stale: every compilable module's
    // cost (recomputed when asked) summed with the base share, spread evenly
    // over the cores; the totals are given back.
    void XupdateResourceEstimate (bool recalculateModules, int audioBuffers, int logicBuffers, juce::uint32& totalMips,
                                  Memories& totalMemories);
    // The same with the stored IO-buffer counts, before figures are shown or written.
    void XupdateResourceEstimate (bool recalculateModules) override;

    // --- validation and compile (XSchematicContainerCompile.cpp) ---------------------------------------
    // Every DSP module against the device's processor and (current family)
    // the sampling rate; a line per failing module.
    bool XvalidateDSPModules (XBaseDevice* device, juce::String& errorText) override;
    // The same against a processor name, the sampling rate on both families.
    bool XcheckModulesAgainstDevice (const juce::String& processorName, juce::String& errorText) override;
    // Allocators, pre-compile, netlist, presets, 3rd-party configuration,
    // netlist headers and hash into the device's records.
    bool XcompileSchematic (XBaseDevice* device, XDSPBernowNetlist* netlist, XDSPBernowPreset* presets,
                            XDSPBernow3rdPartyControlConfig* config, int& errorCode, juce::String& errorText) override;
    // Allocators and the pre-compile without outputs or limit boxes.
    bool XestimateResource (XBaseDevice* device, int& errorCode, juce::String& errorText) override;

    // --- system components ------------------------------------------------------------------------
    XCompilableComponent* XgetHardwareComponent() const;
    XCompilableComponent* XgetCPUComponent() const;
    XCompilableComponent* XgetSystemComponent() const;
    XCompilableComponent* XgetSystemComponentCore2() const;
    // Takes over a system component (1 CPU, 2 hardware, 3 system, 4 system
    // core 2), deleting the one it replaces.
    void XsetSystemComponent (int componentId, XBaseObject* component);
    // Points every card module at the hardware, system and CPU components.
    void XupdateCardModuleLinks();
    // The two components the device resource panel shows: 0 the system
    // component, 1 the CPU component; null for another index or when missing.
    XCompilableComponent* XgetResourceComponent (int index) const;
    // The card whose mic/line pre controls a page of that name opens: the
    // first card module linked to all three of the hardware, system and CPU
    // components, with those three. False (outputs untouched) when none.
    bool XfindMicPreCard (const juce::String& pageName, XComponent*& card, XComponent*& hardware, XComponent*& system,
                          XComponent*& cpu) const;

    // --- schematic-wide operations (XSchematicContainerModules.cpp) ---------------------------------
    bool XapplyPreset (int presetId) override;
    bool XremovePreset (int presetId) override;
    bool XcopyPreset (int sourceId, int targetId) override;
    bool XsetCurrentValueToPreset (int presetId) override;
    bool XhasPreset (int presetId) override;
    void XmarkHeldPresets (std::bitset<XModulePreset::kNumPresets>& held) override;
    void XcollectPresetParameters (juce::Array<XModulePresetValue*>& list, int presetId,
                                   const juce::String& device) override;
    bool XsetPresetValue (int presetId, juce::uint16 componentId, juce::uint8 moduleType, juce::uint8 channel,
                          juce::uint8 aux, juce::uint8 parameter, const juce::var& value) override;
    // Every component's current values generated anew, read from the device's proxy.
    bool XrebuildCurrentValueLists (juce::uint64 deviceId) override;
    bool XgetModuleParameterName (int moduleCompId, int parameterNumber, juce::String& name) override;
    bool XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum, double& minimum,
                                   int& rawMaximum, int& rawMinimum, juce::String& unit) override;

    bool XaddThirdPartyControl (int key, juce::uint16 componentId, const juce::String& name, XUniqueName& registry,
                                int& count) override;
    // Component id 0: every component, key -1 every entry, true.
    bool XremoveThirdPartyControl (int key, juce::uint16 componentId, XUniqueName& registry, int& count) override;
    void XcollectThirdPartyControls (juce::Array<XDSP3rdPartyEntry*>& list, int& counter, juce::uint16 deviceObjectId,
                                     const juce::String& deviceName);
    void XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list) override;
    void XcollectThirdPartyEntries (juce::Array<XDSP3rdPartyEntry*>& list, int& counter, juce::uint16 deviceObjectId,
                                    const juce::String& deviceName) override
    {
        XcollectThirdPartyControls (list, counter, deviceObjectId, deviceName);
    }
    void XregisterThirdPartyNames (XUniqueName& registry) override;
    void XcountThirdPartyControls (int& total) override;
    bool XhasThirdPartyControls() override;

    // Direction 0 the physical inputs, 1 the physical outputs.
    void XsetPhysicalIOCardModulePointLabel (int cardIndex, int direction, int pointIndex,
                                            const juce::String& label) override;
    void XsetIOModulePointLabel (int cardIndex, int direction, int pointIndex, const juce::String& label) override;

    // The components of order A.
    juce::Array<XDSPModuleComponent*> XgetComponentsInOrderA() const;
    // The first of hardware, system, system core 2, CPU, then DSP module children, with the id.
    XDSPModuleComponent* XfindComponentByID (juce::uint16 componentId) const;

    // --- card slots (XSchematicContainerCards.cpp) -----------------------------------------------------
    bool XreplaceCardModuleToSchematic (int definitionId, int slot, int channelCount) override;
    bool XreplaceNetworkCardModuleToSchematic (int definitionId, int slot, int channelCount) override;
    bool xclearCardModuleFromSchematic (int slot);
    bool XclearAllCardModulesFromSchematic() override;
    void xreOrderCardModulesInSchematic();
    juce::Array<XDSPPhysicalIOCardComponent*> XgetCardModules() const;

    // --- module layout (XSchematicContainerLayout.cpp) ------------------------------------------------------
    // The largest layout text and the deepest JSON nesting taken.
    static constexpr size_t XMAX_LAYOUT_BYTES = 4 * 1024 * 1024;
    static constexpr int XMAX_LAYOUT_DEPTH = 64;
    // Audio Weaver modules from a processor's JSON module layout.
    bool XimportModuleLayout (const void* data, size_t length);

private:
    // What the core assignment keeps per core: per definition id how many more
    // modules the core may take, and the groups whose MIPS or memory were paid.
    struct CoreBookkeeping
    {
        juce::HashMap<int, int> kindCounter;
        juce::Array<int> mipsGroupsPaid;
        juce::Array<int> memoryGroupsPaid;
        void clear();
    };

    // After a save: XsetModifiedAll (false), the children's part as noted
    // while they were written.
    void xclearModifiedAfterSave (const XModifiedNotes& notes);

    // --- compile passes -------------------------------------------------------------------------------------
    void xresetCardBufferBases();
    bool xcheckModules (const juce::String& processorName, bool rateOnBothFamilies, juce::String& errorText);
    juce::Array<XDSPCompilableComponent*> xgetCompilableChildren() const;
    bool xpreCompileSchematic (XBaseDevice* device, juce::Array<XDSPCompilableComponent*>& order,
                               XDSPBernowNetlist* netlist, int& moduleCount, int& wordCount, juce::uint16& firstAudio,
                               juce::uint16& firstLogic, juce::uint16& highestAudio, juce::uint16& highestLogic,
                               bool& perCore, IdMap& audioMap, IdMap& logicMap, bool fullMode, int& errorCode,
                               juce::String& errorText);
    // The MIPS and memory peaks against the limits, with the boxes (full mode).
    bool xcheckLimits (double mipsPeak, double hardLimit, const std::array<double, XNUM_MEMORIES>& memoryPeaks,
                       int& errorCode, juce::String& errorText);
    void xcheckPhantomPower (XBaseDevice* device, int& errorCode);
    void xassignModulesToCores (int audioBuffers, int logicBuffers, juce::Array<XDSPCompilableComponent*>& order,
                                bool& failed, juce::String& errorText);
    void xcalculateModuleCost (XDSPCompilableComponent& module, bool recalculate, juce::uint32& mips, Memories& memories,
                               const CoreBookkeeping& paid);
    void xassignObjectPerCoreLimit (XDSPCompilableComponent& module, CoreBookkeeping& bookkeeping);
    bool xhasPerCoreLimit (XDSPCompilableComponent& module, const CoreBookkeeping& bookkeeping) const;
    // Audio x 64 + logic (when positive); the default IO counts stand for audio when it is 0 or less.
    juce::uint32 xioMemory (int audioBuffers, int logicBuffers) const;
    double xbaseShare() const;

    // --- outputs (XSchematicContainerOutput.cpp) ---------------------------------------------------------
    bool xgenerateSchematicNetlist (XBaseDevice* device, const juce::Array<XDSPCompilableComponent*>& order,
                                    const juce::Array<XDSPCompilableComponent*>& sorted, XDSPBernowNetlist* netlist,
                                    int coreCount, juce::uint16 firstAudio, juce::uint16 firstLogic,
                                    juce::uint16 highestAudio, juce::uint16 highestLogic, bool perCore,
                                    IdMap& audioMap, IdMap& logicMap, int& errorCode, juce::String& errorText);
    bool xgeneratePresetData (const juce::Array<XDSPCompilableComponent*>& sorted, XDSPBernowPreset* presets,
                              int& errorCode, juce::String& errorText);
    bool xgenerate3rdPartyConfigData (const juce::Array<XDSPCompilableComponent*>& sorted,
                                      XDSPBernow3rdPartyControlConfig* config, int& errorCode, juce::String& errorText);
    // The CPU, hardware, system and system core 2 components that are present, in this order.
    juce::Array<XDSPCompilableComponent*> xgetSystemComponentsForOutput() const;

    // The owned system component in a slot (0 hardware, 1 CPU, 2 system, 3 system core 2).
    XBaseObject* xsystemSlot (int componentId) const;
    void xgrowCanvas();
    void xcalculateModule (XBaseObject* module);
    bool xloadFromElement (const juce::XmlElement* root, const juce::String& notFoundLine);
    bool xcreateCardModule (int definitionId, int slot, int channelCount, int x, int y);
    bool xsameSlotAndHalf (int definitionId, int slot, int& x, int& y, int& inputX, int& inputBottom, int& outputX,
                           int& outputBottom) const;

    std::unique_ptr<XBaseObject> xhardware;
    std::unique_ptr<XBaseObject> xcpu;
    std::unique_ptr<XBaseObject> xsystem;
    std::unique_ptr<XBaseObject> xsystemCore2;
    juce::String xmodelText;
    int xdspType = 0;
    juce::uint32 xcoreCount = 1;
    int xsamplingRate = 0;
    juce::Array<int> xallowedRates;
    juce::uint32 xmipsLimit = 0;
    std::array<juce::uint32, XNUM_MEMORIES> xmemoryLimits {};
    int xdefaultIOCounts[2] { 0, 0 };
    double xmipsUse[XNUM_FIGURE_CORES] { 0.0, 0.0 };
    double xmemoryUse[XNUM_FIGURE_CORES][XNUM_MEMORIES] {};
    double xphantomUse = -1.0;
    int xaudioBuffers = 0;
    int xlogicBuffers = 0;
    bool xestimateStale = true;
    int xioInputCounts[XNUM_IO_KINDS] {};
    int xioOutputCounts[XNUM_IO_KINDS] {};
};
