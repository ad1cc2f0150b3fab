#pragma once
#include "definitions/XCardBasedDeviceDefinition.h"
#include "definitions/XDeviceCapabilities.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

class XDeviceModelDefinition;

// One current-family device model, also every 3rd-party device and the device
// side of every Lua driver: the card-based description plus the processor of
// its DSP (resolved by name, "NO_PROCESSOR" when absent), its device model
// (resolved by boot id), channel counts and limits, panel names, the default
// child and the operations and roles it offers. Writing, copying and the
// user set-up are the card-based ones: none of this kind's fields is written
// or copied. The fields both families read alike come with
// XDeviceCapabilities.
//
// The two references point into the manager's libraries and own nothing; a
// name or boot id that finds nothing leaves a level 2 line and no reference.
class XDorvanDeviceDefinition : public XCardBasedDeviceDefinition, public XDeviceCapabilities
{
public:
    int XloadXML (const juce::XmlElement* element) override;

    bool XisNetworkGPIOAvailable() const { return networkGPIOAvailable; }
    const juce::String& XgetNetworkLogicType() const { return networkLogicType; }
    const juce::String& XgetNetworkVoltageType() const { return networkVoltageType; }
    const juce::StringArray& XgetSeriesModels() const { return seriesModels; }
    juce::uint16 XgetMaxHWMicPreChannels() const { return maxHWMicPreChannels; }
    juce::uint16 XgetMaxHWLogicOutChannels() const { return maxHWLogicOutChannels; }
    juce::uint16 XgetMaxAnalogIn() const { return maxAnalogIn; }
    juce::uint16 XgetMaxAnalogOut() const { return maxAnalogOut; }
    juce::uint16 XgetMaxPhantom() const { return maxPhantom; }
    bool XcanSchedule() const { return scheduler; }
    bool XisController() const { return controller; }
    bool XhasCAN() const { return can; }
    bool XhasPresetTrigger() const { return presetTrigger; }
    bool XhasRecoveryModule() const { return recoveryModule; }
    // INSTALL_ONLY: the device is installed as it comes, never designed.
    bool XisInstallOnly() const { return installOnly; }
    const juce::String& XgetExcludeProjectType() const { return excludeProjectType; }

    XDeviceProcessorDefinition* XgetProcessorDefinition() const { return processor; }
    XDeviceModelDefinition* XgetDeviceModelDefinition() const { return deviceModel; }

    // The processor's resources; without a processor 1 core, MIPS 0, sizes 0,
    // a shared array of seven zero words and a shared empty rate list (the
    // shared objects never change).
    int XgetNumCores() const { return processor != nullptr ? processor->XgetNumCores() : 1; }
    int XgetMaxMIPS() const { return processor != nullptr ? processor->XgetMaxMIPS() : 0; }
    juce::uint16 XgetMaxAudioIO() const { return processor != nullptr ? processor->XgetMaxAudioIO() : 0; }
    juce::uint16 XgetMaxNetworkIO() const { return processor != nullptr ? processor->XgetMaxNetworkIO() : 0; }
    const XDeviceProcessorDefinition::MemoryWords& XgetMaxMem() const;
    const juce::Array<int>& XgetSampleRates() const;


private:
    bool networkGPIOAvailable = false;
    juce::String networkLogicType;
    juce::String networkVoltageType;
    juce::StringArray seriesModels;
    juce::uint16 maxHWMicPreChannels = 0, maxHWLogicOutChannels = 0;
    juce::uint16 maxAnalogIn = 0, maxAnalogOut = 0, maxPhantom = 0;
    bool scheduler = false, controller = false, can = false, presetTrigger = false, recoveryModule = false;
    bool installOnly = false;
    juce::String excludeProjectType;
    XDeviceProcessorDefinition* processor = nullptr;
    XDeviceModelDefinition* deviceModel = nullptr;
};

// The current-family, 3rd-party and Lua driver device definitions: filled
// from "BernowDorvanDeviceComponentConf_xml" and "Bernow3rdPartyDeviceConf_xml"
// at start-up, then from the official driver list (XreloadComponentDefinition)
// and the driver cache (XreInstallLuaDriverDeviceXML). A definition loaded
// again in place keeps its identity, so whoever holds it sees the new values;
// when its name changed, the name index follows.
class XDorvanDeviceDefinitionLibrary : public XDefinitionLibraryOf<XDorvanDeviceDefinition>
{
public:
    // The file type of a Lua driver file in the XML file header.
    static constexpr int kLuaDriverFileType = 15;

    XDorvanDeviceDefinitionLibrary() : XDefinitionLibraryOf ("XDorvanDeviceDefinitionLibrary") {}

    // Loads one element, reusing the definition of its id. False for an id of
    // 0 (no line) and for an invalid element (logged; a reused definition stays).
    bool XreloadComponentDefinition (const juce::XmlElement* element);

    // Installs the device definitions of one Lua driver file (LIBRARY /
    // DRIVER_DEF / DEFINITION): an id already held is loaded again in place,
    // a new one added. False when the file is missing or a folder, is no
    // driver file, cannot be parsed, or a definition has no id or is invalid;
    // what was installed before stays.
    bool XreInstallLuaDriverDeviceXML (const juce::String& filePath);

private:
    // After an in-place load: the name index follows a changed name.
    void xrenameDefinition (XObjectDefinition* definition, const juce::String& oldName);
};
