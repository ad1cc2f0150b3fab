#pragma once
#include "definitions/XCardBasedDeviceDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

class XDeviceModelDefinition;

// One current-family device model, also every 3rd-party device and the device
// side of every Lua driver: the card-based description plus the processor of
// its DSP (resolved by name, "NO_PROCESSOR" when absent), its device model
// (resolved by boot id), channel counts and limits, panel names, the default
// child and the operations and roles it offers. Writing, copying and the
// user set-up are the card-based ones: none of this kind's fields is written
// or copied.
//
// The two references point into the manager's libraries and own nothing; a
// name or boot id that finds nothing leaves a level 2 line and no reference.
class XDorvanDeviceDefinition : public XCardBasedDeviceDefinition
{
public:
    // Firmware file kinds of "FWTYPE".
    enum FirmwareType { fwNone = 0, fwHalvorinImg, fwHalvorinZip, fwAndroidZip, fwDorvanXfw };

    int XloadXML (const juce::XmlElement* element) override;

    const juce::String& XgetProcessorName() const { return processorName; }
    bool XisNetworkGPIOAvailable() const { return networkGPIOAvailable; }
    const juce::String& XgetNetworkLogicType() const { return networkLogicType; }
    const juce::String& XgetNetworkVoltageType() const { return networkVoltageType; }
    const juce::StringArray& XgetSeriesModels() const { return seriesModels; }
    const juce::String& XgetChild() const { return child; }
    juce::uint16 XgetNumIn() const { return numIn; }
    juce::uint16 XgetNumOut() const { return numOut; }
    juce::uint16 XgetNumNetIn() const { return numNetIn; }
    juce::uint16 XgetNumNetOut() const { return numNetOut; }
    juce::uint16 XgetNumLogicIn() const { return numLogicIn; }
    juce::uint16 XgetNumLogicOut() const { return numLogicOut; }
    juce::uint16 XgetMaxHWMicPreChannels() const { return maxHWMicPreChannels; }
    juce::uint16 XgetMaxHWLogicOutChannels() const { return maxHWLogicOutChannels; }
    juce::uint16 XgetMaxHWChannels() const { return maxHWChannels; }
    const juce::String& XgetHWPanelName() const { return hwPanelName; }
    juce::uint16 XgetMaxSysChannels() const { return maxSysChannels; }
    const juce::String& XgetSysPanelName() const { return sysPanelName; }
    juce::uint16 XgetMaxCPUChannels() const { return maxCPUChannels; }
    juce::uint16 XgetMaxAnalogIn() const { return maxAnalogIn; }
    juce::uint16 XgetMaxAnalogOut() const { return maxAnalogOut; }
    juce::uint16 XgetMaxPhantom() const { return maxPhantom; }
    const juce::String& XgetCPUPanelName() const { return cpuPanelName; }
    bool XisCheckSchematic() const { return checkSchematic; }
    bool XisCheckMini() const { return checkMini; }
    bool XisCheckTouch() const { return checkTouch; }
    bool XisCheckClock() const { return checkClock; }
    bool XisNeedInit() const { return needInit; }
    bool XisFixedArchitecture() const { return fixedArchitecture; }
    bool XisFixedModules() const { return fixedModules; }
    const juce::String& XgetDeviceChildDragType() const { return deviceChildDragType; }
    bool XisHideMIPS() const { return hideMIPS; }
    bool XcanClearData() const { return clearData; }
    bool XcanExportDesign() const { return exportDesign; }
    bool XcanImportDesign() const { return importDesign; }
    bool XcanFlash() const { return flash; }
    bool XcanMute() const { return mute; }
    bool XcanSchedule() const { return scheduler; }
    bool XisController() const { return controller; }
    bool XhasCAN() const { return can; }
    bool XhasPresetTrigger() const { return presetTrigger; }
    bool XcanUpgradeFirmware() const { return firmwareUpgrade; }
    bool XcanUpgradeFrontPanelFirmware() const { return frontPanelFirmwareUpgrade; }
    bool XcanUpgradeIOCardFirmware() const { return ioCardFirmwareUpgrade; }
    bool XhasRecoveryModule() const { return recoveryModule; }
    bool XcanSetNetwork() const { return setNetwork; }
    bool XcanTestNetwork() const { return networkTest; }
    bool XcanSetName() const { return setName; }
    bool XcanSetPassword() const { return setPassword; }
    bool XcanRemoteReset() const { return remoteReset; }
    bool XisDorvanControl() const { return dorvanControl; }
    int XgetFirmwareType() const { return firmwareType; }
    int XgetDSPType() const { return dspType; }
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

    // "Halvorin_img" 1, "Halvorin_zip" 2, "Android_zip" 3, "Dorvan_xfw" 4,
    // any other text 0; compared exactly.
    static int XparseFirmwareType (const juce::String& text);

private:
    juce::String processorName { "NO_PROCESSOR" };
    bool networkGPIOAvailable = false;
    juce::String networkLogicType;
    juce::String networkVoltageType;
    juce::StringArray seriesModels;
    juce::String child;
    juce::uint16 numIn = 0, numOut = 0, numNetIn = 0, numNetOut = 0, numLogicIn = 0, numLogicOut = 0;
    juce::uint16 maxHWMicPreChannels = 0, maxHWLogicOutChannels = 0, maxHWChannels = 0;
    juce::String hwPanelName;
    juce::uint16 maxSysChannels = 0;
    juce::String sysPanelName;
    juce::uint16 maxCPUChannels = 0, maxAnalogIn = 0, maxAnalogOut = 0, maxPhantom = 0;
    juce::String cpuPanelName;
    bool checkSchematic = false, checkMini = false, checkTouch = false, checkClock = false, needInit = false;
    bool fixedArchitecture = false, fixedModules = false;
    juce::String deviceChildDragType;
    bool hideMIPS = false, clearData = false, exportDesign = false, importDesign = false, flash = false, mute = false;
    bool scheduler = false, controller = false, can = false, presetTrigger = false;
    bool firmwareUpgrade = false, frontPanelFirmwareUpgrade = false, ioCardFirmwareUpgrade = false, recoveryModule = false;
    bool setNetwork = false, networkTest = false, setName = false, setPassword = false, remoteReset = false, dorvanControl = false;
    int firmwareType = fwNone;
    int dspType = 0;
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
