/*
 * Checks the combo boxes for texts, numbers, booleans and colours: which entries they list, what
 * they show and which picks they report. The tests mostly fill a box and set its value inside
 * setQuietly, make a pick that notifies through the message loop, and then compare the shown text
 * with the reports in the fixture's recorder. Position 0 holds the disabled placeholder "<-->", so
 * the first real entry is at position 1. The boolean and colour lists are shared between boxes and
 * outlive them, so a test that changes an entry puts it back. The last two tests also take in the
 * text, number, date and time boxes.
 */
#include "PropertyBoxFixture.h"
#include "core/constants/XCharacterConstants.h"
#include "core/constants/XNamedColours.h"
#include "ui/kit/XComboBoxes.h"
#include "ui/kit/XInputTextBoxes.h"
#include "ui/kit/XLookAndFeel.h"
#include "ui/kit/XNumberInputTextBoxes.h"

using morixtest::settle;
using morixtest::TestWindow;

class XComboBoxesTest : public PropertyBoxFixture
{
protected:
    // A person's pick: the pop-up selects the entry and notifies later.
    static void pick (XBaseComboBox& box, int comboPosition)
    {
        // The position counts the placeholder as 0. The notification is asynchronous, so nothing
        // is reported until settle has run the message loop.
        box.XgetCombo().setSelectedItemIndex (comboPosition, juce::sendNotificationAsync);
        settle();
    }
};

TEST_F (XComboBoxesTest, PlaceholderAndSetItems)
{
    XStringComboBox box;
    lend (box);
    auto& combo = box.XgetCombo();
    EXPECT_TRUE (combo.getName().isEmpty());
    ASSERT_EQ (combo.getNumItems(), 1);
    EXPECT_EQ (combo.getItemText (0), "<-->");
    EXPECT_EQ (combo.getItemId (0), -2147483647);
    EXPECT_FALSE (combo.isItemEnabled (-2147483647));
    EXPECT_EQ (box.XgetPosition(), 0);

    // Names and ids pair up by position: "a" gets 10, the empty name uses up 20, "b" gets 0 and
    // "c" gets none. Only "a" remains beside the placeholder, which makes two items.
    setQuietly ([&] { box.XsetItems ({ "a", "", "b", "c" }, { 10, 20, 0 }); });
    ASSERT_EQ (combo.getNumItems(), 2); // "" and id 0 ("c" has no id) are left out
    EXPECT_EQ (combo.getItemText (1), "a");
    EXPECT_EQ (combo.getText(), "<-->");
    EXPECT_FALSE (combo.isItemEnabled (-2147483647));

    setQuietly ([&] { box.XsetItems ({ "a", "b" }, { 1, 2 }); box.XsetValue ("b"); });
    EXPECT_EQ (combo.getText(), "b");
    // Refilling the list keeps the selection as long as the same text is in the new one. The
    // comparison is case-sensitive: with "B" in place of "b" in the next step, the box falls back
    // to the placeholder.
    setQuietly ([&] { box.XsetItems ({ "a", "b" }, { 1, 2 }); });
    EXPECT_EQ (combo.getText(), "b");
    EXPECT_EQ (box.XgetPosition(), 2);
    setQuietly ([&] { box.XsetItems ({ "a", "B" }, { 1, 2 }); });
    EXPECT_EQ (combo.getText(), "<-->");
    EXPECT_EQ (box.XgetPosition(), 0);
}

// The commit rules of the four kinds; each row sets a value, then picks.
TEST_F (XComboBoxesTest, CommitRules)
{
    enum class Kind { string, number, boolean, colour };
    struct Row
    {
        const char* name;
        Kind kind;
        juce::StringArray names;
        juce::Array<int> ids;
        juce::var setValue; // void: nothing set
        bool mixed;
        // Position in the combo as filled, with the placeholder at 0 and entries that were left
        // out not counted.
        int pickPosition;
        // The expected reports as text, so true is written "1" and false "0". An empty list means
        // that the pick must report nothing.
        juce::StringArray reports;
        juce::String shown;
    };
    // A pick is reported when it differs from what is shown, not from what was set. With 48000
    // shown, picking "48k" reports nothing; with the same value set but "<-->" shown, it reports
    // 48000. In the gap row the empty name is left out, so "z" moves up to position 2 and its own
    // id, 3, is reported.
    const std::vector<Row> rows {
        { "string: shown entry again", Kind::string, { "a", "b" }, { 1, 2 }, "a", false, 1, {}, "a" },
        { "string: another entry", Kind::string, { "a", "b" }, { 1, 2 }, "a", false, 2, { "b" }, "b" },
        { "string: equal pick when mixed", Kind::string, { "a", "b" }, { 1, 2 }, "a", true, 1, { "a" }, "a" },
        { "string: value not in list", Kind::string, { "a", "b" }, { 1, 2 }, "zz", false, 1, { "a" }, "a" },
        { "string: placeholder text never", Kind::string, { "a", "<-->" }, { 1, 2 }, "a", false, 2, {}, "<-->" },
        { "number: 48000/96000", Kind::number, { "48k", "96k" }, { 48000, 96000 }, 48000, false, 2, { "96000" }, "96k" },
        { "number: shown entry again", Kind::number, { "48k", "96k" }, { 48000, 96000 }, 48000, false, 1, {}, "48k" },
        { "number: equal pick when mixed", Kind::number, { "48k", "96k" }, { 48000, 96000 }, 48000, true, 1, { "48000" }, "48k" },
        // The entry shares the placeholder's id, so the framework shows the placeholder.
        { "number: no-value id never", Kind::number, { "x", "y" }, { 1, -2147483647 }, 1, false, 2, {}, "<-->" },
        { "number: gap before the pick", Kind::number, { "x", "", "z" }, { 1, 2, 3 }, 1, false, 2, { "3" }, "z" },
        { "boolean: True", Kind::boolean, {}, {}, false, false, 1, { "1" }, "True" },
        { "boolean: False again", Kind::boolean, {}, {}, false, false, 2, {}, "False" },
        { "boolean: equal pick when mixed", Kind::boolean, {}, {}, false, true, 2, { "0" }, "False" },
        { "colour: Red", Kind::colour, {}, {}, juce::var(), false, 1 + XNAMED_COLOUR_NAMES.indexOf ("Red"), { "Red" }, "Red" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        std::unique_ptr<XBaseComboBox> box;
        switch (row.kind)
        {
            case Kind::string:  box = std::make_unique<XStringComboBox>(); break;
            case Kind::number:  box = std::make_unique<XNumberComboBox>(); break;
            case Kind::boolean: box = std::make_unique<XBooleanComboBox>(); break;
            case Kind::colour:  box = std::make_unique<XColorComboBox>(); break;
        }
        // Reports are compared row by row, so those of the row before must be gone.
        recorder.clear();
        lend (*box);
        setQuietly ([&] {
            // The boolean and colour rows give no names, because those boxes fill themselves from
            // their shared lists.
            if (! row.names.isEmpty())
                box->XsetItems (row.names, row.ids);
            if (auto* s = dynamic_cast<XStringComboBox*> (box.get()); s != nullptr && ! row.setValue.isVoid())
                s->XsetValue (row.setValue.toString());
            if (auto* n = dynamic_cast<XNumberComboBox*> (box.get()))
                n->XsetValue ((int) row.setValue);
            if (auto* b = dynamic_cast<XBooleanComboBox*> (box.get()))
                b->XsetValue ((bool) row.setValue);
        });
        // A value without an entry leaves the placeholder showing, which is why picking "a"
        // afterwards counts as a change.
        if (row.setValue.toString() == "zz")
            EXPECT_EQ (box->XgetCombo().getText(), "<-->");
        if (row.mixed)
            setQuietly ([&] {
                // As the owner does: the state, then the value, which shows "<-->".
                box->XsetSelectionState (true, false);
                if (auto* s = dynamic_cast<XStringComboBox*> (box.get()))
                    s->XsetValue (row.setValue.toString());
                if (auto* n = dynamic_cast<XNumberComboBox*> (box.get()))
                    n->XsetValue ((int) row.setValue);
                if (auto* b = dynamic_cast<XBooleanComboBox*> (box.get()))
                    b->XsetValue ((bool) row.setValue);
                EXPECT_EQ (box->XgetCombo().getText(), "<-->");
            });

        pick (*box, row.pickPosition);
        juce::StringArray got;
        for (auto& r : recorder.reports)
        {
            got.add (r.value.toString());
            // The comparison by text cannot tell the integer 1 from true, as both read "1", so the
            // type of each reported value is checked on its own.
            if (row.kind == Kind::number)
                EXPECT_TRUE (r.value.isInt());
            if (row.kind == Kind::boolean)
                EXPECT_TRUE (r.value.isBool());
            if (row.kind == Kind::string || row.kind == Kind::colour)
                EXPECT_TRUE (r.value.isString());
        }
        EXPECT_EQ (got, row.reports);
        EXPECT_EQ (box->XgetCombo().getText(), row.shown);
    }
}

TEST_F (XComboBoxesTest, SetValueShowsTheRightEntryPastGaps)
{
    XNumberComboBox number;
    XStringComboBox text;
    lend (number);
    lend (text);
    setQuietly ([&] {
        // The empty name and the id 0 are left out, so the id 3 belongs to the entry at combo
        // position 2. Selecting by place in the original list would miss "z".
        number.XsetItems ({ "x", "", "z", "w" }, { 1, 2, 3, 0 });
        number.XsetValue (3);
        // The gap comes first here: "c" is third in the list given but second among the entries
        // kept.
        text.XsetItems ({ "", "b", "c" }, { 1, 2, 3 });
        text.XsetValue ("c");
    });
    EXPECT_EQ (number.XgetCombo().getText(), "z");
    EXPECT_EQ (text.XgetCombo().getText(), "c");
    // A value whose entry was left out is not shown.
    setQuietly ([&] { number.XsetValue (2); });
    EXPECT_EQ (number.XgetCombo().getText(), "z");
    // The box stores a value that has no entry, while the shown text stays as it was. XgetValue
    // and the combo can therefore disagree.
    setQuietly ([&] { number.XsetValue (4); });
    EXPECT_EQ (number.XgetValue(), 4);
    EXPECT_EQ (number.XgetCombo().getText(), "z");

    number.XsetSelectionState (true, false);
    // The value 1 does have an entry, "x", yet in the mixed state it is not selected and the
    // placeholder shows.
    setQuietly ([&] { number.XsetValue (1); });
    EXPECT_EQ (number.XgetCombo().getText(), "<-->");
    EXPECT_EQ (number.XgetPosition(), 0);
}

TEST_F (XComboBoxesTest, BooleanListSharedAndFalseShown)
{
    // Emptied so that the next box has to build the shared lists itself, whatever ran before this
    // test.
    XgetBooleanComboTexts().clear();
    XgetBooleanComboIds().clear();
    XBooleanComboBox first;
    EXPECT_EQ (XgetBooleanComboTexts(), juce::StringArray ({ "True", "False" }));
    EXPECT_EQ (XgetBooleanComboIds(), juce::Array<int> ({ 1, 2 }));
    settle();
    EXPECT_EQ (first.XgetCombo().getText(), "False");
    EXPECT_EQ (first.XgetCombo().getItemId (1), 1);
    EXPECT_EQ (first.XgetCombo().getItemId (2), 2);
    EXPECT_FALSE (first.XgetValue());

    // Later boxes take the shared lists as they stand.
    XgetBooleanComboTexts().set (0, "Yes");
    XBooleanComboBox second;
    EXPECT_EQ (second.XgetCombo().getItemText (1), "Yes");
    // The list outlives this test, and boxes made later would otherwise show "Yes".
    XgetBooleanComboTexts().set (0, "True");
}

TEST_F (XComboBoxesTest, ColourEntriesAndSwatches)
{
    XgetColourComboTexts().clear();
    XgetColourComboIds().clear();
    XColorComboBox box;
    lend (box);
    auto& combo = box.XgetCombo();
    // The 140 colours and the placeholder.
    ASSERT_EQ (combo.getNumItems(), 141);
    EXPECT_EQ (XgetColourComboTexts().size(), 140);

    int iterated = 0;
    // The swatches are images of the menu items, which the combo's own item getters do not give,
    // so the root menu is walked.
    for (juce::PopupMenu::MenuItemIterator it (*combo.getRootMenu()); it.next();)
    {
        auto& item = it.getItem();
        // The placeholder is skipped before counting, so that i stays the index into
        // XNAMED_COLOURS. Ids are i + 1, since a combo box cannot use 0 as an item id.
        if (item.itemID == XPropertyInputBox::noValue)
        {
            EXPECT_FALSE (item.isEnabled);
            continue;
        }
        const int i = iterated++;
        const juce::String name (XNAMED_COLOURS[i].name);
        SCOPED_TRACE (name);
        EXPECT_EQ (item.itemID, i + 1);
        EXPECT_EQ (item.text, name);
        auto* thumb = dynamic_cast<XColourThumb*> (item.image.get());
        ASSERT_NE (thumb, nullptr);
        EXPECT_EQ (thumb->getRectangle().getBoundingBox(), juce::Rectangle<float> (0, 0, 350, 150));
        juce::Colour expected = juce::Colours::findColourForName (name, juce::Colours::black);
        // The framework's colour table has a darker grey under this name, so the expected value is
        // written out.
        if (name == "DarkGrey")
            expected = juce::Colour (0xffa9a9a9u);
        EXPECT_EQ (thumb->getFill().colour, expected);
    }
    EXPECT_EQ (iterated, 140);
    EXPECT_EQ (XColorComboBox::XgetSwatchColour ("DEFAULT"), juce::Colour (0xff000000u));
    EXPECT_EQ (XColorComboBox::XgetSwatchColour ("TransparentBlack"), juce::Colour (0xff000000u));

    // Matching ignores case, so "red" selects "Red". An unknown name becomes the box's value but
    // leaves the shown entry alone. Picking "Red" after that reports nothing, because it is the
    // entry already shown.
    setQuietly ([&] { box.XselectMatchingItem ("red"); });
    EXPECT_EQ (combo.getText(), "Red");
    setQuietly ([&] { box.XselectMatchingItem ("NoSuchColour"); });
    EXPECT_EQ (combo.getText(), "Red");
    EXPECT_EQ (box.XgetValue(), "NoSuchColour");
    pick (box, 1 + XNAMED_COLOUR_NAMES.indexOf ("Red"));
    EXPECT_TRUE (recorder.reports.empty());
    pick (box, 1 + XNAMED_COLOUR_NAMES.indexOf ("Blue"));
    EXPECT_EQ (recorder.texts(), juce::StringArray { "Blue" });

    // Only the first box builds the shared lists.
    XgetColourComboTexts().set (2, "Custom");
    XColorComboBox second;
    // Index 2 of the shared list is combo position 3, after the placeholder.
    EXPECT_EQ (second.XgetCombo().getItemText (3), "Custom");
    XgetColourComboTexts().set (2, "AliceBlue");
}

TEST_F (XComboBoxesTest, ASwatchDrawsAsTheFrameworksRectangleOfItsSizeAndFill)
{
    // Draws onto a cleared, transparent image, so a pixel with any alpha was painted. The
    // placement shrinks the drawable to fit but does not enlarge it: in the 30 by 18 area, the 350
    // by 150 swatch is scaled by 30/350 to about 30 by 12.9 and centred.
    const auto drawnWithin = [] (juce::Drawable& d, juce::Rectangle<float> area) {
        juce::Image image (juce::Image::ARGB, 40, 24, true);
        juce::Graphics g (image);
        d.drawWithin (g, area, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        return image;
    };
    // Menu icon areas: whole pixels, fractions, a translucent colour.
    const struct
    {
        juce::Rectangle<float> area;
        juce::uint32 argb;
    } rows[] = { { { 2.0f, 3.0f, 30.0f, 18.0f }, 0xff8a2be2u },
                 { { 1.5f, 2.25f, 21.3f, 17.7f }, 0xffffd700u },
                 { { 0.0f, 0.0f, 40.0f, 24.0f }, 0x80ff0000u } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.area.toString());
        XColourThumb swatch (juce::Colour (row.argb));
        juce::DrawableRectangle rectangle;
        // The three points are the top left, top right and bottom left corners of the 350 by 150
        // rectangle.
        rectangle.setRectangle (juce::Parallelogram<float> ({ 0.0f, 0.0f }, { 350.0f, 0.0f }, { 0.0f, 150.0f }));
        rectangle.setFill (juce::Colour (row.argb));
        const auto mine = drawnWithin (swatch, row.area);
        const auto framework = drawnWithin (rectangle, row.area);
        // Counts painted pixels, because two blank images would also compare as equal.
        int painted = 0;
        for (int y = 0; y < mine.getHeight(); ++y)
            for (int x = 0; x < mine.getWidth(); ++x)
            {
                EXPECT_EQ (mine.getPixelAt (x, y).getARGB(), framework.getPixelAt (x, y).getARGB()) << x << "," << y;
                painted += mine.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
            }
        EXPECT_GT (painted, 0);
        // A copy is the same swatch.
        const auto copy = swatch.createCopy();
        EXPECT_EQ (dynamic_cast<XColourThumb&> (*copy).getFill().colour, juce::Colour (row.argb));

        // Shown as a child, it covers its rectangle as the framework's does,
        // and paints the same there.
        juce::Component holder, frameworkHolder;
        holder.setBounds (0, 0, 400, 200);
        frameworkHolder.setBounds (0, 0, 400, 200);
        holder.addAndMakeVisible (*copy);
        frameworkHolder.addAndMakeVisible (rectangle);
        EXPECT_EQ (copy->getBounds(), juce::Rectangle<int> (0, 0, 350, 150));
        EXPECT_EQ (copy->getBounds(), rectangle.getBounds());
        const auto inHolder = holder.createComponentSnapshot (holder.getLocalBounds());
        const auto inFrameworkHolder = frameworkHolder.createComponentSnapshot (frameworkHolder.getLocalBounds());
        // Two points lie inside the 350 by 150 swatch, the second at its last pixel, and two lie
        // outside it. The holders are larger than the swatch, so painting beyond its edge would
        // show as well.
        for (const auto& [x, y] : { std::pair { 10, 10 }, std::pair { 349, 149 }, std::pair { 351, 151 }, std::pair { 399, 199 } })
            EXPECT_EQ (inHolder.getPixelAt (x, y).getARGB(), inFrameworkHolder.getPixelAt (x, y).getARGB()) << x << "," << y;
        frameworkHolder.removeChildComponent (&rectangle);
    }
}

TEST_F (XComboBoxesTest, PlacingAndEnablingMoveTheComponentOfEveryKind)
{
    // Held by their common base, so that one loop puts the same calls to each kind.
    std::vector<std::unique_ptr<XPropertyInputBox>> boxes;
    boxes.push_back (std::make_unique<XStringInputTextBox>());
    boxes.push_back (std::make_unique<XMultilineInputTextBox>());
    boxes.push_back (std::make_unique<XDateSelectorBox>());
    boxes.push_back (std::make_unique<XTimeSelectorBox>());
    boxes.push_back (std::make_unique<XInt32InputTextBox>());
    boxes.push_back (std::make_unique<XInt64InputTextBox>());
    boxes.push_back (std::make_unique<XStringComboBox>());
    boxes.push_back (std::make_unique<XNumberComboBox>());
    boxes.push_back (std::make_unique<XBooleanComboBox>());
    boxes.push_back (std::make_unique<XColorComboBox>());
    for (auto& box : boxes)
    {
        auto* c = box->XgetComponent();
        ASSERT_NE (c, nullptr);
        box->XsetVisible (true);
        EXPECT_TRUE (c->isVisible());
        box->XsetBounds (1, 2, 30, 40);
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (1, 2, 30, 40));
        // Resizing keeps the position and moving keeps the size: (1, 2, 30, 40) becomes (1, 2, 50,
        // 60) and then (7, 8, 50, 60).
        box->XsetSize (50, 60);
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (1, 2, 50, 60));
        box->XsetPosition (7, 8);
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (7, 8, 50, 60));
        EXPECT_EQ (box->XgetBounds(), juce::Rectangle<int> (7, 8, 50, 60));
        box->XsetVisible (false);
        EXPECT_FALSE (c->isVisible());
        box->XsetEnabled (false);
        EXPECT_FALSE (c->isEnabled());
    }
}

TEST_F (XComboBoxesTest, PanelOfEveryKindEnabledDisabledAndMixed)
{
    XLookAndFeel lf;
    // Set before the window and the boxes are made, so that they are drawn with it. Being declared
    // first, it is also destroyed after them.
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    TestWindow window (660, 300);
    std::vector<std::unique_ptr<XPropertyInputBox>> boxes;
    const juce::StringArray states { "enabled", "disabled", "mixed" };
    // Column 0 is enabled, column 1 disabled and column 2 mixed. Each adds five boxes in the same
    // order, so a box is found at 5 * column + row: boxes[3] is the enabled colour box and
    // boxes[10] the mixed text box.
    for (int col = 0; col < 3; ++col)
    {
        auto text = std::make_unique<XStringInputTextBox>();
        auto number = std::make_unique<XInt32InputTextBox>();
        auto strings = std::make_unique<XStringComboBox>();
        auto colours = std::make_unique<XColorComboBox>();
        auto flag = std::make_unique<XBooleanComboBox>();
        strings->XsetItems ({ "one", "two" }, { 1, 2 });
        for (auto* b : std::initializer_list<XPropertyInputBox*> { text.get(), number.get(), strings.get(), colours.get(), flag.get() })
        {
            b->XsetEnabled (col != 1);
            // The state comes before the values, because a value set in the mixed state is then
            // shown as "<-->".
            b->XsetSelectionState (col == 2, col != 2);
        }
        text->XsetPropertyValue ("text");
        number->XsetValue (1234);
        strings->XsetValue ("two");
        colours->XselectMatchingItem ("Red");
        flag->XsetValue (true);
        // Only the colour and boolean boxes are told to show the mixed mark. The text, number and
        // string boxes show it from the state and the value alone.
        if (col == 2)
            for (auto* b : std::initializer_list<XPropertyInputBox*> { colours.get(), flag.get() })
                b->XshowMixedValues();
        int row = 0;
        for (auto* b : std::initializer_list<XPropertyInputBox*> { text.get(), number.get(), strings.get(), colours.get(), flag.get() })
        {
            window.add (*b->XgetComponent());
            b->XsetVisible (true);
            // Columns are 215 apart and rows 40, so the mixed number box, column 2 and row 1, is
            // at x 440, y 50. The pixel checks below rely on these numbers.
            b->XsetBounds (10 + 215 * col, 10 + 40 * row++, 200, 24);
        }
        boxes.push_back (std::move (text));
        boxes.push_back (std::move (number));
        boxes.push_back (std::move (strings));
        boxes.push_back (std::move (colours));
        boxes.push_back (std::move (flag));
    }
    settle();
    const auto image = window.snapshot();
    saveScreenshot (image, "property_boxes");

    // Editor backgrounds, at a point right of the text.
    EXPECT_EQ (pixel (image, 10 + 190, 10 + 12), juce::Colour (0xffededed));
    EXPECT_EQ (pixel (image, 10 + 215 + 190, 10 + 12), juce::Colour (0xff9a9a9a));
    EXPECT_EQ (pixel (image, 10 + 430 + 190, 50 + 12), juce::Colour (0xffededed));
    EXPECT_EQ (dynamic_cast<juce::TextEditor*> (boxes[10]->XgetComponent())->getText(), "<-->");
    EXPECT_EQ (dynamic_cast<juce::TextEditor*> (boxes[11]->XgetComponent())->getText(), "<-->");
    // Indices 12 to 14 are the string, colour and boolean boxes of the mixed column.
    for (int i = 12; i < 15; ++i)
        EXPECT_EQ (dynamic_cast<juce::ComboBox*> (boxes[(size_t) i]->XgetComponent())->getText(), "<-->");
    EXPECT_EQ (dynamic_cast<juce::ComboBox*> (boxes[3]->XgetComponent())->getText(), "Red");
}
