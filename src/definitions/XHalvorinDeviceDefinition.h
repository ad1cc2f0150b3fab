#pragma once
#include "definitions/XConnectivityObjectDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

class XDeviceModelDefinition;

// One older-family device model for designs: a DSP processor, touch, mini or
// PC panel, site manager or current-family control device, with its IO
// points (the "IO" child), its DSP's limits, the three system modules of its
// schematic, its panel names and its capability flags. Its project devices
// are built from it; online work uses the current-family definitions.
//
// The device model is resolved by boot id (a warning when none is found; no
// lookup for boot id 0) and is not owned. Writing, copying and the user set-up
// are the maker definition's: none of these fields is written or copied.
class XHalvorinDeviceDefinition : public XConnectivityObjectDefinition
{
public:
    // "COMPILE_TYPE" keywords, compared exactly; anything else is 0.
    enum CompileType { compileNone = 0, compileHalvorinDSP, compileHalvorinTouch, compileHalvorinMini, compileHalvorinPC,
                       compileHalvorinSiteManager, compileDorvanControl, compileDorvanDSP };
    static constexpr int kNoProtocol = 9999999;

    int XloadXML (const juce::XmlElement* element) override;

    static int XparseCompileType (const juce::String& text);

    const juce::String& XgetProcessorName() const { return processorName; }
    const juce::String& XgetPhysicalModel() const { return physicalModel; }
    juce::uint16 XgetBootID() const { return bootId; }
    int XgetCompileType() const { return compileType; }
    bool XisHalvorinDSP() const { return compileType == compileHalvorinDSP; }
    const juce::String& XgetChild() const { return child; }
    juce::uint16 XgetNumIn() const { return numIn; }
    juce::uint16 XgetNumOut() const { return numOut; }
    juce::uint16 XgetNumNetIn() const { return numNetIn; }
    juce::uint16 XgetNumNetOut() const { return numNetOut; }
    juce::uint16 XgetNumLogicIn() const { return numLogicIn; }
    juce::uint16 XgetNumLogicOut() const { return numLogicOut; }
    int XgetMaxMIPS() const { return maxMIPS; }
    const XDeviceProcessorDefinition::MemoryWords& XgetMaxMem() const { return maxMem; }
    juce::uint16 XgetMaxIO() const { return maxIO; }
    juce::uint16 XgetMaxNetworkIO() const { return maxNetworkIO; }
    juce::uint16 XgetMaxReservedIO() const { return maxReservedIO; }
    juce::uint16 XgetMaxLogicIO() const { return maxLogicIO; }
    juce::uint16 XgetHWModuleID() const { return hwModuleId; }
    juce::uint16 XgetMaxHWChannels() const { return maxHWChannels; }
    juce::uint16 XgetHWModuleDefinitionID() const { return hwModuleDefinitionId; }
    const juce::String& XgetHWPanelName() const { return hwPanelName; }
    juce::uint16 XgetSysModuleID() const { return sysModuleId; }
    juce::uint16 XgetMaxSysChannels() const { return maxSysChannels; }
    juce::uint16 XgetSysModuleDefinitionID() const { return sysModuleDefinitionId; }
    const juce::String& XgetSysPanelName() const { return sysPanelName; }
    juce::uint16 XgetCPUModuleID() const { return cpuModuleId; }
    juce::uint16 XgetMaxCPUChannels() const { return maxCPUChannels; }
    juce::uint16 XgetCPUModuleDefinitionID() const { return cpuModuleDefinitionId; }
    const juce::String& XgetCPUPanelName() const { return cpuPanelName; }
    bool XisCheckSchematic() const { return checkSchematic; }
    bool XisCheckMini() const { return checkMini; }
    bool XisCheckTouch() const { return checkTouch; }
    bool XisCheckClock() const { return checkClock; }
    bool XisNeedInit() const { return needInit; }
    bool XisDante() const { return dante; }
    bool XisFixedArchitecture() const { return fixedArchitecture; }
    bool XisFixedModules() const { return fixedModules; }
    const juce::String& XgetDeviceChildDragType() const { return deviceChildDragType; }
    const juce::String& XgetBaseName() const { return baseName; }
    bool XisHideMIPS() const { return hideMIPS; }
    bool XcanClearData() const { return clearData; }
    bool XcanExportDesign() const { return exportDesign; }
    bool XcanImportDesign() const { return importDesign; }
    bool XcanFlash() const { return flash; }
    bool XcanMute() const { return mute; }
    bool XcanUpgradeFirmware() const { return firmwareUpgrade; }
    bool XcanUpgradeFrontPanelFirmware() const { return frontPanelFirmwareUpgrade; }
    bool XcanUpgradeIOCardFirmware() const { return ioCardFirmwareUpgrade; }
    bool XcanSetNetwork() const { return setNetwork; }
    bool XcanTestNetwork() const { return networkTest; }
    bool XcanSetName() const { return setName; }
    bool XcanSetPassword() const { return setPassword; }
    bool XcanRemoteReset() const { return remoteReset; }
    bool XisDorvanControl() const { return dorvanControl; }
    int XgetFirmwareType() const { return firmwareType; }
    bool XisConfMap() const { return confMap; }
    bool XisCtlMap() const { return ctlMap; }
    int XgetCtlDriverType() const { return ctlDriverType; }
    int XgetCtlProtocolID() const { return ctlProtocolId; }
    int XgetDSPType() const { return dspType; }
    // The single rate index 0 (48 kHz) of this family.
    const juce::Array<int>& XgetSampleRates() const { return sampleRates; }
    XDeviceModelDefinition* XgetDeviceModelDefinition() const { return deviceModel; }

private:
    juce::String processorName { "NO_PROCESSOR" };
    juce::String physicalModel;
    juce::uint16 bootId = 0;
    int compileType = compileNone;
    juce::String child;
    juce::uint16 numIn = 0, numOut = 0, numNetIn = 0, numNetOut = 0, numLogicIn = 0, numLogicOut = 0;
    int maxMIPS = 0;
    XDeviceProcessorDefinition::MemoryWords maxMem {};
    juce::uint16 maxIO = 0, maxNetworkIO = 0, maxReservedIO = 0, maxLogicIO = 0;
    juce::uint16 hwModuleId = 0, maxHWChannels = 0, hwModuleDefinitionId = 0;
    juce::String hwPanelName;
    juce::uint16 sysModuleId = 0, maxSysChannels = 0, sysModuleDefinitionId = 0;
    juce::String sysPanelName;
    juce::uint16 cpuModuleId = 0, maxCPUChannels = 0, cpuModuleDefinitionId = 0;
    juce::String cpuPanelName;
    bool checkSchematic = false, checkMini = false, checkTouch = false, checkClock = false, needInit = false;
    bool dante = false, fixedArchitecture = false, fixedModules = false;
    juce::String deviceChildDragType;
    juce::String baseName;
    bool hideMIPS = false, clearData = false, exportDesign = false, importDesign = false, flash = false, mute = false;
    bool firmwareUpgrade = false, frontPanelFirmwareUpgrade = false, ioCardFirmwareUpgrade = false;
    bool setNetwork = false, networkTest = false, setName = false, setPassword = false, remoteReset = false, dorvanControl = false;
    int firmwareType = 0;
    bool confMap = false, ctlMap = false;
    int ctlDriverType = 0;
    int ctlProtocolId = kNoProtocol;
    int dspType = 0;
    juce::Array<int> sampleRates { 0 };
    XDeviceModelDefinition* deviceModel = nullptr;
};

// The older-family devices, from "BernowHalvorinDeviceComponentConf_xml".
class XHalvorinDeviceDefinitionLibrary : public XDefinitionLibraryOf<XHalvorinDeviceDefinition>
{
public:
    XHalvorinDeviceDefinitionLibrary() : XDefinitionLibraryOf ("XHalvorinDeviceDefinitionLibrary") {}
};
