// The feedback and persistent-storage blocks at run time, and the place of a
// feedback block in the compile.
#include "CTLLogicModulesFixture.h"
#include "controllogic/modules/XCTLFeedbackStorageComponents.h"
#include "controllogic/modules/XCTLLogicGateComponents.h"

using namespace ctlmodules;

namespace
{
    // Runs the feedback and store blocks through step tables and directly on the engine, then
    // compiles and runs a gate loop closed by a feedback block. A feedback block writes the value
    // it holds before it takes its new input, so an input shows at the output one step later. A
    // store block passes a changed input on in the same step and reports it under two keys. Each
    // step builds on the state left by the earlier ones, so steps cannot be reordered.
    constexpr int kLFB = 800600, kNFB = 800601, kBFB = 800602, kLSTORE = 800603, kNSTORE = 800604, kBSTORE = 800605;

    // The type is an argument because the cases restore different kinds of value: 0 for settings,
    // 9 for the last input and 5 for the stored value.
    XCTLStoredValue stored (int moduleType, int channel, int parameter, const juce::var& value)
    {
        return { moduleType, channel, 0, parameter, value };
    }
}

// A change is measured against the last input, not against the value on the output. With initial
// state 1, a first false input gives no report, yet it still turns the output false one step
// later.
TEST_F (CTLModules, FeedbackBlocksWriteWhatTheyCollectedAtTheirNextStep)
{
    const auto lIn = key ("LFB____C", 9, 0, 0);
    XCTLKindCase logic { "LFB Initial State 1", kLFB, 1 };
    logic.stored = { stored (0, 0, 2, 1) };
    logic.steps = {
        // The first step writes the initial state; the input is collected after it.
        { 0, {}, { { 0, false } }, { { 0, true } }, {}, {} },
        { 0, {}, {}, { { 0, false } }, {}, {} },
        // A changed input is reported when collected and written at the next step.
        { 0, {}, { { 0, true } }, { { 0, false } }, {}, { { lIn, "1" } } },
        { 0, {}, {}, { { 0, true } }, {}, {} },
    };

    // The second step has no new input but must still write the true collected in the first. The
    // third repeats true, which is neither reported nor changes the output.
    XCTLKindCase pending { "LFB unchanged input still pending", kLFB, 1 };
    pending.steps = {
        { 0, {}, { { 0, true } }, { { 0, false } }, {}, { { lIn, "1" } } },
        { 0, {}, {}, { { 0, true } }, {}, {} },
        { 0, {}, { { 0, true } }, { { 0, true } }, {}, {} },
    };

    const auto nIn = key ("NFB____C", 9, 1, 0);
    XCTLKindCase numeric { "NFB two channels", kNFB, 2 };
    numeric.stored = { stored (0, 1, 2, 4.5) };
    // Writes are applied before the step, so 7.25 replaces the stored 4.5 before it can reach the
    // output. The input 2.5 of the same step is reported at once but written one step later.
    // Channel 2 lies past channels 0 and 1, and its write shows nowhere.
    numeric.steps = {
        { 0, { write (1, 2, "7.25"), write (2, 2, "9") }, { { 1, 2.5 } }, { { 0, 0.0 }, { 1, 7.25 } }, {}, { { nIn, "2.5" } } },
        { 0, {}, {}, { { 0, 0.0 }, { 1, 2.5 } }, {}, {} },
    };

    const auto bIn = key ("BFB____C", 9, 0, 0);
    XCTLKindCase binary { "BFB", kBFB, 1 };
    binary.steps = {
        { 0, { write (0, 2, "0A:ff") }, {}, { { 0, bytes ({ 0x0a, 0xff }) } }, {}, {} },
        // A number is no byte block: the channel is left alone.
        { 0, {}, { { 0, 12 } }, { { 0, bytes ({ 0x0a, 0xff }) } }, {}, {} },
        { 0, {}, {}, { { 0, bytes ({ 0x0a, 0xff }) } }, {}, {} },
        { 0, {}, { { 0, bytes ({ 1, 0xab }) } }, { { 0, bytes ({ 0x0a, 0xff }) } }, {}, { { bIn, "01ab" } } },
        { 0, {}, {}, { { 0, bytes ({ 1, 0xab }) } }, {}, {} },
    };
    runAll ({ logic, pending, numeric, binary });
}

// An output stays invalid until an input differs from the last one, so LSTORE writes nothing for a
// first false. A change gives the type 9 key of the input, then the type 5 key of the stored
// value, both with the same text.
TEST_F (CTLModules, StoresReportTheInputThenTheStoredKeyForEveryChange)
{
    XCTLKindCase logic { "LSTORE", kLSTORE, 1 };
    const auto lIn = key ("LSTORE_C", 9, 0, 0), lStored = key ("LSTORE_C", 5, 0, 2);
    logic.steps = {
        // Nothing is written at initialisation; the stored "In State" (false) is no change.
        { 0, {}, {}, {}, { 0 }, {} },
        { 0, {}, { { 0, false } }, {}, { 0 }, {} },
        { 0, {}, { { 0, true } }, { { 0, true } }, {}, { { lIn, "1" }, { lStored, "1" } } },
        { 0, {}, { { 0, true } }, { { 0, true } }, {}, {} },
    };

    XCTLKindCase numeric { "NSTORE", kNSTORE, 2 };
    const auto nIn = key ("NSTORE_C", 9, 0, 0), nStored = key ("NSTORE_C", 5, 0, 2);
    numeric.steps = {
        { 0, {}, { { 0, 2.5 } }, { { 0, 2.5 } }, { 1 }, { { nIn, "2.5" }, { nStored, "2.5" } } },
        // "Stored Value" with channel 255 is refused; with channel 0 it is taken silently.
        { 0, { write (255, 2, "8"), write (0, 2, "9") }, {}, { { 0, 2.5 } }, { 1 }, {} },
    };

    XCTLKindCase binary { "BSTORE", kBSTORE, 1 };
    const auto bIn = key ("BSTORE_C", 9, 0, 0), bStored = key ("BSTORE_C", 5, 0, 2);
    // The string in the last step looks like the stream's report text but is no binary value, so
    // it changes neither the output nor the reports.
    binary.steps = {
        { 0, {}, { { 0, bytes ({ 0x01, 0xab }) } }, { { 0, bytes ({ 0x01, 0xab }) } }, {}, { { bIn, "01ab" }, { bStored, "01ab" } } },
        { 0, {}, { { 0, bytes ({ 0x01, 0xab }) } }, { { 0, bytes ({ 0x01, 0xab }) } }, {}, {} },
        { 0, {}, { { 0, juce::String ("01ab") } }, { { 0, bytes ({ 0x01, 0xab }) } }, {}, {} },
    };

    XCTLKindCase restored { "LSTORE from its stored input state", kLSTORE, 1 };
    restored.stored = { stored (9, 0, 0, true), stored (5, 0, 2, 1) };
    // With true restored as the last input, a true input is no change and the restored value is
    // not written out by itself; the output becomes valid with the false that follows.
    restored.steps = { { 0, {}, { { 0, true } }, {}, { 0 }, {} },
                       { 0, {}, { { 0, false } }, { { 0, false } }, {}, { { lIn, "0" }, { lStored, "0" } } } };
    runAll ({ logic, numeric, binary, restored });
}

TEST_F (CTLModules, StoredValueWritesReachNeitherOutputNorReports)
{
    XCTLKindBench bench;
    ASSERT_TRUE (bench.build (kNSTORE, 2, -1));
    auto* store = dynamic_cast<XCTLNSTORE_CComponent*> (bench.module);
    ASSERT_NE (store, nullptr);
    XCTLEngineHarness engine (*bench.document);
    juce::String errors;
    ASSERT_TRUE (engine.compile (errors)) << errors;
    engine.initialise();
    // The block takes its first step here, before the writes, so that a flag seen afterwards comes
    // from a write.
    engine.cycle();
    store->XsetControlParameterValue (255, 0, 2, "8");
    EXPECT_FALSE (store->XgetProcessRequiredFlag());
    store->XsetControlParameterValue (1, 0, 2, "9.5");
    EXPECT_TRUE (store->XgetProcessRequiredFlag());
    EXPECT_EQ (store->XgetStoredValue (1), 9.5);
    EXPECT_EQ (store->XgetStoredValue (0), 0.0);
    // The step caused by the write has no valid input, so 9.5 must stay inside the block. The
    // reports are taken once, at the end, and so cover both cycles.
    engine.cycle();
    EXPECT_FALSE (engine.isOutputValid (*store, 1));
    EXPECT_TRUE (engine.takeReports().empty());
}

TEST_F (CTLModules, CompilePlacesALogicFeedbackFirstAndAllowsALoopThroughIt)
{
    auto document = std::unique_ptr<XControlSchematicContainer> (dynamic_cast<XControlSchematicContainer*> (
        XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
    ASSERT_NE (document, nullptr);
    // Hands a null back to the caller because Google Test's ASSERT macros need a function that
    // returns void; the caller checks the pointer before linking.
    const auto add = [&] (int id, const char* name, int numIn)
    {
        auto* module = dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (id, document.get()));
        if (module == nullptr)
            return module;
        module->XsetNumberOfInputs (numIn);
        module->XsetName (name);
        module->XsetOwner (document.get());
        document->XaddChild (module);
        return module;
    };
    // The gate is added first, so finding the feedback block at the head of the order shows that
    // the compile moved it there.
    auto* gate = add (800101, "Or", 2);
    auto* back = add (kLFB, "Back", 1);
    ASSERT_NE (gate, nullptr);
    ASSERT_NE (back, nullptr);
    // The gate's output feeds the feedback block, whose output returns to gate input 1. Gate input
    // 0 stays unlinked for the test to drive.
    ASSERT_NE (gate->XgetOutputPoint (0)->XcreateNewOutputLink (gate->XgetComponentID(), 0, back->XgetComponentID(), 0), nullptr);
    ASSERT_NE (back->XgetOutputPoint (0)->XcreateNewOutputLink (back->XgetComponentID(), 0, gate->XgetComponentID(), 1), nullptr);

    XCTLEngineHarness engine (*document);
    juce::String errors;
    ASSERT_TRUE (engine.compile (errors)) << errors;
    ASSERT_EQ (engine.order().size(), 2);
    EXPECT_EQ (engine.order()[0], back);
    EXPECT_EQ (back->XgetModuleHopCount(), 1);

    // The loop runs: the gate's output comes back through the feedback block
    // one cycle later.
    engine.initialise();
    // In the first cycle the feedback block steps first and writes its false initial state, then
    // the gate turns true. The second cycle brings that true to the feedback output.
    engine.setBuffer (gate->XgetInputBuffer (0), true);
    engine.cycle();
    EXPECT_TRUE ((bool) engine.output (*gate, 0));
    EXPECT_FALSE ((bool) engine.output (*back, 0));
    engine.cycle();
    EXPECT_TRUE ((bool) engine.output (*back, 0));
}
