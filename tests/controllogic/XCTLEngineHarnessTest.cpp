// The engine harness driving the frame test kinds: execution order, process
// checks, parameter writes, feedback collection and the case runner.
#include "CTLFrameFixture.h"
#include "support/FakeClock.h"
#include "support/ctl/XCTLKindCase.h"

using namespace ctltest;
using namespace morixtest::ctl;

TEST_F (CTLFixture, HarnessStepsBlocksInExecutionOrderOnUpdatedInputs)
{
    auto* b = add (800100, "B");
    auto* a = add (800100, "A");
    ASSERT_TRUE (link (a, 0, b, 0));
    XCTLEngineHarness engine (doc());
    juce::String errors;
    ASSERT_TRUE (engine.compile (errors)) << errors;
    ASSERT_EQ (engine.order().size(), 2);
    EXPECT_EQ (engine.order()[0], a);

    engine.initialise();
    // Both blocks must run once after initialisation; A's open input carries nothing yet.
    EXPECT_EQ (engine.cycle(), 2);
    EXPECT_TRUE (engine.takeReports().empty());
    EXPECT_EQ (engine.cycle(), 0);

    // A value on A's open input (buffer 0) runs A, whose output runs B in the same cycle.
    engine.setBuffer (0, true);
    EXPECT_EQ (engine.cycle(), 2);
    EXPECT_TRUE (sameValue (engine.output (*b, 0), true));
    const auto aKey = XcreateDSPParameterID (1, "AND____C", a->XgetComponentID(), 9, 255, 0, 1).toStdString();
    const auto bKey = XcreateDSPParameterID (1, "AND____C", b->XgetComponentID(), 9, 255, 0, 1).toStdString();
    EXPECT_EQ (engine.takeReports(),
               (std::vector<std::pair<std::string, std::string>> { { aKey, "1" }, { bKey, "1" } }));

    // A parameter write makes the block step at the next cycle.
    engine.write (*b, 255, 0, 1, "1");
    EXPECT_EQ (engine.cycle(), 1);
    EXPECT_FALSE (b->XgetProcessRequiredFlag());
}

// What a feedback block collects, and when it writes it, is
// CTLModules.FeedbackBlocksWriteWhatTheyCollectedAtTheirNextStep's.
TEST_F (CTLFixture, HarnessNeverStepsAFeedbackBlockForItsInputsAndReadsTheClock)
{
    FakeClock clock;
    auto* a = add (800100, "A");
    auto* back = add (800600, "Back");
    ASSERT_TRUE (link (a, 0, back, 0));
    ASSERT_TRUE (link (back, 0, a, 1));
    XCTLEngineHarness engine (doc());
    juce::String errors;
    ASSERT_TRUE (engine.compile (errors)) << errors;
    EXPECT_EQ (engine.order()[0], back);
    const auto start = engine.now();
    clock.advance (250);
    EXPECT_EQ (engine.now() - start, 250);
    engine.initialise();
    engine.cycle();
    // The feedback block is never stepped for its inputs.
    engine.setInput (*back, 0, true);
    EXPECT_FALSE (back->XisProcessRequired (engine.updated));
}

TEST_F (CTLFixture, CaseRunnerChecksOutputsAndReportsPerStep)
{
    const auto key = [] (int id) { return XcreateDSPParameterID (1, "AND____C", (juce::uint16) id, 9, 255, 0, 1).toStdString(); };
    XCTLKindCase good;
    good.name = "copy";
    good.definitionId = 800100;
    good.steps = {
        { 0, {}, { { 0, true } }, { { 0, true } }, {}, { { key (1), "1" } } },
        { 100, {}, { { 0, false } }, { { 0, false } }, {}, { { key (1), "0" } } },
        { 0, {}, {}, { { 0, false } }, {}, {} },
    };
    EXPECT_EQ (runKindCase (good), "");

    XCTLKindCase wrong = good;
    wrong.name = "wrong";
    wrong.steps = { { 0, {}, { { 0, true } }, { { 0, false } }, {}, {} } };
    const auto failures = runKindCase (wrong);
    EXPECT_NE (failures.find ("wrong step 0: output 0 is true, expected false"), std::string::npos) << failures;
    EXPECT_NE (failures.find ("wrong step 0: reports (" + key (1) + ", 1), expected"), std::string::npos) << failures;

    XCTLKindCase unknown;
    unknown.name = "unknown";
    unknown.definitionId = 899998;   // no class is mapped to it
    EXPECT_EQ (runKindCase (unknown), "unknown: the block could not be made\n");
}
