/*
 * Carries compile state between connected IO points: hop counts and buffer ids travel from an
 * output point along its links, and releases travel back from the input points. An output point
 * also keeps a count of links still holding its buffer, valid only while the connection change
 * count stays the same. XcompileInitialization has to run before a compile uses this state, and
 * the direction checks keep output and input operations apart.
 */
#include "model/XCompilableIO.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XCompilableComponent.h"
#include "model/XCompilableLink.h"

namespace
{
    // The constant exists for its initialiser, which registers the class with the factory during
    // static initialisation.
    const bool registeredCompilableIO = XObjectFactory::XregisterClass<XCompilableIO> (XClassKey::XCompilableIO);

    void logErrorCompilableIO (const char* text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

// Null when the point has no parent or the parent is not a compilable module, so callers must
// check.
XCompilableComponent* XCompilableIO::XgetCompilableParent() const
{
    return dynamic_cast<XCompilableComponent*> (xparent);
}

juce::Array<XCompilableLink*> XCompilableIO::XgetCompilableOutputLinks() const
{
    juce::Array<XCompilableLink*> links;
    for (auto* link : xoutputLinks)
        if (auto* compilable = xasLink (link))
            links.add (compilable);
    return links;
}

bool XCompilableIO::xinitializeOutputLinks()
{
    for (auto* link : xoutputLinks)
    {
        auto* compilable = xasLink (link);
        if (compilable == nullptr)
        {
            // The first link of another type ends the walk; links before it are already reset,
            // later ones are not.
            logErrorCompilableIO ("XCompilableIO::XcompileInitialization: Error initialize link object");
            return false;
        }
        compilable->XsetReleased();
        compilable->XforgetDestinationInput();
    }
    return true;
}

void XCompilableIO::XsetOutputHopCount (int hopCount)
{
    if (xdirection != XOUTPUT)
    {
        logErrorCompilableIO ("XCompilableIO::XsetOutputHopCount: Invalid IO point behaviour!");
        return;
    }
    xhopCount = hopCount;
    for (auto* link : xoutputLinks)
        if (auto* compilable = xasLink (link))
            compilable->XsetDestInputHopCount (hopCount);
}

void XCompilableIO::XsetInputHopCount (int hopCount)
{
    if (xdirection != XINPUT)
    {
        logErrorCompilableIO ("XCompilableIO::XsetInputHopCount: Invalid IO point behaviour!");
        return;
    }
    xhopCount = hopCount;
}

// The answer -1 is also the value set at compile initialisation, so it does not prove a wrong
// direction.
int XCompilableIO::XgetInputHopCount()
{
    if (xdirection != XINPUT)
    {
        logErrorCompilableIO ("XCompilableIO::XgetInputHopCount: Invalid IO point behaviour!");
        return -1;
    }
    return xhopCount;
}

void XCompilableIO::XsetOutputIOBuffer (juce::uint16 bufferId)
{
    // A connected input point that is no longer released has something to
    // hand back again: its module's record that it has not is dropped.
    if (xdirection != XOUTPUT && xconnected)
        if (auto* module = XgetCompilableParent())
            module->XforgetSettledInputs();
    xsetIOBuffer (bufferId);
}

// The owner is told even if the point is not connected, unlike in XsetOutputIOBuffer.
void XCompilableIO::XsetIOBufferOf (XCompilableComponent& owner, juce::uint16 bufferId)
{
    if (xdirection != XOUTPUT)
        owner.XforgetSettledInputs();
    xsetIOBuffer (bufferId);
}

void XCompilableIO::xsetIOBuffer (juce::uint16 bufferId)
{
    xioBuffer = bufferId;
    xbufferReleased = false;
    if (xdirection != XOUTPUT)
        return;
    // Every link is visited here anyway: the readers holding the new buffer
    // are counted on the way, so that releasing it needs no walk.
    const auto now = XgetConnectionChangeCount();
    int holding = 0;
    for (auto* link : xoutputLinks)
        if (auto* compilable = xasLink (link))
        {
            compilable->XsetLinkIOBuffer (bufferId);
            // The link learns which count it was included in, so that a later change of its
            // released flag can adjust that count.
            compilable->xcountedBy (*this, now);
            // With three compilable links of which one is released, the sum is 2.
            holding += compilable->XisReleased() ? 0 : 1;
        }
    // Giving a destination its buffer changes no connection; should it have,
    // the count is left for the next question to make.
    if (XgetConnectionChangeCount() == now)
    {
        xholdingReaders = holding;
        xholdingCountedAt = now;
    }
}

// The slow path behind XgetHoldingReaders: one walk makes the count current, and later questions
// use it until a connection changes.
int XCompilableIO::xcountHoldingReaders()
{
    const auto now = XgetConnectionChangeCount();
    int holding = 0;
    for (auto* link : xoutputLinks)
        if (auto* compilable = xasLink (link))
        {
            compilable->xcountedBy (*this, now);
            holding += compilable->XisReleased() ? 0 : 1;
        }
    xholdingReaders = holding;
    xholdingCountedAt = now;
    return holding;
}

bool XCompilableIO::XisAllOutputLinkReleased()
{
    if (xdirection != XOUTPUT)
    {
        logErrorCompilableIO ("XCompilableIO::XisAllOutputLinkReleased: Invalid IO point behaviour!");
        return true;
    }
    // An output point without compilable links counts 0 readers and therefore answers true.
    return XgetHoldingReaders() == 0;
}

bool XCompilableIO::XisConnectedToDifferentCore (int core)
{
    if (xdirection != XOUTPUT)
    {
        logErrorCompilableIO ("XCompilableIO::XisConnectedToDifferentCore: Invalid IO point behaviour!");
        return false;
    }
    for (auto* link : xoutputLinks)
        if (auto* compilable = xasLink (link))
            if (compilable->XgetDestinationCoreID() != core)
                return true;
    return false;
}

bool XCompilableIO::XcompileDestinationObjects (juce::Array<juce::uint16>& visited)
{
    if (xdestinationsCompiled)
        return true;
    // The flag is set before the walk so that a call coming back to this point while its
    // destinations compile returns at once instead of recursing without end.
    xdestinationsCompiled = true;
    for (auto* link : xoutputLinks)
    {
        auto* compilable = xasLink (link);
        if (compilable == nullptr)
            continue;
        const auto id = compilable->XgetDestinationID();
        if (visited.contains (id))
            continue;
        // The id is noted before compiling, so links to modules 5, 7 and 5 compile 5 once and 7
        // once.
        visited.add (id);
        // A failure clears the flag but does not stop the walk, so the remaining destinations are
        // still compiled.
        if (! compilable->XcompileDestinationObject())
            xdestinationsCompiled = false;
    }
    return xdestinationsCompiled;
}

void XCompilableIO::XreleaseInputIOBuffer()
{
    if (xdirection != XINPUT)
    {
        if (auto* module = XgetCompilableParent())
            module->XreleaseIOBuffers();
        return;
    }
    auto* link = xasLink (xinputLink);
    if (link == nullptr)
        return;
    // The link must be marked released before the source module is asked, or this reader would
    // still count as holding the buffer.
    link->XsetReleased();
    if (auto* source = link->XgetCompilableSource())
        source->XreleaseIOBuffers();
}
