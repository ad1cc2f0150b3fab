#pragma once
#include "definitions/XConnectivityObjectDefinition.h"
#include "definitions/XDeviceCapabilities.h"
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
// The fields both families read alike come with XDeviceCapabilities.
class XHalvorinDeviceDefinition : public XConnectivityObjectDefinition, public XDeviceCapabilities
{
public:
    // "COMPILE_TYPE" keywords, compared exactly; anything else is 0.
    enum CompileType { compileNone = 0, compileHalvorinDSP, compileHalvorinTouch, compileHalvorinMini, compileHalvorinPC,
                       compileHalvorinSiteManager, compileDorvanControl, compileDorvanDSP };
    static constexpr int kNoProtocol = 9999999;

    int XloadXML (const juce::XmlElement* element) override;

    static int XparseCompileType (const juce::String& text);

    const juce::String& XgetPhysicalModel() const { return physicalModel; }
    juce::uint16 XgetBootID() const { return bootId; }
    int XgetCompileType() const { return compileType; }
    bool XisHalvorinDSP() const { return compileType == compileHalvorinDSP; }
    int XgetMaxMIPS() const { return maxMIPS; }
    const XDeviceProcessorDefinition::MemoryWords& XgetMaxMem() const { return maxMem; }
    juce::uint16 XgetMaxIO() const { return maxIO; }
    juce::uint16 XgetMaxNetworkIO() const { return maxNetworkIO; }
    juce::uint16 XgetMaxReservedIO() const { return maxReservedIO; }
    juce::uint16 XgetMaxLogicIO() const { return maxLogicIO; }
    juce::uint16 XgetHWModuleID() const { return hwModuleId; }
    juce::uint16 XgetHWModuleDefinitionID() const { return hwModuleDefinitionId; }
    juce::uint16 XgetSysModuleID() const { return sysModuleId; }
    juce::uint16 XgetSysModuleDefinitionID() const { return sysModuleDefinitionId; }
    juce::uint16 XgetCPUModuleID() const { return cpuModuleId; }
    juce::uint16 XgetCPUModuleDefinitionID() const { return cpuModuleDefinitionId; }
    bool XisDante() const { return dante; }
    const juce::String& XgetBaseName() const { return baseName; }
    bool XisConfMap() const { return confMap; }
    bool XisCtlMap() const { return ctlMap; }
    int XgetCtlDriverType() const { return ctlDriverType; }
    int XgetCtlProtocolID() const { return ctlProtocolId; }
    // The single rate index 0 (48 kHz) of this family.
    const juce::Array<int>& XgetSampleRates() const { return sampleRates; }
    XDeviceModelDefinition* XgetDeviceModelDefinition() const { return deviceModel; }

private:
    juce::String physicalModel;
    juce::uint16 bootId = 0;
    int compileType = compileNone;
    int maxMIPS = 0;
    XDeviceProcessorDefinition::MemoryWords maxMem {};
    juce::uint16 maxIO = 0, maxNetworkIO = 0, maxReservedIO = 0, maxLogicIO = 0;
    juce::uint16 hwModuleId = 0, hwModuleDefinitionId = 0;
    juce::uint16 sysModuleId = 0, sysModuleDefinitionId = 0;
    juce::uint16 cpuModuleId = 0, cpuModuleDefinitionId = 0;
    bool dante = false;
    juce::String baseName;
    bool confMap = false, ctlMap = false;
    int ctlDriverType = 0;
    int ctlProtocolId = kNoProtocol;
    juce::Array<int> sampleRates { 0 };
    XDeviceModelDefinition* deviceModel = nullptr;
};

// The older-family devices, from "BernowHalvorinDeviceComponentConf_xml".
class XHalvorinDeviceDefinitionLibrary : public XDefinitionLibraryOf<XHalvorinDeviceDefinition>
{
public:
    XHalvorinDeviceDefinitionLibrary() : XDefinitionLibraryOf ("XHalvorinDeviceDefinitionLibrary") {}
};
