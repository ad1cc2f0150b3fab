/*
 * Compiles one module as a pair of records, one for each DSP core, so that signals can cross
 * between the cores and a signal loop can be ordered. Initialisation resets two toggles; compiling
 * then fixes the hop count, buffers are assigned, the output buffers may be renumbered, and the
 * netlist is written. The counting and the writing calls each flip their own toggle, so both must
 * come in pairs after an initialisation. The renumbering fills the audio map that the writer later
 * looks up.
 */
#include "dsp/XDSPFeedbackModuleComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XCompilableIO.h"
#include "records/XDSPBernowNetlist.h"

namespace
{
    // The registration is a side effect of initialising this constant, which lets the factory
    // create the class from its key.
    const bool registeredDSPFeedbackModuleComponent =
        XObjectFactory::XregisterClass<XDSPFeedbackModuleComponent> (XClassKey::XDSPFeedbackModuleComponent);

    using BaseDSPFeedbackModuleComponent = XDSPCompilableComponent;

    void logErrorDSPFeedbackModuleComponent (const char* text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

bool XDSPFeedbackModuleComponent::XcompileInitialization (int& moduleCount, int& entryCount)
{
    juce::ignoreUnused (registeredDSPFeedbackModuleComponent);
    // Without this reset, an odd number of calls in an earlier compile would leave the cores
    // swapped for the next one.
    xcountToggle = true;
    xwriteToggle = true;
    // The second base run takes place only if the first one passes.
    return BaseDSPFeedbackModuleComponent::XcompileInitialization (moduleCount, entryCount) && BaseDSPFeedbackModuleComponent::XcompileInitialization (moduleCount, entryCount);
}

bool XDSPFeedbackModuleComponent::XcountPerCore (int* modules, int* entries)
{
    // With 4 inputs and 4 outputs the first call adds 1 module and 9 entries to core 0, and the
    // second adds the same to core 1. A third call would land on core 0 again.
    const int core = xcountToggle ? 0 : 1;
    xcountToggle = ! xcountToggle;
    modules[core] += 1;
    entries[core] += xnumInputs + xnumOutputs + 1;
    return true;
}

bool XDSPFeedbackModuleComponent::XcompileObject()
{
    if (xcompiled)
        return true;
    if (! XisSignalSource())
        for (int i = 0; i < xnumInputs; ++i)
        {
            // An unlinked input is acceptable; a linked one must have the input direction, or the
            // compile of this module stops with its inputs marked unknown.
            auto* point = xconnectedInput (i);
            if (point != nullptr && point->XgetDirection() != XIO::XINPUT)
            {
                logErrorDSPFeedbackModuleComponent ("XCompilableIO::XgetInputHopCount: Invalid IO point behaviour!");
                xinputsKnown = false;
                return false;
            }
        }
    xinputsKnown = true;
    xmoduleHopCount = 1;
    // Set before the outputs are followed, so a signal loop that leads back here meets the early
    // return above instead of recursing without end.
    xcompiled = true;

    bool passed = true;
    for (int i = 0; i < xnumOutputs; ++i)
        if (auto* point = xconnectedOutput (i))
        {
            // The hop count goes to the output point before its destinations are compiled. Each
            // output starts with an empty visited list, and one failing output does not keep the
            // others from being compiled.
            point->XsetOutputHopCount (xmoduleHopCount);
            juce::Array<juce::uint16> visited;
            if (! point->XcompileDestinationObjects (visited))
                passed = false;
        }
    return passed;
}

void XDSPFeedbackModuleComponent::XassignIOBufferAtHop (int hop, juce::Array<XDSPCompilableComponent*>& order, int& count,
                                                        juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    if (hop == 1)
    {
        ++count;
        // Must be set before the call below, which refuses to hand out buffers while the module is
        // not ready. No check of the inputs is made at hop 1, as this module does not wait for its
        // sources.
        xreadyForAssignment = true;
        order.add (this);
        XassignIOBuffer (hop, highestAudio, highestLogic);
        return;
    }
    BaseDSPFeedbackModuleComponent::XassignIOBufferAtHop (hop, order, count, highestAudio, highestLogic);
}

void XDSPFeedbackModuleComponent::XassignIOBuffer (int hopCount, juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    if (hopCount != 1 && hopCount != xmoduleHopCount)
    {
        logErrorDSPFeedbackModuleComponent ("XDSPFeedbackModuleComponent::XassignIOBuffer: coding logic issue. Calling assign IO buffer at wrong hop count!");
        return;
    }
    if (! xreadyForAssignment)
    {
        logErrorDSPFeedbackModuleComponent ("XDSPFeedbackModuleComponent::XassignIOBuffer: Module not ready for assignment");
        return;
    }
    if (hopCount == 1)
    {
        for (int i = 0; i < xnumOutputs; ++i)
        {
            auto* point = xasPoint (XgetOutputPoint (i));
            if (point == nullptr)
                continue;
            const int type = point->XgetPointType();
            // A linked output takes a fresh buffer, while an unlinked one gets the reserved empty
            // one and uses up no new id.
            point->XsetIOBufferOf (*this, point->XisConnected() ? XgetNextIOBuffer (type, highestAudio, highestLogic)
                                                                : XgetEmptyOutputIOBuffer (type, highestAudio, highestLogic));
        }
        return;
    }
    for (int i = 0; i < xnumInputs; ++i)
    {
        auto* point = xasPoint (XgetInputPoint (i));
        if (point != nullptr && ! point->XisConnected())
            point->XsetIOBufferOf (*this, XgetEmptyInputIOBuffer (point->XgetPointType(), highestAudio, highestLogic));
    }
}

void XDSPFeedbackModuleComponent::XreMapInterCoreIOBuffers (IdMap& audioMap, int& nextAudio, IdMap&, int&)
{
    for (int i = 0; i < xnumOutputs; ++i)
    {
        auto* point = xconnectedOutput (i);
        if (point == nullptr)
            continue;
        const int id = point->XgetIOBuffer();
        // Outputs that share a buffer share one new number. With nextAudio at 10, buffers 4100,
        // 4100 and 4103 give 4100 to 10 and 4103 to 11, and leave nextAudio at 12.
        if (! audioMap.contains (id))
            audioMap.set (id, nextAudio++);
    }
}

juce::uint16 XDSPFeedbackModuleComponent::XwriteNetlistData (XDSPBernowNetlist* netlist, bool remap, IdMap& audioMap,
                                                             IdMap&)
{
    if (netlist == nullptr)
    {
        logErrorDSPFeedbackModuleComponent ("XDSPFeedbackModuleComponent::XwriteNetlistData: null netlist parameter");
        return 0;
    }
    // Taken after the null check, so a refused call does not use up a core's turn.
    const juce::uint32 core = xwriteToggle ? 0u : 1u;
    xwriteToggle = ! xwriteToggle;
    const auto write = [&] (int word) { netlist->XwriteBinaryDataArray (core, (juce::uint16) word); };
    const auto bufferOf = [&] (const XCompilableIO& point)
    {
        int id = point.XgetIOBuffer();
        // Ids below 4096 are written unchanged. From 4096 up they are replaced when remapping is
        // on, and one that the audio map lacks becomes 0.
        if (remap && id >= 4096)
            id = audioMap.contains (id) ? audioMap[id] : 0;
        return id;
    };

    write (XMODULE_WORD);
    write (xnumInputs);
    write (xnumInputs);
    write (0);
    for (int i = 0; i < xmoduleInputs; ++i)
    {
        // The two cores mirror each other: core 0 writes channel word then buffer, core 1 buffer
        // then channel word. Pair i has the same channel word on both, for example 130 for i = 2,
        // which is what ties the two records together.
        if (core == 0)
        {
            auto* point = xasPoint (XgetOutputPoint (i));
            if (point == nullptr)
            {
                logErrorDSPFeedbackModuleComponent ("XDSPFeedbackModuleComponent::XwriteNetlistData: null output point. logic error!");
                continue;
            }
            write (XFIRST_CHANNEL_WORD + i);
            write (bufferOf (*point));
        }
        else
        {
            auto* point = xasPoint (XgetInputPoint (i));
            if (point == nullptr)
            {
                logErrorDSPFeedbackModuleComponent ("XDSPFeedbackModuleComponent::XwriteNetlistData: null input point. logic error!");
                continue;
            }
            write (bufferOf (*point));
            write (XFIRST_CHANNEL_WORD + i);
        }
    }
    if (netlist->XgetNetlistPos (core) % 4 != 0)
        write (0);
    // Read again after the padding, so the returned position includes it.
    return netlist->XgetNetlistPos (core);
}
