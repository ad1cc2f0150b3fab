// The dynamic cast kept per dynamic type: the same answer as the language's
// cast for every class and every base object it is seen through, in any
// order of asking, also once more classes were asked than are kept.
#include "core/util/XTypeCast.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
    struct Base
    {
        virtual ~Base() = default;
        int base = 1;
    };
    struct Side
    {
        virtual ~Side() = default;
        int side = 2;
    };
    struct Other
    {
        virtual ~Other() = default;
    };
    struct Left : Base
    {
        int left = 3;
    };
    struct Right : Base, Side
    {
        int right = 4;
    };
    // Two Base objects: which one a pointer shows decides how far the Side
    // and the Left are from it.
    struct Both : Left, Right
    {
        int both = 5;
    };
    struct OnlyBase : Base
    {
    };
    struct Deeper : Right
    {
        int deeper = 6;
    };
    template <int N>
    struct Many : Base, Side
    {
        int many = N;
    };

    // Every (object, base object) pair the table asks about.
    struct Seen
    {
        const char* name;
        Base* from;
    };
}

TEST (XcachedDynamicCast, gives_what_dynamic_cast_gives_for_every_class_and_base_object_in_any_order)
{
    Both both;
    Right right;
    OnlyBase only;
    Deeper deeper;
    Many<1> m1;
    Many<2> m2;
    Many<3> m3;
    Many<4> m4;
    Many<5> m5;
    Many<6> m6;
    Many<7> m7;
    Many<8> m8;
    Many<9> m9;
    const std::vector<Seen> seen = {
        { "both through Left", static_cast<Left*> (&both) },
        { "both through Right", static_cast<Right*> (&both) },
        { "right", &right },
        { "only base", &only },
        { "deeper", &deeper },
        { "many 1", &m1 }, { "many 2", &m2 }, { "many 3", &m3 }, { "many 4", &m4 }, { "many 5", &m5 },
        { "many 6", &m6 }, { "many 7", &m7 }, { "many 8", &m8 }, { "many 9", &m9 },
    };
    ASSERT_NE (static_cast<void*> (static_cast<Base*> (static_cast<Left*> (&both))),
               static_cast<void*> (static_cast<Base*> (static_cast<Right*> (&both))));

    // Forwards, backwards and interleaved, more classes than are kept.
    std::vector<size_t> order;
    for (size_t round = 0; round < 3; ++round)
        for (size_t i = 0; i < seen.size(); ++i)
            order.push_back (round == 1 ? seen.size() - 1 - i : round == 2 ? (i * 5) % seen.size() : i);
    for (auto i : order)
    {
        const auto& s = seen[i];
        SCOPED_TRACE (s.name);
        EXPECT_EQ (XcachedDynamicCast<Side> (s.from), dynamic_cast<Side*> (s.from));
        EXPECT_EQ (XcachedDynamicCast<Left> (s.from), dynamic_cast<Left*> (s.from));
        EXPECT_EQ (XcachedDynamicCast<Right> (s.from), dynamic_cast<Right*> (s.from));
        EXPECT_EQ (XcachedDynamicCast<Deeper> (s.from), dynamic_cast<Deeper*> (s.from));
        EXPECT_EQ (XcachedDynamicCast<Other> (s.from), nullptr);
        EXPECT_EQ (XcachedDynamicCast<const Side> (static_cast<const Base*> (s.from)), dynamic_cast<const Side*> (s.from));
    }

    // The answers point into the object asked about, not into another of its class.
    Both second;
    for (auto* object : { &both, &second })
    {
        Base* throughLeft = static_cast<Left*> (object);
        Base* throughRight = static_cast<Right*> (object);
        EXPECT_EQ (XcachedDynamicCast<Side> (throughLeft), static_cast<Side*> (object));
        EXPECT_EQ (XcachedDynamicCast<Side> (throughRight), static_cast<Side*> (object));
        EXPECT_EQ (XcachedDynamicCast<Left> (throughRight), static_cast<Left*> (object));
        EXPECT_EQ (XcachedDynamicCast<Side> (throughLeft)->side, 2);
    }
    EXPECT_EQ (XcachedDynamicCast<Side> (static_cast<Base*> (nullptr)), nullptr);
}
