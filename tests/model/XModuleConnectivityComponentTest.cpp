/*
 * Builds module components from small definitions written as strings and checks the points they
 * come out with, and how these change with channel counts, edits, loading and cloning. The fixture
 * puts the definitions in place and holds the document the modules belong to. A module from make
 * has its definition's counts but no points; setting the object id builds them, which built does
 * as well. The document keeps plain pointers to modules owned by the tests, so a test that makes a
 * module per case clears the children before that module goes.
 */
#include "model/ModuleTestSupport.h"
#include "records/XPropertyList.h"
#include <gtest/gtest.h>

using namespace moduletest;

namespace
{
    // Group 0: an audio input and a control in-out point; group 1: one audio
    // input per input channel; group 2: one audio output per output channel;
    // group 3: a logic output. Input channels 1 to 4, output channels 1 or 2.
    const std::string fullModule = connectivityDefinition (70001, "MOD_A",
        "<IO G_0_T_0_IN=\"1\" G_0_T_0_IN_0=\"Main\" G_0_T_6_INOUT=\"1\" G_0_T_6_INOUT_0=\"Ctl\""
        " G_1_T_0_IN=\"1\" G_1_T_0_IN_0=\"In\" G_2_T_0_OUT=\"1\" G_2_T_0_OUT_0=\"Out\" G_3_T_1_OUT=\"1\" G_3_T_1_OUT_0=\"Mute\""
        " IN_1=\"TRUE\" IN_2=\"TRUE\" IN_3=\"TRUE\" IN_4=\"TRUE\" OUT_1=\"TRUE\" OUT_2=\"TRUE\"/>");
    // No group 0; inputs offered 2 and 4, no output choices.
    const std::string noGroupZero = connectivityDefinition (70002, "MOD_B",
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_IN_0=\"In\" IN_2=\"TRUE\" IN_4=\"TRUE\"/>");
    // Gives no points and no channel choices, so the user-defined tests on this id see only the
    // points their own counts ask for.
    const std::string empty = connectivityDefinition (70003, "MOD_EMPTY", "<IO/>");
    // Three network audio inputs and two outputs, unnamed.
    const std::string network = connectivityDefinition (70004, "MOD_NET", "<IO G_0_T_2_IN=\"3\" G_0_T_2_OUT=\"2\"/>");

    // Keeps only the lines that name the class under test, so messages from other classes do not
    // upset the exact comparisons.
    std::vector<std::string> moduleLines (const LogCapture& log)
    {
        std::vector<std::string> result;
        for (auto& line : log.lines())
            if (line.find ("XModuleConnectivityComponent") != std::string::npos)
                result.push_back (line);
        return result;
    }

    // Members are destroyed in reverse order, so the document goes before the definitions and the
    // registrations.
    struct ModuleFixture : ::testing::Test
    {
        ModuleRegistrations registrations;
        ScopedDefinitions definitions = containerDefinitions (fullModule + noGroupZero + empty + network);
        TestContainer document;

        // Stops short of the object id, so a test can change flags, counts or offsets before any
        // point is built. Modules that share the document are given different component ids,
        // because links name their ends by component id and point index.
        std::unique_ptr<TestModule> make (int id, int componentId = 1)
        {
            std::unique_ptr<TestModule> m (dynamic_cast<TestModule*> (XBaseObject::XcreateObject (id, &document)));
            EXPECT_NE (m, nullptr);
            m->XsetComponentID ((juce::uint16) componentId);
            document.children.push_back (m.get());
            m->XsetOwner (&document);
            return m;
        }

        std::unique_ptr<TestModule> built (int id, int componentId = 1)
        {
            auto m = make (id, componentId);
            m->XsetObjectID (id);
            m->XsetOwner (&document);
            return m;
        }

        // The test's local modules are already gone here; clearing only drops the pointers left to
        // them before the document itself is destroyed.
        void TearDown() override { document.children.clear(); }
    };
}

TEST_F (ModuleFixture, InitialCountsAreTheFirstChoicesAndNoPointsBeforeTheId)
{
    struct Case { int id; int inputs, outputs; };
    // A count starts at the first choice offered, not at 1: 70002 offers 2 and 4 inputs and starts
    // with 2. Where no choice is offered the count is 0.
    const Case cases[] = { { 70001, 1, 1 }, { 70002, 2, 0 }, { 70003, 0, 0 } };
    for (const auto& c : cases)
    {
        auto m = make (c.id);
        EXPECT_EQ (m->XgetModuleInputCount(), c.inputs) << c.id;
        EXPECT_EQ (m->XgetModuleOutputCount(), c.outputs) << c.id;
        EXPECT_EQ (m->XgetNumberOfInputs(), 0) << c.id;
        EXPECT_EQ (m->in (0), nullptr) << c.id;
        EXPECT_FALSE (m->XareOffsetsDone()) << c.id;
        document.children.clear();
    }

    auto m = make (70001);
    m->XsetObjectID (70001);
    // A shape reads type/direction/group/channel, with direction 0 for input, 1 for output and 2
    // for in-out. Ctl is 6/2/0/0: type 6, in-out, group 0, first channel. In-out points stand in
    // the input array.
    EXPECT_EQ (shapes (*m, true), (std::vector<std::string> { "0/0/0/0", "6/2/0/0", "0/0/1/0" }));
    EXPECT_EQ (shapes (*m, false), (std::vector<std::string> { "0/1/2/0", "1/1/3/0" }));
    EXPECT_EQ (labels (*m, true), (std::vector<juce::String> { "Main", "Ctl", "In" }));
    EXPECT_EQ (labels (*m, false), (std::vector<juce::String> { "Out", "Mute" }));
    EXPECT_TRUE (m->XareOffsetsDone());
    // The offset is the number of group 0 points ahead of the first channel: Main and Ctl make 2
    // on the input side, and the output side has none.
    EXPECT_EQ (m->XgetInputOffset(), 2);
    EXPECT_EQ (m->XgetOutputOffset(), 0);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (m->in (i)->XgetNumber(), i);
        EXPECT_EQ (m->in (i)->XgetParent(), m.get());
        EXPECT_EQ (m->in (i)->XgetObjectID(), 280000 + m->in (i)->XgetPointType());
    }
}

TEST_F (ModuleFixture, GroupOneRepeatsWithNumberedLabels)
{
    struct Case
    {
        int channels;
        std::vector<juce::String> inputs;
        std::vector<std::string> shapes;
    };
    // A single channel keeps the bare label; numbers appear from two channels on. Labels count
    // from 1 and shapes from 0, so "In 3" is 0/0/1/2.
    const Case cases[] = {
        { 0, { "Main", "Ctl" }, { "0/0/0/0", "6/2/0/0" } },
        { 1, { "Main", "Ctl", "In" }, { "0/0/0/0", "6/2/0/0", "0/0/1/0" } },
        { 3, { "Main", "Ctl", "In 1", "In 2", "In 3" }, { "0/0/0/0", "6/2/0/0", "0/0/1/0", "0/0/1/1", "0/0/1/2" } },
    };
    for (const auto& c : cases)
    {
        auto m = built (70001);
        m->XsetNumberOfInputs (c.channels);
        EXPECT_EQ (labels (*m, true), c.inputs) << c.channels;
        EXPECT_EQ (shapes (*m, true), c.shapes) << c.channels;
        EXPECT_EQ (m->XgetNumberOfInputs(), (int) c.inputs.size());
        EXPECT_EQ (m->XgetInputOffset(), 2);
        document.children.clear();
    }

    // Two output channels: group 2 twice, before group 3.
    auto m = built (70001);
    // Only the channel group repeats. Mute belongs to group 3, so it stays single and unnumbered
    // and moves behind the second output.
    m->XsetNumberOfOutputs (2);
    EXPECT_EQ (labels (*m, false), (std::vector<juce::String> { "Out 1", "Out 2", "Mute" }));
}

TEST_F (ModuleFixture, GroupZeroAbsentStillSetsTheOffsets)
{
    auto m = make (70002);
    // Values that cannot come from this definition, so the zeros expected below prove that the
    // build wrote the offsets even with no group 0 to count.
    m->xinputOffset = 5;
    m->xoutputOffset = 6;
    m->XsetObjectID (70002);
    EXPECT_TRUE (m->XareOffsetsDone());
    EXPECT_EQ (m->XgetInputOffset(), 0);
    EXPECT_EQ (m->XgetOutputOffset(), 0);
    EXPECT_EQ (labels (*m, true), (std::vector<juce::String> { "In 1", "In 2" }));
}

TEST_F (ModuleFixture, RaisingKeepsPointsAndLinksLoweringReleasesThem)
{
    auto source = built (70004, 9);   // network outputs to draw links from
    auto m = built (70001, 1);
    m->XsetNumberOfInputs (2);
    // The channels start at index 2, after Main and Ctl. One link goes to each of them, from
    // component 9 to component 1, so the links show which points were kept.
    XIO* kept[2] = { m->in (2), m->in (3) };
    ASSERT_NE (source->out (0)->XcreateNewOutputLink (9, 0, 1, 2), nullptr);
    ASSERT_NE (source->out (1)->XcreateNewOutputLink (9, 1, 1, 3), nullptr);
    // A label set by hand on the second channel; it must outlive the raise, although the default
    // labels are written anew.
    m->in (3)->XsetLabel ("Talk");

    m->XsetNumberOfInputs (4);
    EXPECT_EQ (m->in (2), kept[0]);
    EXPECT_EQ (m->in (3), kept[1]);
    EXPECT_EQ (labels (*m, true), (std::vector<juce::String> { "Main", "Ctl", "In 1", "In 2", "In 3", "In 4" }));
    EXPECT_EQ (m->in (3)->XgetDisplayLabel(), "Talk");
    EXPECT_TRUE (m->in (2)->XisConnected());
    EXPECT_TRUE (m->in (3)->XisConnected());
    EXPECT_EQ (source->out (1)->XgetOutputLinks().size(), 1);

    // One channel: the label of the kept point is rewritten; the second
    // channel's point goes, and its link with it.
    const int before = TypedPoint::alive;
    // Going from four channels to one releases three points, hence before - 3 below. The default
    // label goes from "In 1" back to "In", as a lone channel has no number.
    m->XsetNumberOfInputs (1);
    EXPECT_EQ (m->in (2), kept[0]);
    EXPECT_EQ (m->in (2)->XgetDefaultLabel(), "In");
    EXPECT_EQ (m->XgetNumberOfInputs(), 3);
    EXPECT_EQ (m->in (3), nullptr);
    EXPECT_EQ (TypedPoint::alive, before - 3);
    // The link to the released point must also leave the list at its source, or the source would
    // keep a link to a point that is gone. The link into the kept channel stays.
    EXPECT_TRUE (source->out (1)->XgetOutputLinks().isEmpty());
    EXPECT_FALSE (source->out (1)->XisConnected());
    EXPECT_EQ (source->out (0)->XgetOutputLinks().size(), 1);
}

TEST_F (ModuleFixture, PointOfAnotherTypeAtAPositionIsReplaced)
{
    // Two output channels, then one: group 3's logic output moves onto the
    // position of the second audio output, which is released.
    auto m = built (70001);
    // The outputs are now Out 1, Out 2 and Mute. With one channel, position 1 must hold the logic
    // output instead of an audio one, so a point is kept only where its type still fits.
    m->XsetNumberOfOutputs (2);
    auto* firstOut = m->out (0);
    m->XsetNumberOfOutputs (1);
    EXPECT_EQ (m->out (0), firstOut);
    EXPECT_EQ (shapes (*m, false), (std::vector<std::string> { "0/1/2/0", "1/1/3/0" }));
    EXPECT_EQ (m->out (1)->XgetNumber(), 1);
    EXPECT_EQ (m->XgetNumberOfOutputs(), 2);
}

// The index starts from 0 in each direction, so inputs 0 to 2 and outputs 0 and 1 overlap on
// purpose.
TEST_F (ModuleFixture, NetworkAudioPointsAreNumberedPerArray)
{
    auto m = built (70004);
    std::vector<int> inputs, outputs;
    for (int i = 0; i < m->XgetNumberOfInputs(); ++i)
        inputs.push_back (dynamic_cast<TypedPoint*> (m->in (i))->danteIndex);
    for (int i = 0; i < m->XgetNumberOfOutputs(); ++i)
        outputs.push_back (dynamic_cast<TypedPoint*> (m->out (i))->danteIndex);
    EXPECT_EQ (inputs, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (outputs, (std::vector<int> { 0, 1 }));
}

TEST_F (ModuleFixture, WithoutConnectivityDefinitionNothingIsBuilt)
{
    LogCapture log (1);
    auto m = built (70001);
    const auto before = shapes (*m, true);
    m->XsetObjectID (70009);   // no definition of that id
    EXPECT_FALSE (m->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (shapes (*m, true), before);
    // Two lines: setting the unknown id already tries to build and fails, and the direct call
    // fails again. Both leave the earlier points standing.
    EXPECT_EQ (moduleLines (log), (std::vector<std::string> (
        2, error ("XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: no defintion found!"))));
}

TEST_F (ModuleFixture, RowsTenAndElevenCarryTheDefinitionChoices)
{
    auto m = built (70001);
    struct Case { bool flagA, flagB, nonEditable, readOnly; };
    // The rows can be edited only when both flags are true and the block is not marked
    // non-editable; any one of the three conditions failing makes them read-only.
    for (const auto& c : { Case { true, true, false, false }, Case { false, true, false, true }, Case { true, false, false, true },
                           Case { true, true, true, true } })
    {
        m->XsetNonEditable (c.nonEditable);
        XPropertyList list;
        ASSERT_TRUE (m->XgetPropertyList (list, c.flagA, c.flagB));
        ASSERT_TRUE (list.XisPresent (10));
        ASSERT_TRUE (list.XisPresent (11));
        EXPECT_EQ ((int) list.XgetRow (10)->XgetValue(), 1);
        EXPECT_EQ (list.XgetRow (10)->XisReadOnly(), c.readOnly);
        EXPECT_EQ (list.XgetRow (11)->XisReadOnly(), c.readOnly);
        EXPECT_EQ (list.XgetRow (10)->XgetChoiceTexts(), juce::StringArray ({ "1", "2", "3", "4" }));
        EXPECT_EQ (list.XgetRow (10)->XgetChoiceValues(), juce::Array<int> ({ 1, 2, 3, 4 }));
        EXPECT_EQ (list.XgetRow (11)->XgetChoiceTexts(), juce::StringArray ({ "1", "2" }));
        EXPECT_EQ (list.XgetRow (11)->XgetChoiceValues(), juce::Array<int> ({ 1, 2 }));
    }

    // A user-defined block shows neither row.
    m->XsetUserDefinedCounts (true);
    // A fresh list, so that rows 10 and 11 cannot be left over from the cases above. Row 1 must
    // still be there: only the channel rows are dropped.
    XPropertyList list;
    ASSERT_TRUE (m->XgetPropertyList (list, true, true));
    EXPECT_FALSE (list.XisPresent (10));
    EXPECT_FALSE (list.XisPresent (11));
    EXPECT_TRUE (list.XisPresent (1));
}

TEST_F (ModuleFixture, EditsTakeAnyValueRebuildAndMarkModified)
{
    struct Case { int id; juce::var value; int inputs, outputs; };
    // Expected counts cover all points, not only channels. Row 10 set to 7 gives 2 + 7 = 9 inputs,
    // and one output channel plus Mute gives 2. Row 11 set to 2 gives 3 outputs. The text "3" is
    // taken as a number, giving 5 inputs.
    const Case cases[] = {
        { 10, 7, 2 + 7, 2 },          // not among the choices: accepted
        { 11, 2, 3, 3 },
        { 10, juce::var ("3"), 5, 2 },
    };
    for (const auto& c : cases)
    {
        auto m = built (70001);
        EXPECT_FALSE (m->XisModified());
        EXPECT_TRUE (m->XsetPropertyValue (c.id, c.value));
        EXPECT_TRUE (m->XisModified());
        EXPECT_EQ (m->XgetNumberOfInputs(), c.inputs) << c.id;
        EXPECT_EQ (m->XgetNumberOfOutputs(), c.outputs) << c.id;
        document.children.clear();
    }
    auto m = built (70001);
    EXPECT_FALSE (m->XsetPropertyValue (12, 3));
    // Setting the count directly rebuilds the points but does not mark the module modified; only
    // the edit through the property does.
    m->XsetNumberOfInputs (2);
    EXPECT_FALSE (m->XisModified());
}

TEST_F (ModuleFixture, AttributesRoundTrip)
{
    auto m = built (70001);
    m->XsetNumberOfInputs (3);
    m->XsetNumberOfOutputs (2);
    const auto text = written ([&] (auto& out) { return m->XwriteXMLAttributes (out, 0, false); });
    // NUM_IN_IO and NUM_OUT_IO count all points, NUM_IN and NUM_OUT only channels: 2 + 3 = 5
    // inputs for 3 channels, and 2 + 1 = 3 outputs for 2.
    EXPECT_TRUE (text.endsWith (" NUM_IN_IO=\"5\" NUM_OUT_IO=\"3\" CH_OFFSET_DONE=\"TRUE\" IN_OFFSET=\"2\" NUM_IN=\"3\" NUM_OUT=\"2\"")) << text;

    auto loaded = make (70001, 2);
    ASSERT_TRUE (loaded->XloadXMLAttribute (*element ("<M NUM_IN=\"4\"/>")));
    EXPECT_EQ (loaded->XgetModuleInputCount(), 4);
    EXPECT_EQ (loaded->XgetModuleOutputCount(), 0);   // missing reads 0
    // A count of zero is left out. The search would match NUM_OUT_IO as well, so this also shows
    // that no output points are recorded.
    EXPECT_FALSE (written ([&] (auto& out) { return loaded->XwriteXMLAttributes (out, 0, false); }).contains ("NUM_OUT"));
}

TEST_F (ModuleFixture, UserDefinedCountsBuildTypesInOrder)
{
    auto m = make (70003);
    m->XsetUserDefinedCounts (true);
    m->xinputOffset = 4;
    // The counts are set out of order on purpose: the points must come out by rising type,
    // whatever the order of the calls.
    m->XsetUserInputCount (17, 2);
    m->XsetUserInputCount (1, 1);
    m->XsetUserOutputCount (19, 1);
    m->XsetUserOutputCount (0, 1);
    m->XsetUserInputCount (6, 1);
    m->XsetUserInputCount (2, 5);   // not a user-counted type: never built
    m->XsetObjectID (70003);
    // Type 6 is a plain input here (6/0), unlike the in-out Ctl of a group (6/2). Points have no
    // labels, and the offset of 4 set above stays, since this way of building does not touch
    // offsets.
    EXPECT_EQ (shapes (*m, true), (std::vector<std::string> { "1/0/0/0", "6/0/0/0", "17/0/0/0", "17/0/0/0" }));
    EXPECT_EQ (shapes (*m, false), (std::vector<std::string> { "0/1/0/0", "19/1/0/0" }));
    EXPECT_EQ (labels (*m, true), std::vector<juce::String> (4));
    EXPECT_EQ (m->XgetInputOffset(), 4);
    EXPECT_FALSE (m->XareOffsetsDone());

    const auto text = written ([&] (auto& out) { return m->XwriteXMLAttributes (out, 0, false); });
    // Attributes go by rising type with inputs and outputs mixed, and types with a count of zero
    // are left out.
    EXPECT_TRUE (text.endsWith (" IN_OFFSET=\"4\" U_OUT_0=\"1\" U_IN_1=\"1\" U_IN_6=\"1\" U_IN_17=\"2\" U_OUT_19=\"1\"")) << text;

    auto loaded = make (70003, 2);
    loaded->XsetUserDefinedCounts (true);
    ASSERT_TRUE (loaded->XloadXMLAttribute (*element ("<M U_IN_17=\"3\" U_OUT_2=\"4\"/>")));
    EXPECT_EQ (loaded->XgetUserInputCount (17), 3);
    EXPECT_EQ (loaded->XgetUserOutputCount (18), 0);
    // Type 2 is not user-counted, so the value 4 in the file is ignored rather than kept.
    EXPECT_EQ (loaded->XgetUserOutputCount (2), 0);

    // Without the flag the user counts are neither read nor written.
    auto plain = make (70003, 3);
    ASSERT_TRUE (plain->XloadXMLAttribute (*element ("<M U_IN_17=\"3\"/>")));
    EXPECT_EQ (plain->XgetUserInputCount (17), 0);
    plain->XsetUserInputCount (17, 2);
    EXPECT_FALSE (written ([&] (auto& out) { return plain->XwriteXMLAttributes (out, 0, false); }).contains ("U_IN"));
}

TEST_F (ModuleFixture, CloneCopiesCountsAndRebuildsTheTarget)
{
    auto m = built (70001);
    m->XsetNumberOfInputs (3);
    m->in (3)->XsetLabel ("Second");
    auto target = make (70001, 2);
    // The target has no object id set and so no points; the clone has to bring the counts, build
    // the points and then carry over labels such as "Second".
    m->XobjectClone (target.get(), true);
    EXPECT_EQ (target->XgetModuleInputCount(), 3);
    EXPECT_EQ (labels (*target, true), labels (*m, true));
    EXPECT_EQ (target->in (3)->XgetDisplayLabel(), "Second");
    // The target owns points of its own; sharing them would tie the two modules' lifetimes
    // together.
    EXPECT_NE (target->in (3), m->in (3));

    auto user = make (70003, 3);
    user->XsetUserDefinedCounts (true);
    user->XsetUserOutputCount (18, 2);
    auto userTarget = make (70003, 4);
    user->XobjectClone (userTarget.get(), true);
    EXPECT_TRUE (userTarget->XhasUserDefinedCounts());
    EXPECT_EQ (userTarget->XgetUserOutputCount (18), 2);
    EXPECT_EQ (shapes (*userTarget, false), (std::vector<std::string> { "18/1/0/0", "18/1/0/0" }));

    LogCapture log (1);
    OtherComponent other;
    // A target that is not a module is refused with one logged error.
    m->XobjectClone (&other, true);
    EXPECT_EQ (moduleLines (log), std::vector<std::string> { error ("XModuleConnectivityComponent::XobjectClone: Invalid object type!") });
}

// Counts in a file decide how many points the load builds: past 1,024 points
// in one array the component's load fails, naming the attribute.
TEST_F (ModuleFixture, CountsPastTheLoadLimitFailTheLoad)
{
    struct Case
    {
        const char* attributes;
        bool userDefined;
        const char* refused;   // null: accepted
    };
    // The limit is on the running total per array, and the attribute that crosses it is the one
    // named: U_IN_0 brings 1000, then U_IN_17 makes 1025 and is refused. With the largest int,
    // adding the 2 fixed inputs would overflow a plain int sum, yet the load must still be
    // refused.
    const Case cases[] = {
        { "NUM_IN=\"1022\"", false, nullptr },                        // 2 fixed + 1022 = 1024 inputs
        { "NUM_IN=\"1023\"", false, "NUM_IN=1023" },
        { "NUM_IN=\"2\" NUM_OUT=\"1023\"", false, nullptr },           // 1023 + the group-3 output
        { "NUM_OUT=\"1024\"", false, "NUM_OUT=1024" },
        { "NUM_IN=\"2147483647\"", false, "NUM_IN=2147483647" },
        { "NUM_IN=\"-5\"", false, nullptr },
        { "U_IN_17=\"1024\"", true, nullptr },
        { "U_IN_0=\"1000\" U_IN_17=\"25\"", true, "U_IN_17=25" },
        { "U_OUT_19=\"5000000\"", true, "U_OUT_19=5000000" },
        { "NUM_IN=\"5000000\"", true, nullptr },                      // a user-defined block builds no group
    };
    for (const auto& c : cases)
    {
        LogCapture log (1);
        auto m = make (70001);
        // Has to come before the load, because the user counts are read only when the flag is set.
        m->XsetUserDefinedCounts (c.userDefined);
        const int before = TypedPoint::alive;
        const bool ok = m->XloadXML (*element (juce::String ("<M ") + c.attributes + "/>"));
        EXPECT_EQ (ok, c.refused == nullptr) << c.attributes;
        if (c.refused != nullptr)
        {
            EXPECT_EQ (moduleLines (log), std::vector<std::string> { error (juce::String ("XModuleConnectivityComponent::XreadXMLAttributes: ")
                                                                             + c.refused + " asks for more than 1024 points, load refused") })
                << c.attributes;
            // A refused load must stop before any point is made, and the input count keeps the
            // definition's first choice, 1, instead of the value from the file.
            EXPECT_EQ (TypedPoint::alive, before);
            EXPECT_EQ (m->XgetModuleInputCount(), 1);
        }
        else
        {
            EXPECT_LE (m->XgetNumberOfInputs(), 1024);
        }
        document.children.clear();
    }
}
