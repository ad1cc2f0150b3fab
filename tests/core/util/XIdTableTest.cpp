#include "core/util/XIdTable.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <map>
#include <random>

namespace
{
    using Index = XIdTable<int, const char*, -1>;

    // Stand-ins for the objects filed: only their addresses are kept.
    const char* child (int n)
    {
        static char places[64];
        return &places[n % 64];
    }

    // Every id of the range gives what the reference map holds.
    void expectSame (const Index& index, const std::map<int, const char*>& reference, int lowest, int highest)
    {
        ASSERT_EQ (index.size(), reference.size());
        for (int id = lowest; id <= highest; ++id)
        {
            const auto found = reference.find (id);
            ASSERT_EQ (index.contains (id), found != reference.end()) << "id " << id;
            ASSERT_EQ (index.find (id), found != reference.end() ? found->second : nullptr) << "id " << id;
        }
    }
}

TEST (XIdTable, an_empty_index_finds_nothing)
{
    Index index;
    EXPECT_FALSE (index.contains (0));
    EXPECT_EQ (index.find (1), nullptr);
    EXPECT_FALSE (index.remove (1));
    index.removeEvery (child (1));
    EXPECT_EQ (index.size(), 0u);
}

TEST (XIdTable, set_replaces_clear_forgets_and_the_no_id_marker_is_never_filed)
{
    Index index;
    index.set (0, child (1));
    index.set (0, child (2));
    index.set (Index::XNO_ID, child (3));
    EXPECT_EQ (index.size(), 1u);
    EXPECT_EQ (index.find (0), child (2));
    EXPECT_FALSE (index.contains (Index::XNO_ID));
    index.set (5, child (4));
    index.clear();
    EXPECT_EQ (index.size(), 0u);
    EXPECT_FALSE (index.contains (0));
    EXPECT_FALSE (index.contains (5));
    index.set (5, child (5));
    EXPECT_EQ (index.find (5), child (5));
}

// Runs of filing and taking out, against an ordered map: ids from a narrow
// range (long runs of taken slots, searches that wrap round the table's end,
// entries moved back into a hole) and from the whole 16-bit range, through
// several doublings; a child filed under several ids leaves under all of them.
TEST (XIdTable, agrees_with_a_map_through_filing_taking_out_and_growing)
{
    struct Case
    {
        int lowest, highest, steps;
    };
    for (const auto& c : { Case { 0, 40, 3000 }, Case { 1, 300, 6000 }, Case { 0, 65535, 20000 } })
    {
        SCOPED_TRACE (c.highest);
        std::mt19937 random (7);
        std::uniform_int_distribution<int> anyId (c.lowest, c.highest), anyChild (0, 63), anyStep (0, 9);
        Index index;
        std::map<int, const char*> reference;
        for (int step = 0; step < c.steps; ++step)
        {
            const int kind = anyStep (random);
            if (kind < 6)
            {
                const int id = anyId (random);
                const auto* filed = child (anyChild (random));
                index.set (id, filed);
                reference[id] = filed;
            }
            else if (kind < 9)
            {
                const int id = anyId (random);
                EXPECT_EQ (index.remove (id), reference.erase (id) == 1);
            }
            else
            {
                const auto* leaving = child (anyChild (random));
                index.removeEvery (leaving);
                std::erase_if (reference, [leaving] (const auto& entry) { return entry.second == leaving; });
            }
            if (step % 97 == 0 || c.highest < 1000)
                expectSame (index, reference, c.lowest, std::min (c.highest, 2000));
        }
        expectSame (index, reference, c.lowest, c.highest);
    }
}

// The allocator's table: unsigned ids up to one below all ones, which is
// the marker and never filed.
TEST (XIdTable, unsigned_ids_reach_up_to_the_marker)
{
    XIdTable<std::uint32_t, const char*, 0xffffffffu> table;
    for (std::uint32_t id : { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xfffffffeu })
        table.set (id, child ((int) (id % 61)));
    table.set (0xffffffffu, child (1));
    EXPECT_EQ (table.size(), 5u);
    EXPECT_FALSE (table.contains (0xffffffffu));
    for (std::uint32_t id : { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xfffffffeu })
        EXPECT_EQ (table.find (id), child ((int) (id % 61))) << id;
    EXPECT_TRUE (table.remove (0x80000000u));
    EXPECT_FALSE (table.contains (0x80000000u));
    EXPECT_EQ (table.find (0x7fffffffu), child ((int) (0x7fffffffu % 61)));
}
