/*
 * Loads the resources of one DSP processor type after the common load has given a non-zero id,
 * replacing the values of an earlier load.
 */
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XDefinitionTokens.h"
#include "definitions/XDefinitionXml.h"

int XDeviceProcessorDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    numCores = element->hasAttribute ("NUM_OF_DSP_CORE") ? XDefinitionXml::XreadInteger (*element, "NUM_OF_DSP_CORE") : 1;
    maxMIPS = XDefinitionXml::XreadInteger (*element, "MAX_MIPS");

    const auto memory = XDefinitionTokens::XsplitList (XDefinitionXml::XreadText (*element, "MAX_MEM"));
    // Zeroed first because the list may be short: three numbers fill the first three words and the
    // other four read 0. Tokens after the seventh are ignored.
    maxMem.fill (0);
    for (int i = 0; i < kNumMemoryWords && i < memory.size(); ++i)
        maxMem[(size_t) i] = XDefinitionXml::XparseInteger (memory[i]);

    // Values are cut to 16 bits, so 65537 becomes 1.
    const auto read16 = [element] (const char* name) { return (juce::uint16) XDefinitionXml::XreadInteger (*element, name); };
    maxAudioIO = read16 ("MAX_AUDIO_IO");
    maxNetworkIO = read16 ("MAX_NETWORK_IO");
    maxReservedIO = read16 ("MAX_RESERVED_IO");
    maxLogicIO = read16 ("MAX_LOGIC_IO");
    maxControlIO = read16 ("MAX_CONTROL_IO");
    maxTriggerIO = read16 ("MAX_TRIGGER_IO");
    hwModuleId = read16 ("HW_MOD_ID");
    hwModuleDefinitionId = read16 ("HW_MOD_DEF");
    sysModuleId = read16 ("SYS_MOD_ID");
    sysModuleDefinitionId = read16 ("SYS_MOD_DEF");
    cpuModuleId = read16 ("CPU_MOD_ID");
    cpuModuleDefinitionId = read16 ("CPU_MOD_DEF");

    // The rates are appended in list order, so a repeated load has to start from an empty array.
    sampleRates.clear();
    for (const auto& token : XDefinitionTokens::XsplitList (XDefinitionXml::XreadText (*element, "SAMPLE_RATES")))
        sampleRates.add (XDefinitionXml::XparseInteger (token));
    return id;
}
