/*
 * Hands out logic, control and trigger buffer ids, and keeps one allocator current for the whole
 * process. Pool ids are taken either from an allocator directly or through the static calls, which
 * forward to the current one and log an error without one. Typed ids of the older family come from
 * fixed ranges below its reserved pair, and the pool begins above it. The main family has only the
 * reserved pair and the pool, so its typed getters just report an error.
 */
#include "records/XUniqueLogicIOBufferID.h"
#include <atomic>

namespace
{
    // Separate from the audio pointer, so each kind is set and cleared on its own. It does not own
    // the allocator.
    std::atomic<XUniqueLogicIOBufferID*> currentLogic { nullptr };

    // Ranges in the order of the typed getters.
    enum { logicIn, controlIn, logicOut, controlOut, triggerOut };

    juce::uint16 firstReservedOfUniqueLogicIOBufferID (juce::uint16 l, juce::uint16 c, juce::uint16 t)
    {
        // With l = 4, c = 3, t = 2 this is 8 + 6 + 2 = 16: ids 16 and 17 are reserved and the pool
        // starts at 18.
        return (juce::uint16) (2 * l + 2 * c + t);
    }

    std::vector<XIOBufferIDAllocator::XRange> halvorinRangesUniqueLogicIOBufferID (juce::uint16 l, juce::uint16 c, juce::uint16 t)
    {
        using R = XIOBufferIDAllocator::XRange;
        // The list follows the enum, not the id order: logic out lies directly behind logic in,
        // before control in. With l = 4, c = 3, t = 2 the entries are 0 to 3, 8 to 10, 4 to 7, 11
        // to 13 and 14 to 15. Reordering the entries without the enum would make a getter draw
        // from another kind's range.
        return { R::XfromCount (0, l),
                 R::XfromCount ((juce::uint16) (2 * l), c),
                 R::XfromCount (l, l),
                 R::XfromCount ((juce::uint16) (2 * l + c), c),
                 R::XfromCount ((juce::uint16) (2 * l + 2 * c), t) };
    }
}

// --- base ------------------------------------------------------------------------------------

XUniqueLogicIOBufferID::XUniqueLogicIOBufferID (std::vector<XRange> ranges, juce::uint16 firstReserved,
                                                juce::uint16 poolStart)
    : XIOBufferIDAllocator (std::move (ranges), firstReserved, poolStart)
{
}

XUniqueLogicIOBufferID::~XUniqueLogicIOBufferID()
{
    auto* self = this;
    // Takes effect only while this object is the current one; if another has replaced it, the
    // exchange fails and just overwrites the local variable.
    currentLogic.compare_exchange_strong (self, nullptr);
}

juce::uint16 XUniqueLogicIOBufferID::XgetLargestIOBufferID() const
{
    // The text is passed in so that the shared base code can log under this class's name.
    return xgetLargestPoolID ("XUniqueLogicIOBufferID::XgetLargestIOBufferID: Object ID exceed maximum count");
}

juce::uint16 XUniqueLogicIOBufferID::XtakePoolID()
{
    return xgetNextPoolID ("XUniqueLogicIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count");
}

void XUniqueLogicIOBufferID::XgivePoolIDBack (juce::uint16 id)
{
    xreleasePoolID (id);
}

void XUniqueLogicIOBufferID::XsetCurrent (XUniqueLogicIOBufferID* allocator)
{
    // Passing null leaves no current allocator, after which the static calls log an error.
    currentLogic = allocator;
}

XUniqueLogicIOBufferID* XUniqueLogicIOBufferID::XgetCurrent()
{
    return currentLogic;
}

juce::uint16 XUniqueLogicIOBufferID::XgetNextIOBufferID()
{
    // One load serves both the test and the call, so a change of the current allocator in between
    // cannot turn the tested pointer into null.
    if (auto* current = currentLogic.load())
        return current->XtakePoolID();

    xlogError ("XUniqueLogicIOBufferID::XgetNextIOBufferID: No current allocator");
    return XNO_ID;
}

void XUniqueLogicIOBufferID::XreleaseIOBufferID (juce::uint16 id)
{
    // The id goes to the allocator current now, which need not be the one that gave it. Release
    // ids before the scope that took them ends.
    if (auto* current = currentLogic.load())
        current->XgivePoolIDBack (id);
    else
        xlogError ("XUniqueLogicIOBufferID::XreleaseIOBufferID: No current allocator");
}

// --- main family -------------------------------------------------------------------------------

XUniqueDorvanLogicIOBufferID::XUniqueDorvanLogicIOBufferID (juce::uint16 poolBase)
    : XUniqueLogicIOBufferID (std::vector<XRange> (5), poolBase, (juce::uint16) (poolBase + 2))
{
}

// Defined because the base getter is pure. A caller that gets here has to take its id from the
// pool instead; XNO_ID tells it that no id was given.
juce::uint16 XUniqueDorvanLogicIOBufferID::XgetNextLogicInputID()
{
    xlogError ("XUniqueDorvanLogicIOBufferID::XgetNextLogicInputID: Should not be called. Error");
    return XNO_ID;
}

juce::uint16 XUniqueDorvanLogicIOBufferID::XgetNextControlInputID()
{
    xlogError ("XUniqueDorvanLogicIOBufferID::XgetNextControlInputID: Should not be called. Error");
    return XNO_ID;
}

juce::uint16 XUniqueDorvanLogicIOBufferID::XgetNextLogicOutputID()
{
    xlogError ("XUniqueDorvanLogicIOBufferID::XgetNextLogicOutputID: Should not be called. Error");
    return XNO_ID;
}

juce::uint16 XUniqueDorvanLogicIOBufferID::XgetNextControlOutputID()
{
    xlogError ("XUniqueDorvanLogicIOBufferID::XgetNextControlOutputID: Should not be called. Error");
    return XNO_ID;
}

// Trigger outputs have no range in this family either, so the fifth getter refuses like the other
// four.
juce::uint16 XUniqueDorvanLogicIOBufferID::XgetNextTriggerOutputID()
{
    xlogError ("XUniqueDorvanLogicIOBufferID::XgetNextTriggerOutputID: Should not be called. Error");
    return XNO_ID;
}

// --- older family --------------------------------------------------------------------------------

XUniqueHalvorinLogicIOBufferID::XUniqueHalvorinLogicIOBufferID (juce::uint16 logicCount, juce::uint16 controlCount,
                                                                juce::uint16 triggerCount)
    : XUniqueLogicIOBufferID (halvorinRangesUniqueLogicIOBufferID (logicCount, controlCount, triggerCount),
                              firstReservedOfUniqueLogicIOBufferID (logicCount, controlCount, triggerCount),
                              (juce::uint16) (firstReservedOfUniqueLogicIOBufferID (logicCount, controlCount, triggerCount) + 2))
{
}

// Draws from ids 0 to l - 1 and leaves the pool alone, so a full range is reported as a failure
// here and not made up from pool ids.
juce::uint16 XUniqueHalvorinLogicIOBufferID::XgetNextLogicInputID()
{
    return xgetNextInRange (logicIn, "XUniqueHalvorinLogicIOBufferID::XgetNextLogicInputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueHalvorinLogicIOBufferID::XgetNextControlInputID()
{
    return xgetNextInRange (controlIn, "XUniqueHalvorinLogicIOBufferID::XgetNextControlInputID: Object ID exceed maximum count");
}

// Uses index 2 of the list, whose range starts at l, directly after the logic inputs.
juce::uint16 XUniqueHalvorinLogicIOBufferID::XgetNextLogicOutputID()
{
    return xgetNextInRange (logicOut, "XUniqueHalvorinLogicIOBufferID::XgetNextLogicOutputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueHalvorinLogicIOBufferID::XgetNextControlOutputID()
{
    return xgetNextInRange (controlOut, "XUniqueHalvorinLogicIOBufferID::XgetNextControlOutputID: Object ID exceed maximum count");
}

// The last typed range ends just below the reserved pair; with a trigger count of 0 it holds no
// ids.
juce::uint16 XUniqueHalvorinLogicIOBufferID::XgetNextTriggerOutputID()
{
    return xgetNextInRange (triggerOut, "XUniqueHalvorinLogicIOBufferID::XgetNextTriggerOutputID: Object ID exceed maximum count");
}
