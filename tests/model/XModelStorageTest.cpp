// The model's points and links come from regions of their own: made in turn
// they lie one after another, whatever else the program takes from the
// general heap between them, and a deleted one's block goes to the next of
// its class.
#include "model/XIO.h"
#include "model/XLink.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
    std::uintptr_t addressOf (const void* p)
    {
        return reinterpret_cast<std::uintptr_t> (p);
    }

    // A class made from the model's, of a size none of the program's own
    // classes has: no block another test freed is handed out here.
    template <typename Base>
    struct Padded : Base
    {
        char padding[208] {};
    };

    template <typename Model>
    void expectMadeInARow()
    {
        std::vector<std::unique_ptr<Model>> made;
        std::vector<std::unique_ptr<char[]>> between;
        for (int i = 0; i < 40; ++i)
        {
            made.push_back (std::make_unique<Model>());
            between.emplace_back (new char[sizeof (Model)]);
        }
        const auto step = (sizeof (Model) + 15) / 16 * 16;
        int breaks = 0;
        for (size_t i = 1; i < made.size(); ++i)
            if (addressOf (made[i].get()) != addressOf (made[i - 1].get()) + step)
                ++breaks;
        // Forty of them fill a small part of a chunk: one new chunk at most.
        EXPECT_LE (breaks, 1);

        const auto* freed = made.back().get();
        made.pop_back();
        made.push_back (std::make_unique<Model>());
        EXPECT_EQ (made.back().get(), freed);
        // Deleted last first: the next run is handed the same blocks in the same order.
        while (! made.empty())
            made.pop_back();
    }
}

TEST (XModelStorage, points_made_in_turn_lie_next_to_each_other_and_a_deleted_ones_block_is_taken_again)
{
    expectMadeInARow<Padded<XIO>>();
}

TEST (XModelStorage, links_made_in_turn_lie_next_to_each_other_and_a_deleted_ones_block_is_taken_again)
{
    expectMadeInARow<Padded<XLink>>();
}
