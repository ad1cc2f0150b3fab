#pragma once
#include "model/XIO.h"
#include <atomic>

class XCompilableComponent;
class XCompilableLink;

// An IO point of a compiled module (DSP schematic or control logic) with the
// state a compile works with: the hop count of its signal, the IO-buffer id
// that carries it, whether that buffer was handed back, and (on output
// points) whether the modules downstream were compiled in this compile.
//
// Every walk goes over the point's owned output links in order and skips
// links that are not compilable ones. The compile state is rebuilt by each
// compile (XcompileInitialization), never saved and never cloned.
//
// Untyped compilable points are made under 80001 and 80003; the typed ones
// (XCompilableTypedIO.h) add the point type, element names and DXF marker.
class XCompilableIO : public XIO
{
public:
    static constexpr juce::uint16 XNO_BUFFER = 0xFFFF;

    XCompilableIO() { xcompilable = this; }
    // The base's destructor that runs next sees a plain point.
    ~XCompilableIO() override
    {
        xcompilable = nullptr;
        xdeletedPoints.fetch_add (1, std::memory_order_relaxed);
        XnoteConnectionChange();
    }
    // Counts the compilable points deleted so far in the process: a link's
    // cached destination point is used only while none was deleted since.
    static juce::uint32 XgetDeletedPointCount() { return xdeletedPoints.load (std::memory_order_relaxed); }

    // Resets the compile state, marks every output link released and has it
    // look its destination point up anew in this compile; false (with a log
    // line) when an output link is not a compilable link.
    bool XcompileInitialization()
    {
        xhopCount = -1;
        xioBuffer = XNO_BUFFER;
        xbufferReleased = true;
        xdestinationsCompiled = false;
        return xoutputLinks.isEmpty() || xinitializeOutputLinks();
    }
    // Output points: stores the hop count and passes it to each link's
    // destination input point.
    void XsetOutputHopCount (int hopCount);
    // Input points only; other directions log and change nothing.
    void XsetInputHopCount (int hopCount);
    // Input points: the hop count; other directions log and answer -1.
    int XgetInputHopCount();
    int XgetHopCount() const { return xhopCount; }
    // Stores the id, clears buffer released and, on output points, passes the
    // id along each link to its destination input point.
    void XsetOutputIOBuffer (juce::uint16 bufferId);
    // The same for a point of the given module (its owner): the module is not
    // looked up again.
    void XsetIOBufferOf (XCompilableComponent& owner, juce::uint16 bufferId);
    juce::uint16 XgetIOBuffer() const { return xioBuffer; }
    void XsetIOBufferReleased() { xbufferReleased = true; }
    bool XisIOBufferReleased() const { return xbufferReleased; }
    bool XareDestinationsCompiled() const { return xdestinationsCompiled; }
    // Output points: false while a compilable link is not released (from the
    // count of readers still holding the buffer while it is current, else by
    // walking the links). Other directions log and answer true.
    bool XisAllOutputLinkReleased();
    // Output points: true when a link ends at a module on another core.
    bool XisConnectedToDifferentCore (int core);
    // Compiles each link's destination module once per visited list; answers
    // the stored result when already done in this compile.
    bool XcompileDestinationObjects (juce::Array<juce::uint16>& visited);
    // Input points mark their link released and let the source module hand
    // back buffers; other directions ask their own module.
    void XreleaseInputIOBuffer();

    // The module that owns the point, when it is a compilable one.
    XCompilableComponent* XgetCompilableParent() const;
    // The number of compilable output links not released (the readers still
    // holding the point's buffer), counted afresh when the count kept is not
    // current.
    int XgetHoldingReaders()
    {
        return xholdingCountedAt == XgetConnectionChangeCount() ? xholdingReaders : xcountHoldingReaders();
    }
    // Output links that are compilable links, in order.
    juce::Array<XCompilableLink*> XgetCompilableOutputLinks() const;
    void XsetDestinationsCompiled (bool compiled) { xdestinationsCompiled = compiled; }

protected:
    // The output links' part of the compile initialisation.
    bool xinitializeOutputLinks();
    // Stores the id and clears buffer released; output points pass it along their links.
    void xsetIOBuffer (juce::uint16 bufferId);

    // Counts the output links not released afresh and makes the count current.
    int xcountHoldingReaders();

    static inline std::atomic<juce::uint32> xdeletedPoints { 0 };

    int xhopCount = -1;
    juce::uint16 xioBuffer = XNO_BUFFER;
    bool xbufferReleased = true;
    bool xdestinationsCompiled = false;
    // Output points: the compilable output links not released, kept up to
    // date by the links themselves (XCompilableLink::xsetReleasedFlag). It is
    // current while the connection change count (XIO::XgetConnectionChangeCount)
    // is the one recorded here when it was counted: every change of the link
    // list, of a link's ends or of the point's direction, every deleted point
    // and every compile initialisation moves that count. 0 for never counted.
    juce::uint32 xholdingCountedAt = 0;
    int xholdingReaders = 0;

    friend class XCompilableLink;
    friend class XCompilableSchematic;
};

// The point as a compilable point, or null.
inline XCompilableIO* xasPoint (XIO* point)
{
    return point != nullptr ? point->XasCompilableIO() : nullptr;
}
