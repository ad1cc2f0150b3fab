// The logic blocks at run time: one table of cases per kind through the
// engine harness, under the fake clock (nothing waits).
#include "CTLLogicModulesFixture.h"

namespace ctllogicmodulestest
{

using namespace ctlmodules;

namespace
{
    constexpr int kAND = 800100, kOR = 800101, kNOT = 800102, kXOR = 800103, kLDELAY = 800104, kLTIMER = 800105,
                  kLTRIG = 800106, kLFLICK = 800107, kLFLIPF = 800108;

    XCTLStoredValue stored (int moduleType, int channel, int parameter, const juce::var& value)
    {
        return { moduleType, channel, 0, parameter, value };
    }
}

TEST_F (CTLModules, GatesWriteOnAnyUpdatedInputOnceAllAreValid)
{
    const auto in = [] (const char* name, int i) { return key (name, 9, i, 0); };
    const auto out = [] (const char* name) { return key (name, 9, 255, 1); };
    std::vector<XCTLKindCase> cases;

    XCTLKindCase andGate { "AND, one input never valid", kAND, 3 };
    andGate.steps = {
        // Input 2 has never been valid: the states are reported, nothing is written.
        { 0, {}, { { 0, true }, { 1, true } }, {}, { 0 }, { { in ("AND____C", 0), "1" }, { in ("AND____C", 1), "1" } } },
        { 10, {}, { { 2, true } }, { { 0, true } }, {}, { { in ("AND____C", 2), "1" }, { out ("AND____C"), "1" } } },
        // A parameter write steps the gate: all valid, none updated, nothing written.
        { 10, { write (255, 1, "0") }, {}, { { 0, true } }, {}, {} },
        // An updated input with an unchanged value writes and reports the output again.
        { 10, {}, { { 0, true } }, { { 0, true } }, {}, { { out ("AND____C"), "1" } } },
        { 10, {}, { { 1, false } }, { { 0, false } }, {}, { { in ("AND____C", 1), "0" }, { out ("AND____C"), "0" } } },
    };
    cases.push_back (andGate);

    XCTLKindCase orGate { "OR", kOR, 2 };
    orGate.steps = {
        { 0, {}, { { 0, false }, { 1, false } }, { { 0, false } }, {}, { { out ("OR_____C"), "0" } } },
        { 10, {}, { { 1, true } }, { { 0, true } }, {}, { { in ("OR_____C", 1), "1" }, { out ("OR_____C"), "1" } } },
    };
    cases.push_back (orGate);

    XCTLKindCase xorGate { "XOR parity", kXOR, 4 };
    xorGate.steps = {
        { 0, {}, { { 0, true }, { 1, true }, { 2, true }, { 3, true } }, { { 0, false } }, {},
          { { in ("XOR____C", 0), "1" }, { in ("XOR____C", 1), "1" }, { in ("XOR____C", 2), "1" },
            { in ("XOR____C", 3), "1" }, { out ("XOR____C"), "0" } } },
        { 10, {}, { { 3, false } }, { { 0, true } }, {}, { { in ("XOR____C", 3), "0" }, { out ("XOR____C"), "1" } } },
    };
    cases.push_back (xorGate);

    XCTLKindCase notGate { "NOT per channel", kNOT, 2 };
    const auto notOut = [] (int i) { return key ("NOT____C", 9, i, 1); };
    notGate.steps = {
        { 0, {}, { { 0, true } }, { { 0, false } }, { 1 }, { { in ("NOT____C", 0), "1" }, { notOut (0), "0" } } },
        { 10, {}, { { 0, true } }, { { 0, false } }, { 1 }, { { notOut (0), "0" } } },
        // The input state stays false (as stored): only the output is reported.
        { 10, {}, { { 1, false } }, { { 0, false }, { 1, true } }, {}, { { notOut (1), "1" } } },
        // A write steps NOT without an updated input: nothing.
        { 10, { write (255, 0, "1") }, {}, { { 1, true } }, {}, {} },
    };
    cases.push_back (notGate);
    runAll (cases);
}

TEST_F (CTLModules, LogicDelayReplaysEachEdgeAfterItsOwnDelay)
{
    const auto in = key ("LDELAY_C", 9, 0, 0), out = key ("LDELAY_C", 9, 0, 1);
    XCTLKindCase delay { "LDELAY 1000/200", kLDELAY, 1 };
    delay.stored = { stored (0, 255, 2, 1000), stored (0, 255, 3, 200) };
    delay.steps = {
        { 0, {}, { { 0, true } }, {}, { 0 }, { { in, "1" } } },
        { 100, {}, { { 0, false } }, {}, { 0 }, { { in, "0" } } },
        { 100, {}, {}, {}, { 0 }, {} },
        { 100, {}, {}, { { 0, false } }, {}, { { out, "0" } } },   // t + 300
        { 699, {}, {}, { { 0, false } }, {}, {} },
        { 1, {}, {}, { { 0, true } }, {}, { { out, "1" } } },      // t + 1000
        { 1000, {}, {}, { { 0, true } }, {}, {} },
        // A parameter write queues the current input value once more: false
        // after the new Off Time of 400.
        { 0, { write (255, 3, "400") }, {}, { { 0, true } }, {}, {} },
        { 399, {}, {}, { { 0, true } }, {}, {} },
        { 1, {}, {}, { { 0, false } }, {}, { { out, "0" } } },
        // "In State" with channel 255 is refused: nothing is queued.
        { 0, { write (255, 0, "1") }, {}, { { 0, false } }, {}, {} },
        { 2000, {}, {}, { { 0, false } }, {}, {} },
    };

    XCTLKindCase overridden { "LDELAY off overrides on only when later", kLDELAY, 1 };
    overridden.stored = { stored (0, 255, 2, 300), stored (0, 255, 3, 200) };
    overridden.steps = {
        { 0, {}, { { 0, true } }, {}, { 0 }, { { in, "1" } } },        // on at t + 300
        { 100, {}, { { 0, false } }, {}, { 0 }, { { in, "0" } } },     // off at t + 300 too
        { 200, {}, {}, { { 0, true } }, {}, { { out, "1" } } },        // equal due times: the on event stays
    };
    runAll ({ delay, overridden });
}

TEST_F (CTLModules, LogicTimerPulsesOnceEveryTriggerTimePlusAStep)
{
    const auto out = key ("LTIMER_C", 9, 255, 0);
    XCTLKindCase timer { "LTIMER 1000 stepped every 200 ms", kLTIMER };
    timer.stored = { stored (0, 255, 1, 1), stored (0, 255, 2, 1000) };
    for (int t = 0; t <= 3000; t += 200)
    {
        XCTLCaseStep step;
        step.advanceMs = t == 0 ? 0 : 200;
        const bool pulse = t == 1200 || t == 2600;
        if (t < 1200)
            step.invalidOutputs = { 0 };
        else
            step.outputs = { { 0, pulse } };
        if (pulse)
            step.reports = { { out, "1" } };
        else if (t == 1400 || t == 2800)
            step.reports = { { out, "0" } };
        timer.steps.push_back (step);
    }

    XCTLKindCase started { "LTIMER started by a write", kLTIMER };
    started.stored = { stored (0, 255, 2, 400) };
    started.steps = {
        { 0, { write (0, 1, "1") }, {}, {}, { 0 }, {} },    // a channel other than 255: refused
        { 1000, {}, {}, {}, { 0 }, {} },
        { 0, { write (255, 1, "1") }, {}, {}, { 0 }, {} },  // armed at t + 1000
        { 400, {}, {}, {}, { 0 }, {} },
        { 1, {}, {}, { { 0, true } }, {}, { { out, "1" } } },
        { 1, { write (255, 1, "0") }, {}, { { 0, false } }, {}, { { out, "0" } } },
        { 5000, {}, {}, { { 0, false } }, {}, {} },
    };

    XCTLKindCase neverArmed { "LTIMER without a trigger time", kLTIMER };
    neverArmed.stored = { stored (0, 255, 1, 1), stored (0, 255, 2, 0) };
    neverArmed.steps = { { 0, {}, {}, {}, { 0 }, {} }, { 100000, {}, {}, {}, { 0 }, {} } };
    runAll ({ timer, started, neverArmed });
}

TEST_F (CTLModules, TriggerQueueReplaysRisingEdgesAsSpacedPulses)
{
    const auto in = [] (int i) { return key ("LTRIG__C", 9, i, 0); };
    const auto out = key ("LTRIG__C", 9, 255, 1);
    XCTLKindCase trig { "LTRIG W 200", kLTRIG, 3 };
    trig.stored = { stored (0, 255, 2, 200) };
    trig.steps = {
        { 0, {}, { { 0, true } }, { { 0, true } }, {}, { { in (0), "1" }, { out, "1" } } },
        { 20, {}, { { 1, true } }, { { 0, true } }, {}, { { in (1), "1" } } },
        { 30, {}, { { 2, true } }, { { 0, true } }, {}, { { in (2), "1" } } },
        { 150, {}, {}, { { 0, false } }, {}, { { out, "0" } } },    // t + 200
        { 199, {}, {}, { { 0, false } }, {}, {} },
        { 1, {}, {}, { { 0, true } }, {}, { { out, "1" } } },       // t + 400
        { 200, {}, {}, { { 0, false } }, {}, { { out, "0" } } },    // t + 600
        { 200, {}, {}, { { 0, true } }, {}, { { out, "1" } } },     // t + 800
        { 200, {}, {}, { { 0, false } }, {}, { { out, "0" } } },    // t + 1000
        // An edge 100 ms after the last end starts 200 ms after that end.
        { 50, {}, { { 0, false } }, { { 0, false } }, {}, { { in (0), "0" } } },
        { 50, {}, { { 0, true } }, { { 0, false } }, {}, { { in (0), "1" } } },
        { 99, {}, {}, { { 0, false } }, {}, {} },
        { 1, {}, {}, { { 0, true } }, {}, { { out, "1" } } },       // t + 1200
        { 200, {}, {}, { { 0, false } }, {}, { { out, "0" } } },
        // Parameter 0 is no parameter of the queue: ignored, no step.
        { 0, { write (255, 0, "1") }, {}, { { 0, false } }, {}, {} },
    };
    runAll ({ trig });
}

TEST_F (CTLModules, FlickeringFilterPassesOnlyStableLevels)
{
    const auto in = key ("LFLICK_C", 9, 0, 0), out = key ("LFLICK_C", 9, 0, 1);
    XCTLKindCase flick { "LFLICK 1000", kLFLICK, 1 };
    flick.stored = { stored (0, 255, 2, 1000) };
    flick.steps = {
        { 0, {}, { { 0, true } }, {}, { 0 }, { { in, "1" } } },
        { 300, {}, { { 0, false } }, {}, { 0 }, { { in, "0" } } },
        { 300, {}, { { 0, true } }, {}, { 0 }, { { in, "1" } } },
        // Back to the output's level while a deadline runs: the deadline restarts (t + 1900).
        { 300, {}, { { 0, false } }, {}, { 0 }, { { in, "0" } } },
        { 999, {}, {}, {}, { 0 }, {} },
        // At its end the unchanged output is written and reported.
        { 1, {}, {}, { { 0, false } }, {}, { { out, "0" } } },
        { 100, {}, { { 0, true } }, { { 0, false } }, {}, { { in, "1" } } },
        { 1000, {}, {}, { { 0, true } }, {}, { { out, "1" } } },
        { 1000, {}, {}, { { 0, true } }, {}, {} },
    };

    XCTLKindCase rewritten { "LFLICK delay written", kLFLICK, 1 };
    rewritten.stored = { stored (0, 255, 2, 1000) };
    rewritten.steps = {
        { 0, { write (255, 2, "200") }, { { 0, true } }, {}, { 0 }, { { in, "1" } } },
        { 200, {}, {}, { { 0, true } }, {}, { { out, "1" } } },
    };
    runAll ({ flick, rewritten });
}

TEST_F (CTLModules, FlipFlopActsOnEdgesInSetResetTriggerOrder)
{
    const auto setKey = key ("LFLIPF_C", 9, 255, 0), resetKey = key ("LFLIPF_C", 9, 255, 1),
               triggerKey = key ("LFLIPF_C", 9, 255, 2), stateKey = key ("LFLIPF_C", 5, 255, 4);
    XCTLKindCase flip { "LFLIPF", kLFLIPF };
    flip.steps = {
        // Set and Reset rise together: Q is written twice and ends false.
        { 0, {}, { { 0, true }, { 1, true } }, { { 0, false } }, {},
          { { stateKey, "1" }, { setKey, "1" }, { stateKey, "0" }, { resetKey, "1" } } },
        { 10, {}, { { 2, true } }, { { 0, true } }, {}, { { stateKey, "1" }, { triggerKey, "1" } } },
        // Falling edges report the level only.
        { 10, {}, { { 2, false } }, { { 0, true } }, {}, { { triggerKey, "0" } } },
        { 10, {}, { { 0, false } }, { { 0, true } }, {}, { { setKey, "0" } } },
        // An unchanged level is no edge.
        { 10, {}, { { 1, true } }, { { 0, true } }, {}, {} },
        // A written state (integer 1) is what the next trigger toggles.
        { 10, { write (255, 4, "0") }, {}, { { 0, true } }, {}, {} },
        { 10, {}, { { 2, true } }, { { 0, true } }, {}, { { stateKey, "1" }, { triggerKey, "1" } } },
        // Parameter 3 does not exist: Q stays.
        { 10, { write (255, 3, "0") }, { { 2, false } }, { { 0, true } }, {}, { { triggerKey, "0" } } },
        { 10, {}, { { 2, true } }, { { 0, false } }, {}, { { stateKey, "0" }, { triggerKey, "1" } } },
    };

    XCTLKindCase persistent { "LFLIPF starts from its stored state", kLFLIPF };
    persistent.stored = { stored (5, 255, 4, true) };
    persistent.steps = { { 0, {}, { { 2, true } }, { { 0, false } }, {}, { { stateKey, "0" }, { triggerKey, "1" } } } };
    runAll ({ flip, persistent });
}

TEST_F (CTLModules, RefusedParameterWritesDoNotMarkTheBlock)
{
    struct Case
    {
        int id, numIn;
        int channel, parameter;
        bool accepted;
    };
    const Case cases[] = {
        { kLTRIG, 2, 255, 0, false }, { kLTRIG, 2, 255, 2, true }, { kLTRIG, 2, 0, 2, false },
        { kLFLIPF, -1, 255, 3, false }, { kLFLIPF, -1, 255, 4, true }, { kLFLIPF, -1, 0, 4, false },
        { kLDELAY, 2, 255, 0, false }, { kLDELAY, 2, 1, 0, true }, { kLDELAY, 2, 2, 1, false },
        { kLDELAY, 2, 255, 2, true }, { kLDELAY, 2, 0, 3, false }, { kLDELAY, 2, 255, 4, false },
        { kLTIMER, -1, 0, 2, false }, { kLTIMER, -1, 255, 2, true }, { kLTIMER, -1, 255, 3, false },
        { kLFLICK, 1, 255, 2, true }, { kLFLICK, 1, 255, 1, false },
        // The gates take every write the frame's way.
        { kAND, 2, 7, 9, true }, { kNOT, 1, 0, 0, true },
    };
    for (const auto& c : cases)
    {
        XCTLKindBench bench;
        ASSERT_TRUE (bench.build (c.id, c.numIn, -1)) << c.id;
        XCTLEngineHarness engine (*bench.document);
        juce::String errors;
        ASSERT_TRUE (engine.compile (errors)) << errors;
        engine.initialise();
        engine.cycle();
        ASSERT_FALSE (bench.module->XgetProcessRequiredFlag()) << c.id;
        bench.module->XsetControlParameterValue ((juce::uint8) c.channel, 0, (juce::uint8) c.parameter, "1");
        EXPECT_EQ (bench.module->XgetProcessRequiredFlag(), c.accepted)
            << c.id << " channel " << c.channel << " parameter " << c.parameter;
    }
}

} // namespace ctllogicmodulestest
