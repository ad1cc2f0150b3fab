#pragma once
#include "core/Juce.h"
#include "core/util/XIdTable.h"

// Id allocators that reuse given-back ids first. A container numbers its
// children's component ids with XUnique16BitID; the definition libraries, the
// transports, the main-family service and the control-logic compile take
// 32-bit ids from XUnique32BitID. Neither is shared between threads.
//
//     XUnique16BitID ids;
//     auto id = ids.XgetNextID (child);   // 1, 2, 3 ...; 0 when none is left
//     ids.XreleaseID (id);                 // given out again before any new one
//
// Given-back ids come out in the slot order of the framework's hash map
// (juce::HashMap, 101 slots, newest first within a slot), not oldest first.
template <typename IdType>
class XUniqueIDAllocator
{
public:
    static constexpr IdType XALL_ONES = (IdType) ~(IdType) 0;

    XUniqueIDAllocator() = default;
    virtual ~XUniqueIDAllocator() = default;

    // The id for the object: a released one first, otherwise the first unused
    // id from the highest so far upward. 0 (and no log line) when none is left.
    IdType XgetNextID (const void* object)
    {
        if (xreleased.size() > 0)
        {
            for (typename Map<juce::uint32>::Iterator it (xreleased); it.next();)
            {
                const auto id = (IdType) it.getKey();
                if (id == 0)
                    continue;

                xreleased.remove ((juce::uint32) id);
                xused.set ((juce::uint32) id, object);
                if (id > xhighest)
                    xhighest = id;
                return id;
            }
        }

        if (xhighest == XALL_ONES)
            return 0;

        for (IdType id = xhighest; id < XALL_ONES; ++id)
        {
            if (! xused.contains ((juce::uint32) id))
            {
                xused.set ((juce::uint32) id, object);
                xhighest = id;
                return id;
            }
        }

        return 0;
    }

    // Gives an id back: no longer used, and first in line for reuse.
    void XreleaseID (IdType id)
    {
        xused.remove ((juce::uint32) id);
        if (! xreleased.contains ((juce::uint32) id))
            xreleased.set ((juce::uint32) id, (juce::uint32) id);
    }

    // Forgets every used and released id; the next new id is 1 again.
    void XclearAll()
    {
        xused.clear();
        xreleased.clear();
        xhighest = 1;
    }

    // The highest id given or added so far (1 when none).
    IdType XgetHighestID() const { return xhighest; }

protected:
    template <typename Value>
    using Map = juce::HashMap<juce::uint32, Value>;

    // id -> the object holding it; all ones is never given (see XgetNextID)
    // nor filed here.
    XIdTable<juce::uint32, const void*, 0xffffffffu> xused;
    Map<juce::uint32> xreleased { 101 };    // id -> id, given back
    IdType xhighest = 1;
};

class XUnique16BitID : public XUniqueIDAllocator<juce::uint16>
{
public:
    // Registers an id chosen elsewhere (read from a file, pasted). An id held
    // by another object is refused with a level-1 log line.
    void XaddID (juce::uint16 id, const void* object);

    // True when the id is 0 or held by an object other than the given one.
    bool XisIDTaken (juce::uint16 id, const void* object) const;
};

class XUnique32BitID : public XUniqueIDAllocator<juce::uint32>
{
};
