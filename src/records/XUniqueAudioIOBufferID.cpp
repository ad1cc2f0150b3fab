/*
 * Hands out audio buffer ids by combining the range and pool functions of XIOBufferIDAllocator
 * with a process-wide current allocator. The static calls forward to whichever allocator is
 * current, and log an error when there is none. The older family lays its typed ranges out from id
 * 0, with the reserved pair and the pool behind them, while the main family starts its pool at a
 * given base. An allocator must therefore be made current before the static calls are used.
 */
#include "records/XUniqueAudioIOBufferID.h"
#include <atomic>

namespace
{
    // Not an owning pointer: whoever made the allocator keeps it alive. The atomic covers the
    // pointer alone, not the allocator's own tables.
    std::atomic<XUniqueAudioIOBufferID*> currentAudio { nullptr };

    // These are indexes into the range list, so their order must match
    // halvorinRangesUniqueAudioIOBufferID.
    enum { analogIn, networkIn, analogOut, networkOut };

    juce::uint16 firstReservedOfUniqueAudioIOBufferID (juce::uint16 a, juce::uint16 n, juce::uint16 x)
    {
        // With a = 4, n = 8, x = 2 this is 8 + 16 + 2 = 26: ids 26 and 27 are reserved and the
        // pool starts at 28.
        return (juce::uint16) (2 * a + 2 * n + x);
    }

    std::vector<XIOBufferIDAllocator::XRange> halvorinRangesUniqueAudioIOBufferID (juce::uint16 a, juce::uint16 n)
    {
        using R = XIOBufferIDAllocator::XRange;
        // With a = 4 and n = 8: analog in 0 to 3, network in 4 to 11, analog out 12 to 15, network
        // out 16 to 23. The extra ids start at 24.
        return { R::XfromCount (0, a),
                 R::XfromCount (a, n),
                 R::XfromCount ((juce::uint16) (a + n), a),
                 R::XfromCount ((juce::uint16) (2 * a + n), n) };
    }
}

// --- base ------------------------------------------------------------------------------------

XUniqueAudioIOBufferID::XUniqueAudioIOBufferID (std::vector<XRange> ranges, juce::uint16 firstReserved,
                                                juce::uint16 poolStart)
    : XIOBufferIDAllocator (std::move (ranges), firstReserved, poolStart)
{
}

XUniqueAudioIOBufferID::~XUniqueAudioIOBufferID()
{
    // The exchange needs a variable it may overwrite. It clears the current pointer only if that
    // still is this object, so destroying another allocator leaves the current one in place.
    auto* self = this;
    currentAudio.compare_exchange_strong (self, nullptr);
}

juce::uint16 XUniqueAudioIOBufferID::XgetLargestIOBufferID() const
{
    return xgetLargestPoolID ("XUniqueAudioIOBufferID::XgetLargestIOBufferID: Object ID exceed maximum count");
}

juce::uint16 XUniqueAudioIOBufferID::XtakePoolID()
{
    // The log text names XgetNextIOBufferID, also when XtakePoolID is called directly.
    return xgetNextPoolID ("XUniqueAudioIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count");
}

void XUniqueAudioIOBufferID::XgivePoolIDBack (juce::uint16 id)
{
    xreleasePoolID (id);
}

void XUniqueAudioIOBufferID::XsetCurrent (XUniqueAudioIOBufferID* allocator)
{
    // The earlier pointer is overwritten, not remembered, so a nested scope leaves none current
    // when it ends.
    currentAudio = allocator;
}

XUniqueAudioIOBufferID* XUniqueAudioIOBufferID::XgetCurrent()
{
    return currentAudio;
}

juce::uint16 XUniqueAudioIOBufferID::XgetNextIOBufferID()
{
    // Loaded once, so the test and the call use the same pointer even if the current allocator is
    // changed in between.
    if (auto* current = currentAudio.load())
        return current->XtakePoolID();

    xlogError ("XUniqueAudioIOBufferID::XgetNextIOBufferID: No current allocator");
    return XNO_ID;
}

void XUniqueAudioIOBufferID::XreleaseIOBufferID (juce::uint16 id)
{
    if (auto* current = currentAudio.load())
        current->XgivePoolIDBack (id);
    else
        xlogError ("XUniqueAudioIOBufferID::XreleaseIOBufferID: No current allocator");
}

// --- main family -------------------------------------------------------------------------------

XUniqueDorvanAudioIOBufferID::XUniqueDorvanAudioIOBufferID (juce::uint16 poolBase)
    : XUniqueAudioIOBufferID (std::vector<XRange> (4), poolBase, (juce::uint16) (poolBase + 2))
{
}

// The base declares the typed getters pure, so this family must define them. They log and return
// XNO_ID without touching the pool.
juce::uint16 XUniqueDorvanAudioIOBufferID::XgetNextAnalogInputID()
{
    xlogError ("XUniqueDorvanAudioIOBufferID::XgetNextAnalogInputID: Should not be called. Error");
    return XNO_ID;
}

juce::uint16 XUniqueDorvanAudioIOBufferID::XgetNextNetworkInputID()
{
    xlogError ("XUniqueDorvanAudioIOBufferID::XgetNextNetworkInputID: Should not be called. Error");
    return XNO_ID;
}

juce::uint16 XUniqueDorvanAudioIOBufferID::XgetNextAnalogOutputID()
{
    xlogError ("XUniqueDorvanAudioIOBufferID::XgetNextAnalogOutputID: Should not be called. Error");
    return XNO_ID;
}

juce::uint16 XUniqueDorvanAudioIOBufferID::XgetNextNetworkOutputID()
{
    xlogError ("XUniqueDorvanAudioIOBufferID::XgetNextNetworkOutputID: Should not be called. Error");
    return XNO_ID;
}

// --- older family --------------------------------------------------------------------------------

XUniqueHalvorinAudioIOBufferID::XUniqueHalvorinAudioIOBufferID (juce::uint16 analogCount, juce::uint16 networkCount,
                                                                juce::uint16 extraCount)
    : XUniqueAudioIOBufferID (halvorinRangesUniqueAudioIOBufferID (analogCount, networkCount),
                              firstReservedOfUniqueAudioIOBufferID (analogCount, networkCount, extraCount),
                              (juce::uint16) (firstReservedOfUniqueAudioIOBufferID (analogCount, networkCount, extraCount) + 2))
{
}

// The typed getters differ only in the range index and the log text; neither depends on this
// allocator being current.
juce::uint16 XUniqueHalvorinAudioIOBufferID::XgetNextAnalogInputID()
{
    return xgetNextInRange (analogIn, "XUniqueHalvorinAudioIOBufferID::XgetNextAnalogInputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueHalvorinAudioIOBufferID::XgetNextNetworkInputID()
{
    return xgetNextInRange (networkIn, "XUniqueHalvorinAudioIOBufferID::XgetNextNetworkInputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueHalvorinAudioIOBufferID::XgetNextAnalogOutputID()
{
    return xgetNextInRange (analogOut, "XUniqueHalvorinAudioIOBufferID::XgetNextAnalogOutputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueHalvorinAudioIOBufferID::XgetNextNetworkOutputID()
{
    return xgetNextInRange (networkOut, "XUniqueHalvorinAudioIOBufferID::XgetNextNetworkOutputID: Object ID exceed maximum count");
}
