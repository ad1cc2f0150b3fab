// The control-logic block frame: the element, the binding children, clone,
// binding operations, the kind bit and tags, the buffer operations and the
// user-defined point counts.
#include "CTLFrameFixture.h"
#include "core/util/XUtilityXml.h"
#include "model/XCompilableIO.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDeviceGenericParameterID.h"
#include "records/XPropertyList.h"
#include "records/XScopedIOBufferIDAllocators.h"

using namespace ctltest;

namespace
{
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        return XUtility::XreadXmlText (text, "test");
    }

    const char* const bernow = R"(<DSP_CONTROL DSP_TYPE="1" DESC_NAME="dsp"/>)";
    const char* const thirdParty = R"(<THIRD_PARTY_CONTROL IP="10.0.0.9" PORT="4000" DESC_NAME="third"/>)";
    const char* const olderThirdParty = R"(<3RD_PARTY_CONTROL IP="10.0.0.8" PORT="4001" DESC_NAME="older"/>)";
    // The four children carry different DESC_NAME values, so the name of the resulting binding
    // tells which child was used, even between the two third-party tags.
    const char* const generic = R"(<GENERIC_CONTROL IP="10.0.0.7" DEVICE_PERM_ID="3" PROTOCOL="2000005" DESC_NAME="gen"/>)";
}

// Covers a block no compile has touched. Both ids are still written, as zero, while buffer
// attributes are left out as long as the buffers are zero.
TEST_F (CTLFixture, NewBlockWritesItsElementWithCompiledAndDynamicIdsAndNoBuffers)
{
    auto* m = add (800100, "A");
    ASSERT_NE (m, nullptr);
    EXPECT_EQ (m->XgetObjectKindBits() & 256, 256);
    const auto text = written (*m);
    EXPECT_TRUE (text.startsWith ("\n<COMPONENT ")) << text;
    EXPECT_TRUE (text.endsWith ("\n</COMPONENT>")) << text;
    // The closing bracket is part of the searched text, which proves that no attribute follows
    // DYNAMIC_ID.
    EXPECT_TRUE (text.contains (" DSP_TYPE=\"1\" COMPILED_ID=\"0\" DYNAMIC_ID=\"0\">")) << text;
    EXPECT_FALSE (text.contains ("IN_BUF_")) << text;
    EXPECT_FALSE (text.contains ("OUT_BUF_")) << text;
    // The points carry the control-logic tags.
    EXPECT_TRUE (text.contains ("\n<CL_IN")) << text;
    EXPECT_TRUE (text.contains ("\n<CL_OUT")) << text;
    EXPECT_EQ (m->XgetProcessorType (4), 1);
    EXPECT_EQ (m->XgetModuleDefinitionName(), "AND____C");

    // Numeric and byte-stream points carry their own tags.
    const auto numeric = written (*add (800101, "N"));
    EXPECT_TRUE (numeric.contains ("\n<CN_IN") && numeric.contains ("\n<CN_OUT")) << numeric;
    EXPECT_TRUE (written (*add (800005, "B")).contains ("\n<CB_IN"));
}

// Takes B through a compile, a save and a load, and ends by comparing the saved text of the copy
// with the saved text of B.
TEST_F (CTLFixture, CompiledBlockWritesOnlyNonZeroBuffersAndReadsThemBack)
{
    auto* a = add (800100, "A");
    auto* b = add (800100, "B");
    ASSERT_TRUE (link (a, 0, b, 1));
    int code = 0;
    juce::String errors;
    ASSERT_TRUE (doc().XcheckControlSchematic (code, errors)) << errors;
    XUniqueDorvanAudioIOBufferID audio (0);
    XUniqueDorvanLogicIOBufferID logic (0);
    // The compile draws its buffer ids from whichever allocators are current, so this scope must
    // be open before the call. Starting at 0, the logic allocator keeps 0 for open inputs and 1
    // for open outputs, and the first linked output gets 2.
    XScopedIOBufferIDAllocators current (&audio, &logic);
    juce::Array<XCTLCompilableComponent*> order;
    ASSERT_TRUE (doc().XassignCompiledSchematic ({}, {}, order, code, errors));

    const auto textB = written (*b);
    // B's input 0 is open (0, not written), input 1 is A's output (2), its output open (1).
    EXPECT_TRUE (textB.contains (" COMPILED_ID=\"0\" DYNAMIC_ID=\"1\" IN_BUF_1=\"2\" OUT_BUF_0=\"1\">")) << textB;
    // Both inputs of A are open and hold 0, so no IN_BUF attribute appears between the dynamic id
    // and the output buffer.
    EXPECT_TRUE (written (*a).contains (" DYNAMIC_ID=\"0\" OUT_BUF_0=\"2\">"));

    auto element = parse (textB);
    ASSERT_NE (element, nullptr);
    // The copy is created with the document but not added as a child, so the pointer here owns it.
    std::unique_ptr<XCTLCompilableComponent> copy (
        dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (800100, &doc())));
    ASSERT_TRUE (copy->XloadXML (*element));
    EXPECT_EQ (copy->XgetDynamicID(), 1);
    EXPECT_EQ (copy->XgetInputBuffer (0), 0);
    EXPECT_EQ (copy->XgetInputBuffer (1), 2);
    EXPECT_EQ (copy->XgetOutputBuffer (0), 1);
    // Equal text means that loading lost nothing that saving B writes, including the ids and
    // buffers assigned by the compile.
    EXPECT_EQ (written (*copy), textB);
}

// With two inputs and one output the indices in range are IN_BUF_0, IN_BUF_1 and OUT_BUF_0.
// IN_BUF_2 and OUT_BUF_1 lie one past their counts, and IN_BUF_64 is past both the count and the
// table of 64. The getters answer 0 for each of these instead of the value in the text.
TEST_F (CTLFixture, BufferAttributesAreReadOnlyBelowSixtyFourAndTheCounts)
{
    auto element = parse (R"(<COMPONENT DEF_ID="800100" NUM_IN_IO="2" NUM_OUT_IO="1" IN_BUF_1="9" IN_BUF_2="8" OUT_BUF_0="7" OUT_BUF_1="6" IN_BUF_64="5"/>)");
    std::unique_ptr<XCTLCompilableComponent> m (dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (800100, &doc())));
    ASSERT_TRUE (m->XloadXMLAttribute (*element));
    EXPECT_EQ (m->XgetInputBuffer (1), 9);
    EXPECT_EQ (m->XgetInputBuffer (2), 0);
    EXPECT_EQ (m->XgetOutputBuffer (0), 7);
    EXPECT_EQ (m->XgetOutputBuffer (1), 0);
    EXPECT_EQ (m->XgetInputBuffer (64), 0);
}

// The order that counts is the loader's, not that of the text. The generic child replaces the
// bernow one whether it is written before or after it, and the older third-party tag replaces the
// new one although it is written first. Each case names the class and the DESC_NAME of the
// expected winner.
TEST_F (CTLFixture, BindingChildrenAreReadInTheirOrderAndTheLastWins)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> children;
        const char* expectedKind;
        const char* expectedName;
    };
    const Case cases[] = {
        { "dsp only", { bernow }, "bernow", "dsp" },
        { "dsp then generic", { bernow, generic }, "generic", "gen" },
        { "generic written first still wins", { generic, bernow }, "generic", "gen" },
        { "third party over dsp", { thirdParty, bernow }, "third", "third" },
        { "older third party after the new tag", { olderThirdParty, thirdParty }, "third", "older" },
    };
    for (const auto& c : cases)
    {
        juce::String text = "<COMPONENT DEF_ID=\"800005\">";
        for (auto* child : c.children)
            text << child;
        text << "</COMPONENT>";
        auto element = parse (text);
        std::unique_ptr<XCTLCompilableComponent> m (dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (800005, &doc())));
        ASSERT_TRUE (m->XloadXML (*element)) << c.name;
        auto* binding = m->XgetBinding();
        ASSERT_NE (binding, nullptr) << c.name;
        // Finds the class of the binding by trial casts. A binding of another class becomes
        // "none", so it shows up as a failed comparison with the case name.
        const juce::String kind = dynamic_cast<XDSPGenericParameterID*> (binding) != nullptr       ? "generic"
                                  : dynamic_cast<XDSP3rdPartyParameterID*> (binding) != nullptr   ? "third"
                                  : dynamic_cast<XDSPBernowParameterID*> (binding) != nullptr      ? "bernow"
                                                                                                  : "none";
        EXPECT_EQ (kind, c.expectedKind) << c.name;
        EXPECT_EQ (m->XgetBindingName(), c.expectedName) << c.name;
    }
}

// Cloning has two outcomes: a bound source gives the target a binding of its own, and an unbound
// source leaves the target's binding alone. A target of the wrong class gets only a log line.
TEST_F (CTLFixture, CloneCopiesABoundSourcesBindingAndKeepsTheTargetsOtherwise)
{
    auto* bound = add (800005, "Bound");
    auto* unbound = add (800005, "Unbound");
    XDSPGenericParameterID id;
    id.XsetDescriptionName ("gen");
    id.XsetProtocolID (2000001);
    ASSERT_TRUE (bound->XbindParameter (&id));

    std::unique_ptr<XCTLCompilableComponent> fresh (dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (800005, &doc())));
    bound->XobjectClone (fresh.get(), true);
    ASSERT_NE (fresh->XgetBinding(), nullptr);
    // The pointers must differ, since source and clone are separate objects with separate
    // lifetimes and a shared binding would tie them together.
    EXPECT_NE (fresh->XgetBinding(), bound->XgetBinding());
    auto* copied = dynamic_cast<XDSPGenericParameterID*> (fresh->XgetBinding());
    ASSERT_NE (copied, nullptr);
    EXPECT_EQ (copied->XgetProtocolID(), 2000001);

    // An unbound source leaves the target's own binding.
    auto* kept = fresh->XgetBinding();
    unbound->XobjectClone (fresh.get(), true);
    // Comparing the pointer shows that the same object was kept, not merely an equal one.
    EXPECT_EQ (fresh->XgetBinding(), kept);

    morixtest::LogFileCapture log;
    // This class is no control-logic block, so the clone has nowhere to put a binding and reports
    // the type error.
    XCompilableComponent other;
    bound->XobjectClone (&other, true);
    const auto lines = log.levelAndTextLines (true);
    EXPECT_NE (std::find (lines.begin(), lines.end(), "ERROR|XCTLModuleComponent::XobjectClone: Invalid object type!"), lines.end());
}

// A bind is refused for null, for a plain parameter id that is none of the binding kinds, and for
// a block that is already bound. The first two must leave the modified flag down as well.
TEST_F (CTLFixture, BindParameterRefusesASecondBindingAndForeignKinds)
{
    auto* m = add (800005, "M");
    // Clears flags left from building the document, so the checks below see only what the bind
    // calls do.
    doc().XsetModifiedRecursive (false);
    XDSPParameterID plain;
    EXPECT_FALSE (m->XbindParameter (&plain));
    EXPECT_FALSE (m->XbindParameter (nullptr));
    EXPECT_FALSE (m->XhasBinding());
    EXPECT_FALSE (m->XisModified());

    XDSPBernowParameterID first;
    first.XsetDescriptionName ("first");
    ASSERT_TRUE (m->XbindParameter (&first));
    EXPECT_TRUE (m->XisModified());
    XDSP3rdPartyParameterID second;
    // The second id is of another kind than the first and is still refused: a bound block keeps
    // what it has, and binding does not replace.
    EXPECT_FALSE (m->XbindParameter (&second));
    EXPECT_EQ (m->XgetBindingName(), "first");
    // The block holds its own copy. The argument is a local of this test, so keeping its address
    // would leave a dangling pointer.
    EXPECT_NE (m->XgetBinding(), &first);
}

// Looks up the binding's permanent device number, here 3, in both maps: the first supplies the
// target id and the second the store of device values.
TEST_F (CTLFixture, UpdateBindingDeviceTakesTheMappedIdAndGenericStore)
{
    auto* m = add (800005, "M");
    XDSPGenericParameterID id;
    id.XsetDevicePermID (3);
    ASSERT_TRUE (m->XbindParameter (&id));
    XDeviceGenericParameterID store;
    store.XaddStringValue ("from the device");
    m->XupdateBindingDevice ({ { 3, 0x0F000000C0A80105ull } }, { { 3, &store } });
    auto* bound = dynamic_cast<XDSPGenericParameterID*> (m->XgetBinding());
    // The low 32 bits of the mapped id are the address, one byte for each part: 0xC0 gives 192,
    // 0xA8 gives 168, 0x01 gives 1 and 0x05 gives 5.
    EXPECT_EQ (bound->XgetIPAddress(), "192.168.1.5");
    juce::String text;
    ASSERT_TRUE (bound->XgetDeviceValues().XgetStringValue (0, text));
    EXPECT_EQ (text, "from the device");

    // A device number the map does not know: id 0.
    m->XupdateBindingDevice ({ { 4, 0x0F000000C0A80106ull } }, {});
    EXPECT_EQ (bound->XgetIPAddress(), "0.0.0.0");
}

TEST_F (CTLFixture, BufferRequestsForOtherPointTypesAreRefusedWithTheirLines)
{
    auto* m = add (800100, "M");
    XUniqueDorvanAudioIOBufferID audio (0);
    XUniqueDorvanLogicIOBufferID logic (0);
    XScopedIOBufferIDAllocators current (&audio, &logic);
    morixtest::LogFileCapture log;
    // These two are passed along with each request and end up holding the highest audio and logic
    // id handed out.
    juce::uint16 a = 0, l = 0;
    // A refusal returns 0, which is also the id of an open input, so the log line is what tells
    // the two apart.
    EXPECT_EQ (m->XgetNextIOBuffer (0, a, l), 0);
    EXPECT_EQ (m->XgetEmptyInputIOBuffer (1, a, l), 0);
    EXPECT_EQ (m->XgetEmptyOutputIOBuffer (20, a, l), 0);
    m->XreleaseIOBuffer (16, 5);
    EXPECT_EQ (log.levelAndTextLines (true),
               (std::vector<std::string> { "ERROR|XCTLCompilableComponent::XgetNextIOBuffer: Invalid point type!",
                                           "ERROR|XCTLCompilableComponent::XgetEmptyInputIOBuffer: Invalid point type!",
                                           "ERROR|XCTLCompilableComponent::XgetEmptyOutputIOBuffer: Invalid point type!",
                                           "ERROR|XCTLCompilableComponent::XreleaseIOBuffer: Invalid point type!" }));
    // The three value kinds draw from the logic allocator: 0, 1, then 2 and up.
    for (int type : { 17, 18, 19 })
    {
        // The reserved ids are the same for each kind and are not used up: asking three times
        // still gives 0 and 1.
        EXPECT_EQ (m->XgetEmptyInputIOBuffer (type, a, l), 0);
        EXPECT_EQ (m->XgetEmptyOutputIOBuffer (type, a, l), 1);
    }
    // Types 18 and 19 share one counter, so the second request continues at 3 instead of starting
    // again at 2.
    EXPECT_EQ (m->XgetNextIOBuffer (18, a, l), 2);
    EXPECT_EQ (m->XgetNextIOBuffer (19, a, l), 3);
    EXPECT_EQ (l, 3);
    // No audio id was drawn for a control-logic point, so the audio maximum has not moved.
    EXPECT_EQ (a, 0);
}

// Rows 193 to 198 edit the numbers of inputs and outputs per value kind. A row shows its count
// plus one, so an empty block shows 1 in each of them, and entering 3 asks for two points.
TEST_F (CTLFixture, UserDefinedCountRowsShowCountPlusOneAndRebuildThePoints)
{
    // Registers the user-defined kind on the key the fixture gave to the plain logic kind, and
    // only for this scope. It must come before add, whose cast would otherwise fail and return
    // null.
    ScopedClassRegistration script = ScopedClassRegistration::of<UserDefinedTestKind> (XClassKey::XCTLOR_____CComponent);
    auto* m = add<XCTLCompilableUserDefinedComponent> (800101, "S");
    ASSERT_NE (m, nullptr);
    ASSERT_TRUE (m->XhasUserDefinedCounts());

    XPropertyList rows;
    ASSERT_TRUE (m->XgetPropertyList (rows, true, true));
    for (int row = 193; row <= 198; ++row)
    {
        EXPECT_EQ ((int) rows.XgetRow (row)->XgetValue(), 1) << row;
        EXPECT_FALSE (rows.XgetRow (row)->XisReadOnly()) << row;
    }
    doc().XsetModifiedRecursive (false);
    EXPECT_FALSE (m->XsetPropertyValue (193, 1));   // entering 1 keeps 0: no change
    EXPECT_FALSE (m->XisModified());

    struct Case { int row, value, inputs, outputs; const char* attribute; };
    // The cases build on each other, so their order matters. Row 193 set to 3 gives two inputs of
    // type 17, row 196 set to 2 adds one output of type 18, and row 197 set to 2 adds one input of
    // type 19, for totals of three inputs and one output.
    const Case cases[] = {
        { 193, 3, 2, 0, "U_IN_17=\"2\"" },
        { 196, 2, 2, 1, "U_OUT_18=\"1\"" },
        { 197, 2, 3, 1, "U_IN_19=\"1\"" },
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE (m->XsetPropertyValue (c.row, c.value)) << c.row;
        EXPECT_EQ (m->XgetNumberOfInputs(), c.inputs) << c.row;
        EXPECT_EQ (m->XgetNumberOfOutputs(), c.outputs) << c.row;
        EXPECT_TRUE (written (*m).contains (c.attribute)) << c.row;
    }
    EXPECT_TRUE (m->XisModified());
    // The change has to reach the document too, not just the block it was made on.
    EXPECT_TRUE (doc().XisModified());

    // The rows can be edited only when both flags are true; either one being false makes them
    // read-only.
    const std::pair<bool, bool> flags[] = { { false, true }, { true, false } };
    for (const auto& [a, b] : flags)
    {
        XPropertyList readOnly;
        m->XgetPropertyList (readOnly, a, b);
        EXPECT_TRUE (readOnly.XgetRow (195)->XisReadOnly());
    }
    // Locking the block wins over the flags: even with both true, the rows become read-only.
    m->XsetNonEditable (true);
    XPropertyList locked;
    m->XgetPropertyList (locked, true, true);
    EXPECT_TRUE (locked.XgetRow (198)->XisReadOnly());
}

// Asks the three base kinds whether they need a step for given update flags. The logic block waits
// for a flagged input, the bridge block steps even without one, and the feedback block is not
// stepped for its inputs.
TEST_F (CTLFixture, ProcessCheckOfTheBaseKinds)
{
    auto* logic = add (800100, "L");
    auto* bridge = add (800005, "B");
    auto* feedback = add (800600, "F");
    int code = 0;
    juce::String errors;
    XUniqueDorvanAudioIOBufferID audio (0);
    XUniqueDorvanLogicIOBufferID ids (0);
    XScopedIOBufferIDAllocators current (&audio, &ids);
    juce::Array<XCTLCompilableComponent*> order;
    ASSERT_TRUE (link (logic, 0, feedback, 0));
    ASSERT_TRUE (doc().XassignCompiledSchematic ({}, {}, order, code, errors)) << errors;

    XCTLModuleComponent::FlagTable updated;
    // Four cleared flags cover the buffers in use here: 0 for open inputs, 1 for open outputs and
    // 2 for the one link.
    updated.insertMultiple (0, 0, 4);
    EXPECT_FALSE (logic->XisProcessRequired (updated));
    EXPECT_TRUE (bridge->XisProcessRequired (updated));
    updated.set (feedback->XgetInputBuffer (0), 1);
    EXPECT_FALSE (feedback->XisProcessRequired (updated));
    updated.set (0, 1);   // the open inputs' buffer
    EXPECT_TRUE (logic->XisProcessRequired (updated));
    // With all flags down again, the next result can come only from the initialisation, which asks
    // for one step whatever the inputs say.
    updated.fill (0);
    logic->XinitializeProcessControl();
    EXPECT_TRUE (logic->XisProcessRequired (updated));
    EXPECT_TRUE (feedback->XcheckLoop (feedback, 0, 12345));
}
