// What the compile emits after the pre-compile: the netlist (module data per
// core, parameter and meter entries, the action triggers, the core headers)
// within the family's limits, the preset data of every named project preset,
// and the 3rd-party control configuration.
#include "core/util/XUtility.h"
#include "dsp/XDSPActionTriggerCompilableComponent.h"
#include "dsp/XDSPCompilableComponent.h"
#include "dsp/XSchematicContainer.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPBernowNetlist.h"
#include "text/XLocalisedText.h"

namespace
{
    void logErrorSchematicContainerOutput (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Position bounds what XwriteNetlistData returns, parameters and meters bound the running
    // counts, and idBase is subtracted from buffer IDs to turn them into counts for the headers.
    struct NetlistLimits
    {
        int position;
        int parameters;
        int meters;
        int idBase;
    };

    // Types other than 0 and 1 share the position and parameter limits of type 0 but have the
    // meter limit of type 1.
    NetlistLimits limitsOf (int dspType)
    {
        if (dspType == 0)
            return { 4092, 4094, 1024, 0 };
        if (dspType == 1)
            return { 8188, 16384, 2048, 4096 };
        return { 4092, 4094, 2048, 0 };
    }

    // A failed parameter write: over one of the two limits, or else the code.
    void reportParameterFailure (int parameterCount, int meterCount, const NetlistLimits& limits, const char* code,
                                 int& errorCode, juce::String& errorText)
    {
        // Parameters are tested first, so if both counts are over, the text names the parameters
        // alone. A count equal to its limit is not over: for type 0, 4094 parameters pass this
        // test and 4095 do not.
        if (parameterCount > limits.parameters)
        {
            logErrorSchematicContainerOutput ("XSchematicContainer::xgenerateSchematicNetlist: Parameter count exceed system limit. Count is:"
                      + juce::String (parameterCount));
            errorText << XgetMessageText (65) << parameterCount << "\n" << XgetMessageText (164) << limits.parameters << "\n";
        }
        else if (meterCount > limits.meters)
        {
            logErrorSchematicContainerOutput ("XSchematicContainer::xgenerateSchematicNetlist: Meter count exceed system limit. Count is:"
                      + juce::String (meterCount));
            errorText << XgetMessageText (66) << meterCount << "\n" << XgetMessageText (164) << limits.meters << "\n";
        }
        else
        {
            logErrorSchematicContainerOutput ("XSchematicContainer::xgenerateSchematicNetlist: Unknown compile error!");
            errorText << XgetMessageText (71) << code << "\n";
        }
        errorCode = 2;
    }
}

// The fixed order CPU, hardware, system, second core sets the order in which system entries are
// written to netlist, presets and 3rd-party configuration. Missing components and those that
// cannot be compiled drop out in the cast.
juce::Array<XDSPCompilableComponent*> XSchematicContainer::xgetSystemComponentsForOutput() const
{
    juce::Array<XDSPCompilableComponent*> components;
    for (auto* component : { XgetCPUComponent(), XgetHardwareComponent(), XgetSystemComponent(), XgetSystemComponentCore2() })
        if (auto* compilable = dynamic_cast<XDSPCompilableComponent*> (component))
            components.add (compilable);
    return components;
}

// Module data is written in the sequence of order, parameters in that of sorted, with the system
// components ahead of the modules. On failure errorCode is 2, the reason is appended to errorText,
// and the netlist keeps what was written so far, so it must not be used as a finished one.
bool XSchematicContainer::xgenerateSchematicNetlist (XBaseDevice* device, const juce::Array<XDSPCompilableComponent*>& order,
                                                     const juce::Array<XDSPCompilableComponent*>& sorted,
                                                     XDSPBernowNetlist* netlist, int coreCount, juce::uint16 firstAudio,
                                                     juce::uint16 firstLogic, juce::uint16 highestAudio,
                                                     juce::uint16 highestLogic, bool perCore, IdMap& audioMap,
                                                     IdMap& logicMap, int& errorCode, juce::String& errorText)
{
    juce::ignoreUnused (device, highestLogic);
    // The per-core counters hold two cores; further cores are ignored.
    int moduleCounts[XNUM_FIGURE_CORES] {};
    int wordCounts[XNUM_FIGURE_CORES] {};
    // Clamping keeps the loops over cores inside the two counter arrays, whatever core count the
    // caller passes.
    const int cores = juce::jlimit (0, (int) XNUM_FIGURE_CORES, coreCount);
    const auto limits = limitsOf (xdspType);

    for (auto* module : order)
    {
        // The counter arrays have one element per core, so a module with a core number outside
        // them is left out before it is counted.
        if (module->XgetCoreNumber() < 0 || module->XgetCoreNumber() >= XNUM_FIGURE_CORES)
            continue;
        // A module that declines to be counted writes no netlist data either, which keeps the
        // header counts in step with the data.
        if (! module->XcountPerCore (moduleCounts, wordCounts))
            continue;
        // Reaching the limit already counts as overflow: for type 0 a returned position of 4091
        // passes and 4092 fails.
        if (module->XwriteNetlistData (netlist, perCore, audioMap, logicMap) >= limits.position)
        {
            logErrorSchematicContainerOutput ("XSchematicContainer::xgenerateSchematicNetlist: Netlist overflow");
            errorText << XgetMessageText (64) << "\n";
            errorCode = 2;
            return false;
        }
    }

    // Both counters run on from the system components into the sorted modules, so the limits apply
    // to the whole schematic and not to each group. The codes SCH0005 and SCH0006 tell which of
    // the two loops failed.
    int parameterCount = 0, meterCount = 0;
    for (auto* component : xgetSystemComponentsForOutput())
        if (! component->XwriteNetlistParam (parameterCount, meterCount, netlist))
        {
            reportParameterFailure (parameterCount, meterCount, limits, "SCH0005", errorCode, errorText);
            return false;
        }

    // Applies to type 1 alone. The trigger entries go in after the system parameters and before
    // those of the modules; a CPU component of another kind is passed over without an error.
    if (xdspType == 1)
        if (auto* trigger = dynamic_cast<XDSPActionTriggerCompilableComponent*> (XgetCPUComponent()))
            if (! trigger->XgenerateActionTriggerParameter (netlist))
            {
                logErrorSchematicContainerOutput ("XSchematicContainer::xgenerateSchematicNetlist: error generating action trigger parameter!");
                errorText << XgetMessageText (71) << "SCH0008\n";
                errorCode = 2;
                return false;
            }

    for (auto* module : sorted)
        if (! module->XwriteNetlistParam (parameterCount, meterCount, netlist))
        {
            reportParameterFailure (parameterCount, meterCount, limits, "SCH0006", errorCode, errorText);
            return false;
        }

    // The word counts are complete once the first loop has run through all modules. A core exactly
    // at XWORD_LIMIT passes.
    for (int core = 0; core < cores; ++core)
        if (wordCounts[core] > XWORD_LIMIT)
        {
            logErrorSchematicContainerOutput ("XSchematicContainer::xgenerateSchematicNetlist: Maximum # of IO pin has reached per core limit!");
            errorText << XgetMessageText (399) << wordCounts[core] << "\n" << XgetMessageText (164) << XWORD_LIMIT << "\n";
            errorCode = 2;
            return false;
        }

    for (int core = 0; core < cores; ++core)
    {
        const auto c = (juce::uint32) core;
        netlist->XsetHeaderNumOfModule (c, (juce::uint16) moduleCounts[core]);
        // An ID becomes a count by taking off the base and adding one: for type 1 with base 4096,
        // ID 4105 gives 10. The buffer counts are the same for each core; module and pin counts
        // differ.
        netlist->XsetHeaderNumOfAudioIOBuffer (c, (juce::uint16) (firstAudio - limits.idBase + 1));
        netlist->XsetHeaderNumOfLogicIOBuffer (c, (juce::uint16) (firstLogic - limits.idBase + 1));
        netlist->XsetHeaderNumOfIOPin (c, (juce::uint16) wordCounts[core]);
        netlist->XsetHeaderNumOfEQ (c, 0);
        netlist->XsetHeaderNumOfBand (c, 0);
        netlist->XsetHeaderNumOfInterCoreAudioBuffer (c, (juce::uint16) (highestAudio - limits.idBase + 1));
        netlist->XsetHeaderNumOfIIR (c, 0);
        netlist->XsetHeaderNumOfFIR (c, 0);
        netlist->XsetHeaderSamplingRate (c, (juce::uint16) xsamplingRate);
    }
    return true;
}

// Without a project or its preset container there is nothing to write, and that counts as success.
// The data is grouped by preset ID, and within each preset the system components come before the
// modules.
bool XSchematicContainer::xgeneratePresetData (const juce::Array<XDSPCompilableComponent*>& sorted,
                                               XDSPBernowPreset* presets, int& errorCode, juce::String& errorText)
{
    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    auto* list = project != nullptr ? project->XgetPresetContainer() : nullptr;
    if (list == nullptr)
        return true;
    // The slot count depends on the family: type 0 has its own, and all other types share the
    // current one.
    const int slots = xdspType == 0 ? XNUM_PRESET_SLOTS_OLDER : XNUM_PRESET_SLOTS_CURRENT;
    const auto systemComponents = xgetSystemComponentsForOutput();
    for (int presetId = 0; presetId < slots; ++presetId)
    {
        // A preset without a name is treated as unused, so its values are not emitted even if
        // components still hold some.
        auto* preset = list->XgetPresetByID (presetId);
        if (preset == nullptr || preset->XgetName().isEmpty())
            continue;
        for (auto* component : systemComponents)
            if (! component->XwritePresetData (presetId, presets))
            {
                logErrorSchematicContainerOutput ("XSchematicContainer::xgeneratePresetData: Error generating system module preset");
                errorText << XgetMessageText (94);
                errorCode = 2;
                return false;
            }
        // One failing module ends the whole run; presets already written stay in the output, and
        // errorCode tells the caller to discard it.
        for (auto* module : sorted)
            if (! module->XwritePresetData (presetId, presets))
            {
                logErrorSchematicContainerOutput ("XSchematicContainer::xgeneratePresetData: Error generating DSP  module preset");
                errorText << XgetMessageText (94);
                errorCode = 2;
                return false;
            }
    }
    return true;
}

// Follows the pattern of the preset data, system components first and then the sorted modules, but
// in a single pass, since the configuration does not depend on a preset. The first failure sets
// errorCode to 2 and stops.
bool XSchematicContainer::xgenerate3rdPartyConfigData (const juce::Array<XDSPCompilableComponent*>& sorted,
                                                       XDSPBernow3rdPartyControlConfig* config, int& errorCode,
                                                       juce::String& errorText)
{
    for (auto* component : xgetSystemComponentsForOutput())
        if (! component->Xwrite3rdPartyControlConfigData (config))
        {
            logErrorSchematicContainerOutput ("XSchematicContainer::xgenerate3rdPartyConfigData: Error generating system module config");
            errorText << XgetMessageText (157);
            errorCode = 2;
            return false;
        }
    for (auto* module : sorted)
        if (! module->Xwrite3rdPartyControlConfigData (config))
        {
            logErrorSchematicContainerOutput ("XSchematicContainer::xgenerate3rdPartyConfigData: Error generating DSP  module config");
            errorText << XgetMessageText (157);
            errorCode = 2;
            return false;
        }
    return true;
}
