#include "core/object/ObjectTestSupport.h"
#include "records/XUniqueID.h"
#include "records/XUniqueName.h"
#include <gtest/gtest.h>

using namespace objecttest;

namespace
{
    const int holderA = 0, holderB = 0;
    const void* const a = &holderA;
    const void* const b = &holderB;

    template <class Allocator>
    void checkGivingAndReuse()
    {
        Allocator ids;
        EXPECT_EQ (ids.XgetNextID (a), 1u);
        EXPECT_EQ (ids.XgetNextID (a), 2u);
        EXPECT_EQ (ids.XgetNextID (a), 3u);
        ids.XreleaseID (2);
        EXPECT_EQ (ids.XgetNextID (b), 2u);
        EXPECT_EQ (ids.XgetNextID (b), 4u);

        // Released ids come back in the hash map's slot order (101 slots,
        // newest first within a slot), not in release order.
        for (int i = 5; i <= 110; ++i)
            ids.XgetNextID (a);
        ids.XreleaseID (2);
        ids.XreleaseID (103);                     // the same slot as 2
        EXPECT_EQ (ids.XgetNextID (a), 103u);
        EXPECT_EQ (ids.XgetNextID (a), 2u);
        ids.XreleaseID (5);
        ids.XreleaseID (2);
        EXPECT_EQ (ids.XgetNextID (a), 2u);       // slot 2 before slot 5
        EXPECT_EQ (ids.XgetNextID (a), 5u);
        EXPECT_EQ (ids.XgetNextID (a), 111u);

        // Releasing twice gives the id once; 0 is never given back out.
        ids.XreleaseID (7);
        ids.XreleaseID (7);
        ids.XreleaseID (0);
        EXPECT_EQ (ids.XgetNextID (a), 7u);
        EXPECT_EQ (ids.XgetNextID (a), 112u);

        ids.XclearAll();
        EXPECT_EQ (ids.XgetHighestID(), 1u);
        EXPECT_EQ (ids.XgetNextID (a), 1u);
        EXPECT_EQ (ids.XgetNextID (a), 2u);
    }
}

TEST (XUniqueID, sixteen_bit_ids_are_given_and_reused)
{
    checkGivingAndReuse<XUnique16BitID>();
}

TEST (XUniqueID, thirty_two_bit_ids_are_given_and_reused)
{
    checkGivingAndReuse<XUnique32BitID>();
}

TEST (XUniqueID, added_ids_raise_the_highest_and_leave_the_released_list)
{
    LogCapture log;
    XUnique16BitID ids;
    ids.XaddID (10, a);
    EXPECT_EQ (ids.XgetNextID (a), 11u);
    EXPECT_EQ (ids.XgetNextID (a), 12u);
    ids.XaddID (3, b);                       // below the highest: highest stays
    EXPECT_EQ (ids.XgetNextID (a), 13u);

    ids.XreleaseID (12);
    ids.XaddID (12, b);                      // taken back by hand: no longer released
    EXPECT_EQ (ids.XgetNextID (a), 14u);

    ids.XaddID (12, a);                      // held by another object: refused
    ids.XaddID (12, b);                      // the same object again: nothing, no line
    EXPECT_TRUE (ids.XisIDTaken (12, a));
    EXPECT_FALSE (ids.XisIDTaken (12, b));

    const std::vector<std::string> expected = {
        errorLine ("XUnique16BitID::XaddID: Duplicate ID already exists ID=\"12\""),
    };
    EXPECT_EQ (log.lines(), expected);
}

TEST (XUniqueID, is_id_taken)
{
    XUnique16BitID ids;
    ids.XaddID (5, a);
    struct Case { juce::uint16 id; const void* object; bool taken; };
    const Case cases[] = {
        { 0, a, true }, { 0, nullptr, true },     // id 0 always
        { 6, a, false },                          // free
        { 5, a, false },                          // the object's own id
        { 5, b, true },                           // another's id
    };
    for (const auto& c : cases)
        EXPECT_EQ (ids.XisIDTaken (c.id, c.object), c.taken) << c.id;
}

TEST (XUniqueID, sixteen_bit_ids_run_out_with_zero_and_no_log_line)
{
    LogCapture log;
    XUnique16BitID ids;
    ids.XaddID (0xFFFE, a);
    EXPECT_EQ (ids.XgetNextID (a), 0u);
    ids.XaddID (0xFFFF, b);                  // highest all ones: none left at once
    EXPECT_EQ (ids.XgetNextID (a), 0u);
    ids.XreleaseID (40);
    EXPECT_EQ (ids.XgetNextID (a), 40u);     // a released id still comes back
    EXPECT_TRUE (log.lines().empty());
}

TEST (XUniqueName, names_are_unique_without_regard_to_case)
{
    LogCapture log;
    XUniqueName names;
    names.XaddName ("GAIN");
    EXPECT_TRUE (names.XhasName ("gain"));
    EXPECT_EQ (XUniqueName::XgetNameKey ("gain"), juce::String ("GAIN").hashCode64());
    names.XaddName ("gain");
    const std::vector<std::string> expected = {
        errorLine ("XUniqueName::XaddName: Duplicate name already exists Name=\"gain\""),
    };
    EXPECT_EQ (log.lines(), expected);

    names.XremoveName ("Gain");
    EXPECT_FALSE (names.XhasName ("GAIN"));
    names.XremoveName ("Gain");              // not registered: nothing happens
    names.XaddName ("a");
    names.XaddName ("b");
    names.XclearAll();
    EXPECT_FALSE (names.XhasName ("a") || names.XhasName ("b"));
}

TEST (XUniqueName, make_unique_name)
{
    struct Case { const char* name; const char* expected; };
    const Case cases[] = {
        { "Gain", "Gain-1" },
        { "Gain_3", "Gain_4" },
        { "Gain-3", "Gain-4" },
        { "Gain 9", "Gain 10" },
        { "Gain3", "Gain3-1" },
        { "Gain_0", "Gain_1" },
        { "Gain0", "Gain0-1" },
        { "Gain-0", "Gain-1" },
        { "Gain_99", "Gain_100" },
        { "Gain_03", "Gain_03-1" },
        { "7", "7-1" },
        { "Gain_2147483647", "Gain_2147483648" },
        // A digit run too long for a 32-bit value counts as no number.
        { "Gain_2147483648", "Gain_2147483648-1" },
        { "Gain_99999999999999999999", "Gain_99999999999999999999-1" },
        { "Gain_10000000000000000000", "Gain_10000000000000000000-1" },
    };

    for (const auto& c : cases)
    {
        XUniqueName names;
        names.XaddName (c.name);
        EXPECT_EQ (names.XmakeUniqueName (c.name), juce::String (c.expected)) << c.name;
    }

    XUniqueName names;
    EXPECT_EQ (names.XmakeUniqueName ("Unregistered_4"), "Unregistered_4");
}

TEST (XUniqueName, repeating_the_step_always_ends_on_a_free_name)
{
    const char* starts[] = { "Gain", "Gain_1", "Gain_99999999999999999999", "Gain-2147483647" };
    for (const auto* start : starts)
    {
        XUniqueName names;
        juce::String name = start;
        for (int i = 0; i < 50; ++i)
        {
            names.XaddName (name);
            name = names.XmakeUniqueName (name);
        }
        // Fifty names taken, and the fifty-first step found a free one.
        EXPECT_FALSE (names.XhasName (name)) << start;
    }
}

TEST (XUniqueName, the_free_name_is_where_repeating_the_step_ends)
{
    XUniqueName names;
    for (int i = 1; i <= 60; ++i)
        if (i != 41)
            names.XaddName ("__" + juce::String (i));
    for (const char* taken : { "Gain", "Gain-1", "Gain-2", "Gain-3", "GAIN_7", "gain_8", "Gain_9", "Mix 9", "Mix 10",
                               "X_03", "X_03-1", "X_0", "X_1", "Y-0", "Y-1", "Big_2147483646", "Big_2147483647",
                               "Big_2147483648", "Top_2147483647", "Huge_99999999999", "7", "7-1", "Über_1", "ÜBER_2" })
        names.XaddName (juce::CharPointer_UTF8 (taken));

    // The step repeated one name at a time, as the registry's users did.
    const auto stepped = [&names] (juce::String name)
    {
        while (names.XhasName (name))
            name = names.XmakeUniqueName (name);
        return name;
    };
    struct Case { const char* start; const char* expected; };
    const Case cases[] = {
        { "__1", "__41" },   { "__42", "__61" },   { "__60", "__61" },  { "__0", "__0" },     { "free", "free" },
        { "Gain", "Gain-4" }, { "gain-2", "gain-4" }, { "Gain_7", "Gain_10" }, { "Mix 9", "Mix 11" },
        { "X_03", "X_03-2" }, { "X_0", "X_2" }, { "Y-0", "Y-2" }, { "Big_2147483646", "Big_2147483648-1" },
        { "Top_2147483647", "Top_2147483648" }, { "Huge_99999999999", "Huge_99999999999-1" }, { "7", "7-2" },
        { "Über_1", "Über_3" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (names.XmakeFreeName (juce::CharPointer_UTF8 (c.start)), juce::String (juce::CharPointer_UTF8 (c.expected))) << c.start;
        EXPECT_EQ (names.XmakeFreeName (juce::CharPointer_UTF8 (c.start)), stepped (juce::CharPointer_UTF8 (c.start))) << c.start;
    }
}

TEST (XUniqueName, a_name_removed_inside_a_counted_run_is_free_again)
{
    // Children coming in under one name, each taking the free name the
    // registry finds, as a container numbers them; then names removed inside
    // the run and before it, and a name of the stem added in another letter case.
    XUniqueName names;
    const auto takeNext = [&names] {
        const auto name = names.XmakeFreeName ("Level__0");
        names.XaddName (name);
        return name;
    };
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ (takeNext(), "Level__" + juce::String (i));
    names.XremoveName ("Level__17");
    EXPECT_EQ (takeNext(), "Level__17");
    EXPECT_EQ (takeNext(), "Level__30");
    names.XremoveName ("Level__0");
    names.XremoveName ("Level__5");
    EXPECT_EQ (names.XmakeFreeName ("Level__3"), "Level__5");
    EXPECT_EQ (takeNext(), "Level__0");
    EXPECT_EQ (takeNext(), "Level__5");
    names.XaddName ("LEVEL__31");
    EXPECT_EQ (takeNext(), "Level__32");
    EXPECT_EQ (names.XmakeFreeName ("Level__20"), "Level__33");
}
