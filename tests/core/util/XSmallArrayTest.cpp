/*
 * Checks XSmallArray<int, 3> against juce::Array<int>, which serves as the reference for what each
 * operation should leave behind. A shared helper compares a list with its reference, and both the
 * random edit run and the copy and move test call it after changing either side. The remaining
 * test follows the switch between storage inside the object and a separate block.
 */
#include "core/util/XSmallArray.h"
#include <gtest/gtest.h>
#include <random>
#include <utility>

namespace
{
    using Small = XSmallArray<int, 3>;

    // The list reads as the framework array it stands in for, in range and out of it.
    void expectSame (const Small& list, const juce::Array<int>& reference, int step)
    {
        // Sizes must agree first, since the loop below takes its bounds from the reference alone.
        ASSERT_EQ (list.size(), reference.size()) << "step " << step;
        EXPECT_TRUE (list == reference) << "step " << step;
        EXPECT_EQ (list.isEmpty(), reference.isEmpty()) << "step " << step;
        EXPECT_EQ (list.getFirst(), reference.getFirst()) << "step " << step;
        EXPECT_EQ (list.getLast(), reference.getLast()) << "step " << step;
        // Runs from -1 to size() inclusive, so one index off each end is read too; juce::Array
        // yields a default value there, 0 for int.
        for (int i = -1; i <= reference.size(); ++i)
            ASSERT_EQ (list[i], reference[i]) << "step " << step << " index " << i;
        for (int v = 0; v < 6; ++v)
            ASSERT_EQ (list.indexOf (v), reference.indexOf (v)) << "step " << step << " value " << v;
        // Ties the two together both ways: a grown list may not report a capacity of exactly 3.
        EXPECT_EQ (list.isInline(), list.capacity() == 3) << "step " << step;
        EXPECT_GE (list.capacity(), list.size()) << "step " << step;
    }
}

TEST (XSmallArray, random_edits_leave_the_same_values_as_the_framework_array)
{
    // The fixed seed repeats the same edits on every run, so a reported step number can be reached
    // again.
    std::mt19937 random (7);
    Small list;
    juce::Array<int> reference;
    for (int step = 0; step < 4000; ++step)
    {
        const int value = (int) (random() % 6);
        // Gives -1 to 6; the cast comes before the subtraction, as unsigned 0 - 1 would wrap.
        const int index = (int) (random() % 8) - 1;
        switch (random() % 10)
        {
            case 0: case 1: case 2: list.add (value); reference.add (value); break;
            case 3: list.insert (index, value); reference.insert (index, value); break;
            case 4: list.remove (index); reference.remove (index); break;
            case 5: EXPECT_EQ (list.removeFirstMatchingValue (value), reference.removeFirstMatchingValue (value)); break;
            case 6: EXPECT_EQ (list.removeAllInstancesOf (value), reference.removeAllInstancesOf (value)); break;
            // The shift to 0..7 keeps the index from being negative, which juce::Array::set does
            // not accept.
            case 7: list.set (index + 1, value); reference.set (index + 1, value); break;
            case 8: EXPECT_EQ (list.addIfNotAlreadyThere (value), reference.addIfNotAlreadyThere (value)); break;
            default:
                // Clears on about one step in 80, leaving lists time to outgrow the three inline
                // slots.
                if (random() % 8 == 0)
                {
                    list.clear();
                    reference.clear();
                }
                break;
        }
        expectSame (list, reference, step);
        // A failed ASSERT in the helper only returns from the helper, so the loop has to stop
        // itself.
        if (HasFatalFailure())
            return;
    }
}

TEST (XSmallArray, the_first_entries_stay_in_the_object_and_clear_brings_them_back)
{
    Small list { 1, 2, 3 };
    EXPECT_TRUE (list.isInline());
    list.add (4);
    EXPECT_FALSE (list.isInline());
    EXPECT_TRUE (list == (juce::Array<int> { 1, 2, 3, 4 }));
    list.clearQuick();
    EXPECT_TRUE (list.isEmpty());
    EXPECT_FALSE (list.isInline());   // the block is kept for the next ones
    list.clear();
    EXPECT_TRUE (list.isInline());
    EXPECT_EQ (list.capacity(), 3);
}

TEST (XSmallArray, copies_and_moves_of_inline_and_grown_lists)
{
    // Empty, partly filled, exactly full, one past inline, and well past it.
    for (const int count : { 0, 2, 3, 4, 20 })
    {
        Small source;
        juce::Array<int> reference;
        for (int i = 0; i < count; ++i)
        {
            source.add (i * 7);
            reference.add (i * 7);
        }
        Small copy (source);
        expectSame (copy, reference, count);
        expectSame (source, reference, count);
        copy.add (99);   // a copy owns its values
        expectSame (source, reference, count);

        Small moved (std::move (source));
        expectSame (moved, reference, count);
        EXPECT_TRUE (source.isEmpty() && source.isInline()) << count;   // NOLINT: read after move on purpose
        source.add (5);
        EXPECT_TRUE (source == (juce::Array<int> { 5 })) << count;

        Small assigned { 1 };
        assigned = std::move (moved);
        expectSame (assigned, reference, count);
        // Here copy still ends in the extra 99, so with count 3 the target goes from three entries
        // to four.
        assigned = copy;
        EXPECT_TRUE (assigned == copy) << count;
        EXPECT_TRUE (juce::Array<int> (assigned) == juce::Array<int> (copy)) << count;
    }
}
