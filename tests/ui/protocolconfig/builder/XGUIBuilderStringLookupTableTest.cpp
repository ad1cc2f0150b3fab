/*
 * Exercises the editor for a string-to-integer table by calling its cell handlers directly,
 * pressing its New Entry button and, in the last test, typing into a cell in a real window. The
 * editor keeps its own lists of row keys and texts beside the table it was given, so the tests
 * compare both sides after an edit. Refused edits must leave the table alone and report through a
 * message box, whose texts are collected in boxes. The table is created before the editor, which
 * works on it by pointer.
 */
#include "BuilderFixture.h"
#include "protocols/generic/XGenericStringToValueTable.h"
#include "ui/protocolconfig/builder/XGUIBuilderStringLookupTable.h"

using morixtest::settle;
using morixtest::TestWindow;

namespace
{
    // The entries are inserted as raw XML, so an empty string gives a table without entries. The
    // default id 7 is the one expected in the title.
    std::unique_ptr<XGenericStringToValueTable> table (const juce::String& entries, int id = 7)
    {
        auto xml = juce::parseXML ("<STRING_TO_INT_TABLE TABLE_ID=\"" + juce::String (id) + "\">" + entries
                                   + "</STRING_TO_INT_TABLE>");
        auto t = std::make_unique<XGenericStringToValueTable>();
        t->XloadXML (*xml);
        return t;
    }

    // Lists the keys in row order, so the result also shows where a new row was placed.
    juce::String keys (const XGUIBuilderStringLookupTable& editor)
    {
        juce::StringArray out;
        for (auto k : editor.XgetRowKeys())
            out.add (juce::String (k));
        return out.joinIntoString (",");
    }
}

class BuilderStringTable : public BuilderFixture
{
protected:
    // triggerClick() only posts the click, so without settle() the handler would not have run by
    // the time the test looks at the table.
    void press (XGUIBuilderStringLookupTable& editor) { editor.XgetNewEntryButton().triggerClick(); settle(); }
};

TEST_F (BuilderStringTable, ShowsTheTableWithItsThreeColumns)
{
    auto t = table ("<ENTRY DSP_STR=\"A\" DSP_INT=\"0\"/><ENTRY DSP_STR=\"B\" DSP_INT=\"5\"/>");
    XGUIBuilderStringLookupTable editor (t.get());
    EXPECT_EQ (editor.XgetTitleLabel().getText(), "Table ID : 7");
    EXPECT_EQ (editor.getWidth(), 560);
    // 25 for each row plus 60 for the rest, so 110 with two entries.
    EXPECT_EQ (editor.getHeight(), 2 * 25 + 60);
    auto& header = editor.XgetTableBox().getHeader();
    ASSERT_EQ (header.getNumColumns (true), 3);
    EXPECT_EQ (header.getColumnName (1), "Message String");
    EXPECT_EQ (header.getColumnName (2), "Internal INT Value");
    EXPECT_EQ (header.getColumnName (3), "Delete");
    EXPECT_EQ (header.getColumnWidth (1), 180);
    EXPECT_EQ (header.getColumnWidth (2), 280);
    EXPECT_EQ (header.getColumnWidth (3), 60);
    EXPECT_EQ (editor.XgetNewEntryButton().getBounds(), juce::Rectangle<int> (450, 5, 100, 20));

    // Passing nullptr asks for a new cell component, which then belongs to the caller. Here no
    // list box takes it over, hence the unique_ptrs.
    std::unique_ptr<juce::Component> text (editor.refreshComponentForCell (1, 1, false, nullptr));
    std::unique_ptr<juce::Component> value (editor.refreshComponentForCell (1, 2, false, nullptr));
    std::unique_ptr<juce::Component> del (editor.refreshComponentForCell (1, 3, false, nullptr));
    // The row is looked up by key so that the test does not depend on the order in which the table
    // hands out its entries.
    const int row = editor.XgetRowKeys().indexOf (5);
    ASSERT_GE (row, 0);
    std::unique_ptr<juce::Component> rowText (editor.refreshComponentForCell (row, 1, false, nullptr));
    EXPECT_EQ (dynamic_cast<XTextEditorTableComponent*> (rowText.get())->XgetText(), "B");
    auto* button = dynamic_cast<XButtonTableComponent*> (del.get());
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->XgetButton().getButtonText(), "Delete");
    EXPECT_EQ (button->XgetButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xffffc0cb));
    // A cell asked for again is the same one.
    EXPECT_EQ (editor.refreshComponentForCell (1, 3, false, del.get()), del.get());
}

TEST_F (BuilderStringTable, NewEntriesCountOnFromTheHighestKeySeen)
{
    auto t = table ({});
    XGUIBuilderStringLookupTable editor (t.get());
    BuilderRecorder recorder;
    editor.XaddComponentListener (&recorder);
    // Added twice on purpose: two presses must still give two "size" calls and not four.
    editor.XaddComponentListener (&recorder);
    EXPECT_EQ (editor.getHeight(), 60);

    press (editor);
    // An empty table starts at key 1, and the new entry's text is the key written out.
    EXPECT_EQ (t->XgetTextByValue (1), "1");
    press (editor);
    EXPECT_EQ (keys (editor), "1,2");
    EXPECT_EQ (editor.getHeight(), 2 * 25 + 60);
    EXPECT_EQ (recorder.calls, juce::StringArray ({ "size", "size" }));

    // After deleting 2 the next is 3.
    editor.XbuttonCellClickedHandler (1, 3, 0);
    EXPECT_EQ (keys (editor), "1");
    EXPECT_EQ (t->XgetEntryCount(), 1);
    EXPECT_EQ (editor.getHeight(), 25 + 60);
    // The remaining key is 1, but 2 has been used before, so numbering goes on at 3 instead of
    // filling the gap.
    press (editor);
    EXPECT_EQ (keys (editor), "1,3");
    EXPECT_EQ (t->XgetTextByValue (3), "3");
}

TEST_F (BuilderStringTable, AKeyARowWasMovedToIsNotTakenAgain)
{
    auto t = table ("<ENTRY DSP_STR=\"One\" DSP_INT=\"1\"/>");
    XGUIBuilderStringLookupTable editor (t.get());
    BuilderRecorder recorder;
    editor.XaddComponentListener (&recorder);
    juce::String text ("2");
    // Row 0, column 2 is the integer value. The edit moves the entry from key 1 to key 2, the
    // number the next new entry would get, so the presses below find it taken and leave the entry
    // as it is.
    EXPECT_TRUE (editor.XtextCellModifiedHandler (0, 2, text));
    EXPECT_EQ (t->XgetTextByValue (2), "One");
    for (int i = 0; i < 3; ++i)
        press (editor);
    EXPECT_EQ (keys (editor), "2");
    EXPECT_EQ (t->XgetEntryCount(), 1);
    EXPECT_EQ (recorder.calls.size(), 3);   // every press still reports the size
}

TEST_F (BuilderStringTable, InternalValueEditsAreCheckedInOrder)
{
    struct Case { const char* typed; bool accepted; const char* box; int keyAfter; };
    // The accepted range is symmetric, from -2147483647 to 2147483647. The twenty-digit value
    // would overflow even 64 bits and must still be refused as too large. Typing 4 collides with
    // the other row, while typing 1 is fine because that is the row's own key.
    const Case cases[] = {
        { "12a", false, "Value contain non-decimal characters.", 1 },
        { "-2147483648", false, "Value cannot be less than -2147483647.", 1 },
        { "2147483648", false, "Value cannot be greater than 2147483648.", 1 },
        { "99999999999999999999", false, "Value cannot be greater than 2147483648.", 1 },
        { "4", false, "Integer key already in use", 1 },
        { "1", true, "", 1 },
        { "-2147483647", true, "", -2147483647 },
        { "2147483647", true, "", 2147483647 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        boxes.clear();
        // A fresh table and editor for each case, since an accepted edit changes the key the next
        // case starts from.
        auto t = table ("<ENTRY DSP_STR=\"One\" DSP_INT=\"1\"/><ENTRY DSP_STR=\"Four\" DSP_INT=\"4\"/>");
        XGUIBuilderStringLookupTable editor (t.get());
        const int row = editor.XgetRowKeys().indexOf (1);
        juce::String text (c.typed);
        EXPECT_EQ (editor.XtextCellModifiedHandler (row, 2, text), c.accepted);
        EXPECT_EQ (boxes.joinIntoString ("|"), c.box);
        // The row keeps its position after its key changes, even when the new key is the smallest
        // or largest in the table.
        EXPECT_EQ (editor.XgetRowKeys()[row], c.keyAfter);
        EXPECT_EQ (t->XgetTextByValue (c.keyAfter), "One");
        // The count stays at two, so the entry was moved to its new key and not copied.
        EXPECT_EQ (t->XgetEntryCount(), 2);
    }
}

TEST_F (BuilderStringTable, StringEditsAndALostEntry)
{
    auto t = table ("<ENTRY DSP_STR=\"One\" DSP_INT=\"1\"/><ENTRY DSP_STR=\"Two\" DSP_INT=\"2\"/>");
    XGUIBuilderStringLookupTable editor (t.get());
    const int row = editor.XgetRowKeys().indexOf (2);
    juce::String text ("Zwei");
    EXPECT_TRUE (editor.XtextCellModifiedHandler (row, 1, text));
    EXPECT_EQ (t->XgetTextByValue (2), "Zwei");
    int value = 0;
    // The lookup from text to value has to follow the edit as well as the one from value to text.
    EXPECT_TRUE (t->XgetValueByText ("Zwei", value));
    EXPECT_EQ (value, 2);
    EXPECT_EQ (editor.XgetRowTexts()[row], "Zwei");
    EXPECT_TRUE (boxes.isEmpty());

    // The entry went from under the editor: the string edit is refused, Delete ignored.
    t->XremoveValue (2);
    text = "Deux";
    // The row still holds key 2, but the table no longer has it, so there is nothing to rename.
    EXPECT_FALSE (editor.XtextCellModifiedHandler (row, 1, text));
    EXPECT_EQ (boxes, juce::StringArray ({ "Error updating the string table" }));
    editor.XbuttonCellClickedHandler (row, 3, 0);
    // Both rows remain, as the ignored Delete does not drop the row of the lost entry either.
    EXPECT_EQ (editor.XgetRowKeys().size(), 2);
}

TEST_F (BuilderStringTable, TypingIntoACellGoesThroughTheChecks)
{
    TestWindow window;
    auto t = table ("<ENTRY DSP_STR=\"One\" DSP_INT=\"1\"/>");
    XGUIBuilderStringLookupTable editor (t.get());
    window.add (editor);
    settle();
    // getCellComponent() takes the column id first and then the row, the reverse of
    // refreshComponentForCell(). This is the integer cell of row 0.
    auto* cell = dynamic_cast<XTextEditorTableComponent*> (editor.XgetTableBox().getCellComponent (2, 0));
    ASSERT_NE (cell, nullptr);
    ASSERT_TRUE (morixtest::withSteadyFocus (window, [&]
    {
        // Cleared inside the body so that the check below counts only messages from this run.
        boxes.clear();
        window.focus (cell->XgetEditor());
        // The editor selects its whole text a moment after it takes the focus.
        morixtest::runMessageLoopUntil ([&] { return cell->XgetEditor().XgetSelectTimerInterval() == 0; });
        cell->XgetEditor().setText ("x9");
        // Return commits the text through the same checks that the handler tests call directly.
        window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
    }));
    EXPECT_EQ (boxes, juce::StringArray ({ "Value contain non-decimal characters." }));
    // The refused text is replaced by the key still in force.
    EXPECT_EQ (cell->XgetEditor().getText(), "1");
    EXPECT_EQ (t->XgetTextByValue (1), "One");
    saveScreenshot (snapshot (editor), "builder_string_lookup_table");
}
