/*
 * Hands out the lowest free 16-bit id of a typed range or of the general pool, with the
 * bookkeeping left to one id set for each. An exhausted span is logged and answered with XNO_ID.
 * Only pool ids can be given back here.
 */
#include "records/XIOBufferIDAllocator.h"
#include "core/app/XLog.h"
#include <algorithm>

XIOBufferIDAllocator::XIOBufferIDAllocator (std::vector<XRange> ranges, juce::uint16 firstReserved,
                                            juce::uint16 poolStart)
    : xranges (std::move (ranges)), xrangeSets (xranges.size()), xpoolStart (poolStart)
{
    xreserved[0] = firstReserved;
    xreserved[1] = (juce::uint16) (firstReserved + 1);
}

juce::uint16 XIOBufferIDAllocator::xgetNextInRange (int index, const char* exhaustedLine)
{
    const auto& range = xranges[(size_t) index];
    // Never above 0xFFF3, whatever a range's bounds say.
    const int last = std::min ((int) range.last, XFIRST_NEVER_GIVEN - 1);
    // The empty flag has to be tested first: a count of 0 at first 0 wraps last to 0xFFFF, which
    // would look like a full span.
    const int id = range.empty ? -1 : xrangeSets[(size_t) index].XtakeFree (range.first, last);

    if (id < 0)
    {
        xlogError (exhaustedLine);
        return XNO_ID;
    }
    return (juce::uint16) id;
}

juce::uint16 XIOBufferIDAllocator::xgetNextPoolID (const char* exhaustedLine)
{
    const int id = xpoolSet.XtakeFree (xpoolStart, XFIRST_NEVER_GIVEN - 1);
    if (id < 0)
    {
        xlogError (exhaustedLine);
        return XNO_ID;
    }
    return (juce::uint16) id;
}

juce::uint16 XIOBufferIDAllocator::xgetLargestPoolID (const char* exhaustedLine) const
{
    // Only looks, takes nothing. With pool start 100 and 100 to 104 taken the answer is 104; a gap
    // at 102 makes it 101.
    const int id = xpoolSet.XfindFree (xpoolStart, XFIRST_NEVER_GIVEN - 1);
    if (id < 0)
    {
        xlogError (exhaustedLine);
        return XNO_ID;
    }
    return (juce::uint16) (id - 1);
}

void XIOBufferIDAllocator::xreleasePoolID (juce::uint16 id)
{
    xpoolSet.Xremove (id);
}

void XIOBufferIDAllocator::xlogError (const char* line)
{
    XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR, line);
}
