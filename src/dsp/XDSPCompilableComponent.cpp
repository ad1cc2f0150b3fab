/*
 * Gives a DSP module its core number and resource figures, stores core and shares in XML, and
 * carries out the module's early compile steps. XcompileInitialization comes first: it looks up
 * the definition, clears the previous results and prepares the points. Once a hop count has been
 * set, XassignIOBufferAtHop adds the module to the shared order and assigns its buffers; the remap
 * passes then read those buffer ids from the outputs. Counters and maps belong to the caller and
 * accumulate over all modules it visits.
 */
#include "dsp/XDSPCompilableComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XCompilableIO.h"
#include "model/XCompilableLink.h"
#include "model/XModelXml.h"
#include "core/util/XXmlBytes.h"
#include <string>

namespace
{
    const bool registeredDSPCompilableComponent = XObjectFactory::XregisterClass<XDSPCompilableComponent> (XClassKey::XDSPCompilableComponent);

    using BaseDSPCompilableComponent = XDSPModuleComponent;

    void logErrorDSPCompilableComponent (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

XDSPCompilableComponent::XDSPCompilableComponent() = default;
XDSPCompilableComponent::~XDSPCompilableComponent() = default;

// --- replaced operations ------------------------------------------------------------------------

void XDSPCompilableComponent::XobjectInitialize()
{
    xcore = 0;
    xmips = 0;
    xmemory.fill (0);
    xmipsShare = 0.0;
    xmemoryShares.fill (0.0);
    xmicPreChannels = xhardwareLogicOutputs = 0;
    xvalid = true;
    BaseDSPCompilableComponent::XobjectInitialize();
    // Looked up after the base initialisation, so it reflects the state the base leaves. It may be
    // null; compile initialisation looks it up again and fails without it.
    xmoduleDefinition = XgetDSPModuleDefinition();
}

// Absolute MIPS and memory figures, channel limits and the cached definition are not copied by
// this class.
void XDSPCompilableComponent::XobjectClone (XBaseObject* target, bool deep)
{
    BaseDSPCompilableComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XDSPCompilableComponent*> (target);
    if (other == nullptr)
    {
        logErrorDSPCompilableComponent ("XDSPCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xcore = xcore;
    other->xmipsShare = xmipsShare;
    other->xmemoryShares = xmemoryShares;
}

bool XDSPCompilableComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! BaseDSPCompilableComponent::XloadXMLAttribute (element))
        return false;
    xcore = XModelXml::XreadInt (element, "CORE", 0);
    xmipsShare = XModelXml::XreadDouble (element, "MIPS", 0.0);
    juce::StringArray tokens;
    tokens.addTokens (XModelXml::XreadText (element, "Memory", {}), " \t\r\n", {});
    // The saved text starts with a blank, and an empty first token would shift each share by one
    // memory.
    tokens.removeEmptyStrings();
    // Memories without a token keep their present value: "0.5 0.25" sets the first two and leaves
    // the other five alone.
    for (int m = 0; m < XNUM_MEMORIES && m < tokens.size(); ++m)
        xmemoryShares[(size_t) m] = tokens[m].getDoubleValue();
    return true;
}

bool XDSPCompilableComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! BaseDSPCompilableComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // The shares' texts put together in place: every module of a schematic
    // writes them.
    char number[32];
    std::string memory;
    for (double share : xmemoryShares)
    {
        memory += ' ';
        // Copies the text out at once, because the next share overwrites the same buffer.
        memory.append (number, XformatXmlDouble (share, number));
    }
    // The buffer is free again here, since the memory text is already complete. The length
    // argument formats the MIPS share into it before the call starts, so the bytes are ready when
    // they are written.
    return XModelXml::XwriteAttribute (out, "CORE", xcore)
        && XwriteXmlAttributeBytes (out, "MIPS", number, XformatXmlDouble (xmipsShare, number))
        && XwriteXmlAttributeBytes (out, "Memory", memory.data(), memory.size());
}

bool XDSPCompilableComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! BaseDSPCompilableComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    list.XaddProperty (60, true, xcore + 1);
    list.XaddProperty (61, true, xmipsShare);
    for (int m = 0; m < XNUM_MEMORIES; ++m)
        list.XaddProperty (62 + m, true, xmemoryShares[(size_t) m]);
    return true;
}

bool XDSPCompilableComponent::XreConstructIOPointsFromDefinition()
{
    const bool rebuilt = BaseDSPCompilableComponent::XreConstructIOPointsFromDefinition();
    // Listeners are told even when the base reports that the rebuild failed.
    XnotifyModuleListeners();
    return rebuilt;
}

bool XDSPCompilableComponent::XisSignalSource()
{
    // Asks for the definition anew and does not rely on the cached pointer; without one the answer
    // is false.
    auto* definition = XgetDSPModuleDefinition();
    return definition != nullptr && definition->XisSignalSource();
}

bool XDSPCompilableComponent::XisSignalOutput()
{
    auto* definition = XgetDSPModuleDefinition();
    return definition != nullptr && definition->XisSignalOutput();
}

// --- accessors ----------------------------------------------------------------------------------------

void XDSPCompilableComponent::XsetChannelLimits (juce::uint16 micPreChannels, juce::uint16 hardwareLogicOutputs)
{
    xmicPreChannels = micPreChannels;
    xhardwareLogicOutputs = hardwareLogicOutputs;
}

void XDSPCompilableComponent::XgetModuleResource (juce::uint32& mips, Memories& memory) const
{
    mips = xmips;
    memory = xmemory;
}

// Callers must check the size before indexing, as the array is empty without a definition.
juce::Array<int> XDSPCompilableComponent::XgetSingleDMBase (int dspType) const
{
    juce::Array<int> values;
    if (auto* definition = XgetDSPModuleDefinition())
        for (int m = 0; m < XNUM_MEMORIES; ++m)
            values.add (definition->XgetSingleMemoryBase (dspType, m));
    return values;
}

// A result of 0 can mean either group 0 or no definition.
int XDSPCompilableComponent::XgetSingleDMGroup (int dspType) const
{
    auto* definition = XgetDSPModuleDefinition();
    return definition != nullptr ? definition->XgetSingleMemoryGroup (dspType) : 0;
}

// --- compile passes ------------------------------------------------------------------------------------

namespace
{
    // a + b + 1: a the inputs (or the outputs when there are none), b the outputs (or the inputs).
    int entriesOf (int inputs, int outputs)
    {
        // Two inputs and three outputs give 2 + 3 + 1 = 6. With no inputs and four outputs, the
        // outputs stand in for both sides: 4 + 4 + 1 = 9. A module without points still takes 1.
        const int a = inputs != 0 ? inputs : outputs;
        const int b = outputs != 0 ? outputs : inputs;
        return a + b + 1;
    }
}

bool XDSPCompilableComponent::XcompileInitialization (int& moduleCount, int& entryCount)
{
    xmoduleDefinition = XgetDSPModuleDefinition();
    if (xmoduleDefinition == nullptr)
    {
        logErrorDSPCompilableComponent ("XDSPCompilableComponent::XcompileInitialization: Connot obtain module definition!");
        return false;
    }
    // The totals are raised before the points are initialised, so they include this module even if
    // a point then fails.
    moduleCount += 1;
    entryCount += entriesOf (xnumInputs, xnumOutputs);

    // No hop from 0 upward matches -1, so XassignIOBufferAtHop passes over the module until a real
    // hop count is set.
    xmoduleHopCount = -1;
    xlargestInputHopCount = 0;
    xcompiled = xreadyForAssignment = xbuffersReleased = false;
    XIO::XnoteConnectionChange();
    // A module without inputs has nothing to wait for, so its inputs count as known from the
    // start.
    xinputsKnown = xnumInputs == 0;
    xmips = 0;
    xmemory.fill (0);
    // Shares loaded from a file or cloned are dropped here as well; each compile starts from zero.
    xmipsShare = 0.0;
    xmemoryShares.fill (0.0);

    // A mismatch is only logged. The loop follows the array, while the entry count above used
    // xnumInputs.
    if (xnumInputs != xinputPoints.size())
        logErrorDSPCompilableComponent ("XDSPCompilableComponent::XcompileInitialization: Input point array size invalid");
    for (auto* point : xinputPoints)
        if (auto* compilable = xasPoint (point))
            if (! compilable->XcompileInitialization())
                return false;
    if (xnumOutputs != xoutputPoints.size())
        logErrorDSPCompilableComponent ("XDSPCompilableComponent::XcompileInitialization: Output point array size invalid");
    for (auto* point : xoutputPoints)
        if (auto* compilable = xasPoint (point))
            if (! compilable->XcompileInitialization())
                return false;
    return true;
}

bool XDSPCompilableComponent::XcountPerCore (int* modules, int* entries)
{
    // The core number is used directly as the index, so both arrays need an element for it. The
    // entry formula matches XcompileInitialization, which keeps the per-core sums in line with the
    // total.
    modules[xcore] += 1;
    entries[xcore] += entriesOf (xnumInputs, xnumOutputs);
    return true;
}

// Each matching call appends the module again, so the caller should ask once per hop. The highest
// audio and logic numbers are passed on by reference from module to module.
void XDSPCompilableComponent::XassignIOBufferAtHop (int hop, juce::Array<XDSPCompilableComponent*>& order, int& count,
                                                    juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    if (hop != xmoduleHopCount)
        return;
    ++count;
    xreadyForAssignment = true;
    order.add (this);
    XassignIOBuffer (hop, highestAudio, highestLogic);
}

// Gives each distinct buffer id the next free local number. An output that is unconnected, has the
// wrong direction or is of another type is skipped, and the remaining outputs are still handled.
void XDSPCompilableComponent::xremapOutputs (bool interCoreOnly, IdMap& audioMap, int& nextAudio, IdMap& logicMap,
                                             int& nextLogic)
{
    for (auto* point : xoutputPoints)
    {
        auto* output = xasPoint (point);
        if (output == nullptr || ! output->XisConnected())
            continue;
        if (output->XgetDirection() != XIO::XOUTPUT)
        {
            logErrorDSPCompilableComponent ("XCompilableIO::XisConnectedToDifferentCore: Invalid IO point behaviour!");
            continue;
        }
        if (interCoreOnly && ! output->XisConnectedToDifferentCore (xcore))
            continue;
        const int type = output->XgetPointType();
        // Type 0 uses the audio map; types 1 and 6 share the logic map and its counter, so their
        // new ids never collide.
        IdMap* map = type == 0 ? &audioMap : (type == 1 || type == 6) ? &logicMap : nullptr;
        if (map == nullptr)
        {
            logErrorDSPCompilableComponent (interCoreOnly ? "XDSPCompilableComponent::XreMapInterCoreIOBuffers: Invalid point type!"
                                    : "XDSPCompilableComponent::XreMapAllOutputIOBuffers: Invalid point type!");
            continue;
        }
        const int id = output->XgetIOBuffer();
        // Outputs sharing a buffer get one new id. Audio buffers 70, 71, 70 with nextAudio at 64
        // map 70 to 64 and 71 to 65, and leave nextAudio at 66.
        if (map->contains (id))
            continue;
        int& next = type == 0 ? nextAudio : nextLogic;
        map->set (id, next);
        ++next;
    }
}

void XDSPCompilableComponent::XreMapInterCoreIOBuffers (IdMap& audioMap, int& nextAudio, IdMap& logicMap, int& nextLogic)
{
    xremapOutputs (true, audioMap, nextAudio, logicMap, nextLogic);
}

void XDSPCompilableComponent::XreMapAllOutputIOBuffers (IdMap& audioMap, int& nextAudio, IdMap& logicMap, int& nextLogic)
{
    // When given maps that the inter-core pass has already filled, this keeps those ids and
    // numbers only the buffers still absent.
    xremapOutputs (false, audioMap, nextAudio, logicMap, nextLogic);
}
