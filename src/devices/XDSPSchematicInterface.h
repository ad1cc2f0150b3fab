#pragma once
#include "project/XProjectThirdPartyControlEntry.h"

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

    // The child with the component id is a DSP module: its parameter's name
    // (true), or false for a missing child or another kind.
    virtual bool XgetModuleParameterName (int moduleCompId, int parameterNumber, juce::String& name) = 0;
    // The same for the parameter's range.
    virtual bool XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum, double& minimum,
                                           int& rawMaximum, int& rawMinimum, juce::String& unit) = 0;

    // Appends every module's entries (module id, key and name set; the
    // device numbers and tags them).
    virtual void XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list) = 0;

    // SAMPLING_RATE: 0 "48KHz", 1 "96KHz", 2 "192KHz".
    virtual int XgetSamplingRateIndex() const = 0;
    virtual void XsetSamplingRateIndex (int index) = 0;
    // The schematic's DSP type, sampling-rate index and core count.
    virtual void XgetSchematicInfo (int& dspType, int& samplingRateIndex, int& coreCount) const = 0;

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
