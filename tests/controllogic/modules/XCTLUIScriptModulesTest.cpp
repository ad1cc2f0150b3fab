// The UI blocks and the script block at run time.
#include "CTLLogicModulesFixture.h"
#include "controllogic/modules/XCTLUIComponents.h"
#include "controllogic/modules/XCTLULUA___CComponent.h"

using namespace ctlmodules;

namespace
{
    constexpr int kToggle = 800700, kSlider = 800701, kMomentary = 800702, kRadio = 800703, kScript = 800800;

    XCTLStoredValue stored (int moduleType, int parameter, const juce::var& value)
    {
        // The channel is fixed at 255 and the fourth number is the parameter, the same parts that
        // the packed keys further down put together by hand.
        return { moduleType, 255, 0, parameter, value };
    }

    std::string text (double value)
    {
        // Goes through the framework's own conversion, so the expected reports do not fix how it
        // writes a whole number.
        return juce::String (value).toStdString();
    }
}

// Compares the two input modes of the toggle and then the momentary button, each as a run of steps
// where the state left by one step is the start of the next.
TEST_F (CTLModules, ToggleButtonPassesOrOnlyShowsItsInput)
{
    const auto in = key ("UIBTN__C", 9, 255, 0), out = key ("UIBTN__C", 9, 255, 1), current = key ("UIBTN__C", 9, 255, 3);
    XCTLKindCase pass { "toggle, Input Pass to Output", kToggle };
    // After the leading number a step holds the parameter writes, the inputs, the expected
    // outputs, the outputs expected to be not valid, and the expected reports. In the first step
    // nothing has arrived, so output 0 is still not valid.
    pass.steps = {
        { 0, {}, {}, {}, { 0 }, {} },
        { 0, {}, { { 0, true } }, { { 0, true } }, {}, { { in, "1" }, { out, "1" }, { current, "1" } } },
        // The value it already outputs: written again, Out State not reported.
        { 0, {}, { { 0, true } }, { { 0, true } }, {}, { { in, "1" }, { current, "1" } } },
        { 0, { write (255, 3, "0") }, {}, { { 0, false } }, {}, { { out, "0" } } },
        // Another channel or an unlisted id: ignored.
        { 0, { write (0, 3, "1"), write (255, 7, "1") }, {}, { { 0, false } }, {}, {} },
    };

    XCTLKindCase uiOnly { "toggle, Input update UI only", kToggle };
    // Parameter 4 set to 1 selects this mode. A true input then reaches the shown state and its
    // reports but not the output, which stays false until the write to parameter 2 in the last
    // step.
    uiOnly.stored = { stored (0, 4, 1) };
    uiOnly.steps = {
        // A step without input writes the current state in this mode.
        { 0, {}, {}, { { 0, false } }, {}, {} },
        { 0, {}, { { 0, true } }, { { 0, false } }, {}, { { in, "1" }, { current, "1" } } },
        { 0, { write (255, 2, "1") }, {}, { { 0, true } }, {}, { { out, "1" } } },
    };

    const auto mOut = key ("UIMBTN_C", 9, 255, 0);
    XCTLKindCase momentary { "momentary", kMomentary };
    // Parameter 1 is the Current State and parameter 0 the Out State. Writing 0 to the Out State
    // does not switch the output off: it now differs from the Current State 1, so the step writes
    // 1 again and reports it.
    momentary.steps = {
        { 0, {}, {}, {}, { 0 }, {} },
        { 0, { write (255, 1, "1") }, {}, { { 0, true } }, {}, { { mOut, "1" } } },
        // Current State written with the value of Out State: nothing.
        { 0, { write (255, 1, "1") }, {}, { { 0, true } }, {}, {} },
        { 0, { write (255, 0, "0") }, {}, { { 0, true } }, {}, { { mOut, "1" } } },
        { 0, { write (1, 1, "0"), write (255, 2, "0") }, {}, { { 0, true } }, {}, {} },
    };
    runAll ({ pass, uiOnly, momentary });
}

// Follows a value in both directions: an input becomes a position for display, and a written
// position becomes an output value.
TEST_F (CTLModules, SliderMapsValuesOntoThousandPositions)
{
    const auto in = key ("UISLID_C", 9, 255, 0), out = key ("UISLID_C", 9, 255, 1), current = key ("UISLID_C", 9, 255, 4);
    XCTLKindCase slider { "slider lo 0 hi 100", kSlider };
    // Parameters 2 and 3 are the low and high ends. With 0 and 100, input 25 gives position 25 /
    // 100 * 1000 = 250, and the written position 1000 gives the output 100.
    slider.stored = { stored (0, 2, 0.0), stored (0, 3, 100.0) };
    slider.steps = {
        { 0, {}, {}, {}, { 0 }, {} },
        { 0, {}, { { 0, 25.0 } }, { { 0, 25.0 } }, {}, { { in, text (25) }, { out, text (25) }, { current, "250" } } },
        { 0, {}, { { 0, 100.0 } }, { { 0, 100.0 } }, {}, { { in, text (100) }, { out, text (100) }, { current, "1000" } } },
        { 0, {}, { { 0, 0.0 } }, { { 0, 0.0 } }, {}, { { in, text (0) }, { out, text (0) }, { current, "0" } } },
        { 0, { write (255, 4, "1000") }, {}, { { 0, 100.0 } }, {}, { { out, text (100) } } },
        // In this mode a matching Current Value writes nothing.
        { 0, { write (255, 0, "3") }, {}, { { 0, 100.0 } }, {}, {} },
    };

    XCTLKindCase uiOnly { "slider, Input update UI only", kSlider };
    // Parameter 5 set to 1 selects the mode. Input 50 then moves the position to 500 while the
    // output stays 0; once the mode is written back to 0, the next step brings the output to 50
    // without a new input.
    uiOnly.stored = { stored (0, 2, 0.0), stored (0, 3, 100.0), stored (0, 5, 1) };
    uiOnly.steps = {
        { 0, {}, {}, { { 0, 0.0 } }, {}, { { out, text (0) } } },
        { 0, {}, { { 0, 50.0 } }, { { 0, 0.0 } }, {}, { { in, text (50) }, { current, "500" } } },
        { 0, { write (255, 5, "0") }, {}, { { 0, 50.0 } }, {}, { { out, text (50) } } },
    };
    runAll ({ slider, uiOnly });
}

TEST_F (CTLModules, SliderPositionsNeverDivideByAnEmptyRange)
{
    // A value, the two ends of the range and the position expected for it.
    struct Case
    {
        double x, lo, hi;
        int position;
    };
    // Inside a normal range the position is (x - lo) / (hi - lo) * 1000 with the fraction cut, so
    // 1 in -1 to 3 gives 2 / 4 * 1000 = 500, and values outside stop at 0 or 1000. With equal ends
    // nothing may be divided: up to the end is 0, above it 1000. Reversed ends are not mirrored
    // either: 50 in 100 to 0 is 0, not 500.
    const Case cases[] = {
        { 25, 0, 100, 250 }, { 100, 0, 100, 1000 }, { 0, 0, 100, 0 }, { 33.3333, 0, 100, 333 }, { -5, 0, 100, 0 },
        { 5, 10, 10, 0 }, { 10, 10, 10, 0 }, { 11, 10, 10, 1000 }, { 50, 100, 0, 0 }, { 150, 100, 0, 1000 },
        { 1, -1, 3, 500 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XCTLUISliderComponent::XpositionOf (c.x, c.lo, c.hi), c.position) << c.x << " " << c.lo << " " << c.hi;
    EXPECT_EQ (XCTLUISliderComponent::XvalueOf (1000, 0, 100), 100.0);
    // The way back is lo + position / 1000 * (hi - lo), here -100 + 0.25 * 200.
    EXPECT_EQ (XCTLUISliderComponent::XvalueOf (250, -100, 100), -50.0);
}

TEST_F (CTLModules, RadioButtonTakesTheCurrentValueOnlyWhenAsked)
{
    // In "Input update UI only" mode every step without an input rewrites the
    // output from Current Value. Stepped for an input flagged updated but not
    // valid, and not asked by a parameter write, the slider does so, the radio
    // button does nothing.
    const auto outKey = [] (int id) { return key (id == kSlider ? "UISLID_C" : "UIRBTN_C", 9, 255, 1); };
    for (const int id : { kSlider, kRadio })
    {
        XCTLKindBench bench;
        ASSERT_TRUE (bench.build (id, -1, -1));
        auto& module = *bench.module;
        // Three values are stored before the engine starts: the high end 100, the mode 1 and,
        // under 9 in the top byte, the position 500. The first cycle therefore gives 50 without an
        // input.
        module.XsetCurrentValueByKey ((0 << 24) | (255 << 16) | 3, 100.0);
        module.XsetCurrentValueByKey ((0 << 24) | (255 << 16) | 5, 1);
        module.XsetCurrentValueByKey ((9 << 24) | (255 << 16) | 4, 500);
        XCTLEngineHarness engine (*bench.document);
        juce::String errors;
        ASSERT_TRUE (engine.compile (errors)) << errors;
        engine.initialise();
        engine.cycle();
        EXPECT_EQ ((double) engine.output (module, 0), 50.0) << id;
        // Taking the reports also empties the list, so the count at the end of the loop covers the
        // second cycle alone.
        EXPECT_EQ (engine.takeReports(), (Reports { { outKey (id), text (50) } })) << id;

        const int in = module.XgetInputBuffer (0), out = module.XgetOutputBuffer (0);
        // A rewrite would put the same 50 into the output, so the value could not show it.
        // Clearing the valid flag first makes it visible, together with the report.
        engine.valid.set (out, 0);
        // The input was never set, so it is marked as updated while still not valid.
        engine.updated.set (in, 1);
        engine.cycle();
        EXPECT_EQ (engine.isOutputValid (module, 0), id == kSlider) << id;
        EXPECT_EQ (engine.takeReports().size(), id == kSlider ? 1u : 0u) << id;
    }
}

// Puts a script block behind a driver block by hand, then checks its pin names, the storing of
// inputs, the clearing of a script result and the writing of its body.
TEST_F (CTLModules, ScriptBlockNamesItsPinsAndKeepsItsInputs)
{
    auto document = std::unique_ptr<XControlSchematicContainer> (dynamic_cast<XControlSchematicContainer*> (
        XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
    ASSERT_NE (document, nullptr);
    auto* script = dynamic_cast<XCTLULUA___CComponent*> (XBaseObject::XcreateObject (kScript, document.get()));
    ASSERT_NE (script, nullptr);
    script->XsetName ("Script");
    script->XsetOwner (document.get());
    // Two logic, one numeric and one byte-stream input; one logic and two numeric outputs.
    for (const auto& [row, count] : std::vector<std::pair<int, int>> { { 193, 2 }, { 195, 1 }, { 197, 1 }, { 194, 1 }, { 196, 2 } })
        ASSERT_TRUE (script->XsetPropertyValue (row, count + 1));
    document->XaddChild (script);
    // The driver's outputs are listed in the order of the script's inputs, so the loop below can
    // link output i to input i.
    auto* driver = new harnessdetail::HarnessBlock (*document, true, { 17, 17, 18, 19 });
    driver->XsetName ("Driver");
    driver->XsetOwner (document.get());
    document->XaddChild (driver);
    // Each count was stored as one more than wanted: 3, 2 and 2 stand for 2 + 1 + 1 inputs.
    ASSERT_EQ (script->XgetNumberOfInputs(), 4);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE (driver->XgetOutputPoint (i)->XcreateNewOutputLink (driver->XgetComponentID(), i, script->XgetComponentID(), i),
                   nullptr);
    // The stored text holds a backslash followed by r, not a line break.
    script->XsetCurrentValueByKey ((0 << 24) | (255 << 16) | 0, juce::String ("a = 1\\rb = '\\n'"));

    XCTLEngineHarness engine (*document);
    juce::String errors;
    ASSERT_TRUE (engine.compile (errors)) << errors;
    engine.initialise();
    // Numbering runs on across the types and starts again at 1 for the outputs.
    EXPECT_EQ (script->XgetInputPinNames(), juce::StringArray ({ "1_Logic", "2_Logic", "3_Numeric", "4_Binary" }));
    EXPECT_EQ (script->XgetOutputPinNames(), juce::StringArray ({ "1_Logic", "2_Numeric", "3_Numeric" }));
    // The two characters \r become a carriage return, while \n stays as written, so an escape
    // inside a script string survives.
    EXPECT_EQ (script->XgetScript(), "a = 1\rb = '\\n'");
    engine.cycle();
    EXPECT_TRUE (engine.takeReports().empty());

    const auto errorKey = key ("ULUA___C", 9, 255, 1), logKey = key ("ULUA___C", 9, 255, 2);
    // A byte-stream input without a block is skipped: no stored input, no reports.
    script->XsetScriptResult (true, "trace");
    // A plain number on the byte-stream input makes the step stop early, so the error and the log
    // set just before are still there for the next one.
    engine.setInput (*script, 3, 42);
    engine.cycle();
    EXPECT_TRUE (engine.takeReports().empty());
    // Stored inputs are counted per type, so pin 3 is byte-stream input 0.
    EXPECT_EQ (script->XgetBinaryInput (0).getSize(), 0u);

    // Inputs are stored whatever their valid flag; the set error and log are cleared with a report each.
    engine.setInput (*script, 1, true);
    engine.setInput (*script, 2, 2.5);
    engine.setInput (*script, 3, bytes ({ 7, 8 }));
    engine.valid.set (script->XgetInputBuffer (2), 0);
    engine.cycle();
    // These belong to the result set before the skipped step, which shows that the skip did not
    // lose it.
    EXPECT_EQ (engine.takeReports(), (Reports { { errorKey, "0" }, { logKey, "" } }));
    EXPECT_FALSE (script->XgetLogicInput (0));
    EXPECT_TRUE (script->XgetLogicInput (1));
    EXPECT_EQ (script->XgetNumericInput (0), 2.5);
    EXPECT_EQ (script->XgetBinaryInput (0), *bytes ({ 7, 8 }).getBinaryData());
    // Storing inputs does not write the outputs, so they are still not valid.
    for (int i = 0; i < script->XgetNumberOfOutputs(); ++i)
        EXPECT_FALSE (engine.isOutputValid (*script, i));

    // Nothing set: nothing reported, whatever arrives.
    engine.setInput (*script, 0, true);
    engine.cycle();
    EXPECT_TRUE (engine.takeReports().empty());
    // Only the body is written from outside, with channel 255.
    script->XsetControlParameterValue (255, 0, 1, "1");
    script->XsetControlParameterValue (0, 0, 0, "x");
    // A write to another parameter and a write with channel 0 have both been refused by now.
    EXPECT_FALSE (script->XgetProcessRequiredFlag());
    script->XsetControlParameterValue (255, 0, 0, "x\\r\\t");
    EXPECT_TRUE (script->XgetProcessRequiredFlag());
    // A body written at run time is read by the same rule as a stored one: \r is replaced and \t
    // is left alone.
    EXPECT_EQ (script->XgetScript(), "x\r\\t");
}

TEST_F (CTLModules, ScriptBlockWithoutPointsDoesNothing)
{
    XCTLKindCase empty { "script without points", kScript };
    // The new body raises a step although the block has no points; that step and the one after it
    // must pass without outputs or reports.
    empty.steps = { { 0, { write (255, 0, "return") }, {}, {}, {}, {} }, { 0, {}, {}, {}, {}, {} } };
    runAll ({ empty });
}
