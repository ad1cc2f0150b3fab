// The compile of the control-logic schematic: the execution order and the
// IO-buffer ids (pre-compile), the compiled file, and the blocks' parameters
// in the main-family netlist.
#include "controllogic/XCTLCompilableComponent.h"
#include "controllogic/XCTLIOModuleComponent.h"
#include "controllogic/XControlSchematicContainer.h"
#include "core/util/XUtility.h"
#include "model/XCompilableIO.h"
#include "model/XCompilableSchematic.h"
#include "project/XProjectDeviceIDMaps.h"
#include "records/XScopedIOBufferIDAllocators.h"
#include "text/XLocalisedText.h"
#include <vector>

namespace
{
    constexpr int kInternalErrorText = 71;
    constexpr int kParameterCountText = 65;
    constexpr int kMeterCountText = 66;
    constexpr int kReachedMaximumText = 164;

    void logErrorControlSchematicCompile (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Appends one line made of message 71 and the code, so text the caller already gathered stays
    // in front of it.
    void appendInternalError (juce::String& errorText, const char* code)
    {
        errorText << XgetMessageText (kInternalErrorText) << code << "\n";
    }

    // Keeps child order, which the pre-compile relies on for blocks that share a hop. Children of
    // other kinds are passed over, so they take part neither in the order nor in the netlist.
    juce::Array<XCTLCompilableComponent*> compilableChildren (const juce::Array<XBaseObject*>& children)
    {
        juce::Array<XCTLCompilableComponent*> modules;
        for (auto* child : children)
            if (auto* module = dynamic_cast<XCTLCompilableComponent*> (child))
                modules.add (module);
        return modules;
    }

    // The engine keeps buffer ids for the first 64 points of each side only;
    // a linked point beyond them would run on buffer 0 on the device. The
    // first such point, named in the log line, fails the compile.
    bool findLinkBeyondBufferTable (const juce::Array<XCTLCompilableComponent*>& modules)
    {
        for (auto* module : modules)
        {
            const std::pair<bool, int> sides[] = { { true, module->XgetNumberOfInputs() },
                                                   { false, module->XgetNumberOfOutputs() } };
            // The index starts at the first point without a table entry, so a side within the
            // limit is not walked at all. With a limit of 64, a side of 66 points has points 64
            // and 65 tested; an unlinked point there is allowed.
            for (const auto& [input, count] : sides)
                for (int i = XCTLCompilableComponent::XMAX_BUFFERS; i < count; ++i)
                {
                    auto* point = input ? module->XgetInputPoint (i) : module->XgetOutputPoint (i);
                    if (point != nullptr && point->XisConnected())
                    {
                        logErrorControlSchematicCompile ("XControlSchematicContainer::xpreCompileSchematic: Linked point beyond the IO buffer table. Module: "
                                  + module->XgetName() + " (" + juce::String (module->XgetComponentID()) + ") "
                                  + (input ? "input " : "output ") + juce::String (i));
                        return true;
                    }
                }
        }
        return false;
    }
}

// Numbers the blocks, sorts them by hop, then places them and gives out buffer ids. Allocators
// must be current before the call. After a failure order may be partly filled, so callers use it
// only when the result is true.
bool XControlSchematicContainer::xpreCompileSchematic (juce::Array<XCTLCompilableComponent*>& order,
                                                       juce::uint16& moduleCount, juce::uint16& largestAudioId,
                                                       juce::uint16& largestLogicId, int& errorCode,
                                                       juce::String& errorText)
{
    order.clear();
    // The initialization callback below is the one place in this function that can raise the
    // count, and the hop table, both placing loops and the final check depend on it.
    moduleCount = 0;
    const auto modules = compilableChildren (XgetChildren());
    // Numbering and buffers over the whole schematic at once (or block by
    // block where it holds a kind the whole-schematic passes do not model).
    XCompilableSchematic compile (modules, [&] (XCTLCompilableComponent& module) { module.XcompileInitialization (moduleCount); });

    // Shared exit for both failures. It returns false itself, so a caller can end with its result.
    // On success the allocators are left as they stand.
    const auto fail = [&]
    {
        XCompilableComponent::XclearAllocators();
        appendInternalError (errorText, "CTL0002");
        errorCode = 2;
        return false;
    };

    // Tested ahead of the numbering, so a schematic with such a link fails while order is still
    // empty.
    if (findLinkBeyondBufferTable (modules))
        return fail();

    compile.XnumberModules();

    // Blocks that are outputs without also being sources move to the last hop, for example hop 5
    // when moduleCount is 5. This must come before the sort into byHop, which reads each hop once.
    for (auto* module : modules)
        if (module->XisSignalOutput() && ! module->XisSignalSourceAndOutput())
            module->XsetModuleHopCount (moduleCount);

    // Placing walks the hops 1..N and, within a hop, the blocks in child
    // order. The blocks are sorted into their hops once (stable, so child
    // order holds within each) instead of scanning every child at every hop,
    // which a long chain would make quadratic. Blocks without a hop in 1..N
    // are never placed either way.
    largestLogicId = 0;
    // The extra slot lets a hop index its slot directly, with slot 0 staying empty. For
    // moduleCount 3 the slots are 0 to 3; a block with hop 0 or 4 is left out, which can leave
    // placed short of the count.
    std::vector<std::vector<XCTLCompilableComponent*>> byHop ((size_t) moduleCount + 1);
    for (auto* module : modules)
    {
        const int hop = module->XgetModuleHopCount();
        if (hop >= 1 && hop <= moduleCount)
            byHop[(size_t) hop].push_back (module);
    }
    int placed = 0;
    if (compile.XisModelled())
    {
        // The blocks the loop below would place, counted, made ready and
        // appended in the same order, then given their buffers in that order.
        std::vector<XCompilableComponent*> sequence;
        // The count is tested between hops, so a hop is taken whole. With moduleCount 3 and two
        // blocks in each of hops 1 and 2, placed ends at 4 and the final check rejects the
        // sequence.
        for (int hop = 1; hop <= moduleCount && placed < moduleCount; ++hop)
            for (auto* module : byHop[(size_t) hop])
            {
                ++placed;
                module->XsetReadyForAssignment (true);
                order.add (module);
                sequence.push_back (module);
            }
        compile.XassignBuffers (sequence, largestAudioId, largestLogicId);
    }
    else
    {
        // Here each block places itself. The final check depends on the calls having raised placed
        // and filled order, since nothing else in this branch does so.
        for (int hop = 1; hop <= moduleCount && placed < moduleCount; ++hop)
            for (auto* module : byHop[(size_t) hop])
                module->XplaceInOrder (hop, placed, order, largestAudioId, largestLogicId);
    }

    // Both numbers are compared because the second branch leaves them to the blocks. A schematic
    // without compilable blocks passes when moduleCount stayed 0.
    if (placed == moduleCount && order.size() == moduleCount)
        return true;

    logErrorControlSchematicCompile ("XControlSchematicContainer::xpreCompileSchematic: Invalid Sequence!");
    return fail();
}

// A dry run: the order and the largest ids are dropped, and MAX_IO_BUF and the installed drivers
// keep their values. The blocks' hop counts can still change.
bool XControlSchematicContainer::XcheckControlSchematic (int& errorCode, juce::String& errorText)
{
    // Declared ahead of the scope object that holds their addresses, so they outlive it when the
    // function returns.
    XUniqueDorvanAudioIOBufferID audio (0);
    XUniqueDorvanLogicIOBufferID logic (0);
    XScopedIOBufferIDAllocators current (&audio, &logic);
    juce::Array<XCTLCompilableComponent*> order;
    juce::uint16 count = 0, largestAudio = 0, largestLogic = 0;
    return xpreCompileSchematic (order, count, largestAudio, largestLogic, errorCode, errorText);
}

bool XControlSchematicContainer::xpreCompileSchematic (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic,
                                                       int& errorCode, juce::String& messages)
{
    // The caller's allocators, current for the call (the project save makes them so already).
    XScopedIOBufferIDAllocators current (audio, logic);
    juce::Array<XCTLCompilableComponent*> order;
    juce::uint16 count = 0, largestAudio = 0, largestLogic = 0;
    return xpreCompileSchematic (order, count, largestAudio, largestLogic, errorCode, messages);
}

// Nothing past the pre-compile runs when it fails, so the buffer maximum and driver list of the
// last good compile stay in place.
bool XControlSchematicContainer::XassignCompiledSchematic (const std::map<juce::uint16, juce::uint64>& deviceIds,
                                                           const std::map<juce::uint16, XDeviceGenericParameterID*>& deviceParameters,
                                                           juce::Array<XCTLCompilableComponent*>& order, int& errorCode,
                                                           juce::String& errorText)
{
    juce::uint16 count = 0, largestAudio = 0, largestLogic = 0;
    if (! xpreCompileSchematic (order, count, largestAudio, largestLogic, errorCode, errorText))
        return false;

    // Refreshes the bindings before XupdateInstalledDrivers reads protocol ids from them. Bridges
    // without a binding are skipped.
    for (auto* module : order)
        if (auto* bridge = dynamic_cast<XCTLIOModuleComponent*> (module); bridge != nullptr && bridge->XhasBinding())
            bridge->XupdateBindingDevice (deviceIds, deviceParameters);

    // The counter starts at 0 and is handed to the blocks in execution order, not child order.
    int dynamicId = 0;
    for (auto* module : order)
        module->XassignCompiledBuffers (dynamicId);

    // Only the logic maximum is kept; the audio one is dropped. It must be set before the file is
    // written, because XwriteXMLAttributes stores it as MAX_IO_BUF.
    xmaxIOBuffer = largestLogic;
    XupdateInstalledDrivers();
    return true;
}

bool XControlSchematicContainer::XsaveCompiledSchematic (const juce::String& targetPath,
                                                         const std::map<juce::uint16, juce::uint64>& deviceIds,
                                                         const std::map<juce::uint16, XDeviceGenericParameterID*>& deviceParameters,
                                                         juce::String& fileText, int& errorCode, juce::String& errorText)
{
    XUniqueDorvanAudioIOBufferID audio (0);
    XUniqueDorvanLogicIOBufferID logic (0);
    XScopedIOBufferIDAllocators current (&audio, &logic);
    // Cleared first, so a failed compile hands back an empty text.
    fileText.clear();

    juce::Array<XCTLCompilableComponent*> order;
    if (! XassignCompiledSchematic (deviceIds, deviceParameters, order, errorCode, errorText))
        return false;
    // A failed write returns false with errorCode and errorText as they were, since the save has
    // no access to them.
    return XsaveControlSchematicXML (juce::File (targetPath), fileText, true);
}

bool XControlSchematicContainer::XcompileProjectSchematic (const juce::File& file, const XProjectDeviceIDMaps& maps,
                                                           juce::String& hash, int& errorCode, juce::String& messages)
{
    // Cleared up front, so an empty hash goes with each false result.
    hash.clear();
    juce::String text;
    if (! XsaveCompiledSchematic (file.getFullPathName(), maps.deviceTargets, maps.genericParameters, text, errorCode,
                                  messages))
        return false;
    // Taken from the file on disk once the save has put it in place, so it covers the stored bytes
    // and not the text in memory.
    hash = juce::MD5 (file).toHexString();
    return true;
}

// The counts come from the caller and are not reset here, so the limits apply to whatever was
// counted before plus these blocks. The first block that fails ends the walk, with earlier blocks
// already written.
bool XControlSchematicContainer::XgenerateNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount,
                                                        XDSPBernowNetlist* netlist, int& errorCode, juce::String& errorText)
{
    for (auto* module : compilableChildren (XgetChildren()))
    {
        if (module->XwriteNetlistParam (parameterCount, meterCount, netlist))
            continue;
        // The failed call gives no reason, so it is worked out from the counts. A count of 100 is
        // still within the limit and 101 is not. Parameters are tested first, so when both counts
        // are over, only the parameter message appears.
        if (parameterCount > 100)
        {
            logErrorControlSchematicCompile ("XControlSchematicContainer::XgenerateNetlistParam: Parameter count exceed system limit. Count is:"
                      + juce::String (parameterCount));
            errorText << XgetMessageText (kParameterCountText) << juce::String (parameterCount) << "\n"
                      << XgetMessageText (kReachedMaximumText) << "100" << "\n";
        }
        else if (meterCount > 100)
        {
            logErrorControlSchematicCompile ("XControlSchematicContainer::XgenerateNetlistParam: Meter count exceed system limit. Count is:"
                      + juce::String (meterCount));
            errorText << XgetMessageText (kMeterCountText) << juce::String (meterCount) << "\n"
                      << XgetMessageText (kReachedMaximumText) << "100" << "\n";
        }
        else
        {
            logErrorControlSchematicCompile ("XControlSchematicContainer::XgenerateNetlistParam: Unknown compile error!");
            appendInternalError (errorText, "SCH0006");
        }
        errorCode = 2;
        return false;
    }
    return true;
}
