/*
 * Checks how ids for audio and logic IO buffers are handed out, by allocator objects and by static
 * calls that pass to whichever allocator is current. The Dorvan allocators give ids only from a
 * pool behind two reserved ids, while the Halvorin ones first lay out a range for each kind of
 * input or output and put the reserved ids and the pool after them. A scope object makes a pair of
 * allocators current for the static calls. Failures show as the id 0xFFFF and a log line, so most
 * tests compare both. The last test runs the underlying id set against a simple model.
 */
#include "core/object/ObjectTestSupport.h"
#include "records/XIOBufferIDSet.h"
#include "records/XScopedIOBufferIDAllocators.h"
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <set>

using namespace objecttest;

namespace
{
    using Getter = std::function<juce::uint16()>;

    // Calls the getter in order and keeps each answer, so asking for one more than a range holds
    // also records the 0xFFFF at its end.
    std::vector<juce::uint16> take (const Getter& get, int count)
    {
        std::vector<juce::uint16> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back (get());
        return ids;
    }

    // Builds the log line for a range or pool that has run out; the caller gives the class and
    // operation that the line names.
    std::string exceeded (const char* classAndOperation)
    {
        return errorLine (juce::String (classAndOperation) + ": Object ID exceed maximum count");
    }
}

TEST (XIOBufferID, main_family_allocators_take_every_id_from_the_pool)
{
    // The base and the id after it are reserved, and the pool starts at base + 2. Before the first
    // take, the largest id is therefore the second reserved one: base 0x1000 gives 0x1001, with
    // 0x1002 as the first pool id.
    struct Case { juce::uint16 base; juce::uint16 reserved1, reserved2, firstPoolId, largestBefore; };
    const Case cases[] = {
        { 0x1000, 0x1000, 0x1001, 0x1002, 0x1001 },   // the DSP compile
        { 0, 0, 1, 2, 1 },                            // the project's control schematic and save
    };

    for (const auto& c : cases)
    {
        XUniqueDorvanAudioIOBufferID audio (c.base);
        XUniqueDorvanLogicIOBufferID logic (c.base);
        EXPECT_EQ (audio.XgetFirstReservedID(), c.reserved1);
        EXPECT_EQ (audio.XgetSecondReservedID(), c.reserved2);
        EXPECT_EQ (logic.XgetFirstReservedID(), c.reserved1);
        EXPECT_EQ (logic.XgetSecondReservedID(), c.reserved2);
        EXPECT_EQ (audio.XgetLargestIOBufferID(), c.largestBefore);
        EXPECT_EQ (logic.XgetLargestIOBufferID(), c.largestBefore);

        // From here to the end of the loop body the static getters draw from these two objects.
        // Audio and logic have separate pools, so both start at the same id.
        XScopedIOBufferIDAllocators current (&audio, &logic);
        const auto p = c.firstPoolId;
        EXPECT_EQ (take (XUniqueAudioIOBufferID::XgetNextIOBufferID, 3),
                   (std::vector<juce::uint16> { p, (juce::uint16) (p + 1), (juce::uint16) (p + 2) }));
        EXPECT_EQ (take (XUniqueLogicIOBufferID::XgetNextIOBufferID, 2),
                   (std::vector<juce::uint16> { p, (juce::uint16) (p + 1) }));
        EXPECT_EQ (audio.XgetLargestIOBufferID(), p + 2);
        EXPECT_EQ (logic.XgetLargestIOBufferID(), p + 1);

        // A released id is given again before any new one.
        XUniqueAudioIOBufferID::XreleaseIOBufferID ((juce::uint16) (p + 1));
        // Ids p and p + 2 are still in use here, yet the answer is p. The getter gives the id just
        // below the lowest free one, not the highest in use.
        EXPECT_EQ (audio.XgetLargestIOBufferID(), p);
        EXPECT_EQ (XUniqueAudioIOBufferID::XgetNextIOBufferID(), p + 1);
        // The freed p + 1 has just been given again and p + 2 was never released, so the next free
        // id is p + 3.
        EXPECT_EQ (XUniqueAudioIOBufferID::XgetNextIOBufferID(), p + 3);
        XUniqueLogicIOBufferID::XreleaseIOBufferID ((juce::uint16) (p + 0x500));   // never given: nothing
        EXPECT_EQ (XUniqueLogicIOBufferID::XgetNextIOBufferID(), p + 2);
    }
}

TEST (XIOBufferID, main_family_typed_getters_refuse)
{
    LogCapture log;
    XUniqueDorvanAudioIOBufferID audio (0x1000);
    XUniqueDorvanLogicIOBufferID logic (0x1000);
    const Getter getters[] = {
        [&] { return audio.XgetNextAnalogInputID(); },  [&] { return audio.XgetNextNetworkInputID(); },
        [&] { return audio.XgetNextAnalogOutputID(); }, [&] { return audio.XgetNextNetworkOutputID(); },
        [&] { return logic.XgetNextLogicInputID(); },   [&] { return logic.XgetNextControlInputID(); },
        [&] { return logic.XgetNextLogicOutputID(); },  [&] { return logic.XgetNextControlOutputID(); },
        [&] { return logic.XgetNextTriggerOutputID(); },
    };
    // These getters belong to the allocator objects, so no current allocator is needed. Each call
    // refuses by itself with 0xFFFF and one line, and the expected lines follow the order of the
    // table.
    for (const auto& get : getters)
        EXPECT_EQ (get(), 0xFFFF);

    const std::vector<std::string> expected = {
        errorLine ("XUniqueDorvanAudioIOBufferID::XgetNextAnalogInputID: Should not be called. Error"),
        errorLine ("XUniqueDorvanAudioIOBufferID::XgetNextNetworkInputID: Should not be called. Error"),
        errorLine ("XUniqueDorvanAudioIOBufferID::XgetNextAnalogOutputID: Should not be called. Error"),
        errorLine ("XUniqueDorvanAudioIOBufferID::XgetNextNetworkOutputID: Should not be called. Error"),
        errorLine ("XUniqueDorvanLogicIOBufferID::XgetNextLogicInputID: Should not be called. Error"),
        errorLine ("XUniqueDorvanLogicIOBufferID::XgetNextControlInputID: Should not be called. Error"),
        errorLine ("XUniqueDorvanLogicIOBufferID::XgetNextLogicOutputID: Should not be called. Error"),
        errorLine ("XUniqueDorvanLogicIOBufferID::XgetNextControlOutputID: Should not be called. Error"),
        errorLine ("XUniqueDorvanLogicIOBufferID::XgetNextTriggerOutputID: Should not be called. Error"),
    };
    EXPECT_EQ (log.lines(), expected);
}

TEST (XIOBufferID, older_family_ranges)
{
    LogCapture log;
    // The arguments count logic, control and trigger ids. Logic inputs get 0 and 1, logic outputs
    // 2 and 3, control inputs 4 to 6, control outputs 7 to 9 and the trigger output 10. That is 2
    // * 2 + 2 * 3 + 1 = 11 ids, so 11 and 12 are reserved and the pool starts at 13.
    XUniqueHalvorinLogicIOBufferID logic (2, 3, 1);
    // Analog and network counts are used twice, for inputs and for outputs, and the third count
    // once: 2 * 4 + 2 * 2 + 3 = 15. The reserved ids are therefore 15 and 16, and the pool starts
    // at 17.
    XUniqueHalvorinAudioIOBufferID audio (4, 2, 3);

    struct Case
    {
        const char* name;
        Getter get;
        std::vector<juce::uint16> ids;   // every id the range gives, then 0xFFFF
        const char* exhaustedLine;
    };
    const Case cases[] = {
        { "logic in", [&] { return logic.XgetNextLogicInputID(); }, { 0, 1 },
          "XUniqueHalvorinLogicIOBufferID::XgetNextLogicInputID" },
        { "logic out", [&] { return logic.XgetNextLogicOutputID(); }, { 2, 3 },
          "XUniqueHalvorinLogicIOBufferID::XgetNextLogicOutputID" },
        { "control in", [&] { return logic.XgetNextControlInputID(); }, { 4, 5, 6 },
          "XUniqueHalvorinLogicIOBufferID::XgetNextControlInputID" },
        { "control out", [&] { return logic.XgetNextControlOutputID(); }, { 7, 8, 9 },
          "XUniqueHalvorinLogicIOBufferID::XgetNextControlOutputID" },
        { "trigger out", [&] { return logic.XgetNextTriggerOutputID(); }, { 10 },
          "XUniqueHalvorinLogicIOBufferID::XgetNextTriggerOutputID" },
        { "analog in", [&] { return audio.XgetNextAnalogInputID(); }, { 0, 1, 2, 3 },
          "XUniqueHalvorinAudioIOBufferID::XgetNextAnalogInputID" },
        { "network in", [&] { return audio.XgetNextNetworkInputID(); }, { 4, 5 },
          "XUniqueHalvorinAudioIOBufferID::XgetNextNetworkInputID" },
        { "analog out", [&] { return audio.XgetNextAnalogOutputID(); }, { 6, 7, 8, 9 },
          "XUniqueHalvorinAudioIOBufferID::XgetNextAnalogOutputID" },
        { "network out", [&] { return audio.XgetNextNetworkOutputID(); }, { 10, 11 },
          "XUniqueHalvorinAudioIOBufferID::XgetNextNetworkOutputID" },
    };

    std::vector<std::string> expectedLines;
    for (const auto& c : cases)
    {
        auto expected = c.ids;
        // The extra 0xFFFF makes the loop ask once past the end of each range, which logs exactly
        // one line. Since the ranges are used up in turn, this also shows that an exhausted range
        // does not run on into its neighbour.
        expected.push_back (0xFFFF);
        EXPECT_EQ (take (c.get, (int) expected.size()), expected) << c.name;
        expectedLines.push_back (exceeded (c.exhaustedLine));
    }
    EXPECT_EQ (log.lines(), expectedLines);

    EXPECT_EQ (logic.XgetFirstReservedID(), 11);
    EXPECT_EQ (logic.XgetSecondReservedID(), 12);
    EXPECT_EQ (logic.XgetLargestIOBufferID(), 12);
    EXPECT_EQ (audio.XgetFirstReservedID(), 15);   // 12 to 14 belong to no getter
    EXPECT_EQ (audio.XgetSecondReservedID(), 16);
    EXPECT_EQ (audio.XgetLargestIOBufferID(), 16);

    XScopedIOBufferIDAllocators current (&audio, &logic);
    // The pool begins right after the second reserved id, even though the typed ranges are used up
    // by now.
    EXPECT_EQ (XUniqueLogicIOBufferID::XgetNextIOBufferID(), 13);
    EXPECT_EQ (XUniqueAudioIOBufferID::XgetNextIOBufferID(), 17);
}

TEST (XIOBufferID, an_older_family_range_of_count_zero_is_empty)
{
    LogCapture log;
    // An empty range takes up no ids: with no analog inputs the network inputs start at 0. In the
    // logic allocator below, the one logic input has id 0 and the one logic output id 1.
    XUniqueHalvorinAudioIOBufferID audio (0, 2, 0);
    XUniqueHalvorinLogicIOBufferID logic (1, 0, 0);
    EXPECT_EQ (audio.XgetNextAnalogInputID(), 0xFFFF);
    EXPECT_EQ (audio.XgetNextNetworkInputID(), 0);
    EXPECT_EQ (logic.XgetNextTriggerOutputID(), 0xFFFF);
    EXPECT_EQ (logic.XgetNextControlInputID(), 0xFFFF);
    EXPECT_EQ (logic.XgetNextLogicOutputID(), 1);
    const std::vector<std::string> expected = {
        exceeded ("XUniqueHalvorinAudioIOBufferID::XgetNextAnalogInputID"),
        exceeded ("XUniqueHalvorinLogicIOBufferID::XgetNextTriggerOutputID"),
        exceeded ("XUniqueHalvorinLogicIOBufferID::XgetNextControlInputID"),
    };
    EXPECT_EQ (log.lines(), expected);
}

TEST (XIOBufferID, an_exhausted_pool_answers_no_id)
{
    LogCapture log;
    XUniqueDorvanAudioIOBufferID audio (0x1000);
    XUniqueDorvanLogicIOBufferID logic (0x1000);
    {
        XScopedIOBufferIDAllocators current (&audio, &logic);
        juce::uint16 last = 0;
        // Takes the whole pool, 0xFFF3 - 0x1002 + 1 = 61426 ids. The log must still be empty
        // afterwards, because the last id is a normal answer and only the take after it fails.
        for (int id = 0x1002; id <= 0xFFF3; ++id)
            last = XUniqueAudioIOBufferID::XgetNextIOBufferID();
        EXPECT_EQ (last, 0xFFF3);
        EXPECT_TRUE (log.lines().empty());

        EXPECT_EQ (XUniqueAudioIOBufferID::XgetNextIOBufferID(), 0xFFFF);
        // With no free id there is nothing to work the largest one out from, so this query answers
        // 0xFFFF and logs a line of its own.
        EXPECT_EQ (audio.XgetLargestIOBufferID(), 0xFFFF);

        // A pool whose start lies at 0xFFF4 or above gives nothing either.
        XUniqueDorvanLogicIOBufferID high (0xFFF2);
        // Base 0xFFF2 puts the pool's start at 0xFFF4, one past the last id a pool gives. The take
        // is made on the object itself, but the log line names XgetNextIOBufferID.
        EXPECT_EQ (high.XtakePoolID(), 0xFFFF);
        EXPECT_EQ (high.XgetLargestIOBufferID(), 0xFFFF);

        XUniqueAudioIOBufferID::XreleaseIOBufferID (0x2000);
        // One release is enough to make an exhausted pool usable again, and the freed id is the
        // one given.
        EXPECT_EQ (XUniqueAudioIOBufferID::XgetNextIOBufferID(), 0x2000);
    }
    const std::vector<std::string> expected = {
        exceeded ("XUniqueAudioIOBufferID::XgetNextIOBufferID"),
        exceeded ("XUniqueAudioIOBufferID::XgetLargestIOBufferID"),
        exceeded ("XUniqueLogicIOBufferID::XgetNextIOBufferID"),
        exceeded ("XUniqueLogicIOBufferID::XgetLargestIOBufferID"),
    };
    EXPECT_EQ (log.lines(), expected);
}

TEST (XIOBufferID, current_allocators_are_set_used_and_cleared)
{
    LogCapture log;
    // Needs a state in which no earlier test left an allocator current; the other tests make
    // theirs current through a scope object, which clears them at its end.
    EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), nullptr);
    EXPECT_EQ (XUniqueLogicIOBufferID::XgetCurrent(), nullptr);
    EXPECT_EQ (XUniqueAudioIOBufferID::XgetNextIOBufferID(), 0xFFFF);
    EXPECT_EQ (XUniqueLogicIOBufferID::XgetNextIOBufferID(), 0xFFFF);
    // Without a current allocator a release has nowhere to go and only logs.
    XUniqueAudioIOBufferID::XreleaseIOBufferID (5);
    XUniqueLogicIOBufferID::XreleaseIOBufferID (5);

    // One analog and one network channel take 0 to 3 for inputs and outputs, 4 and 5 are reserved,
    // and so the pool starts at 6.
    XUniqueHalvorinAudioIOBufferID audio (1, 1, 0);     // pool from 6
    XUniqueDorvanLogicIOBufferID logic (0);             // pool from 2
    {
        XScopedIOBufferIDAllocators current (&audio, &logic);
        EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), &audio);
        EXPECT_EQ (XUniqueLogicIOBufferID::XgetCurrent(), &logic);
        EXPECT_EQ (XUniqueAudioIOBufferID::XgetNextIOBufferID(), 6);
        EXPECT_EQ (XUniqueLogicIOBufferID::XgetNextIOBufferID(), 2);
        XUniqueAudioIOBufferID::XreleaseIOBufferID (6);
        XUniqueLogicIOBufferID::XreleaseIOBufferID (2);
    }
    EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), nullptr);
    EXPECT_EQ (XUniqueLogicIOBufferID::XgetCurrent(), nullptr);
    // Had the release inside the scope been lost, 6 would still be in use and the answer would be
    // 7.
    EXPECT_EQ (audio.XtakePoolID(), 6);                 // the release reached the allocator
    EXPECT_EQ (logic.XtakePoolID(), 2);

    {
        // An allocator destroyed while current stops being current.
        auto temporary = std::make_unique<XUniqueDorvanAudioIOBufferID> (0x1000);
        // Set by hand and not through the scope object, so that nothing but the allocator's own
        // destruction can clear it.
        XUniqueAudioIOBufferID::XsetCurrent (temporary.get());
        auto logicTemporary = std::make_unique<XUniqueDorvanLogicIOBufferID> (0x1000);
        XUniqueLogicIOBufferID::XsetCurrent (logicTemporary.get());
        // The current pointer must be cleared here, or later static calls would reach a destroyed
        // object.
        temporary.reset();
        logicTemporary.reset();
        EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), nullptr);
        EXPECT_EQ (XUniqueLogicIOBufferID::XgetCurrent(), nullptr);
    }

    const std::vector<std::string> expected = {
        errorLine ("XUniqueAudioIOBufferID::XgetNextIOBufferID: No current allocator"),
        errorLine ("XUniqueLogicIOBufferID::XgetNextIOBufferID: No current allocator"),
        errorLine ("XUniqueAudioIOBufferID::XreleaseIOBufferID: No current allocator"),
        errorLine ("XUniqueLogicIOBufferID::XreleaseIOBufferID: No current allocator"),
    };
    EXPECT_EQ (log.lines(), expected);
}

// The id set against a plain model (a sorted set scanned from the span's
// first id) over long runs of takes and removals, in spans that start and end
// inside and on the edges of its 64-id words; and a span above every id
// stored so far.
TEST (XIOBufferID, the_id_set_answers_what_a_scan_of_the_used_ids_answers)
{
    // Both ends belong to the span, so { 5, 5 } holds one id.
    struct Span { int first, last; };
    const std::vector<std::vector<Span>> runs = {
        { { 0x1002, 0xFFF3 } },                        // the main family's pool
        { { 0, 63 }, { 64, 127 }, { 60, 70 } },        // word edges, one span across two words
        { { 5, 5 }, { 3, 4 }, { 0, 200 } },            // spans of one and two ids, then a wider one
        { { 0xFF80, 0xFFF3 }, { 0xFFC0, 0xFFFF } },    // the top of the id range
        { { 0, 1 }, { 0, 2000 }, { 130, 1000 } },      // long runs of full words before a free id
    };
    // The fixed seed gives the same sequence in each run of the test, so the run and step in a
    // failure message lead back to the same state.
    std::mt19937 random (11);
    for (size_t r = 0; r < runs.size(); ++r)
    {
        XIOBufferIDSet set;
        std::set<int> model;
        // The reference answer: the lowest id in the span that is not in use, or -1 when the span
        // is full.
        const auto modelFree = [&] (int first, int last)
        {
            for (int id = first; id <= last; ++id)
                if (model.count (id) == 0)
                    return id;
            return -1;
        };
        for (int step = 0; step < 3000; ++step)
        {
            const auto& span = runs[r][random() % runs[r].size()];
            // About two steps in three take an id, so the sets tend to fill up. An empty model
            // forces a take, which also keeps the removal branch from choosing among zero ids.
            if (random() % 3 != 0 || model.empty())
            {
                const int expected = modelFree (span.first, span.last);
                // Asking first and then taking, with the same answer expected, shows that
                // XfindFree leaves the set unchanged.
                ASSERT_EQ (set.XfindFree (span.first, span.last), expected) << "run " << r << " step " << step;
                ASSERT_EQ (set.XtakeFree (span.first, span.last), expected) << "run " << r << " step " << step;
                if (expected >= 0)
                    model.insert (expected);
            }
            else
            {
                // A used id, or now and then one never given.
                auto it = model.begin();
                std::advance (it, (long) (random() % model.size()));
                // About one removal in eight uses an id up to 299 past the span's start, which can
                // be unused, outside the span or even beyond 16 bits: 0xFFC0 + 299 is 0x100EB.
                // Removing an unused id must change nothing, and the size check below would show
                // it.
                const int id = random() % 8 == 0 ? span.first + (int) (random() % 300) : *it;
                set.Xremove (id);
                model.erase (id);
            }
            ASSERT_EQ (set.Xsize(), (int) model.size()) << "run " << r << " step " << step;
            // One random id of the span is compared after each step, so a wrong bit can show even
            // while the sizes agree.
            const int probe = span.first + (int) (random() % (span.last - span.first + 1));
            ASSERT_EQ (set.Xcontains (probe), model.count (probe) == 1) << "run " << r << " step " << step;
        }
    }
    XIOBufferIDSet set;
    // On an empty set even a span of one id far from 0 is found free.
    EXPECT_EQ (set.XfindFree (0x2000, 0x2000), 0x2000);
    // A span whose last id lies below its first is empty and gives -1.
    EXPECT_EQ (set.XfindFree (7, 6), -1);
    EXPECT_FALSE (set.Xcontains (0x9000));
}
