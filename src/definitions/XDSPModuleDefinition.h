#pragma once
#include "definitions/XConnectivityObjectDefinition.h"
#include "definitions/XModuleParameterDefinitions.h"
#include "definitions/XObjectDefinitionLibrary.h"
#include <array>
#include <memory>

// One kind of processing block of a processor's DSP schematic, or one of the
// hidden pseudo-modules standing for a device's hardware, system and CPU
// functions (the control-logic library makes its modules from this class
// too): its IO points, the processors and sampling rates it runs on, what it
// costs on each processor family, its frequency-band and delay choices and
// its parameters.
//
// Parameter ids are the low 8 bits of the "ID" read as a signed number;
// negative ids (128 to 255) and repeated ids are refused with a log line, the
// module kept. A definition owns its parameter definitions.
//
//     if (auto* p = module.XgetParameterDefinition (3)) text = p->XgetValueText (raw);
class XDSPModuleDefinition : public XConnectivityObjectDefinition
{
public:
    // Family indexes of the cost records (the schematic's DSP type).
    enum Family { familyHalvorin = 0, familyDorvan = 1 };
    static constexpr int kNumFamilies = 2;
    // Memories of a cost record: data A, data B, program A, program B,
    // instruction A, instruction B, external.
    static constexpr int kNumMemories = 7;
    // The most exclusive module ids a definition keeps.
    static constexpr int kMaxExclusiveIDs = 255;

    using Memories = std::array<int, kNumMemories>;

    // What one module costs on one processor family ("DSP_HALVORIN_MIPS",
    // "DSP_DORVAN_MIPS"); all 0 when the element is absent.
    struct Cost
    {
        bool channelOnly = false;
        bool mipsHardCoded = false;
        int mipsBase = 0;
        int mipsFirstChannel = 0;
        int mipsAddChannel = 0;
        bool memoryHardCoded = false;
        int perCoreLimit = 0;
        bool singleMips = false;
        int singleMipsGroup = 0;
        Memories singleMemoryBase {};
        int singleMemoryGroup = 0;
        Memories memoryBase {};
        Memories memoryFirstChannel {};
        Memories memoryAddChannel {};
    };

    XDSPModuleDefinition();
    ~XDSPModuleDefinition() override;

    // The connectivity load (0: invalid, nothing more read), then the filters,
    // the flags, the cost records, the band and delay choices, and the
    // "DSP_PARAMETER" and then the "CTL_PARAMETER" children.
    int XloadXML (const juce::XmlElement* element) override;

    // The parameter of that id (its low 8 bits, signed), or null.
    XParameterDefinition* XgetParameterDefinition (int parameterId) const;
    const juce::Array<int>& XgetParameterIDList() const { return parameterIds; }

    // Whether the module runs on the processor of that name: never for an
    // empty name; when a supported list is given, only on the processors it
    // names; otherwise everywhere but on those the excluded list names.
    bool XisProcessorSupported (const juce::String& processorName) const;
    // Whether the module runs at that sampling-rate number: the number's
    // decimal text does not occur anywhere in the excluded-rate text.
    bool XisSamplingRateSupported (int samplingRate) const;

    const juce::String& XgetSupportedProcessors() const { return supportedProcessors; }
    const juce::String& XgetExcludedProcessors() const { return excludedProcessors; }
    const juce::String& XgetExcludedSamplingRates() const { return excludedSamplingRates; }
    const juce::Array<int>& XgetExclusiveModuleIDs() const { return exclusiveModuleIds; }

    bool XisObsolete() const { return obsolete; }
    bool XisSignalSource() const { return signalSource; }
    bool XisSignalOutput() const { return signalOutput; }
    bool XisUseAux() const { return useAux; }
    bool XisMultiFrequency() const { return multiFrequency; }
    bool XisDefinedParam() const { return definedParam; }
    bool XisPhysicalIO() const { return physicalIO; }
    bool XisNetworkIO() const { return networkIO; }
    bool XisZUVNetworkIO() const { return zuvNetworkIO; }
    bool XisNoPreset() const { return noPreset; }
    bool XsupportsPreset() const { return ! noPreset; }
    bool XsupportsExportConfig() const { return supportExportConfig; }

    // The cost record of a family (0 or 1; any other index gives an empty one).
    const Cost& XgetCost (int family) const;
    bool XisChannelOnly (int family) const { return XgetCost (family).channelOnly; }
    bool XisMIPSHardCoded (int family) const { return XgetCost (family).mipsHardCoded; }
    int XgetMIPSBase (int family) const { return XgetCost (family).mipsBase; }
    int XgetMIPSFirstChannel (int family) const { return XgetCost (family).mipsFirstChannel; }
    int XgetMIPSAddChannel (int family) const { return XgetCost (family).mipsAddChannel; }
    bool XisMemoryHardCoded (int family) const { return XgetCost (family).memoryHardCoded; }
    int XgetPerCoreLimit (int family) const { return XgetCost (family).perCoreLimit; }
    bool XisSingleMIPS (int family) const { return XgetCost (family).singleMips; }
    int XgetSingleMIPSGroup (int family) const { return XgetCost (family).singleMipsGroup; }
    int XgetSingleMemoryGroup (int family) const { return XgetCost (family).singleMemoryGroup; }
    int XgetSingleMemoryBase (int family, int memory) const;
    int XgetMemoryBase (int family, int memory) const;
    int XgetMemoryFirstChannel (int family, int memory) const;
    int XgetMemoryAddChannel (int family, int memory) const;

    const juce::Array<int>& XgetFrequencyBands() const { return frequencyBands; }
    const juce::StringArray& XgetFrequencyBandLabels() const { return frequencyBandLabels; }
    const juce::Array<int>& XgetDelays() const { return delays; }
    const juce::StringArray& XgetDelayLabels() const { return delayLabels; }

    // Splits at each blank, tab, CR or LF (two in a row give an empty token,
    // read as 0) and reads each token as a decimal integer.
    static juce::Array<int> XsplitIntegers (const juce::String& text);

private:
    void xloadCost (const juce::XmlElement& element, Cost& cost);
    template <class Parameter>
    void xloadParameters (const juce::XmlElement& element, const char* tagName);

    juce::String supportedProcessors;
    juce::String excludedProcessors;
    juce::String excludedSamplingRates;
    juce::Array<int> exclusiveModuleIds;

    bool obsolete = false;
    bool signalSource = false;
    bool signalOutput = false;
    bool useAux = false;
    bool multiFrequency = false;
    bool definedParam = false;
    bool physicalIO = false;
    bool networkIO = false;
    bool zuvNetworkIO = false;
    bool noPreset = false;
    bool supportExportConfig = false;

    std::array<Cost, kNumFamilies> costs;

    juce::Array<int> frequencyBands;
    juce::Array<int> delays;
    juce::StringArray frequencyBandLabels;
    juce::StringArray delayLabels;

    juce::Array<int> parameterIds;
    // Indexed by parameter id 0..127 (negative ids are never kept).
    std::array<std::unique_ptr<XParameterDefinition>, 128> parameters;
};

// The DSP module library ("BernowDSPComponentConf_xml").
class XDSPDefinitionLibrary : public XDefinitionLibraryOf<XDSPModuleDefinition>
{
public:
    XDSPDefinitionLibrary() : XDefinitionLibraryOf ("XDSPDefinitionLibrary") {}
};
