#pragma once
#include "records/XIOBufferIDSet.h"
#include <vector>

// What the audio and the logic IO-buffer id allocators share: a few typed id
// ranges (older family), two reserved ids, and the general pool from the pool
// start up to 0xFFF3. Ids 0xFFF4 and above are never given; 0xFFFF means none.
// Used only by the thread that runs the compile.
class XIOBufferIDAllocator
{
public:
    static constexpr juce::uint16 XNO_ID = 0xFFFF;
    static constexpr juce::uint16 XFIRST_NEVER_GIVEN = 0xFFF4;

    // One typed range: [first, last] in unsigned 16-bit arithmetic; a range
    // made from a count of 0 is empty.
    struct XRange
    {
        juce::uint16 first = 0;
        juce::uint16 last = 0;
        bool empty = true;

        static XRange XfromCount (juce::uint16 first, juce::uint16 count)
        {
            return { first, (juce::uint16) (first + count - 1), count == 0 };
        }
    };

    virtual ~XIOBufferIDAllocator() = default;

    juce::uint16 XgetFirstReservedID() const { return xreserved[0]; }
    juce::uint16 XgetSecondReservedID() const { return xreserved[1]; }
    juce::uint16 XgetPoolStart() const { return xpoolStart; }
    const XRange& XgetRange (int index) const { return xranges[(size_t) index]; }

protected:
    XIOBufferIDAllocator (std::vector<XRange> ranges, juce::uint16 firstReserved, juce::uint16 poolStart);

    // The lowest free id of a range, or XNO_ID with the given level-1 line.
    juce::uint16 xgetNextInRange (int index, const char* exhaustedLine);
    // The lowest free pool id, or XNO_ID with the given level-1 line.
    juce::uint16 xgetNextPoolID (const char* exhaustedLine);
    // The lowest free pool id minus 1, or XNO_ID with the line when the pool is full.
    juce::uint16 xgetLargestPoolID (const char* exhaustedLine) const;
    void xreleasePoolID (juce::uint16 id);

    static void xlogError (const char* line);

private:
    std::vector<XRange> xranges;
    std::vector<XIOBufferIDSet> xrangeSets;
    juce::uint16 xreserved[2] {};
    juce::uint16 xpoolStart = 0;
    XIOBufferIDSet xpoolSet;
};
