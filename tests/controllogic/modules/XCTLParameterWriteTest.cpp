// Which parameter writes each convertor and numeric kind accepts (an accepted
// write sets the process-required flag, a refused one leaves it alone), how
// their texts are read, and the kinds that stay required between steps.
#include "CTLModulesFixture.h"
#include "support/FakeClock.h"
#include "support/ctl/XCTLEngineHarness.h"

using namespace ctlmodulestest;
using morixtest::ctl::XCTLEngineHarness;
using morixtest::ctl::XCTLKindBench;

namespace
{
    // One parameter write and the flag state expected after it. The flag is down before each
    // write, so accepted can be compared with it directly.
    struct Write
    {
        // Both are narrowed to 8 bits for the call, so a row has to stay within 0 to 255.
        int channel, parameter;
        bool accepted;
    };

    struct KindWrites
    {
        int id;
        // Handed to the bench unchanged, and the channel limits in the rows depend on it: with 3,
        // kind 800300 takes channel 2 and refuses channel 3.
        int numIn;
        std::vector<std::pair<int, juce::var>> inputs;   // so that a step clears the flag
        std::vector<Write> writes;
    };

    // Two channels unless given; ids 0 and 1 per channel, the others module-wide.
    const std::vector<Write> convertorWrites (bool id3, bool id4)
    {
        // With two channels, id 0 takes 0 and 1 and refuses 2 and 255. Id 2 takes 255 and also a
        // real channel, so { 1, 2 } passes and { 2, 2 } fails; 254 shows that 255 is a special
        // value and not part of a range. The ids 5 and 255 lie past the last parameter and are
        // refused.
        return { { 0, 0, true }, { 1, 0, true }, { 2, 0, false }, { 255, 0, false }, { 1, 1, true }, { 255, 1, false },
                 { 254, 1, false }, { 255, 2, true }, { 1, 2, true }, { 2, 2, false }, { 254, 2, false },
                 { 255, 3, id3 }, { 0, 3, id3 }, { 255, 4, id4 }, { 255, 5, false }, { 0, 255, false } };
    }
}

using CTLParameterWrites = CTLModulesFixture;

// Builds each kind in its own bench and engine, then repeats one round per write: set the inputs,
// step until the flag is down, write, compare the flag. As every round starts with a lowered flag,
// the rows of a kind do not depend on each other's result.
TEST_F (CTLParameterWrites, accepted_writes_set_the_flag_and_refused_ones_leave_it)
{
    // The two arguments of convertorWrites tell whether the kind has ids 3 and 4: 800505 has both,
    // 800506 and 800508 have neither. A kind that gains a parameter needs its row changed here,
    // because the refusal expected for that id would fail.
    const std::vector<KindWrites> kinds = {
        { 800501, 2, {}, convertorWrites (true, false) },
        { 800502, 2, {}, convertorWrites (true, false) },
        { 800503, 2, {}, convertorWrites (true, false) },
        { 800504, 2, {}, convertorWrites (true, false) },
        { 800505, 2, {}, convertorWrites (true, true) },
        { 800506, 2, {}, convertorWrites (false, false) },
        { 800507, 2, {}, convertorWrites (true, false) },
        { 800508, 2, {}, convertorWrites (false, false) },
        // Constants: per output channel.
        { 800300, 3, {}, { { 0, 0, true }, { 2, 0, true }, { 3, 0, false }, { 255, 0, false }, { 0, 1, false } } },
        { 800301, 2, {}, { { 0, 0, true }, { 255, 0, false }, { 1, 1, true }, { 2, 1, false }, { 255, 2, true },
                           { 1, 5, true }, { 2, 5, false }, { 255, 6, false } } },
        // Two channels: three outputs, three entries.
        { 800302, 2, {}, { { 255, 0, true }, { 2, 0, true }, { 3, 0, false }, { 255, 1, true }, { 2, 2, true },
                           { 255, 2, false }, { 3, 3, false }, { 0, 4, true }, { 255, 5, false } } },
        { 800303, 2, {}, { { 255, 2, true }, { 1, 2, true }, { 2, 2, false }, { 255, 0, false }, { 0, 0, false },
                           { 0, 1, false }, { 255, 3, false } } },
        { 800309, -1, {}, { { 255, 4, true }, { 2, 7, true }, { 3, 7, false }, { 255, 3, false }, { 255, 8, false },
                            { 255, 0, false } } },
        { 800311, 2, {}, { { 255, 3, true }, { 2, 3, true }, { 3, 3, false }, { 255, 0, false }, { 0, 1, false },
                           { 0, 2, false } } },
        // The frame's write: anything sets the flag.
        { 800304, 2, {}, { { 255, 9, true }, { 7, 0, true } } },
        { 800305, 2, {}, { { 200, 1, true } } },
        { 800306, 2, {}, { { 0, 200, true } } },
        { 800307, 2, {}, { { 255, 0, true } } },
        { 800312, 2, { { 0, 1.0 }, { 1, 5.0 } }, { { 9, 9, true } } },
        { 800313, 2, { { 0, 1.0 }, { 1, 5.0 } }, { { 9, 9, true } } },
        { 800314, 2, {}, { { 0, 0, true } } },
    };
    for (const auto& kind : kinds)
    {
        // The engine is built on the bench's document, so the bench is declared first and is
        // destroyed last.
        XCTLKindBench bench;
        ASSERT_TRUE (bench.build (kind.id, kind.numIn, -1)) << kind.id;
        FakeClock clock;
        XCTLEngineHarness engine (*bench.document);
        juce::String errors;
        ASSERT_TRUE (engine.compile (errors)) << errors;
        engine.initialise();
        auto& module = *bench.module;
        // Initialising raises the flag without a write, which is why a cycle has to come before
        // the first write is judged.
        EXPECT_TRUE (module.XgetProcessRequiredFlag()) << kind.id;
        for (const auto& write : kind.writes)
        {
            for (const auto& [index, value] : kind.inputs)
                engine.setInput (module, index, value);
            engine.cycle();
            // An assertion and not an expectation: with the flag still up, an accepted write would
            // seem to pass without having done anything.
            ASSERT_FALSE (module.XgetProcessRequiredFlag()) << kind.id;
            // The text is "1" for every row, so only channel and parameter decide. A repeated
            // value still counts as accepted: the convertor rows { 255, 2 } and { 1, 2 } both
            // write "1" and both raise the flag.
            module.XsetControlParameterValue ((juce::uint8) write.channel, 0, (juce::uint8) write.parameter, "1");
            EXPECT_EQ (module.XgetProcessRequiredFlag(), write.accepted)
                << kind.id << " channel " << write.channel << " parameter " << write.parameter;
        }
    }
}

// Checks the reading of a text through its effect on an output, in one step that takes the writes
// together with the inputs.
TEST_F (CTLParameterWrites, write_texts_are_read_by_the_parameter_type)
{
    struct Row
    {
        const char* name;
        int id, numIn;
        std::vector<XCTLParameterWrite> writes;
        std::vector<std::pair<int, juce::var>> inputs;
        std::vector<std::pair<int, juce::var>> outputs;
    };
    // The input is chosen so that the written parameter shows in the output. For 800504 the input
    // 258 is 0x0102: "1" for parameter 3 gives 01 02, while "01" is not a true boolean and gives
    // 02 01. For 800505, 2.25 with one decimal is "2.2", padded on the right to width 5, hence the
    // two 0x20 bytes. In "0A:1b-c" the separators are skipped and the unpaired c is dropped. The
    // integer beyond 32 bits does not wrap to a small count.
    const Row rows[] = {
        { "number with exponent and tail", 800501, 1, { { 255, 0, 2, " -2.5e1x" } }, { { 0, true } }, { { 0, -25.0 } } },
        { "number without digits", 800501, 1, { { 255, 0, 3, "abc" } }, { { 0, false } }, { { 0, 0.0 } } },
        { "hex with separators", 800502, 1, { { 255, 0, 2, "0A:1b-c" } }, { { 0, true } }, { { 0, bytes ({ 0x0a, 0x1b }) } } },
        { "integer with blanks and sign", 800503, 1, { { 255, 0, 2, "  +1" }, { 255, 0, 3, "5" } }, { { 0, 4.0 } }, { { 0, true } } },
        { "integer beyond 32 bits", 800504, 1, { { 255, 0, 2, "99999999999" } }, { { 0, 258.0 } }, { { 0, bytes ({}) } } },
        { "boolean only for 1", 800504, 1, { { 255, 0, 2, "1" }, { 255, 0, 3, "01" } }, { { 0, 258.0 } }, { { 0, bytes ({ 0x02, 0x01 }) } } },
        { "boolean 1", 800504, 1, { { 255, 0, 2, "1" }, { 255, 0, 3, "1" } }, { { 0, 258.0 } }, { { 0, bytes ({ 0x01, 0x02 }) } } },
        { "decimals and width", 800505, 1, { { 255, 0, 2, "1" }, { 255, 0, 3, "5" }, { 255, 0, 4, "1" } }, { { 0, 2.25 } },
          { { 0, bytes ({ 0x32, 0x2e, 0x32, 0x20, 0x20 }) } } },
        { "bytes constant", 800506, 1, { { 255, 0, 2, "ab" } }, { { 0, bytes ({ 0xab }) } }, { { 0, true } } },
        { "swap and type", 800507, 1, { { 255, 0, 2, "1" }, { 255, 0, 3, "1" } }, { { 0, bytes ({ 0x01, 0x02 }) } }, { { 0, 258.0 } } },
        { "text type", 800508, 1, { { 255, 0, 2, "4" } }, { { 0, bytes ({ '-', '0', '.', '5' }) } }, { { 0, -0.5 } } },
        { "per-channel constant", 800300, 2, { { 1, 0, 0, "1e3" } }, {}, { { 0, 0.0 }, { 1, 1000.0 } } },
        { "range bounds", 800301, 1, { { 255, 0, 3, "4" }, { 255, 0, 5, "8" } }, { { 0, 2.0 } }, { { 0, 4.0 } } },
        { "per-channel operator", 800302, 1, { { 0, 0, 3, "1" }, { 0, 0, 4, "0.0015" } }, { { 0, 0.001 } }, { { 0, 0.0 }, { 1, false } } },
        { "counter settings", 800309, -1, { { 255, 0, 7, "4.5" } }, {}, { { 0, 4.5 } } },
    };
    for (const auto& r : rows)
    {
        XCTLKindCase c { r.name, r.id, r.numIn, -1, {}, {} };
        c.steps = { { 0, r.writes, r.inputs, r.outputs, {}, {} } };
        // The rows list no reports, so that comparison is switched off and the outputs alone
        // decide.
        c.steps[0].checkReports = false;
        expectCase (c);
    }
}

// Tells two signals apart: the flag itself, and XisProcessRequired, which can also be true because
// of values a block still holds. The rows raise both; the delay shows the second one without the
// first.
TEST_F (CTLParameterWrites, kinds_that_stay_required)
{
    // The input selector with nothing selected, the divider with a zero divisor,
    // the delay while it holds entries and the queue while it holds values.
    struct Row
    {
        int id, numIn;
        std::vector<std::pair<int, juce::var>> inputs;
    };
    // For 800312 input 0 picks among the two inputs after it, so 0, -2 and 3 pick nothing and 2
    // picks an input that was not set. For 800307 input 1 is the zero divisor.
    const Row rows[] = {
        { 800312, 2, { { 0, 0.0 }, { 1, 5.0 } } },
        { 800312, 2, { { 0, -2.0 }, { 1, 5.0 } } },
        { 800312, 2, { { 0, 3.0 }, { 1, 5.0 } } },
        { 800312, 2, { { 0, 2.0 }, { 1, 5.0 } } },   // input 2 is not valid
        { 800313, 2, { { 0, 0.0 }, { 1, 5.0 } } },
        { 800313, 2, { { 0, 3.0 }, { 1, 5.0 } } },
        { 800307, 2, { { 0, 7.0 }, { 1, 0.0 }, { 2, 5.0 } } },
    };
    for (const auto& r : rows)
    {
        XCTLKindBench bench;
        ASSERT_TRUE (bench.build (r.id, r.numIn, -1));
        XCTLEngineHarness engine (*bench.document);
        juce::String errors;
        ASSERT_TRUE (engine.compile (errors)) << errors;
        engine.initialise();
        for (const auto& [index, value] : r.inputs)
            engine.setInput (*bench.module, index, value);
        engine.cycle();
        EXPECT_TRUE (bench.module->XgetProcessRequiredFlag()) << r.id;
        EXPECT_TRUE (bench.module->XisProcessRequired (engine.updated)) << r.id;
        // No input is set between the two cycles, so the block takes part in the second one
        // because it is still required.
        EXPECT_EQ (engine.cycle(), 1) << r.id;
    }

    FakeClock clock;
    XCTLKindBench delay;
    ASSERT_TRUE (delay.build (800303, 1, -1));
    // The key packs three numbers: 0 in the top byte, 255 in the next and parameter 2 at the
    // bottom. The 1000 stored here matches the clock advance further down.
    delay.module->XsetCurrentValueByKey ((0 << 24) | (255 << 16) | 2, 1000);
    XCTLEngineHarness engine (*delay.document);
    juce::String errors;
    ASSERT_TRUE (engine.compile (errors)) << errors;
    engine.initialise();
    engine.setInput (*delay.module, 0, 1.0);
    engine.cycle();
    // The step lowers the flag while the entry is still waiting. A scheduler that asked for the
    // flag alone would not come back for it.
    EXPECT_FALSE (delay.module->XgetProcessRequiredFlag());
    EXPECT_TRUE (delay.module->XisProcessRequired (engine.updated));
    // Moving the clock is not enough; the cycle after it lets the entry go.
    clock.advance (1000);
    engine.cycle();
    EXPECT_FALSE (delay.module->XisProcessRequired (engine.updated));

    // The queue keeps its values through a release: the first step after a new
    // initialisation sends the one left over.
    XCTLKindBench queue;
    ASSERT_TRUE (queue.build (800314, 2, -1));
    XCTLEngineHarness queueEngine (*queue.document);
    ASSERT_TRUE (queueEngine.compile (errors)) << errors;
    queueEngine.initialise();
    queueEngine.setInput (*queue.module, 0, 1.0);
    queueEngine.setInput (*queue.module, 1, 2.0);
    queueEngine.cycle();
    // Two values went in and one step sends one of them, so the queue is still required.
    EXPECT_TRUE (queue.module->XisProcessRequired (queueEngine.updated));
    queueEngine.release();
    EXPECT_TRUE (queue.module->XisProcessRequired (queueEngine.updated));
    queueEngine.initialise();
    queueEngine.cycle();
    // No input is set after the second initialisation, so 2.0 can only be the value left from the
    // first run.
    EXPECT_TRUE (morixtest::ctl::sameValue (queueEngine.output (*queue.module, 0), 2.0));
}
