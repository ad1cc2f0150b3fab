#pragma once
#include "definitions/XObjectDefinitionLibrary.h"
#include <array>

// The resources of one DSP processor type: cores, the per-core MIPS budget and
// seven memory sizes (32-bit words: internal data, cached external data,
// internal program, cached external program, internal instruction, cached
// external instruction, external), the sampling-rate indices it runs at (0
// 48 kHz, 1 96 kHz, 2 192 kHz), the sizes of its IO-buffer ranges and the ids
// of the hardware, system and CPU modules of its schematics.
//
// Only the common attributes are written or copied; the numbers are read only.
class XDeviceProcessorDefinition : public XObjectDefinition
{
public:
    static constexpr int kNumMemoryWords = 7;
    using MemoryWords = std::array<int, kNumMemoryWords>;

    // The common load; when it gives an id, the processor attributes: integers
    // decimal, 16-bit values keep their low 16 bits, "NUM_OF_DSP_CORE" 1 when
    // absent, "MAX_MEM" and "SAMPLE_RATES" lists split at every blank, tab,
    // carriage return and line feed (two in a row make an empty token, read 0).
    int XloadXML (const juce::XmlElement* element) override;

    int XgetNumCores() const { return numCores; }
    int XgetMaxMIPS() const { return maxMIPS; }
    const MemoryWords& XgetMaxMem() const { return maxMem; }
    juce::uint16 XgetMaxAudioIO() const { return maxAudioIO; }
    juce::uint16 XgetMaxNetworkIO() const { return maxNetworkIO; }
    juce::uint16 XgetMaxReservedIO() const { return maxReservedIO; }
    juce::uint16 XgetMaxLogicIO() const { return maxLogicIO; }
    juce::uint16 XgetMaxControlIO() const { return maxControlIO; }
    juce::uint16 XgetMaxTriggerIO() const { return maxTriggerIO; }
    juce::uint16 XgetHWModuleID() const { return hwModuleId; }
    juce::uint16 XgetHWModuleDefinitionID() const { return hwModuleDefinitionId; }
    juce::uint16 XgetSysModuleID() const { return sysModuleId; }
    juce::uint16 XgetSysModuleDefinitionID() const { return sysModuleDefinitionId; }
    juce::uint16 XgetCPUModuleID() const { return cpuModuleId; }
    juce::uint16 XgetCPUModuleDefinitionID() const { return cpuModuleDefinitionId; }
    const juce::Array<int>& XgetSampleRates() const { return sampleRates; }

private:
    int numCores = 1;
    int maxMIPS = 0;
    MemoryWords maxMem {};
    juce::uint16 maxAudioIO = 0;
    juce::uint16 maxNetworkIO = 0;
    juce::uint16 maxReservedIO = 0;
    juce::uint16 maxLogicIO = 0;
    juce::uint16 maxControlIO = 0;
    juce::uint16 maxTriggerIO = 0;
    juce::uint16 hwModuleId = 0;
    juce::uint16 hwModuleDefinitionId = 0;
    juce::uint16 sysModuleId = 0;
    juce::uint16 sysModuleDefinitionId = 0;
    juce::uint16 cpuModuleId = 0;
    juce::uint16 cpuModuleDefinitionId = 0;
    juce::Array<int> sampleRates;
};

// The processors, from the embedded "BernowDeviceProcessorConf_xml".
class XDeviceProcessorDefinitionLibrary : public XDefinitionLibraryOf<XDeviceProcessorDefinition>
{
public:
    XDeviceProcessorDefinitionLibrary() : XDefinitionLibraryOf ("XDeviceProcessorDefinitionLibrary") {}
};
