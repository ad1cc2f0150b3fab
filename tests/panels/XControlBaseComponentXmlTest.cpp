/*
 * Loads control elements from XML text, saves them again and compares the result with literal
 * strings, so attribute order, line breaks and omitted defaults are all part of what is checked.
 * Most tests follow one path: loaded() turns text into a control, the getters show what was
 * understood, and saved() gives the text that element() or levelWritten predicts. Loads that meet
 * duplicates are also checked through the fixture's log, which collects lines until it is cleared,
 * so a test that expects exact lines depends on the clears before it. The last two tests leave the
 * round trip: one checks the extra definition attributes, the other a stream that runs out of
 * room.
 */
#include "ControlTestSupport.h"
#include "definitions/XParameterDefinition.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "records/XGraphControlID.h"

using namespace controltest;

namespace
{
    // A loaded element without WIDTH and HEIGHT has no size (the sizable component's reader
    // defaults both to 0, and a zero size is not written); a new control is 60 x 40.
    const juce::String colours = " COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"";

    // Attributes go straight after the colours, so the argument must start with a space and follow
    // the writer's own order. Children must start with their own newline, because only the closing
    // tag gets one here. With both arguments empty the result is the bare element with an empty
    // body.
    juce::String element (const juce::String& attributesAndClose, const juce::String& children = {})
    {
        return "\n<COMPONENT DEF_ID=\"9999999\"" + colours + attributesAndClose + ">" + children + "\n</COMPONENT>";
    }

    // Cannot be built through element(): the size stands between DEF_ID and the colours, while
    // element() puts its attributes after them.
    juce::String newControlElement()
    {
        return "\n<COMPONENT DEF_ID=\"9999999\" WIDTH=\"60\" HEIGHT=\"40\"" + colours + ">\n</COMPONENT>";
    }

    // Expected text both for a child read from levelID and for the older form with the id in the
    // control element, so a change to the writer's attribute order shows up in both places.
    const juce::String levelWritten = "\n<DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___A\" MID=\"3\" DEVICE_PERM_ID=\"5\" MT=\"3\" C=\"2\""
                                      " A=\"0\" P=\"1\">\n</DSP_CONTROL>";
}

// Reads a control that has loaded nothing, so these values come from construction alone. The
// loading tests rely on the same defaults, because an attribute equal to its default is left out
// when saving.
TEST_F (ControlTest, initialisation_sets_every_default)
{
    FakeControl c;
    // juce::var lets one table hold numbers, flags and texts, and the field name is what
    // identifies a failing row.
    struct Row { const char* field; juce::var got, expected; };
    const Row rows[] = {
        { "binding kind", c.XgetBindingKind(), 1 },
        { "data value mode", c.XgetDataValueMode(), 1 },
        { "online", c.XisOnline(), true },
        { "show unit", c.XisShowUnit(), true },
        { "max", c.XgetMax(), 2147483647 },
        { "min", c.XgetMin(), -2147483647 },
        { "step", c.XgetStep(), 2147483647 },
        { "action value", c.XgetActionValue(), -1 },
        { "network delay", c.XgetNetworkDelay(), -1 },
        { "current variant", c.XgetCurrentVariant(), -1 },
        { "current value", c.XgetCurrentValue(), 0 },
        { "scaled value", c.XgetScaledValue(), 0.0 },
        { "display value", c.XgetDisplayValue(), 0.0 },
        { "value text", c.XgetValueText(), "" },
        { "description", c.XgetDescription(), "" },
        { "display name", c.XgetDisplayName(), "" },
        { "meter", c.XisMeter(), false },
        { "online disable", c.XisOnlineDisable(), false },
        { "controllable", c.XisControllable(), true },
        { "to all devices", c.XisToAllDevices(), false },
        { "always send", c.XisAlwaysSend(), false },
        { "always online", c.XisAlwaysOnline(), false },
        { "use aux", c.XisUseAux(), false },
        { "shown", c.XisShown(), false },
        { "parameter ids", c.XgetNumParameterIDs(), 0 },
        { "keys", c.XgetNumParameterKeys(), 0 },
        { "proxies", c.XgetHeldProxies().size(), 0 },
        { "kind bits", c.XgetObjectKindBits(), 0x08 | 0x10 | 0x40 | 0x80 },
        { "width", c.XgetComponentWidth(), 60 },
        { "height", c.XgetComponentHeight(), 40 },
    };
    // EXPECT rather than ASSERT, so one wrong default does not hide the rows after it.
    for (const auto& row : rows)
        EXPECT_EQ (row.got, row.expected) << row.field;
    // Slots 0 to 9 must all start empty, since loading treats a filled slot as a duplicate.
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_FALSE (c.XhasGraphType (slot));
    EXPECT_EQ (c.XgetDefinitionCache(), nullptr);
    EXPECT_EQ (c.XgetBoundModule(), nullptr);
    // None of the defaults in the table appears in the saved text except the size, which is why a
    // fresh control writes so little.
    EXPECT_EQ (saved (c), newControlElement());
}

// Each row is a whole round trip. The written part may be shorter than the input, since defaults
// and values that were not accepted disappear.
TEST_F (ControlTest, attributes_read_and_written_byte_for_byte)
{
    // The written text holds just the attributes that element() inserts after the colours; an
    // empty string means nothing beyond the fixed part is saved.
    struct Row { const char* input; const char* written; int kind; };
    // Flags count only in upper case: SHOW_UNIT="false" leaves the flag on and writes nothing,
    // while "FALSE" turns it off. In the same way THIRD_PARTY="true" is ignored and GENERIC="TRUE"
    // decides the kind, 3. The limits show the default rule: -2147483647 is the default MIN and
    // vanishes, while -2147483648, one lower, is written. Output order is fixed, so MAX comes
    // before MIN however the input had them. Lists split on any run of whitespace, and without
    // TO_ALL_DEVICES they are dropped.
    const Row rows[] = {
        { "<COMPONENT MAX=\"10\"/>", " MAX=\"10\"", 1 },
        { "<COMPONENT THIRD_PARTY=\"TRUE\"/>", " THIRD_PARTY=\"TRUE\"", 2 },
        { "<COMPONENT 3RD_PARTY=\"TRUE\"/>", " THIRD_PARTY=\"TRUE\"", 2 },
        { "<COMPONENT GENERIC=\"TRUE\"/>", " GENERIC=\"TRUE\"", 3 },
        { "<COMPONENT LUA_DRIVER=\"TRUE\"/>", " LUA_DRIVER=\"TRUE\"", 4 },
        { "<COMPONENT CORVINDALE=\"TRUE\"/>", " CORVINDALE=\"TRUE\"", 5 },
        { "<COMPONENT THIRD_PARTY=\"true\" GENERIC=\"TRUE\"/>", " GENERIC=\"TRUE\"", 3 },
        { "<COMPONENT SHOW_UNIT=\"false\"/>", "", 1 },
        { "<COMPONENT SHOW_UNIT=\"FALSE\"/>", " SHOW_UNIT=\"FALSE\"", 1 },
        { "<COMPONENT NON_CONTROLLABLE=\"true\"/>", "", 1 },
        { "<COMPONENT NON_CONTROLLABLE=\"TRUE\"/>", " NON_CONTROLLABLE=\"TRUE\"", 1 },
        { "<COMPONENT MIN=\"-2147483647\" MAX=\"2147483647\" STEP=\"2147483647\" VALUE=\"-1\" NET_DELAY=\"-1\"/>", "", 1 },
        { "<COMPONENT MIN=\"-2147483648\"/>", " MIN=\"-2147483648\"", 1 },
        { "<COMPONENT ALWAYS_ONLINE=\"TRUE\" USE_AUX=\"TRUE\" ONLINE_DISABLE=\"TRUE\" NET_DELAY=\"250\" VALUE=\"7\" STEP=\"2\""
          " MIN=\"-5\" MAX=\"5\" CTRL_DESC=\"Level\"/>",
          " MAX=\"5\" MIN=\"-5\" STEP=\"2\" VALUE=\"7\" CTRL_DESC=\"Level\" ONLINE_DISABLE=\"TRUE\" USE_AUX=\"TRUE\""
          " ALWAYS_ONLINE=\"TRUE\" NET_DELAY=\"250\"", 1 },
        // a description with markup in it stays one attribute
        { "<COMPONENT CTRL_DESC=\"a &quot;b&quot; &lt;c&gt; &amp; d\"/>", " CTRL_DESC=\"a &quot;b&quot; &lt;c&gt; &amp; d\"", 1 },
        { "<COMPONENT TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"11\n22\t33\" ALL_DSP_TYPE=\"0  1\"/>",
          " TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"11 22\" ALL_DSP_TYPE=\"0 1\"", 1 },
        { "<COMPONENT ALL_DEVICE_ID=\"11\" ALL_DSP_TYPE=\"1\"/>", "", 1 },
    };
    for (const auto& row : rows)
    {
        // Reset for each row, so a success left over from the row before cannot pass for this one.
        bool ok = false;
        auto control = loaded (row.input, &ok);
        EXPECT_TRUE (ok) << row.input;
        EXPECT_EQ (control->XgetBindingKind(), row.kind) << row.input;
        EXPECT_EQ (saved (*control), element (row.written)) << row.input;
    }

    // Three device ids meet two DSP types: 33 has no type at its position and is dropped in memory
    // too, not just in the saved text.
    auto lists = loaded ("<COMPONENT TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"11 22 33\" ALL_DSP_TYPE=\"0 1\"/>");
    EXPECT_EQ (lists->XgetAllDeviceIDs(), (juce::Array<juce::int64> { 11, 22 }));
    EXPECT_EQ (lists->XgetAllDSPTypes(), (juce::Array<int> { 0, 1 }));
    // The escapes are gone in memory and come back only on writing. The temporary control lives
    // until the end of this full expression, long enough for the comparison.
    EXPECT_EQ (loaded ("<COMPONENT CTRL_DESC=\"a &quot;b&quot; &lt;c&gt; &amp; d\"/>")->XgetDescription(), "a \"b\" <c> & d");
}

// Runs each kind of parameter id through load and save, and checks which id ends up in the
// control's cache. The log is looked at once, at the end, so a line from any load here fails the
// test.
TEST_F (ControlTest, parameter_id_children_of_every_kind)
{
    // own DSP: the first fills the definition cache
    auto own = loaded (juce::String ("<COMPONENT>") + levelID + "</COMPONENT>");
    EXPECT_EQ (saved (*own), element ({}, levelWritten));
    // ASSERT, because the next line goes through the pointer.
    ASSERT_NE (own->XgetDefinitionCache(), nullptr);
    EXPECT_EQ (own->XgetDefinitionCache()->XgetUnit(), "dB");
    // The key packs the numbers of the child: MT 3 in the top byte, C 2 in the next, P 1 at the
    // bottom, which gives 0x03020001.
    EXPECT_TRUE (own->XhasParameterKey ((3 << 24) | (2 << 16) | 1));

    // both 3rd-party element names, each in document order, written under one name
    auto third = loaded ("<COMPONENT THIRD_PARTY=\"TRUE\"><3RD_PARTY_CONTROL IP=\"10.0.0.9\" PORT=\"80\"/>"
                         "<THIRD_PARTY_CONTROL IP=\"10.0.0.2\" PORT=\"23\" READ_ENABLE=\"TRUE\" READ_RAW=\"GET\" DSP_UNIT=\"%\"/>"
                         "</COMPONENT>");
    EXPECT_EQ (saved (*third), element (" THIRD_PARTY=\"TRUE\"",
                                        "\n<THIRD_PARTY_CONTROL IP=\"10.0.0.2\" PORT=\"23\" TRANSPORT=\"0\" READ_ENABLE=\"TRUE\""
                                        " STRING_FORMAT=\"0\" VALUE_FORMAT=\"1\" DSP_UNIT=\"%\" READ_RAW=\"GET\">\n</THIRD_PARTY_CONTROL>"
                                        "\n<THIRD_PARTY_CONTROL IP=\"10.0.0.9\" PORT=\"80\" TRANSPORT=\"0\" STRING_FORMAT=\"0\" VALUE_FORMAT=\"1\">"
                                        "\n</THIRD_PARTY_CONTROL>"));
    ASSERT_NE (third->XgetThirdPartyCache(), nullptr);
    // The cache follows the order after reading, not the order in the input, so it holds 10.0.0.2.
    EXPECT_EQ (third->XgetThirdPartyCache()->XgetIPAddress(), "10.0.0.2");
    // The two addresses differ, so neither id is taken as a repeat of the other.
    EXPECT_EQ (third->XgetNumParameterKeys(), 2);

    // generic: an empty name takes the description; a protocol id resolves its value table
    auto generic = loaded ("<COMPONENT GENERIC=\"TRUE\" CTRL_DESC=\"Volume\"><GENERIC_CONTROL IP=\"10.0.0.3\" PROTOCOL=\"2000001\""
                           " WRITE_MSG_ID=\"1\"><KEY_ATTR T=\"12\" V=\"ch1\"/></GENERIC_CONTROL>"
                           "<GENERIC_CONTROL IP=\"10.0.0.4\" PROTOCOL=\"4000002\" DESC_NAME=\"Own\"/></COMPONENT>");
    // The first child has no DESC_NAME and gets "Volume" from the control, and that borrowed name
    // is then saved as its own. The second keeps "Own".
    EXPECT_EQ (saved (*generic), element (" GENERIC=\"TRUE\" CTRL_DESC=\"Volume\"",
                                          "\n<GENERIC_CONTROL IP=\"10.0.0.3\" PROTOCOL=\"2000001\" WRITE_MSG_ID=\"1\" DESC_NAME=\"Volume\">"
                                          "\n<KEY_ATTR T=\"12\" V=\"ch1\" > </KEY_ATTR>\n</GENERIC_CONTROL>"
                                          "\n<GENERIC_CONTROL IP=\"10.0.0.4\" PROTOCOL=\"4000002\" DESC_NAME=\"Own\">\n</GENERIC_CONTROL>"));
    // The casts give null for an id of another kind, so the asserts below check the kind as well
    // as the presence.
    auto* first = dynamic_cast<XDSPGenericParameterID*> (generic->XgetParameterID (0));
    auto* second = dynamic_cast<XDSPGenericParameterID*> (generic->XgetParameterID (1));
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first->XgetValueTable(), nullptr);
    EXPECT_EQ (second->XgetValueTable(), nullptr);   // a Lua driver id is no protocol
    EXPECT_EQ (generic->XgetGenericCache(), first);

    // Corvindale: the id and key follow the control path
    auto corvindale = loaded ("<COMPONENT CORVINDALE=\"TRUE\"><CORVINDALE_CONTROL MN=\"AWMIXER1\" INST=\"2\" MOD=\"Mixer\""
                              " HANDLE=\"gain\" OFFSET=\"5\"/></COMPONENT>");
    // The cast confirms that the CORVINDALE flag led to an id of the Corvindale class.
    auto* path = dynamic_cast<XDSPCorvindaleParameterID*> (corvindale->XgetParameterID (0));
    ASSERT_NE (path, nullptr);
    EXPECT_EQ (path->XgetControlPath(), XDSPCorvindaleParameterID::XbuildControlPath (2, "Mixer", "gain", 5));
    // The packed id is the 64-bit hash of the path text, so a change to how the path is spelled
    // changes the key as well.
    EXPECT_EQ (path->XgetCachedPackedID(), path->XgetControlPath().hashCode64());
    ASSERT_NE (corvindale->XgetDefinitionCache(), nullptr);
    // No attribute of the element is 12; the value comes from outside the XML.
    EXPECT_EQ (corvindale->XgetCurrentValue(), 12);
    // Saves, loads and saves again. An attribute that is written but not read back would be
    // missing from the second text.
    auto again = loaded (saved (*corvindale));
    EXPECT_EQ (saved (*again), saved (*corvindale));

    // the older form: the id in the control element itself, written back as a child
    auto older = loaded ("<COMPONENT MOD_DEF_NAME=\"GAIN___A\" MOD_ID=\"3\" DEV_ID=\"5\" MOD_TYPE=\"3\" CHNL_ID=\"2\""
                         " AUX_ID=\"0\" PARAM_ID=\"1\" DSP_TYPE=\"1\"/>");
    // The old attributes map onto the child: MOD_ID 3 becomes MID, DEV_ID 5 DEVICE_PERM_ID,
    // MOD_TYPE 3 MT, CHNL_ID 2 C, AUX_ID 0 A and PARAM_ID 1 P. After one save the old form is
    // gone.
    EXPECT_EQ (saved (*older), element ({}, levelWritten));
    EXPECT_NE (older->XgetDefinitionCache(), nullptr);
    EXPECT_TRUE (log.lines().empty());
}

// A single child serves as a template: loading pairs the two lists by position and makes one id
// for each pair.
TEST_F (ControlTest, to_all_devices_expands_on_load_and_writes_only_the_first_id)
{
    auto control = loaded (juce::String ("<COMPONENT TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"100 200\" ALL_DSP_TYPE=\"0 1\">")
                           + "<DSP_CONTROL DSP_TYPE=\"0\" MN=\"CPU____0\" MT=\"7\" C=\"255\" A=\"0\" P=\"0\"/></COMPONENT>");
    ASSERT_EQ (control->XgetNumParameterIDs(), 2);
    auto* a = dynamic_cast<XDSPBernowParameterID*> (control->XgetParameterID (0));
    auto* b = dynamic_cast<XDSPBernowParameterID*> (control->XgetParameterID (1));
    // Checked together before either pointer is used.
    ASSERT_TRUE (a != nullptr && b != nullptr);
    EXPECT_EQ (a->XgetDevicePhysicalID(), 100);
    EXPECT_EQ (a->XgetDSPType(), 0);
    EXPECT_EQ (a->XgetModuleName(), "CPU____0");
    EXPECT_EQ (b->XgetDevicePhysicalID(), 200);
    EXPECT_EQ (b->XgetDSPType(), 1);
    // The module name follows the DSP type: the template's CPU____0 stays for type 0 and becomes
    // DVNCPU_0 for type 1.
    EXPECT_EQ (b->XgetModuleName(), "DVNCPU_0");
    // Just the first id is saved, now with its device. The second is not lost, since the lists are
    // saved too and loading expands them again.
    EXPECT_EQ (saved (*control),
               element (" TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"100 200\" ALL_DSP_TYPE=\"0 1\"",
                        "\n<DSP_CONTROL DSP_TYPE=\"0\" MN=\"CPU____0\" DEVICE_PHYSICAL_ID=\"100\" MT=\"7\" C=\"255\" A=\"0\" P=\"0\">"
                        "\n</DSP_CONTROL>"));
}

// Descriptors sit in slots numbered by graph type. The test covers the different answers to a slot
// that is already taken: keep the first, replace it, or fail the load.
TEST_F (ControlTest, graph_descriptors_from_children_and_from_the_element)
{
    // a second child of the same type keeps the first
    auto twice = loaded ("<COMPONENT><GRAPH_CONTROL GRAPH_TYPE=\"2\" GRAPH_MODULE_ID=\"4\" GRAPH_MODULE_DEF_NAME=\"PEQ\"/>"
                         "<GRAPH_CONTROL GRAPH_TYPE=\"2\" GRAPH_MODULE_ID=\"9\" GRAPH_MODULE_DEF_NAME=\"PEQ\"/></COMPONENT>");
    ASSERT_TRUE (twice->XhasGraphType (2));
    EXPECT_EQ (twice->XgetGraphType (2)->XgetModuleID(), 4);
    // The duplicate is reported but dropped, so module id 9 appears neither in the slot nor in the
    // saved text.
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlBaseComponent->XloadXML: Duplicate graph type definition ID:2") });
    EXPECT_EQ (saved (*twice), element ({}, "\n<GRAPH_CONTROL GRAPH_TYPE=\"2\" GRAPH_MODULE_ID=\"4\" GRAPH_MODULE_DEF_NAME=\"PEQ\">"
                                           "\n</GRAPH_CONTROL>"));
    // The next load must log nothing, which can only be seen from an empty log.
    log.clear();

    // 100: a loudspeaker graph fills slots 0, 5 and 6 from the element, replacing slot 0
    bool ok = false;
    // The child puts module 4 into slot 0 first, so the values checked below also prove that the
    // element's own data replaced it.
    auto speaker = loaded ("<COMPONENT GRAPH_TYPE=\"100\" DEVICE_PERM_ID=\"12\" GRAPH_MODULE_DEF_NAME=\"SPK\" GRAPH_GAIN_PARAM_ID=\"1\""
                           " GRAPH_HP_FREQ_PARAM_ID=\"2\" GRAPH_LP_FREQ_PARAM_ID=\"3\">"
                           "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"4\" GRAPH_MODULE_DEF_NAME=\"OLD\"/></COMPONENT>", &ok);
    EXPECT_TRUE (ok);
    for (const int slot : { 0, 5, 6 })
    {
        ASSERT_TRUE (speaker->XhasGraphType (slot)) << slot;
        // DEVICE_PERM_ID serves as the module id in each of the three slots.
        EXPECT_EQ (speaker->XgetGraphType (slot)->XgetModuleID(), 12) << slot;
        EXPECT_EQ (speaker->XgetGraphType (slot)->XgetModuleDefinitionName(), "SPK") << slot;
    }
    // Each parameter goes to one slot: the gain, 1, to slot 0, the HP frequency, 2, to slot 5 and
    // the LP frequency, 3, to slot 6.
    EXPECT_EQ (speaker->XgetGraphType (0)->XgetParameter (XGraphControlID::XGAIN), 1);
    EXPECT_EQ (speaker->XgetGraphType (5)->XgetParameter (XGraphControlID::XFREQUENCY), 2);
    EXPECT_EQ (speaker->XgetGraphType (6)->XgetParameter (XGraphControlID::XFREQUENCY), 3);
    // Unlike a second child of the same type, replacing slot 0 is not reported as a duplicate.
    EXPECT_TRUE (log.lines().empty());

    // 100 with slot 7, 5 or 6 taken fails, keeping what was read
    for (const char* taken : { "7", "5", "6" })
    {
        // One child takes the slot under test before the element's own graph type is handled.
        auto refused = loaded (juce::String ("<COMPONENT GRAPH_TYPE=\"100\"><GRAPH_CONTROL GRAPH_TYPE=\"") + taken
                               + "\" GRAPH_MODULE_ID=\"4\"/></COMPONENT>", &ok);
        EXPECT_FALSE (ok) << taken;
        EXPECT_TRUE (refused->XhasGraphType (juce::String (taken).getIntValue())) << taken;
        // Slot 0 is still empty after the refusal, so the conflict is found before any of the
        // slots is filled.
        EXPECT_FALSE (refused->XhasGraphType (0)) << taken;
    }
    // One line for each of the three refused loads, with nothing else in between.
    EXPECT_EQ (log.lines(), std::vector<std::string> (3, error ("XControlBaseComponent->XloadXML: Error loading KanduConsole LoudSpeaker Graph ID: Duplicate ID")));
    log.clear();

    // another value: one descriptor of the element's own type, with DEVICE_PERM_ID as module id
    auto single = loaded ("<COMPONENT GRAPH_TYPE=\"3\" DEVICE_PERM_ID=\"8\" GRAPH_FREQ_PARAM_ID=\"6\"/>", &ok);
    EXPECT_TRUE (ok);
    ASSERT_TRUE (single->XhasGraphType (3));
    EXPECT_EQ (single->XgetGraphType (3)->XgetModuleID(), 8);
    // Here a taken slot is no failure: the load succeeds, the child's module id 1 stays and 8 is
    // dropped with a log line.
    auto taken = loaded ("<COMPONENT GRAPH_TYPE=\"3\" DEVICE_PERM_ID=\"8\"><GRAPH_CONTROL GRAPH_TYPE=\"3\" GRAPH_MODULE_ID=\"1\"/></COMPONENT>", &ok);
    EXPECT_TRUE (ok);
    EXPECT_EQ (taken->XgetGraphType (3)->XgetModuleID(), 1);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlBaseComponent->XloadXML: Duplicate KanduConsole graph type definition ID:3") });

    // a reloaded graph control writes the same bytes
    EXPECT_EQ (saved (*loaded (saved (*speaker))), saved (*speaker));
}

// The second argument of attributes() asks for the definition's data on top of the control's own
// attributes. Where the control sets a limit or a step, that value takes the place of the
// definition's.
TEST_F (ControlTest, definition_data_for_the_device_side_files)
{
    auto level = loaded (juce::String ("<COMPONENT MIN=\"-50\" STEP=\"10\">") + levelID + "</COMPONENT>");
    // Compares just the part after the control's own STEP. MIN -50 and STEP 10 come from the
    // control, while the maximum of 100, the unit and the precision come from the definition. If
    // STEP were missing, the substring would be empty and the check would fail.
    EXPECT_EQ (attributes (*level, true).fromFirstOccurrenceOf (" STEP=\"10\"", false, false),
               " D_MAX=\"100\" D_MIN=\"-50\" D_STEP=\"10\" UNIT=\"dB\" PRECISION=\"1\"");
    EXPECT_FALSE (attributes (*level, false).contains ("D_MAX"));

    // value texts: every STR_v of the effective range, dynamic names first
    auto mode = loaded ("<COMPONENT MIN=\"1\" HAS_DYN_NAME=\"TRUE\" DYN_NAME_2=\"Two\"><DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___A\""
                        " MT=\"3\" C=\"0\" A=\"0\" P=\"2\"/></COMPONENT>");
    // MIN 1 moves the start of the range, so the texts run over 1, 2 and 3. DYN_NAME_2 replaces
    // the text for 2, and the others keep the names of the definition.
    EXPECT_TRUE (attributes (*mode, true).endsWith (" D_MAX=\"3\" D_MIN=\"1\" D_STEP=\"1\" UNIT=\"\" PRECISION=\"0\" MAP_STR=\"TRUE\""
                                                   " STR_1=\"Low\" STR_2=\"Two\" STR_3=\"High\""))
        << attributes (*mode, true);

    // the sequence stops before it would pass the integer range; a step of 0 writes none
    auto big = loaded ("<COMPONENT><DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___A\" MT=\"3\" C=\"0\" A=\"0\" P=\"4\"/></COMPONENT>");
    // The values go up by 3: after 2147483646 the next would be 2147483649, beyond the largest
    // int, 2147483647. Adding before checking would overflow.
    EXPECT_TRUE (attributes (*big, true).endsWith (" MAP_STR=\"TRUE\" STR_2147483640=\"2147483640\" STR_2147483643=\"2147483643\""
                                                  " STR_2147483646=\"2147483646\""))
        << attributes (*big, true);
    auto flat = loaded ("<COMPONENT><DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___A\" MT=\"3\" C=\"0\" A=\"0\" P=\"5\"/></COMPONENT>");
    // A step of 0 would keep the sequence at its first value for ever, so MAP_STR is written with
    // no texts after it.
    EXPECT_TRUE (attributes (*flat, true).endsWith (" D_STEP=\"0\" UNIT=\"\" PRECISION=\"0\" MAP_STR=\"TRUE\"")) << attributes (*flat, true);

    // kinds without a definition write none
    auto third = loaded ("<COMPONENT THIRD_PARTY=\"TRUE\"><THIRD_PARTY_CONTROL IP=\"1.2.3.4\"/></COMPONENT>");
    EXPECT_FALSE (attributes (*third, true).contains ("D_MAX"));
}

// Saving has to report a stream that refuses data, wherever in the text that happens.
TEST_F (ControlTest, a_failed_write_fails_the_save)
{
    auto control = loaded (juce::String ("<COMPONENT CTRL_DESC=\"x\">") + levelID + "</COMPONENT>");
    const auto full = saved (*control);
    // The limits make the write fail at the very start, in the middle, and within the last three
    // bytes, where only the end of the closing tag is missing.
    for (int limit : { 5, 200, (int) full.getNumBytesAsUTF8() - 3 })
    {
        juce::MemoryBlock block ((size_t) limit);
        juce::MemoryOutputStream bounded (block, false);
        // A MemoryOutputStream over a MemoryBlock grows when it is full, so it would accept
        // everything. This wrapper is what enforces the limit.
        struct Limited : juce::OutputStream
        {
            // Holds a reference, so the inner stream must outlive the wrapper; it does, being
            // declared before it in the same scope.
            juce::OutputStream& inner; size_t left;
            Limited (juce::OutputStream& o, size_t n) : inner (o), left (n) {}
            void flush() override {}
            bool setPosition (juce::int64) override { return false; }
            juce::int64 getPosition() override { return inner.getPosition(); }
            bool write (const void* data, size_t n) override
            {
                // A refused piece writes nothing and uses up none of the room, so a shorter piece
                // after it may still get through. The save must therefore remember an early
                // failure and not judge by the last write.
                if (n > left) return false;
                left -= n;
                return inner.write (data, n);
            }
        } limited (bounded, (size_t) limit);
        EXPECT_FALSE (control->XsaveXML (limited, true, 0, false)) << limit;
    }
}
