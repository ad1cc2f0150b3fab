#pragma once
#include "model/XCompilableIO.h"
#include "model/XLink.h"

class XCompilableComponent;
class XCompilableIO;

// A link between two compiled modules with the buffer it carries in the
// current compile and whether its destination module still needs it.
//
// Untyped compilable links are made under 90001 and 90003; the typed ones
// (XCompilableTypedIO.h) add their element name.
class XCompilableLink : public XLink
{
public:
    XCompilableLink() { xcompilable = this; }
    // The base's destructor that runs next sees a plain link.
    ~XCompilableLink() override { xcompilable = nullptr; }

    // Stores the id and gives it to the destination input point; clears
    // released once the destination module was found.
    void XsetLinkIOBuffer (juce::uint16 bufferId);
    // Gives the hop count to the destination input point.
    void XsetDestInputHopCount (int hopCount);
    // The destination module's XcompileObject; true (with a log line) when
    // the destination is not compilable.
    bool XcompileDestinationObject();
    // The destination module's core; 0 when it is not compilable.
    int XgetDestinationCoreID();
    bool XisReleased() const { return xreleased; }
    bool XsetReleased() { xsetReleasedFlag (true); return true; }
    // Sets released, then lets the source module hand back its buffers.
    void XreleaseLink();
    // The buffer a physical IO card module at the destination (source) gives
    // the point at the link's index; 0xFFFF for any other module.
    juce::uint16 XgetDestinationPhysicalIOBuffer();
    juce::uint16 XgetSourcePhysicalIOBuffer();
    juce::int16 XgetLinkIOBuffer() const { return xioBuffer; }

    // Clears released (the destination module then has a buffer to hand back again).
    void XclearReleased();
    // The end components as compilable modules, or null.
    XCompilableComponent* XgetCompilableDestination() const { return xcompilableDestination; }
    XCompilableComponent* XgetCompilableSource() const { return xcompilableSource; }
    // The destination input point after the checks of the buffer and hop
    // walks; the texts name the operation in the log lines.
    XCompilableIO* xfindDestinationInput (const char* missingLine, const char* indexLine, const char* pointLine,
                                          bool& destinationFound) const;

    // Forgets the destination input point found in the last compile (the
    // compile initialisation of the source point calls it): the first step
    // of this compile that needs the point looks it up again.
    void XforgetDestinationInput() { xcachedInput = nullptr; }

protected:
    // The destination input point of the hop and buffer steps: the one the
    // first of them found in this compile while the link is still connected
    // as it was then (the same connection, the same index, no compilable
    // point deleted since, and the point still connected), else the full
    // look-up with its log lines, whose point is kept for the next step.
    XCompilableIO* xdestinationInputFor (const char* missingLine, const char* indexLine, const char* pointLine,
                                         bool& destinationFound);

    // Every change of released goes through here, which keeps the count of
    // holding readers of the source point that counted the link while that
    // count is current.
    void xsetReleasedFlag (bool released)
    {
        if (released == xreleased)
            return;
        xreleased = released;
        if (xcountingPoint != nullptr && xcountedAt == XIO::XgetConnectionChangeCount())
            xcountingPoint->xholdingReaders += released ? -1 : 1;
    }
    // The output point is counting this link among its holding readers.
    void xcountedBy (XCompilableIO& point, juce::uint32 changeCount)
    {
        xcountingPoint = &point;
        xcountedAt = changeCount;
    }

    bool xreleased = true;
    juce::int16 xioBuffer = -1;
    int xcachedIndex = -1;
    juce::uint32 xcachedSerial = 0;
    juce::uint32 xcachedDeletedPoints = 0;
    XCompilableIO* xcachedInput = nullptr;
    // The output point whose holding-reader count includes this link's
    // released state, and the connection change count it was counted at
    // (the point is known to exist only while that count is current).
    XCompilableIO* xcountingPoint = nullptr;
    juce::uint32 xcountedAt = 0;
    // The destination module's place in the list of the whole-schematic
    // compile that wrote the link's buffer back last (XCompilableSchematic):
    // where the next compile looks first, believed only where that
    // compile's list has the destination at that place; -1 none.
    int xdestinationPlace = -1;

    friend class XCompilableIO;
    friend class XCompilableSchematic;
};

// The link as a compilable link, or null.
inline XCompilableLink* xasLink (XLink* link)
{
    return link != nullptr ? link->XasCompilableLink() : nullptr;
}
