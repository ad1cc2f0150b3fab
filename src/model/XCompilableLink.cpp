/*
 * Carries the results of a compile across one link: the hop count and buffer id of the source's
 * output go to the destination's input point, and the released state goes back towards the source.
 * Both downstream steps find the input point through a cached look-up, which falls back to a full,
 * logging one when the connection may have changed. Releasing works the other way, marking the
 * link first and then asking the source module to hand back buffers.
 */
#include "model/XCompilableLink.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XCompilableComponent.h"
#include "model/XCompilableIO.h"
#include "model/XDSPModuleTraits.h"

namespace
{
    const bool registeredCompilableLink = XObjectFactory::XregisterClass<XCompilableLink> (XClassKey::XCompilableLink);

    void logErrorCompilableLink (const char* text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    juce::uint16 physicalBuffer (XConnectivityComponent* module, int index)
    {
        // A null module casts to null, so an unattached end also yields XNO_BUFFER. The index is
        // passed on unchecked.
        auto* card = dynamic_cast<XDSPModuleTraits*> (module);
        if (card == nullptr || ! XDSPModuleTraits::XisCard (card->XgetModuleKind()))
            return XCompilableIO::XNO_BUFFER;
        return card->XgetCardPointIOBuffer (index);
    }
}

XCompilableIO* XCompilableLink::xfindDestinationInput (const char* missingLine, const char* indexLine, const char* pointLine,
                                                        bool& destinationFound) const
{
    auto* destination = XgetCompilableDestination();
    // Set apart from the result: a bad index or unconnected point returns null with the flag still
    // true, and XsetLinkIOBuffer acts on that difference.
    destinationFound = destination != nullptr;
    if (destination == nullptr)
    {
        logErrorCompilableLink (missingLine);
        return nullptr;
    }
    if (xdestinationIndex < 0 || xdestinationIndex >= destination->XgetNumberOfInputs())
    {
        logErrorCompilableLink (indexLine);
        return nullptr;
    }
    auto* point = xasPoint (destination->XgetInputPoint (xdestinationIndex));
    if (point == nullptr || ! point->XisConnected())
    {
        logErrorCompilableLink (pointLine);
        return nullptr;
    }
    return point;
}

XCompilableIO* XCompilableLink::xdestinationInputFor (const char* missingLine, const char* indexLine,
                                                       const char* pointLine, bool& destinationFound)
{
    // The deleted-point count must be compared before XisConnected, which reads through the cached
    // pointer; after a deletion that pointer may dangle.
    if (xcachedInput != nullptr && xcachedSerial == xdestinationSerial && xcachedIndex == xdestinationIndex
        && xcachedDeletedPoints == XCompilableIO::XgetDeletedPointCount() && xcachedInput->XisConnected())
    {
        destinationFound = true;
        return xcachedInput;
    }
    auto* point = xfindDestinationInput (missingLine, indexLine, pointLine, destinationFound);
    // A failed look-up stores null, so the next call searches and logs again.
    xcachedInput = point;
    xcachedIndex = xdestinationIndex;
    xcachedSerial = xdestinationSerial;
    xcachedDeletedPoints = XCompilableIO::XgetDeletedPointCount();
    return point;
}

void XCompilableLink::XsetLinkIOBuffer (juce::uint16 bufferId)
{
    // Stored before the look-up, so the link keeps the id even when no input point takes it. Ids
    // above 32767 turn negative: 0xFFFF reads back as -1, the initial value.
    xioBuffer = (juce::int16) bufferId;
    bool found = false;
    auto* point = xdestinationInputFor ("XCompilableLink::XsetLinkIOBuffer: Cannot locate destination object",
                                         "XCompilableComponent::XsetComponentInputIOBuffer: Invalid Input point index!",
                                         "XCompilableComponent::XsetComponentInputIOBuffer: Invalid Input point or non connected input point!",
                                         found);
    // A point was found only at a destination module, whose inputs have a
    // buffer to hand back again.
    if (point != nullptr)
        point->XsetIOBufferOf (*xcompilableDestination, bufferId);
    if (found)
    {
        xsetReleasedFlag (false);
        // The release walk skips a module whose inputs it noted as settled; forgetting that makes
        // it visit this link again.
        xcompilableDestination->XforgetSettledInputs();
    }
}

void XCompilableLink::XclearReleased()
{
    xsetReleasedFlag (false);
    if (xcompilableDestination != nullptr)
        xcompilableDestination->XforgetSettledInputs();
}

void XCompilableLink::XsetDestInputHopCount (int hopCount)
{
    bool found = false;
    auto* point = xdestinationInputFor ("XCompilableLink::XsetDestInputHopCount: Cannot locate destination object",
                                         "XCompilableComponent::XsetComponentInputHopCount: Invalid Input point index!",
                                         "XCompilableComponent::XsetComponentInputHopCount: Invalid Input point or non connected input point!",
                                         found);
    if (point != nullptr)
        point->XsetInputHopCount (hopCount);
}

bool XCompilableLink::XcompileDestinationObject()
{
    auto* destination = XgetCompilableDestination();
    if (destination == nullptr)
    {
        logErrorCompilableLink ("XCompilableLink::XcompileDestinationObject: Non compilable destionation object");
        // A false answer would count as a failed numbering; XCompilableNumberingWalk likewise logs
        // such an end and moves on.
        return true;
    }
    return destination->XcompileObject();
}

int XCompilableLink::XgetDestinationCoreID()
{
    auto* destination = XgetCompilableDestination();
    return destination == nullptr ? 0 : destination->XgetCoreID();
}

void XCompilableLink::XreleaseLink()
{
    // Must precede the source's release, which keeps any output that still has holding readers.
    // With two readers counted, the first release leaves 1 and the buffer stays; the second leaves
    // 0 and it goes back.
    xsetReleasedFlag (true);
    if (auto* source = XgetCompilableSource())
        source->XreleaseIOBuffers();
}

juce::uint16 XCompilableLink::XgetDestinationPhysicalIOBuffer()
{
    return physicalBuffer (xdestinationComponent, xdestinationIndex);
}

juce::uint16 XCompilableLink::XgetSourcePhysicalIOBuffer()
{
    return physicalBuffer (xsourceComponent, xsourceIndex);
}
