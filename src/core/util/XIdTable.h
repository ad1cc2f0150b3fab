#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// Pointers by integer id: one table of (id, value) pairs, found by the id's
// hash and the slots after it (open addressing). For the ids of a
// container's children and of an id allocator.
//
// A canvas opening a page files thousands of views one after the other and
// then looks up the view at each end of every link. A node per entry, as a
// general hash map keeps, was one more small block to allocate and free per
// child, to walk again each time the map doubled, and a read of memory found
// in no cache at each look-up; here a look-up reads one or two neighbouring
// slots. The table holds no storage until the first entry and doubles when
// three quarters are taken. Any id is filed except NoId, which the caller
// names as one it never uses. No order of the entries is promised.
//
//     XIdTable<int, XBaseObject*, -1> index;
//     index.set (7, child);
//     auto* found = index.find (7);   // null when no entry has the id
template <typename Id, typename Value, Id NoId>
class XIdTable
{
public:
    static constexpr Id XNO_ID = NoId;

    bool contains (Id id) const { return xslotOf (id) != XNOT_FOUND; }

    // The value filed under the id, or null.
    Value find (Id id) const
    {
        const auto at = xslotOf (id);
        return at != XNOT_FOUND ? xslots[at].value : nullptr;
    }

    // Files the value under the id, replacing the one there.
    void set (Id id, Value value)
    {
        if (id == XNO_ID)
            return;
        if ((xcount + 1) * 4 > xslots.size() * 3)
            xresize (xslots.empty() ? XFIRST_SLOTS : xslots.size() * 2);
        auto at = xhome (id);
        while (xslots[at].id != XNO_ID && xslots[at].id != id)
            at = (at + 1) & (xslots.size() - 1);
        if (xslots[at].id == XNO_ID)
            ++xcount;
        xslots[at] = { id, value };
    }

    // Takes the id out; false when no entry has it.
    bool remove (Id id)
    {
        const auto at = xslotOf (id);
        if (at == XNOT_FOUND)
            return false;
        xerase (at);
        return true;
    }

    // Takes out every id the value is filed under.
    void removeEvery (Value value)
    {
        std::vector<Id> ids;
        for (const auto& slot : xslots)
            if (slot.id != XNO_ID && slot.value == value)
                ids.push_back (slot.id);
        for (auto id : ids)
            remove (id);
    }

    // Forgets every entry; the table keeps its storage.
    void clear()
    {
        xslots.assign (xslots.size(), Slot {});
        xcount = 0;
    }

    std::size_t size() const { return xcount; }

private:
    struct Slot
    {
        Id id = NoId;
        Value value = nullptr;
    };

    static constexpr std::size_t XFIRST_SLOTS = 16;
    static constexpr std::size_t XNOT_FOUND = (std::numeric_limits<std::size_t>::max)();

    // The slot an id's search starts at (the table's size is a power of two).
    std::size_t xhome (Id id) const
    {
        return (std::size_t) (((std::uint32_t) id * 2654435761u) >> 8) & (xslots.size() - 1);
    }

    std::size_t xslotOf (Id id) const
    {
        if (xslots.empty() || id == XNO_ID)
            return XNOT_FOUND;
        for (auto at = xhome (id);; at = (at + 1) & (xslots.size() - 1))
        {
            if (xslots[at].id == id)
                return at;
            if (xslots[at].id == XNO_ID)
                return XNOT_FOUND;
        }
    }

    void xresize (std::size_t slots)
    {
        std::vector<Slot> old (slots);
        old.swap (xslots);
        xcount = 0;
        for (const auto& slot : old)
            if (slot.id != XNO_ID)
                set (slot.id, slot.value);
    }

    // Empties a slot and moves back the entries after it whose search
    // would otherwise stop at the hole before reaching them.
    void xerase (std::size_t hole)
    {
        const auto mask = xslots.size() - 1;
        for (auto next = (hole + 1) & mask; xslots[next].id != XNO_ID; next = (next + 1) & mask)
        {
            const auto home = xhome (xslots[next].id);
            // The entry stays when its home lies after the hole, up to its slot (cyclically).
            const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (stays)
                continue;
            xslots[hole] = xslots[next];
            hole = next;
        }
        xslots[hole] = {};
        --xcount;
    }

    std::vector<Slot> xslots;
    std::size_t xcount = 0;
};
