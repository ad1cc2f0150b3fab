#pragma once
#include "devices/XDSPSchematicInterface.h"
#include "model/XModuleComponentListener.h"
#include "project/XDocumentContainer.h"
#include <array>
#include <memory>

class XCompilableComponent;
class XDSP3rdPartyEntry;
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
// Used on the message thread only.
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
    bool XsaveSchematicXML (const juce::File& target, int saveOption);
    bool XloadSchematicXML (const juce::File& source);

    // --- figures and set-up ---------------------------------------------------------------------------
    // The first system-audio IO module of object id 3 (or null) and the four fields.
    void XgetSchematicInfo (XDSPIOModuleComponent*& audioIOModule, int& dspType, int& samplingRateIndex, int& coreCount,
                            juce::String& modelText) const;
    void XgetSchematicInfo (int& dspType, int& samplingRateIndex, int& coreCount) const override;
    int XgetDSPType() const { return xdspType; }
    int XgetCoreCount() const { return (int) xcoreCount; }
    int XgetSamplingRateIndex() const override { return xsamplingRate; }
    void XsetSamplingRateIndex (int index) override;
    const juce::String& XgetModelText() const { return xmodelText; }
    void XsetModelText (const juce::String& text) { xmodelText = text; }
    // Stores both and gives the DSP type to the system components and every DSP module.
    void XsetDSPType (int dspType, int coreCount);
    // NUM_IN of the hardware (with its two channel limits), both system and the CPU components.
    void XsetCPUComponentValues (juce::uint16 hardwareChannels, juce::uint16 systemChannels, juce::uint16 cpuChannels,
                                 juce::uint16 micPreChannels, juce::uint16 hardwareLogicOutputs);
    // Stores the counts of an IO kind and gives them to the IO modules of that kind.
    void XsetIOModuleChannelCounts (int ioKind, int inputCount, int outputCount);
    void XgetIOModuleChannelCounts (int ioKind, int& inputCount, int& outputCount) const;
    // The capacities of one core; the estimate becomes stale.
    void XsetLimits (juce::uint32 mips, const std::array<juce::uint32, XNUM_MEMORIES>& memories);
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
    void XsetEstimateStale (bool stale) { xestimateStale = stale; }
    // Brings the figures up to date before they are shown or written; with
    // recalculation every compilable module's figures are computed anew.
    // The estimate proper (the placement on the cores) fills the figures
    // through the setters above.
    virtual void XrefreshEstimate (bool recalculateModules);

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

    // --- schematic-wide operations (XSchematicContainerModules.cpp) ---------------------------------
    bool XapplyPreset (int presetId) override;
    bool XremovePreset (int presetId) override;
    bool XcopyPreset (int sourceId, int targetId) override;
    bool XsetCurrentValueToPreset (int presetId);
    bool XhasPreset (int presetId) override;
    void XcollectPresetParameters (juce::Array<XModulePresetValue*>& list, int presetId, const juce::String& device);
    bool XsetPresetValue (int presetId, juce::uint16 componentId, juce::uint8 moduleType, juce::uint8 channel,
                          juce::uint8 aux, juce::uint8 parameter, const juce::var& value);
    // Every component's current values generated anew, read from the device's proxy.
    bool XrebuildCurrentValueLists (juce::uint64 deviceId);
    bool XgetModuleParameterName (int moduleCompId, int parameterNumber, juce::String& name) override;
    bool XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum, double& minimum,
                                   int& rawMaximum, int& rawMinimum, juce::String& unit) override;

    bool XaddThirdPartyControl (int key, juce::uint16 componentId, const juce::String& name, XUniqueName& registry,
                                int& count);
    // Component id 0: every component, key -1 every entry, true.
    bool XremoveThirdPartyControl (int key, juce::uint16 componentId, XUniqueName& registry, int& count);
    void XcollectThirdPartyControls (juce::Array<XDSP3rdPartyEntry*>& list, int& counter, juce::uint16 deviceObjectId,
                                     const juce::String& deviceName);
    void XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list) override;
    void XregisterThirdPartyNames (XUniqueName& registry);
    void XcountThirdPartyControls (int& total);
    bool XhasThirdPartyControls();

    // Direction 0 the physical inputs, 1 the physical outputs.
    void XsetPhysicalIOCardModulePointLabel (int cardIndex, int direction, int pointIndex, const juce::String& label);
    void XsetIOModulePointLabel (int cardIndex, int direction, int pointIndex, const juce::String& label);

    // The components of order A.
    juce::Array<XDSPModuleComponent*> XgetComponentsInOrderA() const;
    // The first of hardware, system, system core 2, CPU, then DSP module children, with the id.
    XDSPModuleComponent* XfindComponentByID (juce::uint16 componentId) const;

    // --- card slots (XSchematicContainerCards.cpp) -----------------------------------------------------
    bool XreplaceCardModuleToSchematic (int definitionId, int slot, int channelCount);
    bool XreplaceNetworkCardModuleToSchematic (int definitionId, int slot, int channelCount);
    bool xclearCardModuleFromSchematic (int slot);
    bool XclearAllCardModulesFromSchematic();
    void xreOrderCardModulesInSchematic();
    juce::Array<XDSPPhysicalIOCardComponent*> XgetCardModules() const;

    // --- module layout (XSchematicContainerLayout.cpp) ------------------------------------------------------
    // The largest layout text and the deepest JSON nesting taken.
    static constexpr size_t XMAX_LAYOUT_BYTES = 4 * 1024 * 1024;
    static constexpr int XMAX_LAYOUT_DEPTH = 64;
    // Audio Weaver modules from a processor's JSON module layout.
    bool XimportModuleLayout (const void* data, size_t length);

private:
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
