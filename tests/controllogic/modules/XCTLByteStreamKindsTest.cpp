// The ten byte-stream blocks at run time: one table of cases per kind through
// the engine harness under the fake clock, with the reports of every step;
// and the few things a case table cannot show (an input that becomes
// invalid, the process-required flag) on the harness directly.
#include "CTLLogicModulesFixture.h"
#include "controllogic/modules/XCTLByteFlowComponents.h"
#include <cmath>

using namespace ctlmodules;

namespace
{
    constexpr int kBCONST = 800400, kBEXTRA = 800401, kBCOMB = 800402, kBIF = 800403, kBDELAY = 800404,
                  kBBUFFER = 800405, kBINSEL = 800406, kBOUTSEL = 800407, kBEXVAR = 800408, kBQUEUE = 800409;

    XCTLStoredValue setting (int channel, int parameter, const juce::var& value)
    {
        return { 0, channel, 0, parameter, value };
    }

    const juce::var empty = juce::var (juce::MemoryBlock());
    const juce::var hello = bytes ({ 0x48, 0x65, 0x6c, 0x6c, 0x6f });
}

TEST_F (CTLModules, ByteConstantsAreWrittenFirstAndAllAgainAfterAnyWrite)
{
    const auto k = [] (int c) { return key ("BCONST_C", 9, c, 0); };
    XCTLKindCase c { "BCONST", kBCONST, 2 };
    c.stored = { { 9, 0, 0, 0, bytes ({ 1, 2 }) } };
    c.steps = {
        // Channel 1 was never set: an empty stream with an empty text.
        { 0, {}, {}, { { 0, bytes ({ 1, 2 }) }, { 1, empty } }, {}, { { k (0), "0102" }, { k (1), "" } } },
        { 10, {}, {}, { { 0, bytes ({ 1, 2 }) }, { 1, empty } }, {}, {} },
        // A write to one channel rewrites both; the text goes through the hexadecimal loader.
        { 10, { write (1, 0, "ab:Cd") }, {}, { { 0, bytes ({ 1, 2 }) }, { 1, bytes ({ 0xab, 0xcd }) } }, {},
          { { k (0), "0102" }, { k (1), "abcd" } } },
        // Channel 255 and an unknown id are refused: no step.
        { 10, { write (255, 0, "ff"), write (0, 1, "ff") }, {}, { { 1, bytes ({ 0xab, 0xcd }) } }, {}, {} },
    };
    runAll ({ c });
}

TEST_F (CTLModules, FixedExtractorCutsInclusiveRangesAtTheEndOfTheInput)
{
    const auto in = key ("BEXTRA_C", 9, 255, 0);
    const auto out = [] (int c) { return key ("BEXTRA_C", 9, c, 1); };
    XCTLKindCase c { "BEXTRA", kBEXTRA, 5 };
    const int ranges[5][2] = { { 1, 3 }, { 3, 10 }, { 5, 9 }, { 2, 1 }, { 0, 0 } };
    for (int i = 0; i < 5; ++i)
        c.stored.insert (c.stored.end(), { setting (i, 2, ranges[i][0]), setting (i, 3, ranges[i][1]) });
    const auto cut = [&] (const char* first)
    {
        return std::vector<std::pair<std::string, std::string>> { { out (0), first }, { out (1), "6c6f" }, { out (2), "" },
                                                                  { out (3), "" }, { out (4), "48" } };
    };
    auto withInput = cut ("656c6c");
    withInput.insert (withInput.begin(), { in, "48656c6c6f" });
    c.steps = {
        { 0, {}, { { 0, hello } }, { { 0, bytes ({ 0x65, 0x6c, 0x6c }) }, { 1, bytes ({ 0x6c, 0x6f }) }, { 2, empty }, { 3, empty },
                                     { 4, bytes ({ 0x48 }) } }, {}, withInput },
        // A write re-cuts every output from the unchanged input, without reporting the input.
        { 10, { write (0, 2, "0") }, {}, { { 0, bytes ({ 0x48, 0x65, 0x6c, 0x6c }) } }, {}, cut ("48656c6c") },
        // The same bytes arriving updated are new again.
        { 10, {}, { { 0, hello } }, {}, {}, [&] { auto r = cut ("48656c6c"); r.insert (r.begin(), { in, "48656c6c6f" }); return r; }() },
        // A negative index (only a write gives one) is held at the start of the stream.
        { 10, { write (4, 2, "-3"), write (4, 3, "1") }, {}, { { 4, bytes ({ 0x48, 0x65 }) } }, {},
          { { out (0), "48656c6c" }, { out (1), "6c6f" }, { out (2), "" }, { out (3), "" }, { out (4), "4865" } } },
        // An input that holds no stream stops the step.
        { 10, {}, { { 0, juce::var ("48") } }, { { 4, bytes ({ 0x48, 0x65 }) } }, {}, {} },
    };
    runAll ({ c });
}

TEST_F (CTLModules, VariableExtractorCutsConsecutiveFieldsWithoutConsumingTheTerminator)
{
    const auto in = key ("BEXVAR_C", 9, 255, 0);
    const auto out = [] (int c) { return key ("BEXVAR_C", 9, c, 1); };
    XCTLKindCase c { "BEXVAR", kBEXVAR, 4 };
    // Channels 0, 1 and 3 variable up to 0d; channel 2 fixed, one byte wide.
    for (int i : { 0, 1, 3 })
        c.stored.insert (c.stored.end(), { setting (i, 2, true), setting (i, 4, 0x0d) });
    c.stored.push_back (setting (2, 3, 1));
    const auto input = bytes ({ 0x41, 0x42, 0x0d, 0x43, 0x44, 0x0d });
    c.steps = {
        { 0, {}, { { 0, input } }, { { 0, bytes ({ 0x41, 0x42 }) }, { 1, empty }, { 2, bytes ({ 0x0d }) }, { 3, bytes ({ 0x43, 0x44 }) } }, {},
          { { in, "41420d43440d" }, { out (0), "4142" }, { out (1), "" }, { out (2), "0d" }, { out (3), "4344" } } },
        // A fixed width past the end is cut there; every later field is empty.
        { 10, { write (2, 3, "10") }, {}, { { 2, bytes ({ 0x0d, 0x43, 0x44, 0x0d }) }, { 3, empty } }, {},
          { { out (0), "4142" }, { out (1), "" }, { out (2), "0d43440d" }, { out (3), "" } } },
        // Channel 0 fixed with a width below 1 gives nothing; the terminator write keeps the low 8 bits (0x141 -> 0x41).
        { 10, { write (0, 2, "0"), write (0, 3, "0"), write (1, 4, "321") }, {},
          { { 0, empty }, { 1, empty }, { 2, bytes ({ 0x41, 0x42, 0x0d, 0x43, 0x44, 0x0d }) } }, {},
          { { out (0), "" }, { out (1), "" }, { out (2), "41420d43440d" }, { out (3), "" } } },
    };
    runAll ({ c });
}

TEST_F (CTLModules, CombinerJoinsInChannelOrderOnlyWhenAllAreValidAndOneIsNew)
{
    const auto in = [] (int c) { return key ("BCOMB__C", 9, c, 0); };
    const auto out = key ("BCOMB__C", 9, 255, 1);
    XCTLKindCase c { "BCOMB", kBCOMB, 3 };
    c.steps = {
        // Input 2 was never valid: the new inputs are reported, nothing is written.
        { 0, {}, { { 1, bytes ({ 0xbb }) }, { 0, bytes ({ 0xaa }) } }, {}, { 0 }, { { in (0), "aa" }, { in (1), "bb" } } },
        { 10, {}, { { 2, bytes ({ 0xcc, 0xdd }) } }, { { 0, bytes ({ 0xaa, 0xbb, 0xcc, 0xdd }) } }, {},
          { { in (2), "ccdd" }, { out, "aabbccdd" } } },
        // Stepped by a write with nothing new: nothing.
        { 10, { write (255, 0, "1") }, {}, { { 0, bytes ({ 0xaa, 0xbb, 0xcc, 0xdd }) } }, {}, {} },
        // The same bytes arriving updated count as new; an input without a stream neither blocks nor adds.
        { 10, {}, { { 1, bytes ({ 0xbb }) }, { 2, juce::var (7.0) } }, { { 0, bytes ({ 0xaa, 0xbb }) } }, {},
          { { in (1), "bb" }, { out, "aabb" } } },
    };
    runAll ({ c });
}

TEST_F (CTLModules, ByteIfNamesTheFirstMatchingChannelAndReportsItsInputEveryStep)
{
    const auto in = key ("BIF____C", 9, 255, 0);
    const auto matched = key ("BIF____C", 9, 255, 1);
    const auto state = [] (int c) { return key ("BIF____C", 9, c, 2); };
    XCTLKindCase c { "BIF", kBIF, 3 };
    c.stored = { setting (0, 3, bytes ({ 1 })), setting (1, 3, bytes ({ 2 })), setting (2, 3, bytes ({ 1 })) };
    const auto evaluation = [&] (const char* input, const char* s0, const char* s1, const char* s2, const char* m)
    {
        return std::vector<std::pair<std::string, std::string>> { { in, input }, { state (0), s0 }, { state (1), s1 },
                                                                  { state (2), s2 }, { matched, m } };
    };
    c.steps = {
        { 0, {}, { { 0, bytes ({ 1 }) } }, { { 0, 1.0 }, { 1, true }, { 2, false }, { 3, false } }, {},
          evaluation ("01", "1", "0", "0", "1") },
        { 10, {}, { { 0, bytes ({ 3 }) } }, { { 0, 0.0 }, { 1, false }, { 2, false }, { 3, false } }, {},
          evaluation ("03", "0", "0", "0", "0") },
        // A constant written for channel 1 matches on the step the write causes.
        { 10, { write (1, 3, "03") }, {}, { { 0, 2.0 }, { 2, true } }, {}, evaluation ("03", "0", "1", "0", "2") },
        // Ids 0 to 2 only mark the block: the input is reported and evaluated again.
        { 10, { write (255, 1, "") }, {}, {}, {}, evaluation ("03", "0", "1", "0", "2") },
        // A state write for a channel past the count, or an unknown id, does nothing.
        { 10, { write (3, 2, "1"), write (255, 4, "1") }, {}, {}, {}, {} },
    };
    runAll ({ c });
}

TEST_F (CTLModules, ByteDelayLetsOneDueStreamLeavePerStep)
{
    const auto in = key ("BDELAY_C", 9, 0, 0), out = key ("BDELAY_C", 9, 0, 1);
    XCTLKindCase c { "BDELAY 1000 ms", kBDELAY, 1 };
    c.stored = { setting (255, 2, 1000) };
    c.steps = {
        { 0, {}, { { 0, bytes ({ 1 }) } }, {}, { 0 }, { { in, "01" } } },
        { 100, {}, { { 0, bytes ({ 2 }) } }, {}, { 0 }, { { in, "02" } } },
        { 899, {}, {}, {}, { 0 }, {} },
        { 1, {}, {}, { { 0, bytes ({ 1 }) } }, {}, { { out, "01" } } },       // 1000 ms
        { 99, {}, {}, { { 0, bytes ({ 1 }) } }, {}, {} },
        { 1, {}, {}, { { 0, bytes ({ 2 }) } }, {}, { { out, "02" } } },       // 1100 ms
        // Equal bytes arriving twice: reported once, leaving twice, one per step.
        { 0, {}, { { 0, bytes ({ 3 }) } }, {}, {}, { { in, "03" } } },
        { 0, {}, { { 0, bytes ({ 3 }) } }, {}, {}, {} },
        { 5000, {}, {}, { { 0, bytes ({ 3 }) } }, {}, { { out, "03" } } },
        { 0, {}, {}, { { 0, bytes ({ 3 }) } }, {}, { { out, "03" } } },
        { 0, {}, {}, {}, {}, {} },
    };
    runAll ({ c });
}

TEST_F (CTLModules, ByteHolderPassesOnARisingEnableOrWhileTheLevelHolds)
{
    const auto enable = key ("BBUFFERC", 9, 255, 0);
    const auto in = key ("BBUFFERC", 9, 0, 1), out = key ("BBUFFERC", 9, 0, 2);
    XCTLKindCase c { "BBUFFER", kBBUFFER, 1 };
    c.steps = {
        { 0, {}, { { 0, true }, { 1, bytes ({ 0xaa }) } }, { { 0, bytes ({ 0xaa }) } }, {},
          { { enable, "1" }, { in, "aa" }, { out, "aa" } } },
        // Rising edge: a new input while the enable stays true is reported, not passed.
        { 10, {}, { { 1, bytes ({ 0xbb }) } }, { { 0, bytes ({ 0xaa }) } }, {}, { { in, "bb" } } },
        { 10, {}, { { 0, true } }, { { 0, bytes ({ 0xbb }) } }, {}, { { out, "bb" } } },
        // Level mode: the step the write causes passes the unchanged input.
        { 10, { write (255, 3, "1") }, {}, { { 0, bytes ({ 0xbb }) } }, {}, { { out, "bb" } } },
        { 10, {}, { { 0, false }, { 1, bytes ({ 0xcc }) } }, { { 0, bytes ({ 0xbb }) } }, {}, { { enable, "0" }, { in, "cc" } } },
    };
    runAll ({ c });
}

TEST_F (CTLModules, ByteQueueTakesThreeInputsOfOneStepOverThreeSteps)
{
    const auto in = [] (int c) { return key ("BQUEUE_C", 9, c, 0); };
    const auto out = key ("BQUEUE_C", 9, 255, 1);
    XCTLKindCase c { "BQUEUE", kBQUEUE, 3 };
    c.steps = {
        { 0, {}, { { 2, bytes ({ 3 }) }, { 0, bytes ({ 1 }) }, { 1, bytes ({ 2 }) } }, { { 0, bytes ({ 1 }) } }, {},
          { { in (0), "01" }, { in (1), "02" }, { in (2), "03" }, { out, "01" } } },
        { 10, {}, {}, { { 0, bytes ({ 2 }) } }, {}, { { out, "02" } } },
        { 10, {}, {}, { { 0, bytes ({ 3 }) } }, {}, { { out, "03" } } },
        { 10, {}, {}, { { 0, bytes ({ 3 }) } }, {}, {} },
    };
    runAll ({ c });
}

TEST_F (CTLModules, ByteSelectorsCountFromOneAndTruncateTheSelection)
{
    const auto sel = key ("BINSEL_C", 9, 255, 0), out = key ("BINSEL_C", 9, 255, 2);
    const auto in = [] (int c) { return key ("BINSEL_C", 9, c, 1); };
    XCTLKindCase input { "BINSEL", kBINSEL, 2 };
    input.steps = {
        { 0, {}, { { 0, 1.2 }, { 1, bytes ({ 0xaa }) }, { 2, bytes ({ 0xbb }) } }, { { 0, bytes ({ 0xaa }) } }, {},
          { { sel, "1" }, { in (0), "aa" }, { in (1), "bb" }, { out, "aa" } } },
        // 1.2 to 1.7 is no change: nothing reported, nothing rewritten.
        { 10, {}, { { 0, 1.7 } }, { { 0, bytes ({ 0xaa }) } }, {}, {} },
        { 10, {}, { { 0, 0.0 } }, { { 0, bytes ({ 0xaa }) } }, {}, { { sel, "0" } } },
        { 10, {}, { { 0, 3.0 }, { 2, bytes ({ 0xcc }) } }, { { 0, bytes ({ 0xaa }) } }, {}, { { sel, "3" }, { in (1), "cc" } } },
        { 10, {}, { { 0, -3.0 } }, {}, {}, { { sel, "4294967295" } } },
        { 10, {}, { { 0, -0.5 } }, {}, {}, { { sel, "0" } } },
        { 10, {}, { { 0, 2.0 } }, { { 0, bytes ({ 0xcc }) } }, {}, { { sel, "2" }, { out, "cc" } } },
    };

    const auto osel = key ("BOUTSELC", 9, 255, 0), oin = key ("BOUTSELC", 9, 255, 1);
    const auto oout = [] (int c) { return key ("BOUTSELC", 9, c, 2); };
    XCTLKindCase output { "BOUTSEL", kBOUTSEL, 3 };
    output.steps = {
        { 0, {}, { { 0, 2.0 }, { 1, bytes ({ 0xaa }) } }, { { 1, bytes ({ 0xaa }) } }, { 0, 2 },
          { { osel, "2" }, { oin, "aa" }, { oout (1), "aa" } } },
        // Selection 3 without a new input writes the current input to the third output.
        { 10, {}, { { 0, 3.0 } }, { { 1, bytes ({ 0xaa }) }, { 2, bytes ({ 0xaa }) } }, { 0 }, { { osel, "3" }, { oout (2), "aa" } } },
        { 10, {}, { { 0, 4.0 }, { 1, bytes ({ 0xbb }) } }, { { 2, bytes ({ 0xaa }) } }, { 0 }, { { osel, "4" }, { oin, "bb" } } },
    };
    runAll ({ input, output });
}

TEST_F (CTLModules, AnInvalidEnableCountsAsFalseAndSelectorsStayRequiredWithoutASelection)
{
    XCTLKindBench holder;
    ASSERT_TRUE (holder.build (kBBUFFER, 1, -1));
    XCTLEngineHarness engine (*holder.document);
    juce::String errors;
    ASSERT_TRUE (engine.compile (errors)) << errors;
    engine.initialise();
    auto& module = *holder.module;
    engine.setInput (module, 0, true);
    engine.setInput (module, 1, bytes ({ 0xaa }));
    engine.cycle();
    EXPECT_EQ (engine.takeReports().front(), (std::pair<std::string, std::string> { key ("BBUFFERC", 9, 255, 0), "1" }));
    engine.valid.set (module.XgetInputBuffer (0), 0);
    engine.setInput (module, 1, bytes ({ 0xbb }));
    engine.cycle();
    EXPECT_EQ (engine.takeReports(), (Reports { { key ("BBUFFERC", 9, 255, 0), "0" }, { key ("BBUFFERC", 9, 0, 1), "bb" } }));
    EXPECT_TRUE (sameValue (engine.output (module, 0), bytes ({ 0xaa })));

    XCTLKindBench selector;
    ASSERT_TRUE (selector.build (kBINSEL, 2, -1));
    XCTLEngineHarness selectorEngine (*selector.document);
    ASSERT_TRUE (selectorEngine.compile (errors)) << errors;
    selectorEngine.initialise();
    auto& binsel = *selector.module;
    // Nothing selected (0, then n + 1): the flag stays; a selection in range clears it.
    for (double s : { 0.0, 3.0 })
    {
        selectorEngine.setInput (binsel, 0, s);
        selectorEngine.cycle();
        EXPECT_TRUE (binsel.XgetProcessRequiredFlag()) << s;
    }
    selectorEngine.setInput (binsel, 0, 1.0);
    selectorEngine.setInput (binsel, 1, bytes ({ 1 }));
    selectorEngine.cycle();
    EXPECT_FALSE (binsel.XgetProcessRequiredFlag());
    // The selection survives a re-initialisation: the same selection is no change.
    selectorEngine.takeReports();   // they point at the keys that the re-initialisation replaces
    selectorEngine.initialise();
    selectorEngine.setInput (binsel, 0, 1.0);
    selectorEngine.cycle();
    for (const auto& [k, text] : selectorEngine.takeReports())
        EXPECT_NE (k, key ("BINSEL_C", 9, 255, 0)) << text;

    // The combiner right after an initialisation: its inputs valid, none new (their empty streams
    // equal the emptied last ones), the flag set: nothing is written.
    XCTLKindBench combiner;
    ASSERT_TRUE (combiner.build (kBCOMB, 2, -1));
    XCTLEngineHarness combinerEngine (*combiner.document);
    ASSERT_TRUE (combinerEngine.compile (errors)) << errors;
    combinerEngine.initialise();
    combinerEngine.setInput (*combiner.module, 0, empty);
    combinerEngine.setInput (*combiner.module, 1, empty);
    combinerEngine.cycle();
    EXPECT_EQ (combinerEngine.takeReports(), (Reports { { key ("BCOMB__C", 9, 0, 0), "" }, { key ("BCOMB__C", 9, 1, 0), "" },
                                                        { key ("BCOMB__C", 9, 255, 1), "" } }));
    combinerEngine.initialise();
    EXPECT_TRUE (combiner.module->XgetProcessRequiredFlag());
    combinerEngine.cycle();
    EXPECT_FALSE (combiner.module->XgetProcessRequiredFlag());   // it was stepped
    EXPECT_TRUE (combinerEngine.takeReports().empty());

    const std::pair<double, juce::uint32> selections[] = { { 0.0, 0u },   { 2.9, 2u },           { -0.99, 0u },
                                                           { -1.0, 4294967295u }, { 4294967295.5, 4294967295u },
                                                           { 4294967296.0, 4294967295u }, { std::nan (""), 4294967295u } };
    for (const auto& [x, s] : selections)
        EXPECT_EQ (XCTLBINSEL_CComponent::XselectionOf (x), s) << x;
}

TEST_F (CTLModules, CombinerAndQueueWritesOnlyMarkTheModuleAtChannel255OrAnInputChannel)
{
    struct Write
    {
        int channel, parameter;
        bool accepted;
    };
    const Write writes[] = { { 255, 0, true }, { 1, 7, true }, { 0, 3, true }, { 2, 0, false }, { 254, 1, false } };
    const juce::var empty = juce::var (juce::MemoryBlock());
    for (const int id : { kBCOMB, kBQUEUE })
    {
        XCTLKindBench bench;
        ASSERT_TRUE (bench.build (id, 2, -1));
        XCTLEngineHarness engine (*bench.document);
        juce::String errors;
        ASSERT_TRUE (engine.compile (errors)) << errors;
        engine.initialise();
        auto& module = *bench.module;
        for (const auto& write : writes)
        {
            engine.setInput (module, 0, empty);
            engine.setInput (module, 1, empty);
            ASSERT_GT (engine.cycle(), 0) << id;
            ASSERT_FALSE (module.XgetProcessRequiredFlag()) << id;
            module.XsetControlParameterValue ((juce::uint8) write.channel, 0, (juce::uint8) write.parameter, "1");
            EXPECT_EQ (module.XgetProcessRequiredFlag(), write.accepted)
                << id << " channel " << write.channel << " parameter " << write.parameter;
        }
    }
}
