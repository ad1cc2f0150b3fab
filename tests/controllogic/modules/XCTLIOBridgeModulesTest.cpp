// The IO-bridge blocks: their range fields, the editor's drop of a panel
// control, and the run time against a recording proxy.
#include "CTLLogicModulesFixture.h"
#include "controllogic/modules/XCTLIOBridgeComponents.h"
#include "definitions/XParameterDefinition.h"
#include "records/XDSPBernowParameterID.h"
#include "core/util/XUtility.h"
#include "support/LogFileCapture.h"
#include "support/fakes/FakeControlComponents.h"
#include "support/fakes/FakeDSPProxies.h"
#include "text/XLocalisedText.h"
#include <atomic>
#include <thread>

using namespace ctlmodules;
using morixtest::fakes::FakeControl;
using morixtest::fakes::FakeDSPProxy;

namespace
{
    // Object ids of the three bridge kinds, which drop() picks from and passes to
    // XBaseObject::XcreateObject. The same numbers key the library rows LIN____C, NIN____C and
    // BIN____C.
    constexpr int kLogic = 800000, kNumeric = 800001, kBinary = 800006;

    // A control as the panels leave it: a range, maybe a parameter definition,
    // a display conversion of raw / 10, and the per-input maximum flag.
    class DroppedControl : public FakeControl
    {
    public:
        // The maximum comes first, so (6, 5, 1) is the range 5 to 6 with step 1. XsetRanges also
        // takes each maximum before its minimum.
        explicit DroppedControl (int max, int min, int step) { putRange (max, min, step); }
        // Parses the attributes into a real XParameterDefinition instead of filling fields by
        // hand, so VT, D_MIN, D_MAX and D_STEP take the same route as in a loaded definition.
        void useDefinition (const char* attributes)
        {
            const auto element = XUtility::XreadXmlText ("<CTL_PARAMETER ID=\"0\" NAME=\"P\" " + juce::String (attributes) + "/>", "test");
            definition = std::make_unique<XParameterDefinition>();
            definition->XloadXML (element.get());
            // The base class holds only the raw pointer while the definition member owns the
            // object. A second call replaces the object, so the cache has to be set again here.
            xdefinitionCache = definition.get();
        }
        void perInputMaximum (bool on) { xinputMax = on; }
        // Gives the control one more parameter id. drop() accepts exactly one, so a test calls
        // this once per control.
        void bindOwnParameter()
        {
            std::unique_ptr<XDSPParameterID> id = std::make_unique<XDSPBernowParameterID>();
            id->XsetModuleName ("MODULE_1");
            XaddDSPParameterID (id);
        }
        // Dividing by 10.0 keeps the fraction: raw 400 shows as 40.0 and raw 5 as 0.5. A bridge
        // that mixed up raw and display values would be off by a factor of ten.
        double XconvertValueToDisplay (int value) override { return value / 10.0; }
        // Stays null until useDefinition runs, which is how a test describes a control without a
        // definition.
        std::unique_ptr<XParameterDefinition> definition;
    };

    // Returns the saved XML as plain text, because the tests check the order of the attributes as
    // well as their values.
    juce::String written (XBaseObject& object)
    {
        juce::MemoryOutputStream out;
        object.XsaveXML (out, false, 0, false);
        return out.toString();
    }

    // The control-logic editor's drop of a single control bound to one parameter.
    XCTLIOModuleComponent* drop (XControlSchematicContainer& document, XControlBaseComponent& control)
    {
        // A control with no parameter, or with several, gives no bridge at all, and nothing has
        // been created yet at this point.
        if (control.XgetNumParameterIDs() != 1)
            return nullptr;
        // Numeric is the fallback kind when neither test below matches.
        int id = kNumeric;
        // The value type is tested before the range, so a byte-stream control becomes a binary
        // bridge whatever its limits are. Otherwise a range of exactly two neighbouring values
        // makes a logic bridge: 6 and 5 qualify as much as 1 and 0. That sum is done in 64 bits
        // because minimum + 1 would overflow an int at 2147483647.
        if (control.XgetBindingKind() == XControlBaseComponent::XKIND_OWN_DSP && control.XgetDefinitionCache() != nullptr
            && control.XgetDefinitionCache()->XgetValueType() == 4)
            id = kBinary;
        else if ((juce::int64) control.XgetParameterMax() == (juce::int64) control.XgetParameterMin() + 1)
            id = kLogic;
        auto* object = XBaseObject::XcreateObject (id, &document);
        auto* bridge = dynamic_cast<XCTLIOModuleComponent*> (object);
        // This also covers a null object, since casting and deleting a null pointer both do
        // nothing.
        if (bridge == nullptr)
        {
            delete object;
            return nullptr;
        }
        bridge->XreConstructIOPointsFromDefinition();
        // The order matters: the parameter is bound only once the control's range has been
        // accepted. If either step fails, the bridge is still placed in the document, but without
        // the description.
        if (bridge->XsetRangesFromControl (&control) && bridge->XbindParameter (control.XgetFirstParameterID()))
        {
            juce::String description;
            control.XgetParameterDescription (description);
            // The description goes into the bridge's own binding, not into the control's parameter
            // id.
            bridge->XgetBinding()->XsetDescriptionName (description);
        }
        bridge->XsetPosition (40, 60);
        // Text 132 is the name that the drop test expects as "Device Element".
        bridge->XsetName (XgetUIText (132));
        bridge->XsetOwner (&document);
        // From here on the bridge belongs with the document, and callers use the returned pointer
        // without deleting it.
        document.XaddChild (bridge);
        return bridge;
    }

    // One bridge in a document of its own, with an engine compiled over it. The engine is built on
    // the bench's document, so it is declared after the bench and destroyed before it.
    struct BridgeBench
    {
        XCTLKindBench bench;
        std::unique_ptr<XCTLEngineHarness> engine;
        // Borrowed from the bench's module, and null until build has run.
        XCTLIOModuleComponent* bridge = nullptr;

        // Builds the document, compiles it, attaches the proxy and then initialises, in that
        // order. It leaves the ranges alone, so a test that needs real ones calls XsetRanges
        // afterwards and before its first cycle. The proxy may be null, and is declared before the
        // bench so that it outlives it.
        bool build (int id, FakeDSPProxy* proxy)
        {
            if (! bench.build (id, -1, -1))
                return false;
            bridge = dynamic_cast<XCTLIOModuleComponent*> (bench.module);
            engine = std::make_unique<XCTLEngineHarness> (*bench.document);
            juce::String errors;
            // The compile errors are dropped here, and the caller only sees false.
            if (bridge == nullptr || ! engine->compile (errors))
                return false;
            bridge->XsetParameterProxy (proxy);
            engine->initialise();
            return true;
        }
    };

    // Lists what the bridge handed to the proxy, oldest first, and fails the test if a value was
    // sent with the force flag.
    std::vector<juce::var> handed (const FakeDSPProxy& proxy)
    {
        std::vector<juce::var> values;
        for (const auto& h : proxy.handedValues())
        {
            EXPECT_FALSE (h.force);
            values.push_back (h.value);
        }
        return values;
    }
}

TEST_F (CTLModules, BridgesWriteTheirRangesInOrderAndReadThemWithDefaults)
{
    auto document = std::unique_ptr<XControlSchematicContainer> (dynamic_cast<XControlSchematicContainer*> (
        XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
    // Declared after the document it was created in, so it is destroyed first.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kNumeric, document.get()));
    auto* bridge = dynamic_cast<XCTLNumericIOModuleComponent*> (object.get());
    ASSERT_NE (bridge, nullptr);
    const auto fresh = written (*bridge);
    // The unset values are written so that they read back unchanged.
    EXPECT_NE (fresh.indexOf (" UI_MAX=\"2147483647\" UI_MIN=\"-2147483647\" UI_STEP=\"2147483647\""
                              " DSP_MAX=\"2147483647\" DSP_MIN=\"-2147483647\""),
               -1)
        << fresh;
    // The range fields follow the attributes that hold COMPILED_ID, a matter of order that only
    // the text can show.
    EXPECT_LT (fresh.indexOf ("COMPILED_ID"), fresh.indexOf ("UI_MAX"));
    {
        // A full round trip: the fresh text is loaded into a second object, which must end up with
        // the same unset limits.
        auto freshElement = XUtility::XreadXmlText (fresh, "test");
        ASSERT_NE (freshElement, nullptr);
        std::unique_ptr<XBaseObject> again (XBaseObject::XcreateObject (kNumeric, document.get()));
        auto* reloaded = dynamic_cast<XCTLNumericIOModuleComponent*> (again.get());
        ASSERT_TRUE (reloaded->XloadXML (*freshElement));
        EXPECT_EQ (reloaded->XgetUIMax(), 2147483647.0);
        EXPECT_EQ (reloaded->XgetUIMin(), -2147483647.0);
    }

    // Five different values, so that swapped fields show up. In the text below, the whole number
    // -3.0 is written as "-3" while 12.5 and 0.5 keep their fraction.
    bridge->XsetRanges (12.5, -3.0, 0.5, 0, -1000);
    const auto text = written (*bridge);
    EXPECT_NE (text.indexOf (" UI_MAX=\"12.5\" UI_MIN=\"-3\" UI_STEP=\"0.5\" DSP_MAX=\"0\" DSP_MIN=\"-1000\""), -1) << text;
    auto element = XUtility::XreadXmlText (text, "test");
    ASSERT_NE (element, nullptr);
    std::unique_ptr<XBaseObject> loadedObject (XBaseObject::XcreateObject (kNumeric, document.get()));
    auto* loaded = dynamic_cast<XCTLNumericIOModuleComponent*> (loadedObject.get());
    ASSERT_TRUE (loaded->XloadXML (*element));
    EXPECT_EQ (loaded->XgetUIMax(), 12.5);
    EXPECT_EQ (loaded->XgetUIMin(), -3.0);
    EXPECT_EQ (loaded->XgetUIStep(), 0.5);
    EXPECT_EQ (loaded->XgetDSPMax(), 0);
    EXPECT_EQ (loaded->XgetDSPMin(), -1000);

    // The same object is loaded again while it still holds 12.5, -3 and the rest. Missing
    // attributes must therefore reset the fields to the unset values, not leave the old ones
    // standing.
    for (const char* name : { "UI_MAX", "UI_MIN", "UI_STEP", "DSP_MAX", "DSP_MIN" })
        element->removeAttribute (name);
    ASSERT_TRUE (loaded->XloadXML (*element));
    EXPECT_EQ (loaded->XgetUIMax(), 2147483647.0);
    EXPECT_EQ (loaded->XgetUIMin(), -2147483647.0);
    EXPECT_EQ (loaded->XgetUIStep(), 2147483647.0);
    EXPECT_EQ (loaded->XgetDSPMax(), 2147483647);
    EXPECT_EQ (loaded->XgetDSPMin(), -2147483647);

    // A clone copies the ranges; one into another class logs and copies none.
    std::unique_ptr<XBaseObject> copyObject (XBaseObject::XcreateObject (kLogic, document.get()));
    auto* copy = dynamic_cast<XCTLIOModuleComponent*> (copyObject.get());
    // The source is numeric and the target logic, so cloning ranges works across bridge kinds and
    // not only within one.
    bridge->XobjectClone (copy, true);
    EXPECT_EQ (copy->XgetUIMax(), 12.5);
    EXPECT_EQ (copy->XgetDSPMin(), -1000);
    // 800100 is the AND gate, an object that is no IO bridge. The log capture has to exist before
    // the clone call in order to catch the error line.
    std::unique_ptr<XBaseObject> gate (XBaseObject::XcreateObject (800100, document.get()));
    morixtest::LogFileCapture log;
    bridge->XobjectClone (gate.get(), true);
    const auto lines = log.levelAndTextLines (true);
    EXPECT_NE (std::find (lines.begin(), lines.end(), "ERROR|XCTLIOModuleComponent::XobjectClone: Invalid object type!"),
               lines.end());
}

TEST_F (CTLModules, BridgesTakeTheControlsRangeByKind)
{
    XCTLLogicIOModuleComponent logic;
    logic.XobjectInitialize();
    XCTLNumericIOModuleComponent numeric;
    numeric.XobjectInitialize();
    XCTLBinaryIOModuleComponent binary;
    binary.XobjectInitialize();
    // A null control is refused by all three kinds, even by the binary bridge, which accepts any
    // real control further down.
    EXPECT_FALSE (logic.XsetRangesFromControl (nullptr));
    EXPECT_FALSE (numeric.XsetRangesFromControl (nullptr));
    EXPECT_FALSE (binary.XsetRangesFromControl (nullptr));
    EXPECT_FALSE (logic.XisControlCompatible (nullptr));
    EXPECT_FALSE (binary.XisControlCompatible (nullptr));

    // Without a definition: the control's own range.
    DroppedControl plain (1, 0, 1);
    EXPECT_TRUE (logic.XisControlCompatible (&plain));
    // The control's display conversion is not applied without a definition: the maximum 1 arrives
    // as 1.0, where raw / 10 would give 0.1.
    ASSERT_TRUE (logic.XsetRangesFromControl (&plain));
    EXPECT_EQ (logic.XgetUIMax(), 1.0);
    EXPECT_EQ (logic.XgetUIMin(), 0.0);
    EXPECT_EQ (logic.XgetUIStep(), 1.0);
    EXPECT_EQ (logic.XgetDSPMax(), 1);
    EXPECT_EQ (logic.XgetDSPMin(), 0);

    // A three-value range is refused and leaves the logic bridge as it was.
    DroppedControl three (2, 0, 1);
    // 2 is not 0 + 1, so the range has no two-state reading. The device maximum must still be the
    // 1 taken from the previous control.
    EXPECT_FALSE (logic.XisControlCompatible (&three));
    EXPECT_FALSE (logic.XsetRangesFromControl (&three));
    EXPECT_EQ (logic.XgetDSPMax(), 1);
    EXPECT_TRUE (numeric.XisControlCompatible (&three));

    // With a definition: MAX and MIN within D_MAX / D_MIN, the step unless unset or finer.
    struct Case
    {
        int max, min, step;
        bool perInput;
        double uiMax, uiMin, uiStep;
        int dspMax, dspMin;
    };
    // The first row traced: 500 is cut to D_MAX 400 and shown as 40.0, -500 is raised to -200 and
    // shown as -20.0, and step 20 is coarser than 10, so it stays and shows as 2.0. The device
    // limits come from the definition, not from the control: in the second row the display maximum
    // is 30.0 while the device maximum remains 400. In the last row the device maximum is 30,
    // which is 300 / 10.
    const Case cases[] = {
        { 500, -500, 20, false, 40.0, -20.0, 2.0, 400, -200 },
        { 300, -100, 5, false, 30.0, -10.0, 1.0, 400, -200 },        // finer step: D_STEP
        { 300, -100, 2147483647, false, 30.0, -10.0, 1.0, 400, -200 },   // unset step: D_STEP
        { 300, -100, 20, true, 30.0, -10.0, 2.0, 30, -200 },        // per-input maximum: the display maximum
    };
    for (const auto& c : cases)
    {
        DroppedControl control (c.max, c.min, c.step);
        control.useDefinition ("VT=\"0\" D_MIN=\"-200\" D_MAX=\"400\" D_STEP=\"10\" DEFAULT=\"0\"");
        control.perInputMaximum (c.perInput);
        // One bridge serves all the rows, so each call has to overwrite the five values left by
        // the row before.
        ASSERT_TRUE (numeric.XsetRangesFromControl (&control));
        EXPECT_EQ (numeric.XgetUIMax(), c.uiMax) << c.max;
        EXPECT_EQ (numeric.XgetUIMin(), c.uiMin) << c.min;
        EXPECT_EQ (numeric.XgetUIStep(), c.uiStep) << c.step;
        EXPECT_EQ (numeric.XgetDSPMax(), c.dspMax);
        EXPECT_EQ (numeric.XgetDSPMin(), c.dspMin);
    }

    // The byte-stream bridge takes any control and sets nothing.
    DroppedControl bytesControl (9, 3, 1);
    EXPECT_TRUE (binary.XisControlCompatible (&bytesControl));
    EXPECT_TRUE (binary.XsetRangesFromControl (&bytesControl));
    // The limits 9 and 3 are ignored and the fields keep their unset values.
    EXPECT_EQ (binary.XgetDSPMax(), 2147483647);
    EXPECT_EQ (binary.XgetUIMin(), -2147483647.0);
}

TEST_F (CTLModules, DroppedControlsBecomeBoundBridgesOfTheirKind)
{
    auto document = std::unique_ptr<XControlSchematicContainer> (dynamic_cast<XControlSchematicContainer*> (
        XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
    struct Case
    {
        const char* definition;   // null: none
        int max, min;
        int expectedId;
        bool bound;
    };
    // The first row has type 4 and goes binary in spite of its range 0 to 100. The row 6, 5 shows
    // that a logic bridge needs neighbouring limits, not 0 and 1, and that no definition is
    // required.
    const Case cases[] = {
        { "VT=\"4\" DEFAULT=\"\"", 100, 0, kBinary, true },
        { "VT=\"1\" D_MIN=\"0\" D_MAX=\"1\" D_STEP=\"1\"", 1, 0, kLogic, true },
        { "VT=\"0\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\"", 100, 0, kNumeric, true },
        { nullptr, 6, 5, kLogic, true },
        { nullptr, 8, 0, kNumeric, true },
    };
    for (const auto& c : cases)
    {
        DroppedControl control (c.max, c.min, 1);
        if (c.definition != nullptr)
            control.useDefinition (c.definition);
        control.bindOwnParameter();
        auto* bridge = drop (*document, control);
        // Stops the test here, because the checks below dereference the bridge.
        ASSERT_NE (bridge, nullptr);
        EXPECT_EQ (bridge->XgetObjectID(), c.expectedId);
        EXPECT_EQ (bridge->XgetName(), "Device Element");
        ASSERT_TRUE (bridge->XhasBinding());
        // The binding must be a separate object: the control is destroyed at the end of each round
        // while the bridge stays in the document.
        EXPECT_NE (bridge->XgetBinding(), control.XgetFirstParameterID());
        EXPECT_EQ (bridge->XgetBinding()->XgetModuleName(), "MODULE_1");
        juce::String description;
        control.XgetParameterDescription (description);
        EXPECT_EQ (bridge->XgetBindingName(), description);
        // The document can find the bridge by its component id, so XaddChild really registered it.
        EXPECT_EQ (document->XgetChildByCompID (bridge->XgetComponentID()), bridge);
        if (c.expectedId == kLogic)
            EXPECT_EQ (bridge->XgetDSPMax() - bridge->XgetDSPMin(), 1);
    }
    // A control with no parameter makes no bridge.
    DroppedControl unbound (1, 0, 1);
    EXPECT_EQ (drop (*document, unbound), nullptr);
}

TEST_F (CTLModules, LogicBridgeReadsAnythingButMinimumAsTrue)
{
    // 7 lies outside the range 0 to 1 set below, yet it must read as true because it differs from
    // the minimum.
    FakeDSPProxy proxy (7);
    proxy.setOnlineAndReady (true, true);
    BridgeBench b;
    ASSERT_TRUE (b.build (kLogic, &proxy));
    b.bridge->XsetRanges (1, 0, 1, 1, 0);
    auto& engine = *b.engine;
    const auto stateKey = key ("LIN____C", 9, 255, 0);

    // No input has been set, so this cycle only reads. The 7 becomes true, is reported once as
    // "1", and is written back to the device as the maximum, 1.
    engine.cycle();
    EXPECT_TRUE ((bool) engine.output (*b.bridge, 0));
    EXPECT_EQ (engine.takeReports(), (Reports { { stateKey, "1" } }));
    EXPECT_EQ (handed (proxy), (std::vector<juce::var> { 1 }));

    // An input false: written as DSP_MIN, then read back false without a second report.
    proxy.clearRecords();
    engine.setInput (*b.bridge, 0, false);
    engine.cycle();
    EXPECT_FALSE ((bool) engine.output (*b.bridge, 0));
    EXPECT_EQ (engine.takeReports(), (Reports { { stateKey, "0" } }));
    // Two zeros: the first is the input written as the minimum, the second is the read part
    // writing back what it just read.
    EXPECT_EQ (handed (proxy), (std::vector<juce::var> { 0, 0 }));
}

TEST_F (CTLModules, NumericBridgeMapsDisplayUnitsOntoDeviceValues)
{
    FakeDSPProxy proxy (-500);
    proxy.setOnlineAndReady (true, true);
    BridgeBench b;
    ASSERT_TRUE (b.build (kNumeric, &proxy));
    // 0 to 100 on display covers -1000 to 0 on the device, so one display unit is ten device
    // units, offset by -1000.
    b.bridge->XsetRanges (100, 0, 1, 0, -1000);
    auto& engine = *b.engine;
    const auto valueKey = key ("NIN____C", 9, 255, 0);

    engine.cycle();
    // -500 is 500 above the minimum of a span of 1000, which is half, so the display value is
    // 50.0.
    EXPECT_EQ ((double) engine.output (*b.bridge, 0), 50.0);
    // The expected text is made with juce::String so that the comparison doesn't depend on how a
    // double is formatted.
    EXPECT_EQ (engine.takeReports(), (Reports { { valueKey, juce::String (50.0).toStdString() } }));

    proxy.clearRecords();
    engine.setInput (*b.bridge, 0, 25.0);
    engine.cycle();
    EXPECT_EQ ((double) engine.output (*b.bridge, 0), 25.0);
    EXPECT_EQ (engine.takeReports(), (Reports { { valueKey, juce::String (25.0).toStdString() } }));
    ASSERT_FALSE (handed (proxy).empty());
    // 25 of 100 is a quarter: -1000 + 0.25 * 1000 = -750. Only the first handed value is checked,
    // which is the one written from the input.
    EXPECT_EQ ((int) handed (proxy).front(), -750);

    // The same input again: written to the device again, no report.
    proxy.clearRecords();
    engine.setInput (*b.bridge, 0, 25.0);
    engine.cycle();
    EXPECT_TRUE (engine.takeReports().empty());
    ASSERT_FALSE (handed (proxy).empty());
    EXPECT_EQ ((int) handed (proxy).front(), -750);
}

TEST_F (CTLModules, NumericBridgeComputesWideRangesWithoutOverflowAndNeverDividesByZero)
{
    // The unset ranges span 2^32 - 2: an input of 0 is the device value 0.
    FakeDSPProxy wide { juce::var() };
    // Online but not ready: the input is still written, and the exact lists below show that
    // nothing else is sent.
    wide.setOnlineAndReady (true, false);
    BridgeBench b;
    // The ranges are left unset on purpose. Their span, 2147483647 - (-2147483647) = 4294967294,
    // doesn't fit in an int, so the mapping has to compute it in a wider type.
    ASSERT_TRUE (b.build (kNumeric, &wide));
    b.engine->setInput (*b.bridge, 0, 0.0);
    b.engine->cycle();
    EXPECT_EQ (handed (wide), (std::vector<juce::var> { 0 }));
    wide.clearRecords();
    // The other end of the range: the display maximum must land exactly on the device maximum.
    b.engine->setInput (*b.bridge, 0, 2147483647.0);
    b.engine->cycle();
    EXPECT_EQ (handed (wide), (std::vector<juce::var> { 2147483647 }));

    // An empty display span or device range: the state stays and nothing is sent.
    for (const auto& [uiMax, dspMax] : std::vector<std::pair<double, int>> { { 5.0, 10 }, { 10.0, 5 } })
    {
        FakeDSPProxy proxy (7);
        proxy.setOnlineAndReady (true, true);
        BridgeBench flat;
        ASSERT_TRUE (flat.build (kNumeric, &proxy));
        // The first pair gives a display range of 5 to 5 with a device range of 5 to 10, the
        // second pair the reverse. Mapping divides by one span when writing and by the other when
        // reading, so each has to be tested as zero.
        flat.bridge->XsetRanges (uiMax, 5.0, 1.0, dspMax, 5);
        flat.engine->setInput (*flat.bridge, 0, 8.0);
        flat.engine->cycle();
        EXPECT_TRUE (proxy.handedValues().empty()) << uiMax;
        EXPECT_TRUE (flat.engine->takeReports().empty()) << uiMax;
        // With nothing mapped in either direction the output never becomes valid, and the state
        // remains at its starting 0.0.
        EXPECT_FALSE (flat.engine->isOutputValid (*flat.bridge, 0)) << uiMax;
        EXPECT_EQ (dynamic_cast<XCTLNumericIOModuleComponent*> (flat.bridge)->XgetState(), 0.0);
    }
}

TEST_F (CTLModules, BinaryBridgeReportsOnlyNewBytes)
{
    FakeDSPProxy proxy (bytes ({ 1, 2 }));
    proxy.setOnlineAndReady (true, true);
    BridgeBench b;
    ASSERT_TRUE (b.build (kBinary, &proxy));
    auto& engine = *b.engine;
    const auto streamKey = key ("BIN____C", 9, 255, 0);

    // The bytes 1 and 2 are read from the proxy and reported as the hex text "0102". The second
    // cycle finds the same bytes and stays silent. Unlike the logic bridge, reading here writes
    // nothing back.
    engine.cycle();
    EXPECT_EQ (engine.takeReports(), (Reports { { streamKey, "0102" } }));
    engine.cycle();
    EXPECT_TRUE (engine.takeReports().empty());
    EXPECT_TRUE (proxy.handedValues().empty());

    // Every updated input is forwarded and sent, equal or not.
    for (int round = 0; round < 2; ++round)
    {
        proxy.clearRecords();
        // The second round sends the same byte again and must give the same report and the same
        // single write, so the comparison with the old state applies to reading only.
        engine.setInput (*b.bridge, 0, bytes ({ 0xab }));
        engine.cycle();
        EXPECT_EQ (engine.takeReports(), (Reports { { streamKey, "ab" } })) << round;
        EXPECT_TRUE (sameValue (engine.output (*b.bridge, 0), bytes ({ 0xab })));
        ASSERT_EQ (proxy.handedValues().size(), 1u);
        EXPECT_TRUE (sameValue (proxy.handedValues()[0].value, bytes ({ 0xab })));
    }
    // A number at the input is no byte block.
    proxy.clearRecords();
    // The number is ignored, not converted to bytes, and the block held from the last round is
    // neither sent nor reported again.
    engine.setInput (*b.bridge, 0, 3);
    engine.cycle();
    EXPECT_TRUE (engine.takeReports().empty());
    EXPECT_TRUE (proxy.handedValues().empty());
}

TEST_F (CTLModules, BridgesSkipOfflineProxiesAndUnlinkedInputs)
{
    // Offline: the input still becomes the state, nothing is sent, nothing read.
    FakeDSPProxy offline (1);
    offline.setOnlineAndReady (false, false);
    BridgeBench b;
    ASSERT_TRUE (b.build (kLogic, &offline));
    b.bridge->XsetRanges (1, 0, 1, 1, 0);
    b.engine->setInput (*b.bridge, 0, true);
    b.engine->cycle();
    EXPECT_EQ (b.engine->takeReports(), (Reports { { key ("LIN____C", 9, 255, 0), "1" } }));
    EXPECT_TRUE (offline.handedValues().empty());

    // No proxy: nothing at all.
    BridgeBench none;
    // With a null proxy even the input is ignored, whereas the offline proxy above still let it
    // become the state.
    ASSERT_TRUE (none.build (kLogic, nullptr));
    none.engine->setInput (*none.bridge, 0, true);
    none.engine->cycle();
    EXPECT_TRUE (none.engine->takeReports().empty());
    EXPECT_FALSE (none.engine->isOutputValid (*none.bridge, 0));

    // An unlinked input (buffer 0) never writes; the read part still runs.
    auto document = std::unique_ptr<XControlSchematicContainer> (dynamic_cast<XControlSchematicContainer*> (
        XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
    // Assembled by hand and not through BridgeBench, so that the input stays unlinked, which the
    // check for buffer 0 below confirms.
    auto* bridge = dynamic_cast<XCTLLogicIOModuleComponent*> (XBaseObject::XcreateObject (kLogic, document.get()));
    ASSERT_NE (bridge, nullptr);
    bridge->XreConstructIOPointsFromDefinition();
    bridge->XsetOwner (document.get());
    document->XaddChild (bridge);
    XCTLEngineHarness engine (*document);
    juce::String errors;
    ASSERT_TRUE (engine.compile (errors)) << errors;
    ASSERT_EQ (bridge->XgetInputBuffer (0), 0);
    FakeDSPProxy proxy (0);
    proxy.setOnlineAndReady (true, true);
    bridge->XsetRanges (1, 0, 1, 1, 0);
    bridge->XsetParameterProxy (&proxy);
    engine.initialise();
    // Puts true where an unlinked input points. A bridge that took buffer 0 for real input would
    // turn its state true and hand over a 1.
    engine.setBuffer (0, true);
    engine.cycle();
    EXPECT_FALSE (bridge->XgetState());
    EXPECT_EQ (handed (proxy), (std::vector<juce::var> { 0 }));   // the read's write-back only
}

TEST_F (CTLModules, BridgeReadsTheProxyValueUnderItsLockWhileTheDeviceChangesIt)
{
    FakeDSPProxy proxy (0);
    proxy.setOnlineAndReady (true, true);
    BridgeBench b;
    ASSERT_TRUE (b.build (kNumeric, &proxy));
    // One display unit is ten device units here, so the inputs 0 to 99 are written as 0 to 990.
    b.bridge->XsetRanges (100, 0, 1, 1000, 0);
    std::atomic<bool> stop { false };
    // Plays the device: it changes the value in steps of 7, wrapping at 1000, while the test
    // thread runs the engine. No ASSERT may stand between here and the join, as it would leave the
    // function with the thread still joinable, which ends the program.
    std::thread device ([&]
    {
        for (int i = 0; ! stop.load(); i = (i + 7) % 1000)
            proxy.setValue (i);
    });
    for (int i = 0; i < 300; ++i)
    {
        b.engine->setInput (*b.bridge, 0, (double) (i % 100));
        b.engine->cycle();
        b.engine->takeReports();
    }
    stop = true;
    // The thread must have finished before the proxy it writes to goes out of scope.
    device.join();
    const double state = dynamic_cast<XCTLNumericIOModuleComponent*> (b.bridge)->XgetState();
    // The last value depends on timing, so only its range can be checked. The device never goes
    // above 999, which maps to 99.9, hence the strict upper limit.
    EXPECT_TRUE (state >= 0.0 && state < 100.0) << state;
}
