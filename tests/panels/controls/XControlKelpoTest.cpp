/*
 * Drives a Kelpo control through XML attribute text and numbered property rows, then compares what
 * it writes back, returns and reports. Most tests build a control from an attribute string with
 * item(), edit it by row number through XsetPropertyValue, and read the outcome from getters or
 * from ownAttributes(). The fixture registers a definition for the control's class id, collects
 * log lines, and answers dialogs so that refusal messages end up in shown. Where a step is judged
 * by shown or by the modified flag, these are reset just before it, so the result belongs to that
 * step alone.
 */
#include "ControlKindsSupport.h"
#include "core/app/XDialogs.h"
#include "panels/controls/XControlKelpoControlComponent.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "text/XLocalisedText.h"

using namespace controlkinds;

// The item of a Kelpo wall-controller page: its attributes, clone, rows,
// edits with their refusals, and the option texts of a generic binding.
namespace
{
    // The DEFINITION text in the fixture repeats this class id as a literal, so the two have to
    // change together.
    constexpr int kelpo = 113003;

    class KelpoControlTest : public testing::Test
    {
    protected:
        KelpoControlTest()
        {
            // Members are built before this body runs, so anything logged while the definitions
            // were installed is dropped here and tests can compare the log exactly.
            log.clear();
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r)
            {
                // Every request is recorded and answered with 1 at once, so a refusal can be
                // checked without a user at the screen.
                shown.push_back (r.message);
                return 1;
            });
        }
        // The responder captured this. The destructor body runs before the members are destroyed,
        // so no later dialog can push into a dead shown.
        ~KelpoControlTest() override { XDialogs::XresetResponder(); }

        // The string is pasted straight behind the element name, so it must begin with a space and
        // have its special characters already escaped. Without an argument the control reads an
        // element with no attributes.
        std::unique_ptr<XControlKelpoControlComponent> item (const juce::String& attributes = {})
        {
            return made<XControlKelpoControlComponent> (kelpo, "<COMPONENT" + attributes + "/>");
        }

        LogCapture log { 1 };
        // The lambda is called on the spot: it copies the support libraries, appends the Kelpo
        // entry to the copy and returns that, so the additions stay local to this fixture.
        morixtest::fakes::ScopedDefinitions definitions { [] {
            auto libs = libraries();
            libs["BernowControlComponentConf_xml"] += "<DEFINITION ID=\"113003\" NAME=\"KelpoControl\" DESC=\"Kelpo Panel Control\"/>\n";
            return libs;
        }() };
        std::vector<juce::String> shown;
    };

    void bindOwn (XControlBaseComponent& control)
    {
        // The holder has the base type because it is passed as an lvalue, and a unique_ptr of the
        // derived type would not convert there. The ASSERT below only leaves this helper; the
        // calling test runs on after a failure.
        std::unique_ptr<XDSPParameterID> id = std::make_unique<XDSPBernowParameterID>();
        ASSERT_TRUE (control.XaddDSPParameterID (id));
    }
}

TEST_F (KelpoControlTest, attributes_round_trip_in_their_order_and_conditions)
{
    // An element without attributes writes nothing, so defaults are left out. The second case sets
    // the attributes together and thereby fixes their order in the output.
    const struct
    {
        const char* element;
        const char* written;
    } cases[] = {
        { "", "" },
        { " CONTROLLER_ID=\"31\" KELPO_LABEL=\"A&amp;B\" REVERSE=\"1\" ACTION_TYPE=\"5\" TOGGLE_ON_TEXT=\"On\" TOGGLE_OFF_TEXT=\"&lt;Off&gt;\""
          " ADVANCE=\"TRUE\" LABEL_IMAGE=\"TRUE\" IMAGE=\"i.png\" IMAGE_DATA=\"3.Ojbf\" SLIDER_TIMEOUT=\"8\" OPT_STR=\"a,b\"",
          " CONTROLLER_ID=\"31\" KELPO_LABEL=\"A&amp;B\" REVERSE=\"1\" ACTION_TYPE=\"5\" TOGGLE_ON_TEXT=\"On\" TOGGLE_OFF_TEXT=\"&lt;Off&gt;\""
          " ADVANCE=\"TRUE\" LABEL_IMAGE=\"TRUE\" IMAGE=\"i.png\" IMAGE_DATA=\"3.Ojbf\" SLIDER_TIMEOUT=\"8\" OPT_STR=\"a,b\"" },
        // reverse 2 is read but not written; lower-case flags are off
        { " REVERSE=\"2\" ADVANCE=\"true\" LABEL_IMAGE=\"True\"", "" },
        // the quotes and commas of the options stay, markup is escaped
        { " OPT_STR=\"Low,'Mid,High',Max\"", " OPT_STR=\"Low,'Mid,High',Max\"" },
        { " OPT_STR=\"x&amp;y,&quot;z&quot;,,w\"", " OPT_STR=\"x&amp;y,&quot;z&quot;,,w\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto control = item (c.element);
        EXPECT_EQ (ownAttributes (*control), c.written);
        // The output is read in again and must come out the same, which would catch an ampersand
        // or quote that is escaped twice or not unescaped on reading.
        auto again = item (ownAttributes (*control));
        EXPECT_EQ (ownAttributes (*again), c.written);
    }
}

TEST_F (KelpoControlTest, options_split_outside_quotes_and_keep_them)
{
    // A comma inside single quotes does not split, and the quotes remain part of the option. Two
    // commas in a row give an empty option in between, while an empty text gives no options at
    // all, not one empty option.
    const struct
    {
        const char* text;
        std::vector<std::string> options;
    } cases[] = {
        { "Low,'Mid,High',Max", { "Low", "'Mid,High'", "Max" } },
        { "a,,b", { "a", "", "b" } },
        { "", {} },
    };
    for (const auto& c : cases)
    {
        auto control = item (juce::String (" OPT_STR=\"") + c.text + "\"");
        std::vector<std::string> got;
        for (const auto& option : control->XgetOptionTexts())
            got.push_back (option.toStdString());
        EXPECT_EQ (got, c.options) << c.text;
    }
}

TEST_F (KelpoControlTest, reading_sets_always_send_for_action_items_only)
{
    // Type 2 is the action item. The flag comes from reading the attribute; a later edit of the
    // type leaves it alone, as the type edit test below shows.
    for (int type = 0; type <= 5; ++type)
        EXPECT_EQ (item (" ACTION_TYPE=\"" + juce::String (type) + "\"")->XisAlwaysSend(), type == 2) << type;
}

TEST_F (KelpoControlTest, clone_copies_every_field_and_refuses_other_kinds)
{
    // Each value differs from its default, so a field the clone forgets would be missing from the
    // attributes the target writes.
    const juce::String attributes (" CONTROLLER_ID=\"4\" KELPO_LABEL=\"L\" REVERSE=\"1\" ACTION_TYPE=\"1\" TOGGLE_ON_TEXT=\"On\""
                                   " TOGGLE_OFF_TEXT=\"Off\" ADVANCE=\"TRUE\" LABEL_IMAGE=\"TRUE\" IMAGE=\"i.png\" IMAGE_DATA=\"3.Ojbf\""
                                   " SLIDER_TIMEOUT=\"8\" OPT_STR=\"a,b\"");
    auto source = item (attributes);
    auto target = item();
    source->XobjectClone (target.get(), true);
    EXPECT_EQ (ownAttributes (*target), attributes);
    EXPECT_TRUE (log.lines().empty());

    // A dial is another class, so the clone is refused with one error line. The exact comparison
    // works because the successful clone above logged nothing.
    auto other = made<XControlDialComponent> (112001);
    source->XobjectClone (other.get(), true);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlKelpoControlComponent::XobjectClone: Invalid object type!") });
}

TEST_F (KelpoControlTest, rows_follow_the_action_type)
{
    // The binding brings rows 178 and 183. On top of that, type 3 adds 23 to 25 and 179, types 1
    // and 5 add 32, 78 and 79, and type 2 adds 26; type 5 shows its rows even when unbound.
    const struct
    {
        const char* attributes;
        bool bound;
        std::vector<int> present;
    } cases[] = {
        { "", false, {} },
        { "", true, { 178, 183 } },
        { " ACTION_TYPE=\"3\"", true, { 23, 24, 25, 178, 179, 183 } },
        { " ACTION_TYPE=\"1\"", true, { 32, 78, 79, 178, 183 } },
        { " ACTION_TYPE=\"5\"", false, { 32, 78, 79 } },
        { " ACTION_TYPE=\"2\"", true, { 26, 178, 183 } },
        { " ACTION_TYPE=\"4\" NON_EDITABLE=\"TRUE\"", true, { 178, 183 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto control = item (c.attributes);
        if (c.bound)
            bindOwn (*control);
        XPropertyList list;
        ASSERT_TRUE (control->XgetPropertyList (list, true, true));
        // Rows 27 and 95 are asked for but expected in no case, so this also proves their absence.
        EXPECT_EQ (presentRows (list, { 23, 24, 25, 26, 27, 32, 78, 79, 95, 178, 179, 183 }), c.present);
        for (int row : { 26, 32, 78, 79, 178, 179, 183 })
            if (list.XisPresent (row))
                EXPECT_FALSE (list.XgetRow (row)->XisReadOnly()) << row;
    }

    // The stored number stays 2 while the row shows false, so row 32 is not a plain test for
    // nonzero. Opening the rows does not alter the stored value either.
    auto reversed = item (" ACTION_TYPE=\"1\" REVERSE=\"2\"");
    XPropertyList list;
    ASSERT_TRUE (reversed->XgetPropertyList (list, true, true));
    EXPECT_EQ (list.XgetRow (32)->XgetValue(), juce::var (false));
    EXPECT_EQ (reversed->XgetReverse(), 2);
}

TEST_F (KelpoControlTest, the_slider_timeout_shows_99_for_unset_and_stores_99_as_unset)
{
    auto control = item (" ACTION_TYPE=\"3\"");
    XPropertyList list;
    ASSERT_TRUE (control->XgetPropertyList (list, true, true));
    EXPECT_EQ ((int) list.XgetRow (179)->XgetValue(), 99);

    EXPECT_TRUE (control->XsetPropertyValue (179, 30));
    EXPECT_EQ (control->XgetSliderTimeout(), 30);
    // 99 is translated to 0 before it is stored. Sending it again returns false, since the stored
    // 0 would not change.
    EXPECT_TRUE (control->XsetPropertyValue (179, 99));
    EXPECT_EQ (control->XgetSliderTimeout(), 0);
    EXPECT_FALSE (control->XsetPropertyValue (179, 99));
}

TEST_F (KelpoControlTest, labels_of_up_to_ten_characters_are_stored_others_refused_with_their_message)
{
    // Ten characters is the longest label stored; the eleventh brings message 473 with the limit
    // appended, and an empty label has its own message 474.
    const struct
    {
        const char* label;
        bool stored;
        juce::String message;
    } cases[] = {
        { "0123456789", true, {} },
        { "01234567890", false, XgetMessageText (473) + "10" },
        { "", false, XgetMessageText (474) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Starting from a known label separates a refusal, which leaves "old" in place, from an
        // edit that clears the label.
        auto control = item (" KELPO_LABEL=\"old\"");
        control->XsetModified (false);
        shown.clear();
        EXPECT_EQ (control->XsetPropertyValue (33, c.label), c.stored);
        EXPECT_EQ (control->XgetLabel(), c.stored ? juce::String (c.label) : juce::String ("old"));
        EXPECT_EQ (control->XisModified(), c.stored);
        EXPECT_EQ (shown, c.message.isEmpty() ? std::vector<juce::String>() : std::vector<juce::String> { c.message });
    }
}

TEST_F (KelpoControlTest, the_list_type_takes_at_most_64_steps)
{
    // With MIN 0 and STEP 1, MAX 64 gives (64 - 0) / 1 = 64 steps and passes, although that range
    // holds 65 values. MAX 65 gives 65 steps, so the type stays 0.
    const struct
    {
        int max;
        bool accepted;
    } cases[] = { { 64, true }, { 65, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.max);
        auto control = item (" MIN=\"0\" MAX=\"" + juce::String (c.max) + "\" STEP=\"1\"");
        shown.clear();
        // The row's value is the action type plus 1, so 5 asks for type 4.
        EXPECT_EQ (control->XsetPropertyValue (178, 5), c.accepted);
        EXPECT_EQ (control->XgetActionType(), c.accepted ? 4 : 0);
        EXPECT_EQ (shown, c.accepted ? std::vector<juce::String>() : std::vector<juce::String> { XgetMessageText (425) + "64" });
    }
}

TEST_F (KelpoControlTest, the_type_edit_sets_the_action_value_and_ignores_none_and_the_same_type)
{
    auto control = item (" MIN=\"3\" MAX=\"9\" STEP=\"1\"");
    EXPECT_FALSE (control->XsetPropertyValue (178, 1));   // type 0
    EXPECT_TRUE (control->XsetPropertyValue (178, 3));    // action
    EXPECT_EQ (control->XgetActionType(), 2);
    // The action value now matches MIN. Moving on to on/off below sets it to -1.
    EXPECT_EQ (control->XgetActionValue(), 3);
    EXPECT_FALSE (control->XisAlwaysSend());               // only the reader sets it
    EXPECT_FALSE (control->XsetPropertyValue (178, 3));
    EXPECT_TRUE (control->XsetPropertyValue (178, 2));     // on/off
    EXPECT_EQ (control->XgetActionValue(), -1);
}

TEST_F (KelpoControlTest, a_generic_binding_shows_the_option_texts_by_step)
{
    auto control = item (" MIN=\"10\" MAX=\"40\" STEP=\"10\" OPT_STR=\"Low,Mid,High\"");
    auto generic = item (" MIN=\"10\" MAX=\"40\" STEP=\"10\" OPT_STR=\"Low,Mid,High\"");
    XDSPGenericParameterID id;
    id.XsetProtocolID (2000001);   // the generic protocol of the test library
    bool changed = false;
    ASSERT_TRUE (id.XsetDSPMax (3, changed));   // device values 0..3 over the control's 10..40
    ASSERT_TRUE (generic->XaddDSPParameterIDs ({ &id }));
    ASSERT_EQ (generic->XgetBindingKind(), XControlBaseComponent::XKIND_GENERIC);
    // Set again after the binding, so the option steps are counted over a known range whatever the
    // binding did to it.
    generic->XsetMin (10);
    generic->XsetMax (40);
    generic->XsetStep (10);

    // Without a generic binding the base's texts stand.
    EXPECT_TRUE (control->XgetValueTextList().isEmpty());
    EXPECT_NE (control->XgetRawValueText (10), "Low");

    EXPECT_EQ (generic->XgetValueTextList(), juce::StringArray ({ "Low", "Mid", "High" }));
    // The option index is (value - MIN) / STEP rounded down: 29 gives 19 / 10 = 1, "Mid", and 30
    // gives 2, "High".
    const struct
    {
        int value;
        const char* text;
    } cases[] = { { 10, "Low" }, { 29, "Mid" }, { 30, "High" } };
    for (const auto& c : cases)
        EXPECT_EQ (generic->XgetRawValueText (c.value), c.text) << c.value;
    // 9 is the telling case: (9 - 10) / 10 is 0 in C++ integer division, so without a separate
    // check against MIN it would be named "Low".
    for (int outside : { 40, 9, 41 })   // index 3, below MIN, above MAX: no option
        EXPECT_FALSE (generic->XgetValueTextList().contains (generic->XgetRawValueText (outside))) << outside;

    // A device value is mapped into the control's range and named by its option.
    const struct
    {
        int deviceValue;
        const char* text;
    } mapped[] = { { 0, "Low" }, { 1, "Mid" }, { 2, "High" } };
    for (const auto& m : mapped)
        EXPECT_EQ (generic->XgetMappedValueText (m.deviceValue), m.text) << m.deviceValue;
    EXPECT_FALSE (generic->XgetValueTextList().contains (generic->XgetMappedValueText (3)));
}

TEST_F (KelpoControlTest, the_state_and_mode_edits_store_their_values_and_mark_the_control)
{
    // These pieces are joined in the order in which the control writes its attributes, so the
    // expected texts must keep that order too.
    const juce::String on (" TOGGLE_ON_TEXT=\"Lit\""), off (" TOGGLE_OFF_TEXT=\"Dark\""), advance (" ADVANCE=\"TRUE\"");
    const juce::String inverted (" REVERSE=\"1\" ACTION_TYPE=\"1\""), plain (" ACTION_TYPE=\"1\"");
    // One control goes through all the steps, so each expected text includes what earlier steps
    // stored. The last step shows that switching row 32 off removes REVERSE from the output and
    // keeps the rest.
    const struct
    {
        int row;
        juce::var value;
        bool changed;
        juce::String written;   // own attributes afterwards
    } steps[] = {
        { 32, true, true, inverted },
        { 32, true, true, inverted },   // marked also when unchanged
        { 78, "Lit", true, inverted + on },
        { 78, "Lit", false, inverted + on },
        { 79, "Dark", true, inverted + on + off },
        { 183, true, true, inverted + on + off + advance },
        { 183, true, false, inverted + on + off + advance },
        { 32, false, true, plain + on + off + advance },
    };
    auto control = item (plain);
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.row);
        control->XsetModified (false);
        EXPECT_EQ (control->XsetPropertyValue (s.row, s.value), s.changed);
        EXPECT_EQ (control->XisModified(), s.changed);
        EXPECT_EQ (ownAttributes (*control), s.written);
    }
    EXPECT_TRUE (shown.empty());
}

TEST_F (KelpoControlTest, an_action_item_takes_its_value_as_a_number_or_a_value_text)
{
    // Without value texts: row 26, a decimal number brought into the range.
    auto plain = made<XControlKelpoControlComponent> (kelpo, "<COMPONENT ACTION_TYPE=\"2\">" + parameterElement (SPAN) + "</COMPONENT>");
    EXPECT_TRUE (plain->XsetPropertyValue (26, "12"));
    EXPECT_EQ (plain->XgetActionValue(), 12);
    // "12" is refused because it is already stored, the other two because they hold no number.
    for (const char* refused : { "12", "x", "" })
        EXPECT_FALSE (plain->XsetPropertyValue (26, refused)) << refused;

    // With the value texts of its parameter: row 27 picks the item value minus 1.
    auto texts = made<XControlKelpoControlComponent> (kelpo, "<COMPONENT ACTION_TYPE=\"2\" VALUE=\"1\">" + parameterElement (MODE) + "</COMPONENT>");
    XPropertyList list;
    ASSERT_TRUE (texts->XgetPropertyList (list, true, true));
    // Asserted because the row is dereferenced below. Rows 26 and 27 replace each other, depending
    // on whether the parameter has value texts.
    ASSERT_TRUE (list.XisPresent (27));
    EXPECT_FALSE (list.XisPresent (26));
    // VALUE 1 counts from 0 in the list Off, Low, Mid, High, hence "Low"; picking "High" stores 3.
    // A text outside the list is refused and the 3 stays.
    EXPECT_EQ (list.XgetRow (27)->XgetValue(), juce::var ("Low"));
    EXPECT_EQ (list.XgetRow (27)->XgetChoiceTexts(), juce::StringArray ({ "Off", "Low", "Mid", "High" }));
    texts->XsetModified (false);
    EXPECT_TRUE (texts->XsetPropertyValue (27, "High"));
    EXPECT_EQ (texts->XgetActionValue(), 3);
    EXPECT_TRUE (texts->XisModified());
    EXPECT_FALSE (texts->XsetPropertyValue (27, "High"));
    EXPECT_FALSE (texts->XsetPropertyValue (27, "Loud"));
    EXPECT_EQ (texts->XgetActionValue(), 3);
}
