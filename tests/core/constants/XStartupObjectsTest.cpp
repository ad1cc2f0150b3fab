/*
 * Checks a fixed sequence of startup steps: a maker registered for a step creates its object,
 * building runs once in step order, and destruction releases the objects in reverse. Makers have
 * to be set before the build; afterwards registration is refused. Two tests use sequences of their
 * own, while the others look at the one that belongs to the process, including how it behaves at
 * exit in a second run of this program.
 */
#include "core/constants/XStartupObjects.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    using Step = XStartupObjects::Step;

    // Records when it was made and when it went away.
    struct Recorder
    {
        // Making step n logs n and destroying it logs -1 - n. The extra -1 keeps step 0 apart, as
        // plain negation would log 0 both times.
        Recorder (std::vector<int>& log, int id) : events (log), step (id) { events.push_back (step); }
        ~Recorder() { events.push_back (-1 - step); }
        std::vector<int>& events;
        int step;
    };
}

TEST (XStartupObjects, steps_are_built_in_order_and_released_in_reverse)
{
    // Declared outside the inner block because the recorders still write to it while the sequence
    // is destroyed at the end of that block.
    std::vector<int> events;
    {
        XStartupObjects objects;
        // The step index is captured by value, since the makers run later, in XbuildAll, when the
        // loop variable is gone.
        for (int i = 0; i < XStartupObjects::kNumSteps; ++i)
            ASSERT_TRUE (objects.XsetMaker ((Step) i, [&events, i]
            {
                return std::make_unique<XStartupObjects::HolderOf<Recorder>> (events, i);
            }));

        objects.XbuildAll();
        objects.XbuildAll(); // once only
        EXPECT_TRUE (objects.XisBuilt());
        EXPECT_FALSE (objects.XsetMaker (Step::kovraService, {})) << "too late once built";
        ASSERT_NE (objects.XgetObject<Recorder> (Step::halvorinService), nullptr);
        EXPECT_EQ (objects.XgetObject<Recorder> (Step::halvorinService)->step, (int) Step::halvorinService);
        EXPECT_EQ (objects.XgetObject<juce::CriticalSection> (Step::halvorinService), nullptr) << "typed access";
    }

    std::vector<int> expected;
    for (int i = 0; i < XStartupObjects::kNumSteps; ++i)
        expected.push_back (i);
    // The decrement happens in the condition, so the body sees the last step first and step 0
    // last. With three steps the whole log would be 0, 1, 2, -3, -2, -1.
    for (int i = XStartupObjects::kNumSteps; --i >= 0;)
        expected.push_back (-1 - i);
    EXPECT_EQ (events, expected);
}

TEST (XStartupObjects, the_sequence_holds_what_exists)
{
    XStartupObjects objects;
    objects.XbuildAll();

    // No maker was set in this test, so these locks come with the sequence itself.
    EXPECT_NE (objects.XgetObject<juce::CriticalSection> (Step::designPushGateLock), nullptr);
    EXPECT_NE (objects.XgetObject<juce::CriticalSection> (Step::networkTimerCreationLock), nullptr);
    EXPECT_EQ (objects.XgetHolder (Step::dorvanService), nullptr) << "no maker registered";
    // numSteps is the end marker, not a step, and must give null like a step without an object.
    EXPECT_EQ (objects.XgetHolder (Step::numSteps), nullptr);

    auto* table = objects.XgetObject<XStartupObjects::SegmentNameTable> (Step::dorvanSegmentNameTable);
    ASSERT_NE (table, nullptr);
    EXPECT_EQ ((int) table->names.size(), 713);
    for (auto& n : table->names)
        EXPECT_TRUE (n.isEmpty());
    EXPECT_EQ (table->indexOfNameHash.size(), 0);
    // 101 is the default slot count of a JUCE HashMap.
    EXPECT_EQ (table->indexOfNameHash.getNumSlots(), 101);
}

TEST (XStartupObjects, the_process_sequence_is_built_before_the_tests_run)
{
    // Nothing in this test builds the sequence; it must already be built by the time a test body
    // runs.
    EXPECT_TRUE (XStartupObjects::XgetProcessObjects().XisBuilt());
    EXPECT_NE (XStartupObjects::XgetDesignPushGateLock(), nullptr);
    EXPECT_NE (XStartupObjects::XgetNetworkTimerCreationLock(), nullptr);
    EXPECT_NE (XStartupObjects::XgetDorvanSegmentNameTable(), nullptr);
    EXPECT_FALSE (XStartupObjects::XregisterMaker (Step::kovraService, {}));
}

// At exit the process objects go before the framework's own statics that were made
// while building them (the leak counters among them): a whole run of this program
// that runs no test reports nothing leaked.
TEST (XStartupObjects, the_process_sequence_is_released_at_exit_before_the_framework)
{
    // Starts this same executable with a filter that matches no test, so the child only starts up
    // and shuts down, and can't start a further child.
    juce::ChildProcess run;
    ASSERT_TRUE (run.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                "--gtest_filter=NoSuchSuite.none" },
                            juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    // The output is read to its end before waiting; a child that fills the pipe while nobody reads
    // would block and never exit.
    const auto output = run.readAllProcessOutput();
    ASSERT_TRUE (run.waitForProcessToFinish (60000));
    EXPECT_EQ (run.getExitCode(), 0u) << output;
    // JUCE's leak detector prints this text at exit, in builds where leak checking is on.
    EXPECT_FALSE (output.contains ("Leaked objects")) << output;
    EXPECT_FALSE (output.contains ("Assertion failure")) << output;
}
