/*
 * Checks the table of property rows that several selected objects fill in turn. The first
 * XaddProperty() for a row stores the value; later ones keep it and only update the flags that say
 * whether there were several objects, whether they agreed and whether one was read-only.
 * XsetChoices() narrows a row's choices in a similar way, down to the texts that the lists have in
 * common. Resetting makes a row ready for a new first value, and an ID outside the table is logged
 * and otherwise ignored.
 */
#include "core/object/ObjectTestSupport.h"
#include "records/XPropertyList.h"
#include <gtest/gtest.h>

using namespace objecttest;

TEST (XPropertyList, every_row_has_its_own_id_and_starts_reset)
{
    XPropertyList list;
    for (int i = 0; i < XPropertyList::XNUM_PROPERTY_ROWS; ++i)
    {
        const auto* row = list.XgetRow (i);
        ASSERT_NE (row, nullptr) << i;
        EXPECT_EQ (row->XgetPropertyID(), i);
        EXPECT_FALSE (row->XisPresent() || row->XisSeveral() || row->XisReadOnly() || row->XisSameValue()
                      || row->XhasChoices()) << i;
        // Void is the empty juce::var, which differs from a stored 0 or an empty text.
        EXPECT_TRUE (row->XgetValue().isVoid()) << i;
        EXPECT_TRUE (row->XgetChoiceTexts().isEmpty() && row->XgetChoiceValues().isEmpty()) << i;
    }
    EXPECT_FALSE (list.XisSeveral());
}

TEST (XPropertyList, the_root_object_puts_its_component_id_read_only_into_row_zero)
{
    XBaseObject object;
    object.XsetComponentID (4321);
    XPropertyList list;
    EXPECT_TRUE (object.XgetPropertyList (list, true, true));

    ASSERT_TRUE (list.XisPresent (0));
    EXPECT_TRUE (list.XgetRow (0)->XisReadOnly());
    EXPECT_EQ ((int) list.XgetRow (0)->XgetValue(), 4321);
    for (int i = 1; i < XPropertyList::XNUM_PROPERTY_ROWS; ++i)
        EXPECT_FALSE (list.XisPresent (i)) << i;

    // A second selected object merges into the same row.
    XBaseObject other;
    other.XsetComponentID (4321);
    // The list is not reset between the two objects, so this call finds row 0 present and merges:
    // both IDs are 4321, hence several objects but still the same value.
    other.XgetPropertyList (list, true, true);
    EXPECT_TRUE (list.XgetRow (0)->XisSeveral());
    EXPECT_TRUE (list.XgetRow (0)->XisSameValue());
    EXPECT_TRUE (list.XisSeveral());
}

TEST (XPropertyList, merging_values_of_several_objects)
{
    struct Given { bool readOnly; juce::var value; };
    struct Case
    {
        const char* name;
        std::vector<Given> given;
        juce::var stored;
        bool several, readOnly, sameValue;
    };
    // In the 5, 6, 5 row the 6 clears the same-value flag, and the last 5 matches the stored 5
    // without setting it again. Read-only works the other way round: one object that gives it is
    // enough, whatever the order. The last row relies on juce::var finding 1 and "1" equal.
    const Case cases[] = {
        { "one value", { { false, 5 } }, 5, false, false, true },
        { "5, 6, 5: once different, never equal again", { { false, 5 }, { false, 6 }, { false, 5 } }, 5, true, false, false },
        { "5, 5, 6: the last comparison failed", { { false, 5 }, { false, 5 }, { false, 6 } }, 5, true, false, false },
        { "read-only once given stays", { { true, "a" }, { false, "a" } }, "a", true, true, true },
        { "read-only given later", { { false, "a" }, { true, "b" } }, "a", true, true, false },
        { "variant equality across types", { { false, 1 }, { false, "1" } }, 1, true, false, true },
    };

    for (const auto& c : cases)
    {
        XPropertyList list;
        for (const auto& g : c.given)
            list.XaddProperty (7, g.readOnly, g.value);

        const auto* row = list.XgetRow (7);
        EXPECT_TRUE (row->XisPresent()) << c.name;
        EXPECT_EQ (row->XgetValue().toString(), c.stored.toString()) << c.name;
        EXPECT_EQ (row->XisSeveral(), c.several) << c.name;
        EXPECT_EQ (list.XisSeveral(), c.several) << c.name;
        EXPECT_EQ (row->XisReadOnly(), c.readOnly) << c.name;
        EXPECT_EQ (row->XisSameValue(), c.sameValue) << c.name;
    }
}

TEST (XPropertyList, merging_choice_lists)
{
    struct Choices { juce::StringArray texts; juce::Array<int> values; };
    struct Case
    {
        const char* name;
        std::vector<Choices> given;
        juce::StringArray texts;
        juce::Array<int> values;
    };
    // Texts that survive keep the order and the values of the first list: Low, Mid, High with 1,
    // 2, 3 meeting High, Low with 7, 8 leaves Low 1 and High 3, and the 7 and 8 are dropped. With
    // the values { 5 } for A, B, C only A has one, so C comes out as 0.
    const Case cases[] = {
        { "first list taken as given", { { { "A", "B" }, { 4, 9 } } }, { "A", "B" }, { 4, 9 } },
        { "Low, Mid, High then High, Low",
          { { { "Low", "Mid", "High" }, { 1, 2, 3 } }, { { "High", "Low" }, { 7, 8 } } },
          { "Low", "High" }, { 1, 3 } },
        { "an empty second list empties them",
          { { { "On", "Off" }, { 1, 0 } }, { {}, {} } }, {}, {} },
        { "texts compared exactly", { { { "Low", "High" }, { 1, 3 } }, { { "low", "High" }, { 0, 0 } } },
          { "High" }, { 3 } },
        { "a value list shorter than its texts gives 0",
          { { { "A", "B", "C" }, { 5 } }, { { "C", "A" }, { 1, 2 } } }, { "A", "C" }, { 5, 0 } },
    };

    for (const auto& c : cases)
    {
        XPropertyList list;
        for (const auto& g : c.given)
            list.XsetChoices (12, g.texts, g.values);

        const auto* row = list.XgetRow (12);
        // Stays true when no choice is left, which tells a row whose lists had nothing in common
        // from one that never got a list.
        EXPECT_TRUE (row->XhasChoices()) << c.name;
        EXPECT_EQ (row->XgetChoiceTexts(), c.texts) << c.name;
        EXPECT_EQ (row->XgetChoiceValues(), c.values) << c.name;
    }
}

TEST (XPropertyList, reset_all_and_reset_row)
{
    XPropertyList list;
    list.XaddProperty (3, true, 5);
    list.XaddProperty (3, false, 6);
    list.XsetChoices (3, { "x" }, { 1 });
    // The highest valid ID; 211 is refused in the last test below.
    list.XaddProperty (210, false, "last");
    ASSERT_TRUE (list.XisSeveral());

    list.XresetRow (3);
    // The pointer stays in use across the later calls and shows the row's new state, such as the 8
    // below.
    const auto* row = list.XgetRow (3);
    EXPECT_EQ (row->XgetPropertyID(), 3);
    EXPECT_FALSE (row->XisPresent() || row->XisSeveral() || row->XisReadOnly() || row->XisSameValue()
                  || row->XhasChoices());
    EXPECT_TRUE (row->XgetChoiceTexts().isEmpty());
    EXPECT_EQ ((int) row->XgetValue(), 5);       // kept until the next first value
    EXPECT_TRUE (list.XisPresent (210));

    list.XaddProperty (3, false, 8);              // a first value again
    EXPECT_EQ ((int) row->XgetValue(), 8);
    EXPECT_FALSE (row->XisSeveral());

    list.XresetAll();
    EXPECT_FALSE (list.XisSeveral());
    for (int i = 0; i < XPropertyList::XNUM_PROPERTY_ROWS; ++i)
    {
        EXPECT_FALSE (list.XisPresent (i)) << i;
        EXPECT_EQ (list.XgetRow (i)->XgetPropertyID(), i);
    }
}

TEST (XPropertyList, ids_outside_the_table_change_nothing_and_are_logged)
{
    LogCapture log;
    XPropertyList list;
    list.XaddProperty (211, true, 1);
    list.XaddProperty (-1, true, 1);
    list.XsetChoices (300, { "a" }, { 1 });
    list.XresetRow (-5);
    EXPECT_EQ (list.XgetRow (211), nullptr);
    EXPECT_FALSE (list.XisPresent (1000));

    for (int i = 0; i < XPropertyList::XNUM_PROPERTY_ROWS; ++i)
        EXPECT_FALSE (list.XisPresent (i) || list.XgetRow (i)->XhasChoices()) << i;
    EXPECT_FALSE (list.XisSeveral());

    // One line per refused call, in call order; the valid IDs in the loop above add none, and an
    // extra line would fail the comparison.
    const std::vector<std::string> expected = {
        errorLine ("XPropertyList::XaddProperty: Invalid property ID=211"),
        errorLine ("XPropertyList::XaddProperty: Invalid property ID=-1"),
        errorLine ("XPropertyList::XsetChoices: Invalid property ID=300"),
        errorLine ("XPropertyList::XresetRow: Invalid property ID=-5"),
        errorLine ("XPropertyList::XgetRow: Invalid property ID=211"),
        errorLine ("XPropertyList::XisPresent: Invalid property ID=1000"),
    };
    EXPECT_EQ (log.lines(), expected);
}
