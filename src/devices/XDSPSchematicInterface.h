#pragma once
#include "model/XModulePreset.h"
#include "project/XProjectThirdPartyControlEntry.h"
#include <array>
#include <bitset>

class XDSP3rdPartyEntry;
class XBaseDevice;
class XDSPBernow3rdPartyControlConfig;
class XDSPBernowNetlist;
class XDSPBernowPreset;
class XModulePresetValue;
class XUniqueName;

// What a device that holds DSP schematics asks of each schematic child (the
// DSP compiler's XSchematicContainer implements it): the preset slots of all
// its system components and modules, the parameters of its DSP modules,
// their 3rd-party control entries, and the schematic's own figures (its
// sampling-rate index, DSP type and core count).
class XDSPSchematicInterface
{
public:
    virtual ~XDSPSchematicInterface() = default;

    // Every system component and module applies the preset.
    virtual bool XapplyPreset (int presetId) = 0;
    // Delete or copy a slot everywhere; false at the first failure.
    virtual bool XremovePreset (int presetId) = 0;
    virtual bool XcopyPreset (int sourceId, int targetId) = 0;
    // True when any system component or module holds the slot.
    virtual bool XhasPreset (int presetId) = 0;
    // Marks every slot (0..199) for which XhasPreset is true.
    virtual void XmarkHeldPresets (std::bitset<XModulePreset::kNumPresets>& held)
    {
        for (int id = 0; id < XModulePreset::kNumPresets; ++id)
            if (XhasPreset (id))
                held.set ((size_t) id);
    }

    // The child with the component id is a DSP module: its parameter's name
    // (true), or false for a missing child or another kind.
    virtual bool XgetModuleParameterName (int moduleCompId, int parameterNumber, juce::String& name) = 0;
    // The same for the parameter's range.
    virtual bool XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum, double& minimum,
                                           int& rawMaximum, int& rawMinimum, juce::String& unit) = 0;

    // Appends every module's entries (module id, key and name set; the
    // device numbers and tags them).
    virtual void XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list) = 0;
    // Inserts the entries themselves, system components first and then the
    // modules in child order, each numbered from the device's running counter
    // and filled with the device's name and component id.
    virtual void XcollectThirdPartyEntries (juce::Array<XDSP3rdPartyEntry*>&, int&, juce::uint16, const juce::String&) {}

    // --- presets and 3rd-party entries over the whole schematic -------------------------------
    // Every component stores its current values into the preset; false at the first failure.
    virtual bool XsetCurrentValueToPreset (int presetId) = 0;
    // The preset's parameter entries of every component, in sorted position, tagged with the device name.
    virtual void XcollectPresetParameters (juce::Array<XModulePresetValue*>& list, int presetId,
                                           const juce::String& deviceName) = 0;
    virtual bool XhasThirdPartyControls() = 0;
    // Adds the entry count of every component's 3rd-party list to the total.
    virtual void XcountThirdPartyControls (int& total) = 0;
    // Registers the name of every entry of every component.
    virtual void XregisterThirdPartyNames (XUniqueName& registry) = 0;
    // The component of the id (system components first) adds or renames its
    // entry of the key; the device's registry and count follow.
    virtual bool XaddThirdPartyControl (int key, juce::uint16 componentId, const juce::String& name,
                                        XUniqueName& registry, int& count) = 0;
    // Component id 0: every component (key -1: every entry), true.
    virtual bool XremoveThirdPartyControl (int key, juce::uint16 componentId, XUniqueName& registry, int& count) = 0;

    // --- set-up from the device's definition ----------------------------------------------------
    virtual void XsetModelText (const juce::String& text) = 0;
    virtual void XsetCPUComponentValues (juce::uint16 hardwareChannels, juce::uint16 systemChannels,
                                         juce::uint16 cpuChannels, juce::uint16 micPreChannels,
                                         juce::uint16 hardwareLogicOutputs) = 0;
    virtual void XsetDSPType (int dspType, int coreCount) = 0;
    // MIPS, the seven memories, the default IO counts and the allowed sampling rates.
    virtual void XsetMemoryLimits (juce::uint32 mips, const std::array<juce::uint32, 7>& memories, int defaultIOA,
                                   int defaultIOB, const juce::Array<int>& allowedRates) = 0;
    // The card module of a slot (1-24, 32) or network slot (31, 33, 34) replaced by the module definition's.
    virtual bool XreplaceCardModuleToSchematic (int definitionId, int slot, int channelCount) = 0;
    virtual bool XreplaceNetworkCardModuleToSchematic (int definitionId, int slot, int channelCount) = 0;
    // Labels point n of the direction (0 physical inputs, 1 outputs) and point type of the card modules.
    virtual void XsetPhysicalIOCardModulePointLabel (int pointType, int direction, int pointIndex,
                                                     const juce::String& label) = 0;
    // The resource estimate marked stale and made again, modules recalculated.
    virtual void XsetEstimateStale (bool stale) = 0;
    virtual void XupdateResourceEstimate (bool recalculateModules) = 0;
    // Every DSP module against the processor at the schematic's sampling rate; a line per failing module.
    virtual bool XcheckModulesAgainstDevice (const juce::String& processorName, juce::String& errorText) = 0;
    // The counts of the IO modules of an IO kind (4 audio, 2 network, 5 logic).
    virtual void XsetIOModuleChannelCounts (int ioKind, int inputCount, int outputCount) = 0;
    // Labels point n of the direction and IO type of the IO modules.
    virtual void XsetIOModulePointLabel (int ioType, int direction, int pointIndex, const juce::String& label) = 0;
    // A Schematic.xml or design file: its first SCHEMATIC element.
    virtual bool XloadSchematicXML (const juce::File& source) = 0;

    // SAMPLING_RATE: 0 "48KHz", 1 "96KHz", 2 "192KHz".
    virtual int XgetSamplingRateIndex() const = 0;
    virtual void XsetSamplingRateIndex (int index) = 0;
    // The schematic's DSP type, sampling-rate index and core count.
    virtual void XgetSchematicInfo (int& dspType, int& samplingRateIndex, int& coreCount) const = 0;

    // --- the device compile ----------------------------------------------------------------------
    // Every DSP module against the device; the failing modules' lines appended.
    virtual bool XvalidateDSPModules (XBaseDevice* device, juce::String& errorText) = 0;
    // The design into the device's netlist, preset and 3rd-party records.
    virtual bool XcompileSchematic (XBaseDevice* device, XDSPBernowNetlist* netlist, XDSPBernowPreset* presets,
                                    XDSPBernow3rdPartyControlConfig* config, int& errorCode, juce::String& errorText) = 0;
    // The resource estimate against the device's limits (level 2 an error, 1 a warning).
    virtual bool XestimateResource (XBaseDevice* device, int& errorCode, juce::String& errorText) = 0;

    // --- building a schematic from a device's stored design --------------------------------
    // Every component's current values made anew for the device's 64-bit id.
    virtual bool XrebuildCurrentValueLists (juce::uint64 deviceId) = 0;
    // Sets one value of a preset in the component of the id (the preset is
    // made when the component has none); false for an unknown component.
    virtual bool XsetPresetValue (int presetId, juce::uint16 componentId, juce::uint8 moduleType, juce::uint8 channel,
                                  juce::uint8 aux, juce::uint8 parameter, const juce::var& value) = 0;
    // Takes every IO card module out of the schematic.
    virtual bool XclearAllCardModulesFromSchematic() = 0;
    // Writes the schematic as a Schematic.xml file (option 1: an export).
    virtual bool XsaveSchematicXML (const juce::File& target, int saveOption) = 0;
};
