// The object property display: several objects as one table, the write-back
// under one undo group, the layout and the painting, and what it shows for
// the application's own modules.
#include "PropertyDisplayFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "dsp/XSchematicContainer.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "ui/kit/XActionBoxes.h"
#include "ui/kit/XNumberInputTextBoxes.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

using namespace displaytest;

namespace
{
    // Each test builds in-memory objects with `Shown`, hands their views to a display through one
    // of its show calls, and then reads texts, enabled states and bounds back row by row. Edits go
    // the other way: a test commits a text or a list choice and checks what reached each object's
    // `values` and `offered`. Edits and many shown texts settle only once queued messages have
    // run, so `morixtest::settle()` stands between an action and its checks. A second fixture
    // further down replaces the fake objects with modules built from the definition libraries, and
    // compares whole panels at once.
    class XObjectPropertyDisplayTest : public PropertyDisplayFixture {};
}

// One display serves every case, so each selection is laid over the state the previous case left.
// A row that kept an old mixed mark or an old disabled state would fail in the next case.
TEST_F (XObjectPropertyDisplayTest, SeveralObjectsShowTheUnionWithCommonValuesAndEditability)
{
    // Each entry describes a selection and the one row examined in it. In "one of three
    // read-only", object 1 refuses edits of row 1, so the row still shows the common "A" but is
    // disabled for all three.
    struct Case
    {
        const char* name;
        std::vector<std::map<int, juce::var>> objects;
        // Index into `objects`. The value -1 matches no index, so no object is made read-only.
        int readOnlyObject;   // -1 none
        int row;
        // The text as displayed, not the stored value: the integer 3 of row 71 is expected as "3",
        // and differing values as "<-->".
        juce::String shown;
        bool editable;
    };
    // A row that only one object has counts as common and stays editable, as rows 13 and 71 show.
    // Row 138 is the opposite: two objects holding the same "Desc" still disable it, so its state
    // depends on the number of objects and not on their values.
    const std::vector<Case> cases {
        { "A and B", { { { 1, "A" } }, { { 1, "B" } } }, -1, 1, "<-->", true },
        { "A and A", { { { 1, "A" } }, { { 1, "A" } } }, -1, 1, "A", true },
        { "A, B and A", { { { 1, "A" } }, { { 1, "B" } }, { { 1, "A" } } }, -1, 1, "<-->", true },
        { "one of three read-only", { { { 1, "A" } }, { { 1, "A" } }, { { 1, "A" } } }, 1, 1, "A", false },
        { "a row one object has", { { { 1, "A" }, { 13, "Dev" } }, { { 1, "A" }, { 71, 3 } } }, -1, 13, "Dev", true },
        { "the other object's row", { { { 1, "A" }, { 13, "Dev" } }, { { 1, "A" }, { 71, 3 } } }, -1, 71, "3", true },
        { "single-object row for one", { { { 138, "Desc" } } }, -1, 138, "Desc", true },
        { "single-object row for two", { { { 138, "Desc" } }, { { 138, "Desc" } } }, -1, 138, "Desc", false },
    };

    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Owns the models and views for this case only. They are destroyed at the end of the
        // iteration while the display still has them as its selection, so the next show call must
        // cope with views that are gone.
        std::vector<std::unique_ptr<Shown>> shown;
        juce::Array<XGUIComponent*> views;
        for (size_t i = 0; i < c.objects.size(); ++i)
        {
            shown.push_back (std::make_unique<Shown> (c.objects[i]));
            // The mark has to be set before the show call, because the editability checked below
            // comes from that call.
            if ((int) i == c.readOnlyObject)
                shown.back()->model->readOnly.insert (c.row);
            views.add (shown.back()->view.get());
        }
        display.XshowComponentsProperties (nullptr, views, true, true);
        morixtest::settle();
        EXPECT_TRUE (display.XisRowShown (c.row));
        EXPECT_EQ (shownText (display, c.row), c.shown);
        EXPECT_EQ (display.XisRowEditable (c.row), c.editable);
    }

    // The union of the last mixed pair: rows 1, 13 and 71 in groups 0, 29 and 32.
    Shown module (Rows { { 1, "A" }, { 13, "Dev" } });
    // Row 1 is in both objects and rows 13 and 71 in one each, so the union has three rows
    // although each object has two.
    Shown drawing (Rows { { 1, "A" }, { 71, 3 } });
    display.XshowComponentsProperties (nullptr, viewsOf ({ &module, &drawing }), true, true);
    std::vector<int> shownRows;
    for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
        if (display.XisRowShown (r))
            shownRows.push_back (r);
    // The whole table is scanned, so a row left visible from an earlier case, such as 138, would
    // appear here as an extra number.
    EXPECT_EQ (shownRows, (std::vector<int> { 1, 13, 71 }));
    std::vector<int> shownGroups;
    for (int g = 0; g < XPropertyTable::XNUM_GROUPS; ++g)
        if (display.XisGroupShown (g))
            shownGroups.push_back (g);
    // A group is shown only when one of its rows is. Three rows in three different groups give
    // exactly three groups.
    EXPECT_EQ (shownGroups, (std::vector<int> { 0, 29, 32 }));
    // The two permission flags reach every object unchanged.
    display.XshowComponentsProperties (nullptr, viewsOf ({ &module, &drawing }), true, false);
    // `back()` picks the record of the latest show call. The two flags differ on purpose: with
    // (true, true) an exchange of the two would go unnoticed.
    EXPECT_EQ (module.model->permissions.back(), std::make_pair (true, false));
    EXPECT_EQ (drawing.model->permissions.back(), std::make_pair (true, false));
}

// Both objects hold equal entries, so the list is disabled because two objects are selected and
// not because their values differ.
TEST_F (XObjectPropertyDisplayTest, ControlListOfTwoControlsIsDisabled)
{
    juce::Array<juce::var> entries { "Gain", "Mute" };
    Shown a (Rows { { 19, entries } });
    Shown b (Rows { { 19, entries } });
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);

    display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);
    // The display keeps one editor per row for its whole life, so this pointer stays valid across
    // the later show calls and sees their effect.
    auto* list = dynamic_cast<XBaseActionList*> (display.XgetEditor (19));
    ASSERT_NE (list, nullptr);
    EXPECT_TRUE (display.XisRowEditable (19));
    // Two entries are needed here: with a single entry the delete button is disabled even for one
    // object, as `ActionListHeightAndButtons` checks.
    EXPECT_TRUE (list->XgetDeleteButton (0).isEnabled());

    display.XshowComponentsProperties (nullptr, viewsOf ({ &a, &b }), true, true);
    EXPECT_FALSE (display.XisRowEditable (19));
    // Disabling the row has to reach the buttons inside the list as well, and both are checked
    // because each entry has its own.
    EXPECT_FALSE (list->XgetDeleteButton (0).isEnabled());
    EXPECT_FALSE (list->XgetDeleteButton (1).isEnabled());
}

// Choices are matched by their text, since the same text can stand for different numbers in
// different objects. "2" and "4" are in both lists, "1" and "8" in one only and therefore dropped.
TEST_F (XObjectPropertyDisplayTest, ObjectChoicesIntersectByTextWithTheFirstObjectsValues)
{
    Shown a (Rows { { 10, 2 } });
    a.model->choices[10] = { { "1", "2", "4" }, { 1, 2, 4 } };
    // The value 20 carries the text "2" in this object, the same text that value 2 carries in the
    // first one.
    Shown b (Rows { { 10, 20 } });
    b.model->choices[10] = { { "2", "4", "8" }, { 20, 40, 80 } };

    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);
    display.XshowComponentsProperties (nullptr, viewsOf ({ &a, &b }), true, true);
    auto* combo = dynamic_cast<XNumberComboBox*> (display.XgetEditor (10));
    ASSERT_NE (combo, nullptr);
    // The names keep the first object's order.
    EXPECT_EQ (combo->XgetNames(), juce::StringArray ({ "2", "4" }));
    // The numbers are the first object's 2 and 4, not the second one's 20 and 40.
    EXPECT_EQ (combo->XgetIds(), juce::Array<int> ({ 2, 4 }));
    // 2 and 20 differ: mixed.
    morixtest::settle();
    // Values are compared as stored, not by their texts, so two objects that would each show "2"
    // alone still count as mixed.
    EXPECT_EQ (shownText (display, 10), "<-->");

    display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);
    morixtest::settle();
    // With one object selected the list grows back to all three choices. The narrowed list must
    // not be kept, or "1" could no longer be chosen.
    EXPECT_EQ (combo->XgetNames(), juce::StringArray ({ "1", "2", "4" }));
    EXPECT_EQ (shownText (display, 10), "2");
}

// An edit is offered to every selected object, and each object decides whether it takes the value.
// The display does not filter by which object has the row.
TEST_F (XObjectPropertyDisplayTest, AnEditOfARowOneObjectHasLeavesTheOtherUnchanged)
{
    Shown module (Rows { { 1, "A" }, { 13, "Dev" } });
    Shown drawing (Rows { { 1, "B" }, { 71, 3 } });
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);
    display.XshowComponentsProperties (nullptr, viewsOf ({ &module, &drawing }), true, true);

    commitTyped (display, 13, "Desk");
    morixtest::settle();

    EXPECT_EQ (module.model->values[13].toString(), "Desk");
    // Stops the test if nothing was offered, since the next line reads element 0. A size above one
    // would mean that one edit was written more than once.
    ASSERT_EQ (drawing.model->offered.size(), 1u);
    EXPECT_EQ (drawing.model->offered[0].first, 13);
    // Uses `count` because `values[13]` would itself create the missing entry and so hide what is
    // being checked.
    EXPECT_EQ (drawing.model->values.count (13), 0u);
    EXPECT_EQ (drawing.model->values[71].toString(), "3");
    EXPECT_EQ (shownText (display, 13), "Desk");
    // The edit of row 13 refreshes the panel without touching row 1, where "A" and "B" still
    // differ.
    EXPECT_EQ (shownText (display, 1), "<-->");
}

// After an edit the display reads the value back from the object instead of trusting what was
// typed. A text row and an integer row are both covered, as they use different editors.
TEST_F (XObjectPropertyDisplayTest, ARefusedValueShowsTheKeptOne)
{
    Shown a (Rows { { 1, "Kept" }, { 3, 40 } });
    a.model->refused = { 1, 3 };
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);
    display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);

    commitTyped (display, 1, "Other");
    commitTyped (display, 3, "77");
    morixtest::settle();

    // Both edits did reach the object, so the old texts below come from the refusal and not from
    // edits that were never sent.
    EXPECT_EQ (a.model->offered.size(), 2u);
    EXPECT_EQ (shownText (display, 1), "Kept");
    EXPECT_EQ (shownText (display, 3), "40");
}

// An editor remembers the last value it was given and ignores the same value when it comes again.
// Showing a mixed selection must clear that memory, otherwise returning to the single object would
// leave "<-->" standing.
TEST_F (XObjectPropertyDisplayTest, IntegerAndListEditorsSkipAnUnchangedValueAndMixedForgetsIt)
{
    Shown a (Rows { { 3, 5 }, { 22, 12 }, { 32, true } });
    // Each of the three rows differs from the first object's, so every editor type in the test
    // goes through the mixed state.
    Shown b (Rows { { 3, 6 }, { 22, 14 }, { 32, false } });
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);
    display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);
    morixtest::settle();
    EXPECT_EQ (shownText (display, 3), "5");
    EXPECT_EQ (shownText (display, 22), "12");
    EXPECT_EQ (shownText (display, 32), "True");

    // Text typed but not committed stays while the same value comes again.
    auto* x = dynamic_cast<XInt32InputTextBox*> (display.XgetEditor (3));
    // The `false` suppresses the change message, so the display does not learn of the "9" and the
    // object keeps 5.
    x->XgetEditor().setText ("9", false);
    display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);
    // The object still says 5 and the editor was last given 5, so the refresh is skipped and the
    // unfinished typing survives. Without the skip, any refresh would wipe out text the user is
    // entering.
    EXPECT_EQ (shownText (display, 3), "9");

    // Mixed shows "<-->" and forgets the value: the same value is shown again.
    display.XshowComponentsProperties (nullptr, viewsOf ({ &a, &b }), true, true);
    morixtest::settle();
    EXPECT_EQ (shownText (display, 3), "<-->");
    EXPECT_EQ (shownText (display, 22), "<-->");
    EXPECT_EQ (shownText (display, 32), "<-->");
    display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);
    morixtest::settle();
    // The value is again 5, the same as before the mixed selection. It appears only because the
    // mixed state cleared the remembered value.
    EXPECT_EQ (shownText (display, 3), "5");
    EXPECT_EQ (shownText (display, 22), "12");
    EXPECT_EQ (shownText (display, 32), "True");

    // A number-list value without an entry leaves the selection as it is.
    a.model->values[22] = 13;
    display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);
    morixtest::settle();
    EXPECT_EQ (shownText (display, 22), "12");
}

// In these lists the entry's position, its text and the stored value are separate things. The test
// checks value to text when showing and text to value when picking.
TEST_F (XObjectPropertyDisplayTest, FixedListsHandTheirValuesBothWays)
{
    // Master Timeout: "30 mins" is 1200000; Dial Type: "Up/Donn Dial with Scale" is 6.
    Shown a (Rows { { 175, 1200000 }, { 86, 6 }, { 28, "Act as action button" } });
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);
    display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);
    morixtest::settle();
    EXPECT_EQ (shownText (display, 175), "30 mins");
    EXPECT_EQ (shownText (display, 86), "Up/Donn Dial with Scale");
    EXPECT_EQ (shownText (display, 28), "Act as action button");

    // Chooses an entry by its visible text, as a user would, instead of by a position that would
    // break when the list is reordered. If no entry has the text, nothing is selected and the
    // value check after the call fails.
    auto pick = [&] (int row, const juce::String& text)
    {
        auto* combo = dynamic_cast<XBaseComboBox*> (display.XgetEditor (row));
        auto& c = combo->XgetCombo();
        for (int i = 0; i < c.getNumItems(); ++i)
            if (c.getItemText (i) == text)
                c.setSelectedItemIndex (i, juce::sendNotificationAsync);
        // The selection is announced asynchronously, so the object has its new value only after
        // the messages have run.
        morixtest::settle();
    };
    pick (175, "1 hour");
    EXPECT_EQ ((int) a.model->values[175], 3600000);
    // The list moved to another entry first, because selecting the entry that is already current
    // would announce nothing. The value therefore makes a full round trip back to the number the
    // test began with.
    pick (175, "30 mins");
    EXPECT_EQ ((int) a.model->values[175], 1200000);
    pick (86, "Radio Button");
    EXPECT_EQ ((int) a.model->values[86], 12);
    pick (28, "Act as toggle button");
    // Row 28 stores the entry's text itself, unlike rows 175 and 86, which store numbers.
    EXPECT_EQ (a.model->values[28].toString(), "Act as toggle button");
}

// The display does not own the views it is given, so one may be deleted while still selected.
// Write-back and refresh must then carry on with those that remain.
TEST_F (XObjectPropertyDisplayTest, ADeletedViewIsSkipped)
{
    auto kept = std::make_unique<Shown> (std::map<int, juce::var> { { 1, "A" } });
    auto gone = std::make_unique<Shown> (std::map<int, juce::var> { { 1, "B" } });
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);
    // The null entry is passed over without an effect on the result: the mixed mark comes from "A"
    // against "B".
    display.XshowComponentsProperties (nullptr, viewsOf ({ kept.get(), gone.get(), nullptr }), true, true);
    EXPECT_EQ (shownText (display, 1), "<-->");

    // Destroys view and model together, without telling the display.
    gone.reset();
    commitTyped (display, 1, "C");
    morixtest::settle();
    EXPECT_EQ (kept->model->values[1].toString(), "C");
    // With the second object gone only "C" is left, so the row turns from mixed to common.
    EXPECT_EQ (shownText (display, 1), "C");
}

// An editor hands its selected views as sizable views: the same rows and
// values as through the general views, and a view deleted afterwards is
// skipped when an edit is written back.
TEST_F (XObjectPropertyDisplayTest, AnEditorsSelectedViewsShowAsViewsAndADeletedOneIsSkipped)
{
    struct Case
    {
        const char* name;
        juce::var first, second;
        juce::String shown;
    };
    // Both a differing and an equal pair are needed, since a display that always or never reported
    // mixed values would pass one of them.
    const std::vector<Case> cases { { "differing", "A", "B", "<-->" }, { "equal", "A", "A", "A" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto kept = std::make_unique<Shown> (std::map<int, juce::var> { { 1, c.first }, { 13, "Dev" } });
        auto gone = std::make_unique<Shown> (std::map<int, juce::var> { { 1, c.second } });
        // Two displays show the same objects at once, so the general one serves as the reference
        // for every row of the other.
        XObjectPropertyDisplay general, sizable;
        general.XsetDisplayArea (250, 2000);
        sizable.XsetDisplayArea (250, 2000);
        general.XshowComponentsProperties (nullptr, viewsOf ({ kept.get(), gone.get() }), true, true);
        sizable.XshowSizableViewsProperties (nullptr, juce::Array<XGUISizableComponent*> { kept->view.get(), gone->view.get(), nullptr },
                                             true, true);
        for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
        {
            // Ends the test on the first difference in visibility, because the texts of a row
            // shown in only one display cannot be compared. The row number is added to the failure
            // message.
            ASSERT_EQ (sizable.XisRowShown (r), general.XisRowShown (r)) << r;
            if (general.XisRowShown (r))
                EXPECT_EQ (shownText (sizable, r), shownText (general, r)) << r;
        }
        EXPECT_EQ (shownText (sizable, 1), c.shown);

        gone.reset();
        commitTyped (sizable, 1, "C");
        morixtest::settle();
        EXPECT_EQ (kept->model->values[1].toString(), "C");
        EXPECT_EQ (shownText (sizable, 1), "C");
        // Row 13 belongs to the remaining object and was not edited, so the refresh after the
        // write-back must leave it alone.
        EXPECT_EQ (shownText (sizable, 13), "Dev");
    }
}

// The object shown here is given directly as a model, without a view. With no values it yields the
// same empty panel as a selection of nothing.
TEST_F (XObjectPropertyDisplayTest, TheEditorsOwnObjectAndAnEmptySelection)
{
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 600);
    FakePropertyModel editorObject;
    display.XshowObjectProperties (nullptr, &editorObject, true, true);
    for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
        EXPECT_FALSE (display.XisRowShown (r)) << r;
    for (int g = 0; g < XPropertyTable::XNUM_GROUPS; ++g)
        EXPECT_FALSE (display.XisGroupShown (g)) << g;
    // An empty panel takes no height at all, so not even the margins or the gaps between groups
    // remain.
    EXPECT_EQ (display.getHeight(), 0);

    editorObject.values = { { 156, "Title" } };
    display.XshowObjectProperties (nullptr, &editorObject, true, true);
    EXPECT_TRUE (display.XisRowShown (156));
    // Calls the handler directly, bypassing the editor, so the test covers the path from a changed
    // row to the object and back to the text by itself.
    display.XpropertyDataChangedHandler (156, "New title");
    EXPECT_EQ (editorObject.values[156].toString(), "New title");
    EXPECT_EQ (shownText (display, 156), "New title");
}

// The layout reserves 12 pixels of the width in every case, so rows do not shift when the display
// itself becomes narrower. Widths below 200 are treated as 200.
TEST_F (XObjectPropertyDisplayTest, LayoutTable)
{
    struct Case { int available; int label; int x; int width; };
    // For 500 the inner width is 488 and the label is 100. The editor starts at 100 + 25 = 125 and
    // is 488 - 125 - 10 = 353 wide. For 200, 120 and 80 the inner width is 188, which gives 87 and
    // 91 each time.
    const Case cases[] { { 200, 62, 87, 91 }, { 500, 100, 125, 353 }, { 120, 62, 87, 91 }, { 80, 62, 87, 91 } };

    // The rows are chosen for their different heights, checked after the loop: 36, 500, 20, 36,
    // and 18 for the empty list, against 18 for a plain text row.
    Shown a (Rows { { 1, "A" }, { 33, "Label" }, { 203, "Names" }, { 7, "Red" }, { 207, "" }, { 19, juce::Array<juce::var> {} } });
    XObjectPropertyDisplay display;
    // Read before anything has been shown. Once a list arrives, the height of this row follows
    // from its number of entries.
    EXPECT_EQ (display.XgetRowHeight (19), 136);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.available);
        display.XsetDisplayArea (c.available, 5000);
        display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);
        EXPECT_EQ (display.XgetLabelWidth(), c.label);
        const int y = display.XgetRowTop (1);
        EXPECT_EQ (y, 20);
        EXPECT_EQ (display.XgetEditor (1)->XgetBounds(), juce::Rectangle<int> (c.x, y, c.width, 18));
        // The label runs from 5 to label + 25, which is where the editor begins. With a label of
        // 62 it ends at 87, so the two meet without a gap or an overlap.
        EXPECT_EQ (display.XgetLabel (1)->getBounds(), juce::Rectangle<int> (5, y, c.label + 20, 18));
        const int w = juce::jmax (200, c.available) - 12;
        // The list takes the full inner width less 10 on either side and leaves no column for a
        // label.
        EXPECT_EQ (display.XgetEditor (19)->XgetBounds(), juce::Rectangle<int> (10, display.XgetRowTop (19), w - 20, 18));
    }
    EXPECT_EQ (display.XgetEditor (33)->XgetBounds().getHeight(), 36);
    EXPECT_EQ (display.XgetEditor (203)->XgetBounds().getHeight(), 500);
    EXPECT_EQ (display.XgetEditor (7)->XgetBounds().getHeight(), 20);
    EXPECT_EQ (display.XgetEditor (207)->XgetBounds().getHeight(), 36);
    EXPECT_EQ (display.XgetRowHeight (19), 18);

    // Rows of a group follow one another 2 pixels apart; groups 30 apart.
    Shown b (Rows { { 1, "A" }, { 2, "T" }, { 3, 10 } });
    display.XsetDisplayArea (250, 5000);
    display.XshowComponentsProperties (nullptr, viewsOf ({ &b }), true, true);
    EXPECT_EQ (display.XgetRowTop (1), 20);
    EXPECT_EQ (display.XgetRowTop (2), 40);
    // Row 2 ends at 40 + 18 = 58. Adding the 2 pixels after a row and the 30 between groups gives
    // 90.
    EXPECT_EQ (display.XgetRowTop (3), 90);
    // Group height counts each row with its 2 pixels: two rows of 20 make 40, the single row of
    // group 2 makes 20.
    EXPECT_EQ (display.XgetGroupHeight (0), 40);
    EXPECT_EQ (display.XgetGroupHeight (2), 20);
    // y ends at 90 + 20 + 30 = 140: height 118, full width while it fits.
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (0, 0, 250, 118));
    // One pixel short of the content height: the display gives up the reserved 12 pixels, 250 - 12
    // = 238, and keeps its height of 118.
    display.XsetDisplayArea (250, 117);
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (0, 0, 238, 118));
    // An exact fit still counts as fitting, so the full width returns. Together with 117 this pins
    // the boundary from both sides.
    display.XsetDisplayArea (250, 118);
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (0, 0, 250, 118));
}

// The row's height is 35 for each entry plus 18, so one entry gives 53 and two give 88. Rows below
// the list move accordingly.
TEST_F (XObjectPropertyDisplayTest, ActionListHeightAndButtons)
{
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);
    auto* list = dynamic_cast<XBaseActionList*> (display.XgetEditor (19));
    ASSERT_NE (list, nullptr);

    Shown one (Rows { { 19, juce::Array<juce::var> { "Gain" } } });
    display.XshowComponentsProperties (nullptr, viewsOf ({ &one }), true, true);
    EXPECT_EQ (display.XgetRowHeight (19), 53);
    EXPECT_EQ (list->XgetCount(), 1);
    // The last remaining entry cannot be deleted, and the grey button colour goes along with the
    // disabled state.
    EXPECT_FALSE (list->XgetDeleteButton (0).isEnabled());
    EXPECT_EQ (list->XgetDeleteButton (0).findColour (juce::TextButton::buttonColourId).getARGB(), 0xff9a9a9au);

    Shown two (Rows { { 19, juce::Array<juce::var> { "Gain", "Mute" } } });
    display.XshowComponentsProperties (nullptr, viewsOf ({ &two }), true, true);
    EXPECT_EQ (display.XgetRowHeight (19), 88);
    // The editor must be resized along with the row height, or the second entry would be cut off.
    EXPECT_EQ (display.XgetEditor (19)->XgetBounds().getHeight(), 88);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE (list->XgetDeleteButton (i).isEnabled());
        EXPECT_EQ (list->XgetDeleteButton (i).findColour (juce::TextButton::buttonColourId).getARGB(), 0xffffc0cbu);
    }

    // At most 32 entries are shown.
    juce::Array<juce::var> many;
    // Forty entries go past the limit of 32, and the height must follow the entries shown, 35 * 32
    // + 18 = 1138, not the 40 supplied.
    for (int i = 0; i < 40; ++i)
        many.add (i);
    Shown lots (Rows { { 19, many } });
    display.XshowComponentsProperties (nullptr, viewsOf ({ &lots }), true, true);
    EXPECT_EQ (list->XgetCount(), 32);
    EXPECT_EQ (display.XgetRowHeight (19), 35 * 32 + 18);
}

// Checks what the constructor alone sets up, so nothing is shown before the checks.
TEST_F (XObjectPropertyDisplayTest, RowsAndEditorsAsBuilt)
{
    XObjectPropertyDisplay display;
    // Labels: 12-point plain, right at the top, grey text, tooltip where the table gives one.
    auto* label = display.XgetLabel (44);
    EXPECT_EQ (label->getFont().getHeight(), 12.0f);
    EXPECT_EQ (label->getJustificationType(), juce::Justification::topRight);
    EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0xff4d4d4du);
    EXPECT_EQ (label->getTooltip(), XgetDeviceMessageText (84) + "1.");
    // A row without a tooltip must give an empty text, not a leftover from another row.
    EXPECT_EQ (display.XgetLabel (52)->getTooltip(), "");

    // Row 31 alone filters ".png".
    for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
        if (auto* file = dynamic_cast<XFileSelectionBox*> (display.XgetEditor (r)))
            EXPECT_EQ (file->XgetAuxText(), r == 31 ? ".png" : "") << r;

    // Every editor is a child of the display, listened to, with its row number.
    for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
    {
        auto* editor = display.XgetEditor (r);
        ASSERT_NE (editor, nullptr);
        // The row number is how an editor's change finds its property, so an editor with a wrong
        // number would write into another row.
        EXPECT_EQ (editor->XgetPropertyIndex(), r);
        // Exactly one listener: with none an edit would be lost, with two it would be handled
        // twice.
        EXPECT_EQ (editor->XgetNumListeners(), 1);
        EXPECT_EQ (editor->XgetComponent()->getParentComponent(), &display);
        // Editors stay hidden until a selection brings a value for their row.
        EXPECT_FALSE (editor->XisVisible());
    }
}

TEST_F (XObjectPropertyDisplayTest, PasswordsAreMaskedAndNeverLogged)
{
    // All the secret values share one fragment, so a single search at the end covers each of them
    // and the newly typed text. Row 1 is the unmasked counterpart.
    Shown a (Rows { { 69, "s3cret-one" }, { 70, "s3cret-two" }, { 173, "s3cret-three" }, { 174, "s3cret-four" }, { 1, "Panel" } });
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);
    display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);
    for (int r : { 69, 70, 173, 174 })
    {
        auto* box = dynamic_cast<XStringInputTextBox*> (display.XgetEditor (r));
        EXPECT_EQ (box->XgetEditor().getPasswordCharacter(), (juce::juce_wchar) 0x2022) << r;
    }
    // A password character of 0 means that the text box shows plain text.
    EXPECT_EQ (dynamic_cast<XStringInputTextBox*> (display.XgetEditor (1))->XgetEditor().getPasswordCharacter(), 0);

    // Typing and writing back is a path of its own on which the text could be recorded, so the
    // search comes after it.
    commitTyped (display, 70, "s3cret-new");
    morixtest::settle();
    // The stored value is the text itself.
    EXPECT_EQ (a.model->values[70].toString(), "s3cret-new");
    // The count is taken last, so it covers showing, typing, storing and refreshing.
    EXPECT_EQ (countMentioning ("s3cret"), 0);

}

TEST_F (XObjectPropertyDisplayTest, PaintsGroupsAtNamedPixelsAndSavesAScreenshot)
{
    Shown a (Rows { { 0, 7 }, { 1, "Dial 1" }, { 2, "Dial" }, { 3, 40 }, { 4, 20 }, { 5, 100 }, { 6, 60 },
               { 7, "Red" }, { 22, 12 }, { 86, 6 }, { 32, false }, { 95, true }, { 61, 42.5 },
               { 19, juce::Array<juce::var> { "Gain", "Mute" } }, { 31, "/x/knob.png" } });
    morixtest::TestWindow window (300, 900);
    XObjectPropertyDisplay display;
    window.add (display);
    display.XsetDisplayArea (300, 900);
    display.XshowComponentsProperties (nullptr, viewsOf ({ &a }), true, true);
    morixtest::settle();

    // A scale of 1 makes image pixels equal to the display's own coordinates, so the positions
    // below can be taken straight from the layout.
    const auto image = display.createComponentSnapshot (display.getLocalBounds(), true, 1.0f);
    saveScreenshot (image, "object_property_display");

    // Background left of the group frames.
    EXPECT_EQ (image.getPixelAt (2, 10), juce::Colour (0xffbfc6cd));
    // The first group's frame: 2 pixels wide around x = 5, from y = 3.
    EXPECT_EQ (image.getPixelAt (5, 30), juce::Colour (0xffdddddd));
    // Measured from the display's actual width, since that can be less than the 300 given.
    EXPECT_EQ (image.getPixelAt (display.getWidth() - 5, 30), juce::Colour (0xffdddddd));
    // Its title, in (10, 6, width - 20, 15): text in the title colour, whose
    // darkest pixels reach it and go no darker.
    int darkest = 255;
    // Text edges are blended with the background, so no single pixel can be relied on. The search
    // takes the darkest red value in the title's area instead.
    for (int y = 6; y < 21; ++y)
        for (int x = 10; x < 80; ++x)
            darkest = juce::jmin (darkest, (int) image.getPixelAt (x, y).getRed());
    // Bounds the title from both sides. Below 0x30 something darker than the title colour was
    // drawn, and above 0x60 there is no title, as the background's red is 0xbf.
    EXPECT_GE (darkest, 0x32 - 2);
    EXPECT_LE (darkest, 0x60);
    // The second shown group (Position) starts 30 below the first's rows.
    const int secondTop = 3 + display.XgetGroupHeight (0) + 30;
    // Group 0 holds rows 0, 1 and 2, so its height is 60 and the second group begins at 3 + 60 +
    // 30 = 93. The frame is tested at y = 105 and the gap above it at y = 89.
    EXPECT_EQ (image.getPixelAt (5, secondTop + 12), juce::Colour (0xffdddddd));
    EXPECT_EQ (image.getPixelAt (5, secondTop - 4), juce::Colour (0xffbfc6cd));
}

// Row names and tooltips are looked up once and then kept, so a language change affects no display
// built later in the same process.
TEST_F (XObjectPropertyDisplayTest, TextsAreBuiltOncePerProcess)
{
    XObjectPropertyDisplay first;
    const auto english = first.XgetLabel (2)->getText();
    // Ties the label to the table while the language is still the one the texts were built in. It
    // would fail if the texts had been built in another language earlier in the process.
    EXPECT_EQ (english, XPropertyTable::XgetRowName (2));

    XsetUITextLanguage (3);
    XsetDeviceMessageTextLanguage (3);
    // Proves that the table itself does follow the language. Without this, the equality below
    // would also hold if the language change had done nothing.
    ASSERT_NE (XPropertyTable::XgetRowName (2), english);
    XObjectPropertyDisplay second;
    EXPECT_EQ (second.XgetLabel (2)->getText(), english);
    EXPECT_EQ (second.XgetLabel (44)->getTooltip(), first.XgetLabel (44)->getTooltip());
}

// --- the application's own modules ---------------------------------------------------------------
// What the display shows for selections of modules from the definition
// libraries the application ships, of their points and of links between them:
// for every shown row its text, mixed mark, enabled state and place, row by
// row in the panel's order.

namespace
{
    // Builds real modules inside a schematic and keeps a view for each module, point and link
    // until the test ends. Tests call `module` first, get points and links from the result, and
    // pass the matching views to the display.
    class XObjectPropertyDisplayLibraryModulesTest : public PropertyDisplayFixture
    {
    protected:
        void SetUp() override
        {
            PropertyDisplayFixture::SetUp();
            // Must come before any module is made, since `module` looks its definition up in these
            // libraries. A fatal failure here skips the test body, but `TearDown` still runs and
            // copes with an empty schematic.
            ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries());
            schematic.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr)));
            ASSERT_NE (schematic, nullptr);
            schematic->XsetContainerSize (2000, 2000);
        }

        void TearDown() override
        {
            // The views refer to models that belong to the schematic, so they go first, then the
            // schematic. Messages still queued are run before the definitions are cleared, and the
            // base fixture comes down last.
            linkViews.clear();
            pointViews.clear();
            moduleViews.clear();
            schematic.reset();
            morixtest::settle();
            XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
            PropertyDisplayFixture::TearDown();
        }

        // A module of the named definition, made by the factory into the
        // schematic at the place given, with a generic view of it.
        XConnectivityComponent* module (const char* definition, int x, int y)
        {
            const auto* found = XDefinitionLibraryManager::getInstance()->XgetDefinition (definition);
            // The assertion that ends a test works only in functions returning void, so this
            // helper records the failure and returns null. Callers have to check the result.
            EXPECT_NE (found, nullptr) << definition;
            if (found == nullptr)
                return nullptr;
            auto* made = dynamic_cast<XConnectivityComponent*> (XBaseObject::XcreateObject (found->XgetID(), schematic.get()));
            EXPECT_NE (made, nullptr) << definition;
            if (made == nullptr)
                return nullptr;
            made->XsetBounds (x, y, 100, 60);
            schematic->XaddChild (made);
            // Gives the module its inputs and outputs. Without it the point counts checked by the
            // test could not be relied on, nor links made by index.
            made->XreConstructIOPointsFromDefinition();
            moduleViews.push_back (std::make_unique<XGUISizableComponent> (made));
            return made;
        }

        XGUISizableComponent* viewOf (XBaseObject* model)
        {
            // Compares addresses, so it finds the view of exactly this object even when several
            // modules share one definition. Returns null for an object not made through `module`.
            for (auto& v : moduleViews)
                if (v->XgetDataModel() == model)
                    return v.get();
            return nullptr;
        }

        XGUIIO* pointView (XIO* point)
        {
            EXPECT_NE (point, nullptr);
            // Each call makes another view, even for the same point, and keeps it until
            // `TearDown`. The returned pointer therefore stays valid while the display uses it.
            pointViews.push_back (std::make_unique<XGUIIO> (point));
            return pointViews.back().get();
        }

        XGUILink* linkView (XLink* link)
        {
            EXPECT_NE (link, nullptr);
            linkViews.push_back (std::make_unique<XGUILink> (link));
            return linkViews.back().get();
        }

        // Every shown row as "row text [mixed] [disabled] @top", in row order.
        static std::vector<std::string> shownState (XObjectPropertyDisplay& display)
        {
            // Rows come in number order, not in the order on the panel. Row 22 can stand at 286
            // and row 10 at 336, so the positions in the list do not have to rise.
            std::vector<std::string> lines;
            for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
            {
                if (! display.XisRowShown (r))
                    continue;
                auto* editor = display.XgetEditor (r);
                std::string line = std::to_string (r) + " '" + shownText (display, r).toStdString() + "'";
                // The mark comes from the editor and not from the text, because "<-->" can also be
                // a row's ordinary text: row 11 shows it for a single module without being mixed.
                if (editor->XisMixed())
                    line += " mixed";
                if (! display.XisRowEditable (r))
                    line += " disabled";
                // A shown row should have a visible editor. No expected line contains "hidden", so
                // a row whose editor stayed invisible fails the comparison.
                if (! editor->XisVisible())
                    line += " hidden";
                line += " @" + std::to_string (display.XgetRowTop (r));
                lines.push_back (line);
            }
            return lines;
        }

        std::unique_ptr<XSchematicContainer> schematic;
        std::vector<std::unique_ptr<XGUISizableComponent>> moduleViews;
        std::vector<std::unique_ptr<XGUIIO>> pointViews;
        std::vector<std::unique_ptr<XGUILink>> linkViews;
    };
}

TEST_F (XObjectPropertyDisplayLibraryModulesTest, SelectionsShowEachRowsTextMixedMarkEnabledStateAndPlace)
{
    // Level B differs from A only in x, the moved one in x and y. That is why one pair has only
    // row 3 mixed while the other has rows 3 and 4.
    auto* levelA = module ("Level__0", 100, 100);
    auto* levelB = module ("Level__0", 300, 100);
    auto* levelMoved = module ("Level__0", 500, 300);
    auto* input = module ("DSP_IN_0", 100, 500);
    auto* gate = module ("AND____0", 300, 500);
    ASSERT_TRUE (levelA != nullptr && levelB != nullptr && levelMoved != nullptr && input != nullptr && gate != nullptr);
    // These guards come before the first use of index 0, so a definition without points stops the
    // test here with a clear message.
    ASSERT_GT (levelA->XgetNumberOfOutputs(), 0);
    ASSERT_GT (levelB->XgetNumberOfInputs(), 0);
    ASSERT_GT (input->XgetNumberOfOutputs(), 0);
    auto* linkAB = levelA->XgetOutputPoint (0)->XcreateNewOutputLink (levelA->XgetComponentID(), 0,
                                                                     levelB->XgetComponentID(), 0);
    // Ends at the first level's input 0, while the other link starts at that level's output 0, so
    // the two links have different sources.
    auto* linkInA = input->XgetOutputPoint (0)->XcreateNewOutputLink (input->XgetComponentID(), 0,
                                                                      levelA->XgetComponentID(), 0);
    ASSERT_TRUE (linkAB != nullptr && linkInA != nullptr);
    // Labels on the two links' sources only: the links differ in the one row.
    levelA->XgetOutputPoint (0)->XsetLabel ("Mix L");
    input->XgetOutputPoint (0)->XsetLabel ("Mic 1");

    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);

    struct Case
    {
        const char* name;
        // Run only when the case's turn comes, so views of points and links are made at that
        // moment and each selection replaces the one before it.
        std::function<void()> show;
        std::vector<std::string> expected;
    };
    // Passes the two permission flags through. With `editing` false the same module keeps its
    // texts and positions, but each of its rows is disabled.
    const auto modules = [&] (std::initializer_list<XBaseObject*> models, bool editMode, bool editing)
    {
        juce::Array<XGUISizableComponent*> views;
        for (auto* m : models)
            views.add (viewOf (m));
        display.XshowSizableViewsProperties (nullptr, views, editMode, editing);
    };
    // Positions follow from the rows shown. With the input and gate modules, rows 20 and 42 appear
    // at 110 and 130, so row 3 moves from 110 to 130 + 18 + 2 + 30 = 180 and all rows below it
    // move by the same 70.
    const std::vector<Case> cases {
        { "one module", [&] { modules ({ levelA }, true, true); }, {
              "0 '5' disabled @20", "1 'Name' @40", "2 'Gain' disabled @60", "3 '100' @110", "4 '100' @130",
              "5 '100' @150", "6 '60' @170", "7 'Black' @220", "8 'DarkSlateGrey' @242", "9 'White' @264",
              "10 '1' @336", "11 '<-->' @356", "22 '15' @286", "60 '1' disabled @406", "61 '' disabled @426",
              "62 '' disabled @446", "63 '' disabled @466", "64 '' disabled @486", "65 '' disabled @506",
              "66 '' disabled @526", "67 '' disabled @546", "68 '' disabled @566" } },
        { "two modules side by side", [&] { modules ({ levelA, levelB }, true, true); }, {
              "0 '<-->' mixed disabled @20", "1 '<-->' mixed @40", "2 'Gain' disabled @60", "3 '<-->' mixed @110",
              "4 '100' @130", "5 '100' @150", "6 '60' @170", "7 'Black' @220", "8 'DarkSlateGrey' @242",
              "9 'White' @264", "10 '1' @336", "11 '<-->' @356", "22 '15' @286", "60 '1' disabled @406",
              "61 '' disabled @426", "62 '' disabled @446", "63 '' disabled @466", "64 '' disabled @486",
              "65 '' disabled @506", "66 '' disabled @526", "67 '' disabled @546", "68 '' disabled @566" } },
        { "modules apart", [&] { modules ({ levelA, levelMoved }, true, true); }, {
              "0 '<-->' mixed disabled @20", "1 '<-->' mixed @40", "2 'Gain' disabled @60", "3 '<-->' mixed @110",
              "4 '<-->' mixed @130", "5 '100' @150", "6 '60' @170", "7 'Black' @220", "8 'DarkSlateGrey' @242",
              "9 'White' @264", "10 '1' @336", "11 '<-->' @356", "22 '15' @286", "60 '1' disabled @406",
              "61 '' disabled @426", "62 '' disabled @446", "63 '' disabled @466", "64 '' disabled @486",
              "65 '' disabled @506", "66 '' disabled @526", "67 '' disabled @546", "68 '' disabled @566" } },
        { "one module, not editing", [&] { modules ({ levelA }, true, false); }, {
              "0 '5' disabled @20", "1 'Name' disabled @40", "2 'Gain' disabled @60", "3 '100' disabled @110",
              "4 '100' disabled @130", "5 '100' disabled @150", "6 '60' disabled @170", "7 'Black' disabled @220",
              "8 'DarkSlateGrey' disabled @242", "9 'White' disabled @264", "10 '1' disabled @336",
              "11 '<-->' disabled @356", "22 '15' disabled @286", "60 '1' disabled @406", "61 '' disabled @426",
              "62 '' disabled @446", "63 '' disabled @466", "64 '' disabled @486", "65 '' disabled @506",
              "66 '' disabled @526", "67 '' disabled @546", "68 '' disabled @566" } },
        { "mixed kinds", [&] { modules ({ levelA, input, gate }, true, true); }, {
              "0 '<-->' mixed disabled @20", "1 '<-->' mixed @40", "2 '<-->' mixed disabled @60",
              "3 '<-->' mixed @180", "4 '<-->' mixed @200", "5 '100' @220", "6 '60' @240", "7 'Black' @290",
              "8 'DarkSlateGrey' @312", "9 'White' @334", "10 '<-->' mixed @406", "11 '<-->' @426", "20 '' @110",
              "22 '15' @356", "42 '' @130", "60 '1' disabled @476", "61 '' disabled @496", "62 '' disabled @516",
              "63 '' disabled @536", "64 '' disabled @556", "65 '' disabled @576", "66 '' disabled @596",
              "67 '' disabled @616", "68 '' disabled @636" } },
        { "a module without the others' rows", [&] { modules ({ input, gate }, true, true); }, {
              "0 '<-->' mixed disabled @20", "1 '<-->' mixed @40", "2 '<-->' mixed disabled @60",
              "3 '<-->' mixed @180", "4 '500' @200", "5 '100' @220", "6 '60' @240", "7 'Black' @290",
              "8 'DarkSlateGrey' @312", "9 'White' @334", "10 '<-->' mixed @406", "11 '<-->' @426", "20 '' @110",
              "22 '15' @356", "42 '' @130", "60 '1' disabled @476", "61 '' disabled @496", "62 '' disabled @516",
              "63 '' disabled @536", "64 '' disabled @556", "65 '' disabled @576", "66 '' disabled @596",
              "67 '' disabled @616", "68 '' disabled @636" } },
        { "one link", [&] { display.XshowLinksProperties (nullptr, { linkView (linkAB) }, true, true); }, {
              "0 '0' disabled @20", "2 'Local Audio Link' disabled @40", "35 'Mix L' @90", "36 '' @110",
              "37 '' @130" } },
        { "two links",
          [&] { display.XshowLinksProperties (nullptr, { linkView (linkAB), linkView (linkInA) }, true, true); },
          {
              "0 '0' disabled @20", "2 'Local Audio Link' disabled @40", "35 '<-->' mixed @90", "36 '' @110",
              "37 '' @130" } },
        { "one point",
          [&] { display.XshowIOsProperties (nullptr, { pointView (levelA->XgetOutputPoint (0)) }, true, true); },
          {
              "0 '0' disabled @20", "2 'Local Audio IO Point' disabled @40", "73 'Mix L' @90", "74 '' @110" } },
        { "input and output points",
          [&] {
              display.XshowIOsProperties (nullptr, { pointView (levelA->XgetInputPoint (0)), pointView (levelA->XgetOutputPoint (0)) },
                                          true, true);
          },
          {
              "0 '0' disabled @20", "2 'Local Audio IO Point' disabled @40", "73 '<-->' mixed @90", "74 '' @110" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.show();
        morixtest::settle();
        // Compares complete lists, so a missing row, an extra one or a shifted position fails as
        // surely as a wrong text.
        EXPECT_EQ (shownState (display), c.expected);
    }

    // A value changed on one object between two refreshes of the same
    // selection: the row turns from mixed to common and back.
    const auto xRow = [&]
    {
        // The space in "3 " and the search at position 0 only keep out rows such as 35 or 13.
        for (const auto& line : shownState (display))
            if (line.rfind ("3 ", 0) == 0)
                return line;
        return std::string ("row 3 not shown");
    };
    modules ({ levelA, levelB }, true, true);
    EXPECT_EQ (xRow(), "3 '<-->' mixed @110");
    // Row 3 follows the x position, so moving the second level from 300 to 100 makes both objects
    // agree. The show call must be repeated for the panel to pick this up.
    levelB->XsetBounds (100, 100, 100, 60);
    modules ({ levelA, levelB }, true, true);
    EXPECT_EQ (xRow(), "3 '100' @110");
    // Moves the other object this time, so the row must be compared afresh on each refresh and not
    // only when the second object changes.
    levelA->XsetBounds (200, 100, 100, 60);
    modules ({ levelA, levelB }, true, true);
    EXPECT_EQ (xRow(), "3 '<-->' mixed @110");
}
