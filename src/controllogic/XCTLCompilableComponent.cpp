/*
 * Takes one control-logic block through a compile and keeps the buffer ids it ends up with.
 * Initialization resets the hop, the flags and the points; placement at the matching hop has the
 * points given their buffers; the last step copies the points' ids into two fixed tables, so it
 * must come after placement. Saving, loading, cloning and the run-time check work from those
 * tables and not from the points. The id overrides draw on a logic allocator shared by the compile
 * and report the highest id through the caller's counter.
 */
#include "controllogic/XCTLCompilableComponent.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XCompilableIO.h"
#include "model/XModelXml.h"
#include "records/XUniqueLogicIOBufferID.h"

namespace
{
    using BaseCTLCompilableComponent = XCTLModuleComponent;

    void logErrorCTLCompilableComponent (const char* text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // An inclusive range test, so it relies on the accepted point types having consecutive values
    // from XLOGIC_POINT to XBYTE_STREAM_POINT.
    bool isControlLogicType (int pointType)
    {
        return pointType >= XCTLModuleComponent::XLOGIC_POINT && pointType <= XCTLModuleComponent::XBYTE_STREAM_POINT;
    }

    // Keeps a running maximum across calls: with largest at 7, id 5 changes nothing and id 9 makes
    // it 9.
    void raise (juce::uint16& largest, juce::uint16 id)
    {
        if (id > largest)
            largest = id;
    }

    // Loading and writing both build their attribute names here, which keeps them matched: prefix
    // IN_BUF_ and index 3 give IN_BUF_3.
    juce::String bufferKey (const char* prefix, int index)
    {
        return juce::String (prefix) + juce::String (index);
    }
}

XCTLCompilableComponent::XCTLCompilableComponent() = default;
XCTLCompilableComponent::~XCTLCompilableComponent() = default;

// --- replaced operations ------------------------------------------------------------------------

void XCTLCompilableComponent::XobjectInitialize()
{
    xinputBuffers.fill (0);
    xoutputBuffers.fill (0);
    BaseCTLCompilableComponent::XobjectInitialize();
    xmoduleDefinition = XgetDSPModuleDefinition();
}

void XCTLCompilableComponent::XobjectClone (XBaseObject* target, bool deep)
{
    // The frame part is copied before the type check, so a target of another class has already
    // received it when the error is logged.
    BaseCTLCompilableComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XCTLCompilableComponent*> (target);
    if (other == nullptr)
    {
        logErrorCTLCompilableComponent ("XCTLCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }
    // One loop serves both tables, hence the larger count: 3 inputs and 5 outputs copy entries 0
    // to 4 of each. Later entries of the target keep what they held.
    const int count = juce::jmin (XMAX_BUFFERS, juce::jmax (xnumInputs, xnumOutputs));
    for (int i = 0; i < count; ++i)
    {
        other->xinputBuffers[(size_t) i] = xinputBuffers[(size_t) i];
        other->xoutputBuffers[(size_t) i] = xoutputBuffers[(size_t) i];
    }
}

bool XCTLCompilableComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! BaseCTLCompilableComponent::XloadXMLAttribute (element))
        return false;
    // Narrowed to 16 bits, so a stored 65537 would come back as 1.
    XsetDynamicID ((juce::uint16) XModelXml::XreadInt (element, "DYNAMIC_ID", 0));
    // Clearing first keeps ids of an earlier load from surviving in entries past the current point
    // counts.
    xinputBuffers.fill (0);
    xoutputBuffers.fill (0);
    for (int i = 0; i < XMAX_BUFFERS && i < xnumInputs; ++i)
        xinputBuffers[(size_t) i] = XModelXml::XreadInt (element, bufferKey ("IN_BUF_", i).toRawUTF8(), 0);
    for (int i = 0; i < XMAX_BUFFERS && i < xnumOutputs; ++i)
        xoutputBuffers[(size_t) i] = XModelXml::XreadInt (element, bufferKey ("OUT_BUF_", i).toRawUTF8(), 0);
    return true;
}

bool XCTLCompilableComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! BaseCTLCompilableComponent::XwriteXMLAttributes (out, optionValue, optionFlag)
        || ! XModelXml::XwriteAttribute (out, "DYNAMIC_ID", (int) XgetDynamicID()))
        return false;
    // Leaving out zeros loses nothing, because the loader fills a missing attribute with 0. A
    // failed write returns at once, with the attributes before it already in the stream.
    for (int i = 0; i < XMAX_BUFFERS && i < xnumInputs; ++i)
        if (xinputBuffers[(size_t) i] != 0
            && ! XModelXml::XwriteAttribute (out, bufferKey ("IN_BUF_", i).toRawUTF8(), xinputBuffers[(size_t) i]))
            return false;
    for (int i = 0; i < XMAX_BUFFERS && i < xnumOutputs; ++i)
        if (xoutputBuffers[(size_t) i] != 0
            && ! XModelXml::XwriteAttribute (out, bufferKey ("OUT_BUF_", i).toRawUTF8(), xoutputBuffers[(size_t) i]))
            return false;
    return true;
}

bool XCTLCompilableComponent::XisSignalSource()
{
    // Asks for the definition anew instead of using the cached pointer, so the answer does not
    // depend on initialization having run; without a definition it is false.
    auto* definition = XgetDSPModuleDefinition();
    return definition != nullptr && definition->XisSignalSource();
}

bool XCTLCompilableComponent::XisSignalOutput()
{
    auto* definition = XgetDSPModuleDefinition();
    return definition != nullptr && definition->XisSignalOutput();
}

// --- IO buffers -----------------------------------------------------------------------------------

juce::uint16 XCTLCompilableComponent::XgetNextIOBuffer (int pointType, juce::uint16&, juce::uint16& largestLogicId)
{
    if (! isControlLogicType (pointType))
    {
        logErrorCTLCompilableComponent ("XCTLCompilableComponent::XgetNextIOBuffer: Invalid point type!");
        return 0;
    }
    // Only the logic maximum is raised; the audio counter is an unnamed parameter and stays as the
    // caller passed it.
    const auto id = XUniqueLogicIOBufferID::XgetNextIOBufferID();
    raise (largestLogicId, id);
    return id;
}

void XCTLCompilableComponent::XreleaseIOBuffer (int pointType, juce::uint16)
{
    if (! isControlLogicType (pointType))
        logErrorCTLCompilableComponent ("XCTLCompilableComponent::XreleaseIOBuffer: Invalid point type!");
}

juce::uint16 XCTLCompilableComponent::XgetEmptyInputIOBuffer (int pointType, juce::uint16&, juce::uint16& largestLogicId)
{
    if (! isControlLogicType (pointType))
    {
        logErrorCTLCompilableComponent ("XCTLCompilableComponent::XgetEmptyInputIOBuffer: Invalid point type!");
        return 0;
    }
    // Unconnected inputs share the first reserved id instead of using up a new one; the output
    // counterpart takes the second. With no current allocator the result is XNO_ID.
    auto* logic = XUniqueLogicIOBufferID::XgetCurrent();
    const auto id = logic != nullptr ? logic->XgetFirstReservedID() : XIOBufferIDAllocator::XNO_ID;
    raise (largestLogicId, id);
    return id;
}

juce::uint16 XCTLCompilableComponent::XgetEmptyOutputIOBuffer (int pointType, juce::uint16&, juce::uint16& largestLogicId)
{
    if (! isControlLogicType (pointType))
    {
        logErrorCTLCompilableComponent ("XCTLCompilableComponent::XgetEmptyOutputIOBuffer: Invalid point type!");
        return 0;
    }
    auto* logic = XUniqueLogicIOBufferID::XgetCurrent();
    const auto id = logic != nullptr ? logic->XgetSecondReservedID() : XIOBufferIDAllocator::XNO_ID;
    raise (largestLogicId, id);
    return id;
}

// --- run-time -------------------------------------------------------------------------------------

bool XCTLCompilableComponent::XisProcessRequired (const FlagTable& updated)
{
    // The flag is read but not cleared here, so it keeps answering true until other code resets
    // it.
    if (xprocessRequired.load())
        return true;
    // The buffer id is itself the index into the flag table: an input holding id 17 tests
    // updated[17]. One updated input is enough.
    for (int i = 0; i < xnumInputs && i < XMAX_BUFFERS; ++i)
        if (updated[xinputBuffers[(size_t) i]] != 0)
            return true;
    return false;
}

// --- compile --------------------------------------------------------------------------------------

bool XCTLCompilableComponent::XcompileInitialization (juce::uint16& moduleCount)
{
    // Fetched again so that the compile does not work with a definition cached at an earlier
    // initialization.
    xmoduleDefinition = XgetDSPModuleDefinition();
    if (xmoduleDefinition == nullptr)
    {
        logErrorCTLCompilableComponent ("XCTLCompilableComponent::XcompileInitialization: Connot obtain module definition!");
        return false;
    }
    ++moduleCount;
    // With -1, XplaceInOrder cannot match a hop of 0 or more until hop numbering has given the
    // block a real one.
    xmoduleHopCount = -1;
    xlargestInputHopCount = 0;
    xcompiled = xreadyForAssignment = xbuffersReleased = false;
    XIO::XnoteConnectionChange();
    // A block without inputs has nothing to wait for, so its inputs count as known from the start.
    xinputsKnown = xnumInputs < 1;

    if (xnumInputs > 0)
    {
        // A size mismatch is only logged; the loop walks the array itself, not the count, so it
        // stays within bounds. A point that refuses initialization ends the compile step with
        // false, although the block has already been counted.
        if (xnumInputs != xinputPoints.size())
            logErrorCTLCompilableComponent ("XCTLCompilableComponent::XcompileInitialization: Input point array size invalid");
        for (auto* point : xinputPoints)
            if (auto* compilable = xasPoint (point))
                if (! compilable->XcompileInitialization())
                    return false;
    }
    if (xnumOutputs > 0)
    {
        if (xnumOutputs != xoutputPoints.size())
            logErrorCTLCompilableComponent ("XCTLCompilableComponent::XcompileInitialization: Output point array size invalid");
        for (auto* point : xoutputPoints)
            if (auto* compilable = xasPoint (point))
                if (! compilable->XcompileInitialization())
                    return false;
    }
    return true;
}

void XCTLCompilableComponent::XplaceInOrder (int hop, int& placedCount, juce::Array<XCTLCompilableComponent*>& order,
                                             juce::uint16& largestAudioId, juce::uint16& largestLogicId)
{
    // Blocks of other hops return untouched, so the caller can offer every block at each hop.
    // Within a hop, the order of calls decides the place in the list and the order in which ids
    // are drawn.
    if (hop != xmoduleHopCount)
        return;
    ++placedCount;
    xreadyForAssignment = true;
    // The list holds plain pointers and does not own the blocks.
    order.add (this);
    XassignIOBuffer (hop, largestAudioId, largestLogicId);
}

void XCTLCompilableComponent::XassignCompiledBuffers (int& dynamicIdCounter)
{
    XsetDynamicID ((juce::uint16) dynamicIdCounter);
    ++dynamicIdCounter;
    // A position without a usable point keeps its former entry, since the tables are not cleared
    // here.
    for (int i = 0; i < xnumInputs && i < XMAX_BUFFERS; ++i)
        if (auto* point = xasPoint (XgetInputPoint (i)))
            xinputBuffers[(size_t) i] = point->XgetIOBuffer();
    for (int i = 0; i < xnumOutputs && i < XMAX_BUFFERS; ++i)
        if (auto* point = xasPoint (XgetOutputPoint (i)))
            xoutputBuffers[(size_t) i] = point->XgetIOBuffer();
}

