// The module check against the device's processor and sampling rate, the
// compile driver with its IO-buffer allocators, and the resource estimate.
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "devices/XBaseDevice.h"
#include "dsp/XDSPCompilableComponent.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "dsp/XSchematicContainer.h"
#include "records/XDSPBernowNetlist.h"
#include "records/XScopedIOBufferIDAllocators.h"
#include "text/XLocalisedText.h"
#include <algorithm>
#include <optional>

namespace
{
    void logErrorSchematicContainerCompile (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    juce::String errorLineSchematicContainerCompile (const char* code)
    {
        return XgetMessageText (71) + code + "\n";
    }

    // A run that cannot start: the log line, "SCH0003" and code 2.
    bool refuseRun (const juce::String& logLine, int& errorCode, juce::String& errorText)
    {
        // The error line is appended, so text already gathered by the caller stays. The constant
        // false lets a caller log, set the code and leave in one return statement.
        logErrorSchematicContainerCompile (logLine);
        errorText << errorLineSchematicContainerCompile ("SCH0003");
        errorCode = 2;
        return false;
    }

    // The four allocators of one run, built from the device's values.
    struct Allocators
    {
        // All four are built whatever the family, and audio() and logic() then pick one pair. The
        // limits come from the device, while the Dorvan pair starts from XCURRENT_ID_BASE and
        // needs no device.
        explicit Allocators (XBaseDevice* device)
            : halvorinAudio (value (device, &XBaseDevice::XgetMaxAudioIO), value (device, &XBaseDevice::XgetMaxNetworkIO),
                             value (device, &XBaseDevice::XgetMaxReservedIO)),
              dorvanAudio (XSchematicContainer::XCURRENT_ID_BASE),
              halvorinLogic (value (device, &XBaseDevice::XgetMaxLogicIO), value (device, &XBaseDevice::XgetMaxControlIO),
                             value (device, &XBaseDevice::XgetMaxTriggerIO)),
              dorvanLogic (XSchematicContainer::XCURRENT_ID_BASE)
        {
        }

        // A null device reads as 0 for every limit, so the allocators can be built before anything
        // has been checked. Taking the getter as a member pointer keeps that null test in one
        // place.
        static juce::uint16 value (XBaseDevice* device, juce::uint16 (XBaseDevice::*get)())
        {
            return device != nullptr ? (device->*get)() : 0;
        }

        XUniqueAudioIOBufferID& audio (int dspType)
        {
            // The cast gives both branches the common base type, which the conditional needs to
            // yield a reference. Every type other than 0 ends up with the Dorvan allocator, so
            // callers have to pass isKnownType first.
            return dspType == 0 ? static_cast<XUniqueAudioIOBufferID&> (halvorinAudio) : dorvanAudio;
        }

        XUniqueLogicIOBufferID& logic (int dspType)
        {
            return dspType == 0 ? static_cast<XUniqueLogicIOBufferID&> (halvorinLogic) : dorvanLogic;
        }

        XUniqueHalvorinAudioIOBufferID halvorinAudio;
        XUniqueDorvanAudioIOBufferID dorvanAudio;
        XUniqueHalvorinLogicIOBufferID halvorinLogic;
        XUniqueDorvanLogicIOBufferID dorvanLogic;
    };

    bool isKnownType (int dspType)
    {
        return dspType == 0 || dspType == 1;
    }
}

// --- module check -----------------------------------------------------------------------------------

bool XSchematicContainer::xcheckModules (const juce::String& processorName, bool rateOnBothFamilies,
                                         juce::String& errorText)
{
    // The loop does not stop at the first failure: every unsupported module is flagged and gets
    // its own line in errorText.
    bool allSupported = true;
    // The text table is read only for rates 0 to 2; any other value leaves the rate out of the
    // message instead of reading past the table.
    const juce::String rateText = xsamplingRate >= 0 && xsamplingRate < 3 ? XsamplingRateTexts[xsamplingRate] : "";
    for (auto* child : XgetChildren())
    {
        auto* module = dynamic_cast<XDSPModuleComponent*> (child);
        if (module == nullptr)
            continue;
        // The flag is set back first, so a module that failed an earlier check can become valid
        // again. A module without a definition therefore stays valid.
        module->XsetValid (true);
        auto* definition = module->XgetDSPModuleDefinition();
        if (definition == nullptr)
            continue;
        const juce::String head = "\"" + module->XgetName() + "\" -- " + XgetMessageText (122) + "\""
                                + definition->XgetName() + "\"";
        // The processor is tested first and the rate only if that passes, so a module adds at most
        // one line. With rateOnBothFamilies false, type 0 modules are not tested for the rate.
        if (! definition->XisProcessorSupported (processorName))
        {
            module->XsetValid (false);
            allSupported = false;
            errorText << head << XgetMessageText (123) << "\n";
        }
        else if ((rateOnBothFamilies || xdspType == 1) && ! definition->XisSamplingRateSupported (xsamplingRate))
        {
            module->XsetValid (false);
            allSupported = false;
            errorText << head << XgetMessageText (373) << rateText << "\n";
        }
    }
    return allSupported;
}

// Passes false for rateOnBothFamilies, so only a type 1 schematic has its sampling rate checked
// here. A null device is reported as SCH0007 and leaves the modules' valid flags untouched.
bool XSchematicContainer::XvalidateDSPModules (XBaseDevice* device, juce::String& errorText)
{
    if (device == nullptr)
    {
        logErrorSchematicContainerCompile ("XSchematicContainer::XvalidateDSPModules: Null device passed in. Abort!");
        errorText << errorLineSchematicContainerCompile ("SCH0007");
        return false;
    }
    return xcheckModules (device->XgetProcessorName(), false, errorText);
}

// Needs only the processor name, not a device, and checks the sampling rate for both families.
// This makes it stricter than XvalidateDSPModules for type 0.
bool XSchematicContainer::XcheckModulesAgainstDevice (const juce::String& processorName, juce::String& errorText)
{
    if (XgetChildren().isEmpty())
        return true;
    return xcheckModules (processorName, true, errorText);
}

// --- card buffer bases ---------------------------------------------------------------------------------

void XSchematicContainer::xresetCardBufferBases()
{
    // A dynamic_cast also succeeds for derived classes, so a derived card type has to be tested
    // before its base or it would get the base's value. A card that matches no branch keeps the
    // buffer base it had.
    for (auto* card : XgetCardModules())
    {
        // The kinds are tested in this order; the first that matches sets the base.
        if (dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (card) != nullptr)
            card->XsetBufferBase (0);
        else if (dynamic_cast<XDSPNetworkPhysicalIOCardComponent*> (card) != nullptr)
            card->XsetBufferBase (64);
        else if (dynamic_cast<XDSPNetworkLogicPhysicalIOCardComponent*> (card) != nullptr)
            card->XsetBufferBase (64);
        else if (dynamic_cast<XDSPNetworkControlPhysicalIOCardComponent*> (card) != nullptr)
            card->XsetBufferBase (320);
        else if (dynamic_cast<XDSPLogicPhysicalIOCardComponent*> (card) != nullptr)
            card->XsetBufferBase (0);
        else if (dynamic_cast<XDSPRelayPhysicalOutputCardComponent*> (card) != nullptr)
            card->XsetBufferBase (0);
        else if (dynamic_cast<XDSPTriggerActionIOCardComponent*> (card) != nullptr)
            card->XsetBufferBase (128);
        else if (dynamic_cast<XDSPControlPhysicalIOCardComponent*> (card) != nullptr)
            card->XsetBufferBase (256);
        else if (dynamic_cast<XDSPSerialPhysicalIOCardComponent*> (card) != nullptr)
            card->XsetBufferBase (0);
    }
}

// --- the compile driver -------------------------------------------------------------------------------------

bool XSchematicContainer::XcompileSchematic (XBaseDevice* device, XDSPBernowNetlist* netlist, XDSPBernowPreset* presets,
                                             XDSPBernow3rdPartyControlConfig* config, int& errorCode,
                                             juce::String& errorText)
{
    // The run goes through pre-compile, netlist, presets and third-party configuration, in that
    // order. A false from any stage ends it at once, and the same errorCode and errorText are
    // handed to each stage. The card buffer bases are reset even when the run is then refused.
    IdMap audioMap, logicMap;
    Allocators allocators (device);
    xresetCardBufferBases();
    if (netlist == nullptr)
        return refuseRun ("XSchematicContainer::XcompileSchematic: Null device or netlist passed in. Abort!", errorCode,
                          errorText);
    // Only the two families have allocators for the modules' buffers.
    if (! isKnownType (xdspType))
        return refuseRun ("XSchematicContainer::XcompileSchematic: Invalid DSP type:" + juce::String (xdspType), errorCode,
                          errorText);

    auto& audio = allocators.audio (xdspType);
    auto& logic = allocators.logic (xdspType);
    // Holds the addresses of the two chosen allocators, so it is declared after allocators and
    // destroyed before it. It has to stay a named local: it lives until the method returns and so
    // spans every stage.
    XScopedIOBufferIDAllocators current (&audio, &logic);
    // Numbering starts one past the largest id the allocator reports: 99 gives 100. The sum is an
    // int, hence the cast back to 16 bits.
    auto firstAudio = (juce::uint16) (audio.XgetLargestIOBufferID() + 1);
    auto firstLogic = (juce::uint16) (logic.XgetLargestIOBufferID() + 1);
    if (xdspType == 1)
    {
        // The two reserved ids of each allocator map to themselves, so a lookup in the map returns
        // them unchanged. XestimateResource starts with empty maps instead.
        for (int id : { (int) audio.XgetFirstReservedID(), (int) audio.XgetSecondReservedID() })
            audioMap.set (id, id);
        for (int id : { (int) logic.XgetFirstReservedID(), (int) logic.XgetSecondReservedID() })
            logicMap.set (id, id);
    }

    juce::Array<XDSPCompilableComponent*> order;
    int moduleCount = 0, wordCount = 0;
    juce::uint16 highestAudio = 0, highestLogic = 0;
    bool perCore = false;
    // This stage gets the real netlist and true for the flag after the maps, where the estimate
    // passes null and false. Its order list, first and highest ids and perCore are passed on to
    // the netlist stage.
    if (! xpreCompileSchematic (device, order, netlist, moduleCount, wordCount, firstAudio, firstLogic, highestAudio,
                                highestLogic, perCore, audioMap, logicMap, true, errorCode, errorText))
        return false;

    // Sorting a copy keeps the pre-compile sequence in order, as the netlist stage takes both
    // lists. Components 7, 3, 5 become 3, 5, 7 in sorted, and the stable sort leaves equal ids in
    // their earlier sequence.
    auto sorted = order;
    std::stable_sort (sorted.begin(), sorted.end(), [] (XDSPCompilableComponent* a, XDSPCompilableComponent* b)
                      { return a->XgetComponentID() < b->XgetComponentID(); });

    if (! xgenerateSchematicNetlist (device, order, sorted, netlist, (int) xcoreCount, firstAudio, firstLogic,
                                     highestAudio, highestLogic, perCore, audioMap, logicMap, errorCode, errorText))
        return false;
    // The preset and configuration stages take only the list sorted by component id, so their
    // input does not follow the pre-compile sequence.
    if (! xgeneratePresetData (sorted, presets, errorCode, errorText))
        return false;
    if (! xgenerate3rdPartyConfigData (sorted, config, errorCode, errorText))
        return false;

    // Reached only when all stages succeeded. The hash is made after finalizing and the debug
    // files come last; keep that order so that both work on the finished netlist.
    netlist->XfinalizeNetlist();
    netlist->XgenerateHash();
    netlist->XwriteDebugFilesWhenEnabled();
    return true;
}

// Runs only the pre-compile stage of XcompileSchematic, with the same allocator setup but no
// netlist, presets or configuration. It also resets the card buffer bases, so an estimate does
// touch the schematic's cards.
bool XSchematicContainer::XestimateResource (XBaseDevice* device, int& errorCode, juce::String& errorText)
{
    // Every save estimates every device: the two maps keep their tables of
    // slots from one estimate to the next (an estimate never starts another).
    static thread_local IdMap audioMap, logicMap;
    // Being static, the maps still hold the entries of this thread's previous estimate, which
    // would mix into the new one. Each thread has its own pair, so estimates on different threads
    // do not share them.
    audioMap.clear();
    logicMap.clear();
    Allocators allocators (device);
    xresetCardBufferBases();
    if (! isKnownType (xdspType))
        return refuseRun ("XSchematicContainer::XestimateResource: Invalid DSP type:" + juce::String (xdspType), errorCode,
                          errorText);
    auto& audio = allocators.audio (xdspType);
    auto& logic = allocators.logic (xdspType);
    XScopedIOBufferIDAllocators current (&audio, &logic);
    auto firstAudio = (juce::uint16) (audio.XgetLargestIOBufferID() + 1);
    auto firstLogic = (juce::uint16) (logic.XgetLargestIOBufferID() + 1);

    // The list, counts and highest ids are only there to satisfy the call and are dropped on
    // return; the caller gets the bool, errorCode and errorText.
    juce::Array<XDSPCompilableComponent*> order;
    int moduleCount = 0, wordCount = 0;
    juce::uint16 highestAudio = 0, highestLogic = 0;
    bool perCore = false;
    return xpreCompileSchematic (device, order, nullptr, moduleCount, wordCount, firstAudio, firstLogic, highestAudio,
                                 highestLogic, perCore, audioMap, logicMap, false, errorCode, errorText);
}
