/*
 * Checks table cells that wrap a text editor, a combo box or a button and ask their owning screen
 * before an edit is kept. A cell passes its row, its column and the new value or action id to the
 * screen; for text and combo cells a refusal brings back the last accepted value. The scripted
 * screen gives a fixed answer and records the questions, so tests can compare what was asked, what
 * is shown and what is stored. A cell without an owner accepts edits by itself. The later tests
 * put cells into a real table and let an owner change the selection while answering.
 */
#include "PropertyBoxFixture.h"
#include "ui/kit/XLookAndFeel.h"
#include "ui/kit/XTableCells.h"

using morixtest::settle;
using morixtest::TestWindow;

namespace
{
    // A screen that answers from a script and records what it was asked.
    struct ScriptedScreen : XBaseTableScreen
    {
        // The answer given to all three kinds of question; tests set it to false to play a
        // refusing owner.
        bool accept = true;
        std::vector<juce::String> asked;

        bool XtextCellModifiedHandler (int row, int column, juce::String& text) override
        {
            // The text arrives as a changeable reference, but this screen only reads it, so the
            // cell gets back what it sent.
            asked.push_back ("text " + juce::String (row) + "," + juce::String (column) + " " + text);
            return accept;
        }
        bool XcomboCellModifiedHandler (int row, int column, int id) override
        {
            asked.push_back ("combo " + juce::String (row) + "," + juce::String (column) + " " + juce::String (id));
            return accept;
        }
        bool XbuttonCellClickedHandler (int row, int column, int actionId) override
        {
            asked.push_back ("button " + juce::String (row) + "," + juce::String (column) + " " + juce::String (actionId));
            return accept;
        }
    };

    // Three rows of a text, a combo and a button column.
    struct ThreeColumnScreen : ScriptedScreen
    {
        // Counts newly made cells only, which lets a test tell creation from reuse.
        int made = 0;
        int getNumRows() override { return 3; }
        juce::Component* refreshComponentForCell (int row, int column, bool, juce::Component* existing) override
        {
            // A cell the table already has is handed back as it is, so it keeps the row and column
            // given at its creation. The table owns the components returned here and deletes them.
            if (existing != nullptr)
                return existing;
            ++made;
            switch (column)
            {
                case 1:
                {
                    auto* c = new XTextEditorTableComponent (row, column, this);
                    c->XsetText ("row " + juce::String (row));
                    return c;
                }
                case 2:
                {
                    auto* c = new XComboBoxTableComponent (row, column, this);
                    // The items go in before the selection, so that the id names an entry. Rows 0,
                    // 1 and 2 select the ids 1, 2 and 1.
                    c->XsetItems ({ "one", "two" }, { 1, 2 }, 2);
                    c->XsetSelectedId (1 + row % 2);
                    return c;
                }
                default:
                    return new XButtonTableComponent (row, column, this, "Go", 5);
            }
        }
    };
}

class XTableCellsTest : public PropertyBoxFixture
{
protected:
    void SetUp() override
    {
        PropertyBoxFixture::SetUp();
        // Done before a test body creates its components, so they pick up this look. The framework
        // does not take ownership of the default, hence the member that lives as long as the test.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }
    XLookAndFeel lookAndFeel;
};

TEST_F (XTableCellsTest, BaseScreenHasNothing)
{
    XBaseTableScreen screen;
    // The handler takes a changeable reference, so a named string is needed and not a literal.
    juce::String text ("x");
    EXPECT_EQ (screen.getNumRows(), 0);
    // Without an override the answer is false, so a screen that forgets a handler refuses the
    // edits of its cells.
    EXPECT_FALSE (screen.XtextCellModifiedHandler (0, 0, text));
    EXPECT_FALSE (screen.XcomboCellModifiedHandler (0, 0, 1));
    EXPECT_FALSE (screen.XbuttonCellClickedHandler (0, 0, 1));

    juce::Image image (juce::Image::ARGB, 50, 20, true);
    {
        juce::Graphics g (image);
        // The last argument says the row is selected: even then the base class paints nothing, and
        // the image stays transparent.
        screen.paintRowBackground (g, 0, 50, 20, true);
        screen.paintCell (g, 0, 1, 50, 20, true);
    }
    for (int px = 0; px < 50; ++px)
        for (int py = 0; py < 20; ++py)
            ASSERT_EQ (image.getPixelAt (px, py).getAlpha(), 0);
}

TEST_F (XTableCellsTest, CellsDrawEdgeLinesAndInsetTheirComponent)
{
    XTextEditorTableComponent text (0, 0, nullptr);
    XButtonTableComponent button (0, 1, nullptr, "Go", 1);
    XComboBoxTableComponent combo (0, 2, nullptr);
    // The cells have no owner, which is allowed; geometry and drawing do not need one.
    for (auto* cell : std::initializer_list<XBaseTableComponent*> { &text, &button, &combo })
    {
        cell->setSize (80, 30);
        // The inset is 2 pixels on each side: 80 - 4 = 76 and 30 - 4 = 26.
        EXPECT_EQ (cell->XgetCellComponent()->getBounds(), juce::Rectangle<int> (2, 2, 76, 26));
        EXPECT_EQ (cell->XgetCellComponent()->getParentComponent(), cell);
        EXPECT_TRUE (cell->XgetCellComponent()->isVisible());

        // Only the cell's own drawing, on white.
        juce::Image image (juce::Image::ARGB, 80, 30, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::white);
            // Calling paint() directly leaves out the child component, so the centre stays white.
            cell->paint (g);
        }
        const auto inside = image.getPixelAt (40, 15);
        // The last row (y = 29) and the last column (x = 79) hold the edge lines. They only have
        // to be darker than the inside; equal red and blue mean the line has no tint in that
        // direction.
        const auto bottom = image.getPixelAt (40, 29);
        const auto right = image.getPixelAt (79, 15);
        EXPECT_EQ (inside, juce::Colours::white);
        EXPECT_LT (bottom.getBrightness(), inside.getBrightness());
        EXPECT_LT (right.getBrightness(), inside.getBrightness());
        EXPECT_EQ (bottom.getRed(), bottom.getBlue());
    }
    // The editor's own background is fully transparent, so it does not cover what the cell lies
    // on.
    EXPECT_EQ (text.XgetEditor().findColour (juce::TextEditor::backgroundColourId).getARGB(), 0x00000000u);
}

TEST_F (XTableCellsTest, TextCellCommitsRefusesAndRestores)
{
    enum class End { ret, blur, escape };
    // One way to end an edit per row. "shown" is the text left in the editor, "kept" the value the
    // cell stores, and "asked" the number of questions to the screen. Each edit turns "old" into
    // "new". In the refused row with Return the screen is asked once and both texts go back to
    // "old"; Escape also gives "old", but without a question.
    const struct
    {
        const char* name;
        bool owned, accept;
        End end;
        const char* shown;
        const char* kept;
        size_t asked;
    } rows[] {
        { "no owner, Return", false, true, End::ret, "new", "new", 0 },
        { "no owner, focus loss", false, true, End::blur, "new", "new", 0 },
        { "accepted", true, true, End::ret, "new", "new", 1 },
        { "refused on Return", true, false, End::ret, "old", "old", 1 },
        { "refused on focus loss", true, false, End::blur, "old", "old", 1 },
        { "Escape", true, true, End::escape, "old", "old", 0 },
    };
    TestWindow window;
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The screen is declared before the cell, which holds a pointer to it, so the cell is
        // destroyed first.
        std::unique_ptr<ScriptedScreen> screen;
        std::unique_ptr<XTextEditorTableComponent> cell;
        ASSERT_TRUE (morixtest::withSteadyFocus (window, [&] {
            // The body starts from nothing, so it can be run more than once. Focus is taken away
            // first, while the old cell and its screen still exist, because losing it can commit
            // an edit. Then the cell goes before the screen it points to is replaced.
            window.unfocus();
            cell = nullptr;
            screen = std::make_unique<ScriptedScreen>();
            screen->accept = row.accept;
            cell = std::make_unique<XTextEditorTableComponent> (4, 2, row.owned ? screen.get() : nullptr);
            cell->setBounds (10, 10, 120, 28);
            window.add (*cell);
            cell->XsetText ("old");
            focusEditor (window, cell->XgetEditor());
            window.typeAndSettle ("new");
            switch (row.end)
            {
                case End::ret: window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey)); break;
                case End::blur: window.unfocus(); break;
                case End::escape: window.pressAndSettle (juce::KeyPress (juce::KeyPress::escapeKey)); break;
            }
        }));
        EXPECT_EQ (cell->XgetEditor().getText(), row.shown);
        EXPECT_EQ (cell->XgetText(), row.kept);
        // An assertion and not an expectation, because the next check reads the first element.
        ASSERT_EQ (screen->asked.size(), row.asked);
        if (row.asked > 0)
            EXPECT_EQ (screen->asked[0], "text 4,2 new");
        // The cell is taken out of the window before it is destroyed, as the same window serves
        // the next row.
        window.removeChildComponent (cell.get());
        settle();
    }
}

TEST_F (XTableCellsTest, ButtonCellTellsItsOwner)
{
    TestWindow window;
    ScriptedScreen screen;
    XButtonTableComponent owned (3, 1, &screen, "Go", 77);
    XButtonTableComponent alone (3, 2, nullptr, "Go", 78);
    owned.setBounds (10, 10, 80, 28);
    alone.setBounds (10, 50, 80, 28);
    window.add (owned);
    window.add (alone);
    owned.XsetButtonColour (juce::Colour (0xff112233));
    EXPECT_EQ (owned.XgetButton().findColour (juce::TextButton::buttonColourId).getARGB(), 0xff112233u);
    EXPECT_EQ (owned.XgetButton().getButtonText(), "Go");
    window.click (owned.XgetButton());
    // The button without an owner is clicked too; it must do nothing, so the record holds only the
    // question with id 77.
    window.click (alone.XgetButton());
    EXPECT_EQ (screen.asked, std::vector<juce::String> { "button 3,1 77" });
}

TEST_F (XTableCellsTest, ComboCellPicks)
{
    XComboBoxTableComponent plain (0, 0, nullptr);
    // The last argument limits the list to four entries. Of these, "a" and "d" remain, so index 1
    // is "d" and not the empty second entry.
    plain.XsetItems ({ "a", "", "c", "d", "e" }, { 1, 2, 0, 4, 5 }, 4);
    ASSERT_EQ (plain.XgetCombo().getNumItems(), 2); // "", id 0 and past count left out
    EXPECT_EQ (plain.XgetCombo().getItemText (1), "d");

    // lastId is the value set before the pick; shownId and lastIdAfter are what the combo and the
    // cell hold afterwards. When 2 is refused after 1, both return to 1. With 42, which names no
    // entry, the refusal leaves the combo without a selection (id 0), while the cell still
    // remembers 42.
    const struct
    {
        const char* name;
        bool owned, accept;
        int lastId, pick;
        std::vector<juce::String> asked;
        int shownId, lastIdAfter;
    } rows[] {
        { "no owner", false, true, 1, 2, {}, 2, 2 },
        { "equal id", true, true, 1, 1, {}, 1, 1 },
        { "9999 restored without asking", true, true, 1, 9999, {}, 1, 1 },
        { "refused", true, false, 1, 2, { "combo 6,3 2" }, 1, 1 },
        { "accepted", true, true, 1, 2, { "combo 6,3 2" }, 2, 2 },
        { "refused while last id names no entry", true, false, 42, 2, { "combo 6,3 2" }, 0, 42 },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ScriptedScreen screen;
        screen.accept = row.accept;
        XComboBoxTableComponent cell (6, 3, row.owned ? &screen : nullptr);
        cell.XsetItems ({ "one", "two", "n/a" }, { 1, 2, 9999 }, 3);
        cell.XsetSelectedId (row.lastId);
        // A notification could be waiting in the message queue, so the queue is emptied before
        // checking that setting the id asked nobody.
        settle();
        EXPECT_TRUE (screen.asked.empty()) << "XsetSelectedId notified";

        // The notification is asynchronous, so the screen is asked only while settle() runs the
        // messages.
        cell.XgetCombo().setSelectedId (row.pick, juce::sendNotificationAsync);
        settle();
        EXPECT_EQ (screen.asked, row.asked);
        EXPECT_EQ (cell.XgetCombo().getSelectedId(), row.shownId);
        EXPECT_EQ (cell.XgetLastId(), row.lastIdAfter);
    }
}

TEST_F (XTableCellsTest, ScreenInATableMakesItsCells)
{
    TestWindow window (420, 200);
    ThreeColumnScreen screen;
    juce::TableListBox table ({}, &screen);
    auto& header = table.getHeader();
    header.addColumn ("Text", 1, 140);
    header.addColumn ("Choice", 2, 140);
    header.addColumn ("Action", 3, 120);
    table.setRowHeight (30);
    table.setBounds (0, 0, 420, 200);
    window.add (table);
    table.updateContent();
    settle();

    // Three rows of three columns, each made once. At 30 pixels per row they need 90 of the
    // table's 200, so no cell depends on scrolling.
    EXPECT_EQ (screen.made, 9);
    // getCellComponent takes the column id first and the row second, the reverse of
    // refreshComponentForCell. These are row 1 of the text, row 2 of the combo and row 0 of the
    // button column.
    auto* text = dynamic_cast<XTextEditorTableComponent*> (table.getCellComponent (1, 1));
    auto* combo = dynamic_cast<XComboBoxTableComponent*> (table.getCellComponent (2, 2));
    auto* button = dynamic_cast<XButtonTableComponent*> (table.getCellComponent (3, 0));
    ASSERT_NE (text, nullptr);
    ASSERT_NE (combo, nullptr);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (text->XgetRow(), 1);
    EXPECT_EQ (text->XgetEditor().getText(), "row 1");
    // Row 2 selects id 1 + 2 % 2 = 1, which is "one".
    EXPECT_EQ (combo->XgetCombo().getText(), "one");
    EXPECT_EQ (button->XgetOwner(), &screen);

    window.click (button->XgetButton());
    EXPECT_EQ (screen.asked, std::vector<juce::String> { "button 0,3 5" });
    saveScreenshot (window.snapshot(), "table_screen");

    // The framework's row components ask their table for its state while
    // the table is being taken apart when one of them holds the focus.
    window.unfocus();
    window.removeChildComponent (&table);
}

TEST_F (XTableCellsTest, AComboKeepsTheEntryItsOwnerShowsWhenAccepting)
{
    // An owner that accepts a pick and shows another entry (a date that ran
    // on into the next month): that entry is the one a refused pick returns to.
    struct Normalising : XBaseTableScreen
    {
        XComboBoxTableComponent* cell = nullptr;
        bool XcomboCellModifiedHandler (int, int, int id) override
        {
            // Changes the cell from inside its own question: a pick of 3 becomes 1, other ids
            // stay. The cell must then keep this entry and not overwrite it with the picked id
            // when true comes back.
            cell->XsetSelectedId (id == 3 ? 1 : id);
            return true;
        }
    } screen;
    XComboBoxTableComponent cell (0, 0, &screen);
    // Set after construction because the cell needs the screen first and the screen needs the
    // cell.
    screen.cell = &cell;
    cell.XsetItems ({ "one", "two", "three", "N/A" }, { 1, 2, 3, 9999 }, 4);
    cell.XsetSelectedId (2);

    // The pick of 3 is sent synchronously, so the owner has already answered when the next line
    // runs. The remembered id goes from 2 to 1, not to 3.
    cell.XgetCombo().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (cell.XgetCombo().getSelectedId(), 1);
    EXPECT_EQ (cell.XgetLastId(), 1);
    // 9999 is turned back to the remembered entry, which is now 1; a return to 2 or 3 would mean
    // the owner's choice had been lost.
    cell.XgetCombo().setSelectedId (9999, juce::sendNotificationSync);
    settle();
    EXPECT_EQ (cell.XgetCombo().getSelectedId(), 1);
    // An ordinary pick still works afterwards: the owner shows 2 itself, and 2 is remembered.
    cell.XgetCombo().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (cell.XgetLastId(), 2);
}
