/*
 * Turns a DEFINITION element into a processing-block definition and answers questions about it
 * afterwards. Loading runs the connectivity load first and stops when that gives no id; filters,
 * flags, cost records, choices and parameters then follow from attributes and child elements. Both
 * kinds of parameter go into one id-indexed table, so the order in which they load decides who
 * keeps a shared id. The query methods check their index or reduce the id as loading did, so odd
 * input gives null, 0 or an empty record.
 */
#include "definitions/XDSPModuleDefinition.h"
#include "core/constants/XIOConstants.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"

namespace
{
    bool isSeparator (juce::juce_wchar c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    void readMemories (const juce::XmlElement& element, const char* attributeName, XDSPModuleDefinition::Memories& memories)
    {
        // Clearing first makes a short list end in zeros: "10 20" gives 10, 20, 0, 0, 0, 0, 0.
        // Values after the seventh are ignored.
        memories.fill (0);
        const auto values = XDSPModuleDefinition::XsplitIntegers (XDefinitionXml::XreadText (element, attributeName));
        for (int i = 0; i < XDSPModuleDefinition::kNumMemories && i < values.size(); ++i)
            memories[(size_t) i] = values[i];
    }

    int memoryAt (const XDSPModuleDefinition::Memories& memories, int memory)
    {
        return juce::isPositiveAndBelow (memory, XDSPModuleDefinition::kNumMemories) ? memories[(size_t) memory] : 0;
    }
}

XDSPModuleDefinition::XDSPModuleDefinition() = default;
XDSPModuleDefinition::~XDSPModuleDefinition() = default;

// "3", two blanks, "5" and a closing blank give 3, 0, 5: the second blank ends an empty token,
// while nothing follows the last one. Empty text gives an empty list.
juce::Array<int> XDSPModuleDefinition::XsplitIntegers (const juce::String& text)
{
    juce::Array<int> values;
    auto start = text.getCharPointer();
    for (auto p = start;; ++p)
    {
        const auto c = *p;
        if (c == 0 || isSeparator (c))
        {
            // The text after the last separator is a token only when not empty.
            if (c != 0 || p != start)
                values.add (XDefinitionXml::XparseInteger (juce::String (start, p)));
            // The terminator has to leave the loop here, before the pointer moves past the end of
            // the text.
            if (c == 0)
                break;
            start = p + 1;
        }
    }
    return values;
}

int XDSPModuleDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XConnectivityObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    supportedProcessors = XDefinitionXml::XreadText (*element, "SUPPORTED_PROCESSOR");
    excludedProcessors = XDefinitionXml::XreadText (*element, "EXCLUDED_PROCESSOR");
    excludedSamplingRates = XDefinitionXml::XreadText (*element, "EXCLUDED_SAMPLING_RATE");

    // The ids listed first are the ones kept. With 300 ids the log reports 45 ignored and the list
    // ends at 255; the message is built before the cut because it needs the full size.
    exclusiveModuleIds = XsplitIntegers (XDefinitionXml::XreadText (*element, "EXCLUSIVE_MOD_ID"));
    if (exclusiveModuleIds.size() > kMaxExclusiveIDs)
    {
        XUtility::XwriteLogString (2, "XDSPModuleDefinition->XloadXML: Too many exclusive module IDs in definition "
                                          + juce::String (id) + ", ignoring " + juce::String (exclusiveModuleIds.size() - kMaxExclusiveIDs)
                                          + " of them");
        exclusiveModuleIds.removeRange (kMaxExclusiveIDs, exclusiveModuleIds.size() - kMaxExclusiveIDs);
    }

    obsolete = XDefinitionXml::XreadFlag (*element, "OBSOLETE");
    signalSource = XDefinitionXml::XreadFlag (*element, "IS_SIGNAL_SOURCE");
    signalOutput = XDefinitionXml::XreadFlag (*element, "IS_SIGNAL_OUTPUT");
    useAux = XDefinitionXml::XreadFlag (*element, "IS_USE_AUX");
    multiFrequency = XDefinitionXml::XreadFlag (*element, "IS_MULTI_FREQUENCY");
    definedParam = XDefinitionXml::XreadFlag (*element, "DEFINED_PARAM");
    physicalIO = XDefinitionXml::XreadFlag (*element, "IS_PHYSICAL_IO");
    networkIO = XDefinitionXml::XreadFlag (*element, "IS_NETWORK_IO");
    zuvNetworkIO = XDefinitionXml::XreadFlag (*element, "IS_ZUV_NETWORK_IO");
    noPreset = XDefinitionXml::XreadFlag (*element, "NO_PRESET");
    supportExportConfig = XDefinitionXml::XreadFlag (*element, "SUPPORT_EXPORT_CONFIG");

    // Loading a cost record assigns all its fields, so a repeated element of one family replaces
    // the earlier one instead of adding to it.
    for (auto* child : element->getChildIterator())
    {
        if (XDefinitionXml::XisTag (*child, "DSP_HALVORIN_MIPS"))
            xloadCost (*child, costs[familyHalvorin]);
        else if (XDefinitionXml::XisTag (*child, "DSP_DORVAN_MIPS"))
            xloadCost (*child, costs[familyDorvan]);
    }

    // A choice is the 1-based position of its name in the table: a flag under the third name adds
    // 3 and the label "3". Number and label are added together, so the two lists stay parallel.
    for (auto* child : element->getChildIterator())
        if (XDefinitionXml::XisTag (*child, "DSP_FREQUENCY"))
            for (int n = 1; n <= XDSP_FREQUENCY_NAMES.size(); ++n)
                if (XDefinitionXml::XreadFlag (*child, XDSP_FREQUENCY_NAMES[n - 1].toRawUTF8()))
                {
                    frequencyBands.add (n);
                    frequencyBandLabels.add (juce::String (n));
                }

    for (auto* child : element->getChildIterator())
        if (XDefinitionXml::XisTag (*child, "DSP_DELAY"))
            for (int n = 1; n <= XDSP_DELAY_NAMES.size(); ++n)
                if (XDefinitionXml::XreadFlag (*child, XDSP_DELAY_NAMES[n - 1].toRawUTF8()))
                {
                    delays.add (n);
                    delayLabels.add (juce::String (n));
                }

    // The DSP parameters go first, so a control parameter with an id they already hold is refused.
    xloadParameters<XDSPParameterDefinition> (*element, "DSP_PARAMETER");
    xloadParameters<XCTLParameterDefinition> (*element, "CTL_PARAMETER");
    return id;
}

void XDSPModuleDefinition::xloadCost (const juce::XmlElement& element, Cost& cost)
{
    cost.perCoreLimit = XDefinitionXml::XreadInteger (element, "PER_CORE_LIMIT");
    cost.channelOnly = XDefinitionXml::XreadFlag (element, "CH_ONLY");
    cost.mipsHardCoded = XDefinitionXml::XreadFlag (element, "MIPS_HARDCODE");
    cost.mipsBase = XDefinitionXml::XreadInteger (element, "MIPS_BASE");
    cost.mipsFirstChannel = XDefinitionXml::XreadInteger (element, "MIPS_1_CH");
    cost.mipsAddChannel = XDefinitionXml::XreadInteger (element, "MIPS_ADD_CH");
    cost.memoryHardCoded = XDefinitionXml::XreadFlag (element, "DM_HARDCODE");
    cost.singleMips = XDefinitionXml::XreadFlag (element, "SINGLE_MIPS");
    cost.singleMipsGroup = XDefinitionXml::XreadInteger (element, "SINGLE_MIPS_GROUP");
    cost.singleMemoryGroup = XDefinitionXml::XreadInteger (element, "SINGLE_DM_GROUP");
    readMemories (element, "SINGLE_DM_BASE", cost.singleMemoryBase);
    readMemories (element, "MEM_BASE", cost.memoryBase);
    readMemories (element, "MEM_1_CH", cost.memoryFirstChannel);
    readMemories (element, "MEM_ADD_CH", cost.memoryAddChannel);
}

template <class Parameter>
void XDSPModuleDefinition::xloadParameters (const juce::XmlElement& element, const char* tagName)
{
    for (auto* child : element.getChildIterator())
    {
        if (! XDefinitionXml::XisTag (*child, tagName))
            continue;
        auto parameter = std::make_unique<Parameter>();
        // The id is cut to its low 8 bits and read as signed: 259 becomes 3, 200 becomes -56. What
        // is left is at most 127, which fits the table of 128.
        const int parameterId = (juce::int8) (juce::uint8) parameter->XloadXML (child);
        // The sign test must come first, since a negative id cast to size_t would index far
        // outside the table. A refused parameter is freed when its unique_ptr goes out of scope.
        if (parameterId < 0 || parameters[(size_t) parameterId] != nullptr)
        {
            XUtility::XwriteLogString (1, "XDSPModuleDefinition->XloadXML: Duplicate parameter ID :" + juce::String (parameterId));
            continue;
        }
        parameters[(size_t) parameterId] = std::move (parameter);
        // Ids are listed in load order, not sorted, and each one listed has an entry in the table.
        parameterIds.add (parameterId);
    }
}

XParameterDefinition* XDSPModuleDefinition::XgetParameterDefinition (int parameterId) const
{
    // The same reduction as in loading, so 259 finds the parameter stored under 3. The definition
    // keeps ownership of what it returns.
    const int key = (juce::int8) (juce::uint8) parameterId;
    return key < 0 ? nullptr : parameters[(size_t) key].get();
}

bool XDSPModuleDefinition::XisProcessorSupported (const juce::String& processorName) const
{
    if (processorName.isEmpty())
        return false;
    // The parentheses make the search match whole names: "(AB)" is not found in a list holding
    // "(ABC)". The lists must therefore write each name in parentheses.
    const auto key = "(" + processorName + ")";
    // A supported list settles the answer alone; the excluded list is then not looked at.
    if (supportedProcessors.isNotEmpty())
        return supportedProcessors.contains (key);
    return excludedProcessors.isEmpty() || ! excludedProcessors.contains (key);
}

bool XDSPModuleDefinition::XisSamplingRateSupported (int samplingRate) const
{
    return excludedSamplingRates.isEmpty() || ! excludedSamplingRates.contains (juce::String (samplingRate));
}

const XDSPModuleDefinition::Cost& XDSPModuleDefinition::XgetCost (int family) const
{
    // A static record lets the method return a reference that stays valid for a family outside 0
    // and 1, so the getters built on it need no check of their own.
    static const Cost none;
    return juce::isPositiveAndBelow (family, kNumFamilies) ? costs[(size_t) family] : none;
}

int XDSPModuleDefinition::XgetSingleMemoryBase (int family, int memory) const
{
    // Both indexes are covered: an unknown family reads the all-zero record, and a memory outside
    // 0 to 6 gives 0 from memoryAt.
    return memoryAt (XgetCost (family).singleMemoryBase, memory);
}

int XDSPModuleDefinition::XgetMemoryBase (int family, int memory) const
{
    return memoryAt (XgetCost (family).memoryBase, memory);
}

int XDSPModuleDefinition::XgetMemoryFirstChannel (int family, int memory) const
{
    return memoryAt (XgetCost (family).memoryFirstChannel, memory);
}

int XDSPModuleDefinition::XgetMemoryAddChannel (int family, int memory) const
{
    return memoryAt (XgetCost (family).memoryAddChannel, memory);
}
