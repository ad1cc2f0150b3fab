// The shape of the property table, and every registered model class's rows
// checked against the editor kinds of the table.
#include "core/object/XObjectFactory.h"
#include "records/XPropertyList.h"
#include "support/TestEnvironment.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XPropertyTable.h"
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace
{
    using K = XPropertyEditorKind;

    // Puts the three text languages back to 0 on leaving a test. Because it works in a destructor,
    // it also runs when a failed ASSERT returns early, so no later test starts in another
    // language.
    struct LanguageReset
    {
        ~LanguageReset()
        {
            XsetUITextLanguage (0);
            XsetMessageTextLanguage (0);
            XsetDeviceMessageTextLanguage (0);
        }
    };
}

// One pass tallies kinds, groups, single-object rows and missing tooltips, and the totals are
// compared afterwards. Adding, removing or retyping a row therefore means updating the expected
// numbers here.
TEST (XPropertyTable, RowsGroupsAndKindsHaveTheirShape)
{
    // Rows per kind, in the order of the kinds.
    std::vector<int> perKind (XPropertyTable::XNUM_KINDS, 0);
    std::vector<int> perGroup (XPropertyTable::XNUM_GROUPS, 0);
    std::set<int> single;
    int withoutTooltip = 0;
    for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
    {
        const auto& row = XPropertyTable::XgetRow (r);
        EXPECT_EQ (row.row, r);
        // These are ASSERTs because the group becomes an index into perGroup below; going on with
        // a bad one would write outside the vector.
        ASSERT_GE (row.group, 0) << r;
        ASSERT_LT (row.group, XPropertyTable::XNUM_GROUPS) << r;
        ++perKind[(size_t) row.kind];
        ++perGroup[(size_t) row.group];
        if (row.singleObject)
            single.insert (r);
        if (row.tipId == XPropertyTable::XNO_TEXT)
            ++withoutTooltip;
        EXPECT_TRUE (XPropertyTable::XgetRowName (r).trim().isNotEmpty()) << r;

        // Lists name their source; other kinds have none.
        const bool isList = row.kind == K::XNUMBER_LIST || row.kind == K::XTEXT_LIST;
        // Comparing two booleans catches both mistakes: a list without a source and a plain kind
        // that names one.
        EXPECT_EQ (isList, row.choices != XPropertyChoices::XNONE) << r;
    }
    // The thirteen counts add up to 211 rows. Vector equality compares lengths too, so a new kind
    // fails here until its count is added.
    EXPECT_EQ (perKind, (std::vector<int> { 42, 5, 1, 16, 11, 52, 31, 2, 15, 7, 3, 1, 25 }));
    for (int g = 0; g < XPropertyTable::XNUM_GROUPS; ++g)
    {
        EXPECT_GT (perGroup[(size_t) g], 0) << g;
        EXPECT_TRUE (XPropertyTable::XgetGroupTitle (g).isNotEmpty()) << g;
    }
    EXPECT_EQ (single, (std::set<int> { 19, 138, 146, 156, 157, 158, 159, 165, 166, 167, 181, 182, 199, 202, 203 }));
    EXPECT_EQ (withoutTooltip, 29);
}

TEST (XPropertyTable, NamesAndTooltipsWithSuffixes)
{
    EXPECT_EQ (XPropertyTable::XgetRowTooltip (44), XgetDeviceMessageText (84) + "1.");
    EXPECT_EQ (XPropertyTable::XgetRowTooltip (45), XgetDeviceMessageText (84) + "2.");
    EXPECT_EQ (XPropertyTable::XgetRowTooltip (51), XgetDeviceMessageText (87) + "2.");
    EXPECT_EQ (XPropertyTable::XgetRowTooltip (52), "");
    // The checks above use the same text lookup on both sides and would agree even on a wrong
    // text; this one compares text 84 with a literal.
    EXPECT_TRUE (XgetDeviceMessageText (84).startsWith ("DSP processing resource usage (MIPS) in core "));

    // Seven names for rows 62 to 68. The last ends in a blank, so XgetRowName must hand it back
    // untrimmed.
    const juce::StringArray memory { "Data Mem A", "Data Mem B", "Program Mem A", "Program Mem B",
                                     XgetUIText (722) + "A", XgetUIText (722) + "B", "External Mem " };
    for (int r = 62; r <= 68; ++r)
        EXPECT_EQ (XPropertyTable::XgetRowName (r), memory[r - 62]) << r;
    for (int slot = 1; slot <= 24; ++slot)
    {
        // Slot 1 is row 114 and slot 24 is row 137. Only slots 1 to 8, rows 114 to 121, carry a
        // tooltip.
        const int r = 113 + slot;
        EXPECT_EQ (XPropertyTable::XgetRowName (r), "Card Slot " + juce::String (slot));
        EXPECT_EQ (XPropertyTable::XgetRow (r).tipId != XPropertyTable::XNO_TEXT, slot <= 8) << slot;
    }

    // Same names, separate rows.
    EXPECT_EQ (XPropertyTable::XgetRowName (193), XPropertyTable::XgetRowName (189));
    EXPECT_EQ (XPropertyTable::XgetRowName (194), XPropertyTable::XgetRowName (190));
    EXPECT_EQ (XPropertyTable::XgetRowName (189), "# of Logic In");
    EXPECT_EQ (XPropertyTable::XgetRow (193).group, XPropertyTable::XgetRow (189).group);
    EXPECT_EQ (XPropertyTable::XgetRowName (26), "Control Action Value");
    EXPECT_EQ (XPropertyTable::XgetRowName (27), "Control Action Value");
    EXPECT_EQ (XPropertyTable::XgetRow (26).kind, K::XTEXT);
    EXPECT_EQ (XPropertyTable::XgetRow (27).kind, K::XTEXT_LIST);
    EXPECT_EQ (XPropertyTable::XgetRow (27).choices, XPropertyChoices::XOBJECT);

    EXPECT_EQ (XPropertyTable::XgetGroupTitle (25), "Resource Usage (Core 1)");
    EXPECT_EQ (XPropertyTable::XgetGroupTitle (26), "Resource Usage (Core 2)");
}

TEST (XPropertyTable, SuperUserTitleIsTheSameInEveryLanguage)
{
    LanguageReset reset;
    EXPECT_EQ (XPropertyTable::XgetGroupTitle (37), "SuperUser");
    const auto english = XPropertyTable::XgetGroupTitle (0);
    XsetUITextLanguage (3);
    // Shows that the language switch took effect. Without it the check on group 37 would also pass
    // if nothing had changed.
    ASSERT_NE (XPropertyTable::XgetGroupTitle (0), english);
    EXPECT_EQ (XPropertyTable::XgetGroupTitle (37), "SuperUser");
}

TEST (XPropertyTable, FixedListsWithTheirEntries)
{
    // Entries per list, in declaration order (action ... master).
    const std::vector<size_t> sizes { 2, 2, 12, 4, 13, 16, 13, 5, 10, 9, 65, 129, 4, 2, 12, 6, 6, 10, 2 };
    for (int l = 0; l < XPropertyTable::XNUM_FIXED_LISTS; ++l)
    {
        const auto list = XPropertyTable::XgetFixedList (l);
        EXPECT_EQ (XPropertyTable::XgetChoiceList (list).size(), sizes[(size_t) l]) << l;
        // Texts and values are each unique within a list.
        std::set<juce::String> texts;
        std::set<int> values;
        for (const auto& c : XPropertyTable::XgetChoiceList (list))
        {
            // A repeated text or value collapses in its set and leaves it smaller than the list.
            // valueOf below relies on unique texts, as it takes the first match.
            texts.insert (XPropertyTable::XgetChoiceText (c));
            values.insert (c.value);
        }
        EXPECT_EQ (texts.size(), sizes[(size_t) l]) << l;
        EXPECT_EQ (values.size(), sizes[(size_t) l]) << l;
    }

    auto valueOf = [] (XPropertyChoices list, const juce::String& text)
    {
        for (const auto& c : XPropertyTable::XgetChoiceList (list))
            if (XPropertyTable::XgetChoiceText (c) == text)
                return c.value;
        // -99 stands for an unknown text. It can't be -1, because "No timeout" really has that
        // value.
        return -99;
    };
    EXPECT_EQ (valueOf (XPropertyChoices::XDIAL, "Up/Donn Dial with Scale"), 6);
    EXPECT_EQ (valueOf (XPropertyChoices::XMASTER_TIMEOUT, "30 mins"), 1200000);
    EXPECT_EQ (valueOf (XPropertyChoices::XMASTER_TIMEOUT, "No timeout"), -1);
    EXPECT_EQ (valueOf (XPropertyChoices::XCOUNT_128, "128"), 129);
    EXPECT_EQ (valueOf (XPropertyChoices::XTIMEOUT, "Default"), 99);
    EXPECT_EQ (valueOf (XPropertyChoices::XMASTER, XgetUIText (721)), 2);
    EXPECT_EQ (valueOf (XPropertyChoices::XACTION, XgetUIText (781)), 1);

    // Every list row names a list; shared lists serve the rows the table gives.
    EXPECT_EQ (XPropertyTable::XgetRow (175).choices, XPropertyChoices::XMASTER_TIMEOUT);
    for (int r : { 107, 108 })
        EXPECT_EQ (XPropertyTable::XgetRow (r).choices, XPropertyChoices::XCOUNT_128);
    // Rows 107 and 108 sit inside the run from 97 to 112 but use the 128 list, so the rows are
    // spelled out instead of given as a range.
    for (int r : { 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 109, 110, 111, 112, 187, 198 })
        EXPECT_EQ (XPropertyTable::XgetRow (r).choices, XPropertyChoices::XCOUNT_64) << r;
}

// Every model class registered with the factory reports only values that fit
// its rows' editors: numbers where the editor wants a number, values of a
// fixed list's entries, an array for the control list.
TEST (XPropertyTable, EveryRegisteredModelReportsValuesItsRowsCanShow)
{
    int objects = 0;
    int rowsChecked = 0;
    for (const auto& mapRow : XObjectTypeIdMap::XgetRows())
    {
        if (mapRow.kind != XObjectIdKind::XOBJECT || ! XObjectFactory::XgetConstructor (mapRow.classKey).XisSet())
            continue;
        // Lets through classes that use no creator, the IO card, and view types 400000 to 420003
        // whose first id lies outside 300000 to 399999. View type 400000 with first id 350000, for
        // example, is passed over unless it uses no creator.
        const bool takesNullCreator = mapRow.creatorUse == XCreatorUse::XNONE
                                      || mapRow.classKey == XClassKey::XDeviceIOCard
                                      || (mapRow.viewTypeId >= 400000 && mapRow.viewTypeId <= 420003
                                          && (mapRow.firstId < 300000 || mapRow.firstId >= 400000));
        if (! takesNullCreator)
            continue;

        // A fresh parent for each class, declared before the object so that it is destroyed after
        // it.
        XBaseObject parent;
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (mapRow.firstId, &parent));
        if (made == nullptr || XObjectFactory::XisViewObject (*made))
            continue;
        ++objects;
        const auto name = XObjectTypeIdMap::XgetClassKeyName (mapRow.classKey);

        XPropertyList list;
        made->XgetPropertyList (list, true, true);
        for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
        {
            if (! list.XisPresent (r))
                continue;
            ++rowsChecked;
            const auto& spec = XPropertyTable::XgetRow (r);
            const auto& value = list.XgetRow (r)->XgetValue();
            const bool number = value.isInt() || value.isInt64() || value.isDouble();
            const auto where = name + " row " + juce::String (r) + " value " + value.toString();
            // The cases cover the thirteen kinds and there is no default, so a compiler with
            // switch warnings on points to a new kind that has no rule yet.
            switch (spec.kind)
            {
                case K::XINTEGER:
                case K::XBAR:
                case K::XNUMBER_LIST:
                    EXPECT_TRUE (number) << where;
                    break;
                case K::XCHECK_BOX:
                case K::XBOOLEAN_LIST:
                    EXPECT_TRUE (value.isBool() || value.isInt()) << where;
                    break;
                case K::XACTION_LIST:
                    EXPECT_TRUE (value.isArray()) << where;
                    break;
                case K::XTEXT: case K::XMULTILINE: case K::XLARGE_MULTILINE: case K::XCOLOUR:
                case K::XTEXT_LIST: case K::XFILE: case K::XBUTTON:
                    // An empty string passes, and so does a number; only void values, arrays and
                    // objects are turned down.
                    EXPECT_FALSE (value.isVoid() || value.isArray() || value.isObject()) << where;
                    break;
            }
            // Number lists are matched on the entry's value and other lists on the text it shows.
            // For the "128" entry a number row must hold 129. The number test comes first so that
            // a text is never cast to int.
            if (XPropertyTable::XisFixedList (spec.choices))
            {
                bool matches = false;
                for (const auto& c : XPropertyTable::XgetChoiceList (spec.choices))
                    matches = matches || (spec.kind == K::XNUMBER_LIST ? (number && (int) value == c.value)
                                                                      : XPropertyTable::XgetChoiceText (c) == value.toString());
                EXPECT_TRUE (matches) << where;
            }
        }
    }
    // An empty type map or a filter that skips everything would let the loop pass without checking
    // anything; these two counts rule that out.
    EXPECT_GT (objects, 0);
    EXPECT_GT (rowsChecked, 0);
    std::cout << objects << " model classes, " << rowsChecked << " rows checked" << std::endl;
}
