// The project's 3rd-party control manager over a project with two
// main-family DSP devices: rows, columns and painting, renaming in the name
// cells, deleting, and the spreadsheet export as an outside reader sees it.
#include "OutsideControlFixture.h"
#include "core/app/XSystemSettings.h"
#include "dsp/XDSP3rdPartyEntry.h"
#include "support/TestEnvironment.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerScreen.h"

namespace console3rdpartycontrolmanagerdialogtest
{

using namespace outsidecontrol;
using Screen = XConsole3rdPartyControlManagerScreen;

namespace
{
    // Returns the row's cells in column order, one string per column, so that a whole row is
    // compared in one check. Columns made of components give empty strings but keep their place.
    const std::vector<juce::String> columnTexts (const Screen& screen, int row)
    {
        std::vector<juce::String> texts;
        for (int column = 1; column <= Screen::XNUM_COLUMNS; ++column)
            texts.push_back (screen.XgetCellText (row, column));
        return texts;
    }

    // The cells of the first sheet as openpyxl reads them: reference -> (value, data type).
    std::map<juce::String, std::pair<juce::String, juce::String>> readSheet (const juce::File& workbook)
    {
        const auto script = morixtest::testHome().getChildFile ("read_sheet.py");
        // Cells without a value are left out, so they end up absent from the map rather than
        // empty. str() makes the number 50 and the text "50" look alike, which is why openpyxl's
        // data type travels with each value: "s" for text, "n" for a number.
        script.replaceWithText ("import json, sys, openpyxl\n"
                                "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                "out = {}\n"
                                "for row in ws.iter_rows():\n"
                                "    for c in row:\n"
                                "        if c.value is not None:\n"
                                "            out[c.coordinate] = [str(c.value), c.data_type]\n"
                                "print(json.dumps(out))\n");
        juce::ChildProcess process;
        std::map<juce::String, std::pair<juce::String, juce::String>> cells;
        if (! process.start (juce::StringArray { "/usr/bin/python3", script.getFullPathName(), workbook.getFullPathName() }))
            return cells;
        // Blocks until the script ends. JUCE captures the error stream too by default, so a Python
        // traceback lands in output, fails to parse as an object and gives the same empty map as a
        // failed start.
        const auto output = process.readAllProcessOutput();
        const auto parsed = juce::JSON::parse (output);
        if (auto* object = parsed.getDynamicObject())
            for (const auto& p : object->getProperties())
                cells[p.name.toString()] = { p.value[0].toString(), p.value[1].toString() };
        return cells;
    }
}

// Names five controls over three modules and shows them in the manager dialog. The dialog is a
// singleton, so it has to be deleted after each test, or the next one would start with the binding
// and column settings this one left.
class ManagerDialog : public OutsideControlFixture
{
protected:
    void SetUp() override
    {
        OutsideControlFixture::SetUp();
        mixer = addModule (alpha, 22, "Mixer");
        gain = addModule (alpha, 23, "Gain");
        betaGain = addModule (beta, 23, "Gain");
        // Collection order: Mixer's keys, then Gain's keys (read-only first), then Beta.
        ASSERT_TRUE (name (mixer, keyOf (3, 0, 2, 0), "MixA"));
        // The second argument is the channel, counted from 0: 0 shows as 1 and 4 as 5. The 255
        // here shows UI text 551 in the table, but is written as 256 in the workbook.
        ASSERT_TRUE (name (mixer, keyOf (3, 255, 0, 1), "MixB"));
        ASSERT_TRUE (name (gain, keyOf (3, 0, 0, 5), "GainA"));
        ASSERT_TRUE (name (gain, keyOf (1, 1, 0, 3), "GainMeter"));
        ASSERT_TRUE (name (betaGain, keyOf (3, 4, 0, 2), "BetaGain"));
        listener.calls = 0;
    }

    void TearDown() override
    {
        // The dialog must go before the base cleans up, since its screen may still be bound to the
        // project.
        XConsole3rdPartyControlManagerDialog::XdeleteInstance();
        OutsideControlFixture::TearDown();
    }

    Screen& screen() { return XConsole3rdPartyControlManagerDialog::XgetInstance()->XgetScreen(); }

    // Binding is a separate step because the rows come from the project's names: the export test
    // adds a name first and then expects 6 rows straight away.
    Screen& bound()
    {
        screen().XsetProject (project.get());
        return screen();
    }

    juce::StringArray names()
    {
        juce::StringArray list;
        for (auto* e : screen().XgetRows())
            list.add (e->name);
        return list;
    }

    XDSPModuleComponent* mixer = nullptr;
    XDSPModuleComponent* gain = nullptr;
    XDSPModuleComponent* betaGain = nullptr;
};

TEST_F (ManagerDialog, RowsAreSortedWithItemNumbersInCollectionOrder)
{
    auto& s = bound();
    const auto ui = [] (int id) { return XgetUIText (id); };
    const auto na = ui (551);
    // A device or module name shows only where it changes. Row 1 repeats Alpha and Gain, so both
    // cells are empty; row 2 shows Mixer but no device; row 4 shows Gain again because a new
    // device has begun.
    const juce::String none;
    // Device, item, module, in ch., band, parameter, name, type, capability,
    // max, min, raw max, raw min, toggle, increment (name and delete cells are components).
    const std::vector<std::vector<juce::String>> expected {
        { "Alpha", "4", "Gain", "1", na, "Step", none, none, ui (490), ui (503), s.XgetRows()[0]->maximumText,
          s.XgetRows()[0]->minimumText, "50", "-50", ui (81), ui (81) },
        { none, "3", none, "2", na, "Meter", none, none, ui (453), ui (504), s.XgetRows()[1]->maximumText,
          s.XgetRows()[1]->minimumText, "0", "-900", ui (82), ui (82) },
        { none, "1", "Mixer", "1", "3", "Level", none, none, ui (490), ui (503), s.XgetRows()[2]->maximumText,
          s.XgetRows()[2]->minimumText, "120", "-1000", ui (82), ui (81) },
        { none, "2", none, na, "1", "Mute", none, none, ui (492), ui (503), "On", "Off", "1", "0", ui (81), ui (82) },
        { "Beta", "1", "Gain", "5", na, "Label", none, none, ui (491), ui (503), s.XgetRows()[4]->maximumText,
          s.XgetRows()[4]->minimumText, "31", "0", ui (82), ui (82) },
    };
    ASSERT_EQ (s.getNumRows(), (int) expected.size());
    for (int row = 0; row < s.getNumRows(); ++row)
        EXPECT_EQ (columnTexts (s, row), expected[(size_t) row]) << "row " << row;
    // Gain sorts ahead of Mixer although Mixer is collected first, and the item numbers move with
    // their rows, so that column reads 4, 3, 1, 2, 1 from top to bottom.
    EXPECT_EQ (names(), juce::StringArray ({ "GainA", "GainMeter", "MixA", "MixB", "BetaGain" }));
    // The expected maximum above comes from the row itself, which proves only that the cell shows
    // it. Here the text is checked on its own: a raw 120 has to read as something with 12 in it.
    EXPECT_TRUE (s.XgetRows()[2]->maximumText.contains ("12")) << s.XgetRows()[2]->maximumText;
    EXPECT_TRUE (s.XgetExportButton().isEnabled());
    EXPECT_EQ (s.XgetNoteText(), XgetMessageText (183));
    // Rows past the list show nothing.
    EXPECT_EQ (s.XgetCellText (5, 1), "");

    // A project without names: message 184, no rows, export disabled.
    std::unique_ptr<XProjectContainer> empty (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
    s.XsetProject (empty.get());
    EXPECT_EQ (s.getNumRows(), 0);
    EXPECT_EQ (s.XgetNoteText(), XgetMessageText (184));
    EXPECT_FALSE (s.XgetExportButton().isEnabled());
    // Unbinds before the local project is destroyed, as the dialog lives on until TearDown.
    s.XsetProject (nullptr);
}

TEST_F (ManagerDialog, TheSixteenColumnsTheirWidthsAndTheHeaderMenu)
{
    auto& s = bound();
    auto& header = s.XgetTable().getHeader();
    struct Column { int id, text, width, minimum; bool shown; };
    const Column columns[] = {
        { 1, 546, 180, 40, true }, { 2, 506, 40, 20, true },  { 3, 547, 180, 40, true }, { 4, 548, 60, 40, true },
        { 5, 549, 60, 40, true },  { 6, 550, 60, 40, true },  { 7, 493, 210, 40, true }, { 8, 89, 40, 40, true },
        { 9, 494, 60, 40, true },  { 10, 159, 100, 40, false }, { 11, 474, 60, 40, false }, { 12, 475, 60, 40, false },
        { 13, 495, 60, 40, false }, { 14, 496, 60, 40, false }, { 15, 497, 60, 40, false }, { 16, 498, 60, 40, false },
    };
    ASSERT_EQ (header.getNumColumns (false), 16);
    for (const auto& c : columns)
    {
        EXPECT_EQ (header.getColumnName (c.id), XgetUIText (c.text)) << c.id;
        EXPECT_EQ (header.getColumnWidth (c.id), c.width) << c.id;
        EXPECT_EQ (header.isColumnVisible (c.id), c.shown) << c.id;
        // A width below the minimum is clamped, so this reads each column's minimum back: 20 for
        // column 2, 40 for the others.
        header.setColumnWidth (c.id, 1);
        EXPECT_EQ (header.getColumnWidth (c.id), c.minimum) << c.id;
    }
    header.setColumnWidth (8, 300);
    EXPECT_EQ (header.getColumnWidth (8), 40) << "the Delete column has a fixed width";

    // The header's menu lists every column; choosing a hidden one shows it.
    juce::PopupMenu menu;
    header.addMenuItems (menu, 1);
    // The menu's item ids are the column ids. Counting only 1 to 16 leaves out other entries JUCE
    // may add, such as those for auto-sizing, whose ids lie far above.
    int listed = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        listed += it.getItem().itemID >= 1 && it.getItem().itemID <= 16 ? 1 : 0;
    EXPECT_EQ (listed, 16);
    header.reactToMenuItem (12, 1);
    EXPECT_TRUE (header.isColumnVisible (12));
    header.reactToMenuItem (12, 1);
    EXPECT_FALSE (header.isColumnVisible (12));

    // Only the name and delete columns have components.
    auto* nameCell = dynamic_cast<XTextEditorTableComponent*> (s.refreshComponentForCell (2, 7, false, nullptr));
    ASSERT_NE (nameCell, nullptr);
    EXPECT_EQ (nameCell->XgetText(), "MixA");
    auto* button = dynamic_cast<XButtonTableComponent*> (s.refreshComponentForCell (2, 8, false, nullptr));
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->XgetButton().getButtonText(), XgetUIText (89));
    EXPECT_EQ (button->XgetButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xffffc0cb));
    EXPECT_EQ (button->XgetActionId(), 0);
    // By JUCE's contract a component passed in is either returned or deleted by the method. So
    // button may not be used once it has been passed in for row 3 below, and again takes over.
    EXPECT_EQ (s.refreshComponentForCell (2, 8, false, button), button);
    // A button cell of another row is not reused: it would act on that row.
    auto* again = dynamic_cast<XButtonTableComponent*> (s.refreshComponentForCell (3, 8, false, button));
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->XgetRow(), 3);
    // Column 6 paints plain text, so nothing is returned for it, and the name cell handed in is
    // given up. The next line does the same for row 5, one past the last of the five rows.
    EXPECT_EQ (s.refreshComponentForCell (1, 6, false, nameCell), nullptr);
    EXPECT_EQ (s.refreshComponentForCell (5, 8, false, again), nullptr);
}

TEST_F (ManagerDialog, RowColoursGridAndLayoutAtPixels)
{
    auto* dialog = XConsole3rdPartyControlManagerDialog::XgetInstance();
    auto& s = bound();
    EXPECT_EQ (dialog->getBounds().getWidth(), 940);
    EXPECT_EQ (dialog->getBounds().getHeight(), 580);
    // (940 - 74) / 2 = 433 and 580 - 39 = 541. The 74 is 4 more than the button's width of 70,
    // which puts it 2 pixels left of the middle.
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> ((940 - 74) / 2, 580 - 39, 70, 30));
    EXPECT_EQ (s.getWidth(), 920);
    EXPECT_EQ (s.XgetExportButton().getBounds(), juce::Rectangle<int> (810, 50, 100, 30));
    EXPECT_EQ (s.XgetTable().getBounds(), juce::Rectangle<int> (10, 90, 900, 430));
    dialog->setSize (1200, 700);
    EXPECT_EQ (s.getWidth(), 1176);
    dialog->setSize (940, 580);

    s.XgetTable().selectRow (2);
    const auto image = s.createComponentSnapshot (s.getLocalBounds(), true, 1.0f);
    // Table top at 90, 1 pixel of outline, then the header: the first row begins there, and row n
    // is sampled at its middle, top + n * rowHeight + rowHeight / 2.
    const int top = 90 + 1 + s.XgetTable().getHeader().getHeight();
    const int rowHeight = s.XgetTable().getRowHeight();
    const int x = 11 + 120;   // inside column 1, right of any device name
    EXPECT_EQ (image.getPixelAt (x, top + rowHeight + rowHeight / 2), juce::Colour (0xffeeeeee)) << "odd row";
    EXPECT_EQ (image.getPixelAt (x, top + 2 * rowHeight + rowHeight / 2), juce::Colour (0xffadd8e6)) << "selected row";
    EXPECT_EQ (image.getPixelAt (11 + 180 - 1, top + rowHeight + rowHeight / 2), juce::Colour (0xff808080)) << "grid";
    EXPECT_EQ (image.getPixelAt (x, top + 2 * rowHeight - 1), juce::Colour (0xff808080)) << "grid below a row";
    EXPECT_EQ (image.getPixelAt (10, 300), juce::Colour (0xff808080)) << "outline";
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xffbfc6cd));
}

TEST_F (ManagerDialog, RenamingInANameCellFollowsTheNameRule)
{
    auto& s = bound();
    struct Case { juce::String text; bool accepted; juce::String message; };
    // The cases run in order on row 0 and build on each other: its name stays GainA until the last
    // case makes it BetaGain. For the third, message 154 is followed by the refused characters as
    // equals, quote, space, although the space is typed before the quote. Names need to be unique
    // within one device only.
    const Case cases[] = {
        { "", false, XgetMessageText (90) },
        { "GainA", true, {} },
        { "a=b \"", false, XgetMessageText (154) + "=\" " },
        { juce::String::repeatedString ("z", 33), false, XgetMessageText (280) },
        { "GainMeter", false, XgetMessageText (155) },   // same device
        { "BetaGain", true, {} },                        // the other device's name
    };
    for (const auto& c : cases)
    {
        boxes.clear();
        listener.calls = 0;
        auto text = c.text;
        EXPECT_EQ (s.XtextCellModifiedHandler (0, 7, text), c.accepted) << c.text;
        EXPECT_EQ (messages(), c.message.isEmpty() ? std::vector<juce::String>() : std::vector<juce::String> { c.message })
            << c.text;
        // Accepting an unchanged name isn't a change, so GainA over GainA is taken without a
        // notification.
        EXPECT_EQ (listener.calls, c.accepted && c.text != "GainA" ? 1 : 0) << c.text;
    }
    juce::String stored;
    gain->XgetThirdPartyControlName (keyOf (3, 0, 0, 5), stored);
    EXPECT_EQ (stored, "BetaGain");
    EXPECT_EQ (s.XgetRows()[0]->name, "BetaGain");

    // Through the cell: a refused text comes back as it was.
    std::unique_ptr<juce::Component> cell (s.refreshComponentForCell (0, 7, false, nullptr));
    auto* editorCell = dynamic_cast<XTextEditorTableComponent*> (cell.get());
    ASSERT_NE (editorCell, nullptr);
    // MixA belongs to another module of the same device, so it is refused as a duplicate. The
    // false keeps setText from sending a change; the return key is what commits the text.
    editorCell->XgetEditor().setText ("MixA", false);
    editorCell->textEditorReturnKeyPressed (editorCell->XgetEditor());
    EXPECT_EQ (editorCell->XgetEditor().getText(), "BetaGain");

    // 152: the module is gone from the device.
    s.XgetRows()[0]->moduleObjectId = 999;
    auto text = juce::String ("Fresh");
    boxes.clear();
    EXPECT_FALSE (s.XtextCellModifiedHandler (0, 7, text));
    EXPECT_EQ (messages(), std::vector<juce::String> { XgetMessageText (152) });

    // No row there: refused silently.
    boxes.clear();
    EXPECT_FALSE (s.XtextCellModifiedHandler (9, 7, text));
    EXPECT_TRUE (boxes.empty());
}

TEST_F (ManagerDialog, DeletingAsksAndRemovesOnlyOnYes)
{
    auto& s = bound();
    const auto question = XgetMessageText (185) + "\"MixA\".\n\n" + XgetMessageText (36);

    answers = { 0 };   // No
    s.XbuttonCellClickedHandler (2, 8, 0);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, question);
    EXPECT_EQ (boxes[0].kind, XDialogs::Kind::question);
    EXPECT_EQ (s.getNumRows(), 5);
    EXPECT_EQ (alpha->XgetThirdPartyControlCount(), 4);

    // Another action value does nothing.
    s.XbuttonCellClickedHandler (2, 8, 1);
    EXPECT_EQ (boxes.size(), 1u);

    answers = { 1 };
    s.XbuttonCellClickedHandler (2, 8, 0);
    // Gives messages posted by the deletion 20 ms to run before the rows are read.
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (names(), juce::StringArray ({ "GainA", "GainMeter", "MixB", "BetaGain" }));
    EXPECT_EQ (alpha->XgetThirdPartyControlCount(), 3);
    EXPECT_TRUE (alpha->XisThirdPartyNameFree ("MixA"));
    EXPECT_EQ (listener.calls, 1);

    // A failed removal: 152, the list unchanged.
    s.XgetRows()[3]->deviceObjectId = 999;
    boxes.clear();
    answers = { 1 };
    s.XbuttonCellClickedHandler (3, 8, 0);
    // The question is asked before the removal fails, so 152 is the last box and not the only one.
    EXPECT_EQ (messages().back(), XgetMessageText (152));
    EXPECT_EQ (s.getNumRows(), 4);
}

TEST_F (ManagerDialog, ExportWritesTheListAsTextCells)
{
    const auto data = morixtest::testHome().getChildFile ("data");
    data.createDirectory();
    XSystemSettings::XgetSystemSettings().dataFolder = data.getFullPathName();
    const auto lastFolder = morixtest::testHome().getChildFile ("last");
    lastFolder.createDirectory();
    // Differs from the target's folder, so the test can tell the folder the chooser starts in from
    // the one stored after the export.
    XSystemSettings::XgetSystemSettings().browseFolder = lastFolder.getFullPathName();
    // & and < have special meaning in the XML of a workbook, so this name comes back whole only if
    // they were escaped.
    ASSERT_TRUE (name (betaGain, keyOf (3, 4, 0, 2), "A&B<C"));
    // A data type outside 0 to 3: an empty text, in the table as in the workbook.
    ASSERT_TRUE (name (betaGain, keyOf (3, 4, 0, 4), "Odd7"));

    auto& s = bound();
    ASSERT_EQ (s.getNumRows(), 6);
    EXPECT_EQ (s.XgetCellText (5, 6), "Odd");
    EXPECT_EQ (s.XgetCellText (5, 9), "");
    const auto target = morixtest::testHome().getChildFile ("out/controls.xlsx");
    target.getParentDirectory().createDirectory();
    chosenFile = target;
    s.XgetExportButton().triggerClick();
    // The click is handled on the message loop, and the closing message box marks the end of the
    // export, within 20 seconds.
    morixtest::runMessageLoopUntil ([this] { return ! boxes.empty(); }, 20000);
    ASSERT_EQ (choosers.size(), 1u);
    EXPECT_EQ (choosers[0].title, XgetMessageText (189));
    EXPECT_EQ (choosers[0].pattern, "*.xlsx");
    EXPECT_EQ (choosers[0].startFolder, lastFolder);
    EXPECT_TRUE (choosers[0].save);
    EXPECT_EQ (messages(), std::vector<juce::String> { XgetMessageText (190) + target.getFullPathName() });
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), target.getParentDirectory().getFullPathName());

    juce::ChildProcess unzip;
    ASSERT_TRUE (unzip.start (juce::StringArray { "unzip", "-t", target.getFullPathName() }));
    // Reading to the end waits for unzip to finish, so that the exit code is the final one. unzip
    // -t tests each entry's checksum and returns 0 when it finds no error.
    unzip.readAllProcessOutput();
    EXPECT_EQ (unzip.getExitCode(), 0u);

    const auto cells = readSheet (target);
    ASSERT_FALSE (cells.empty());
    // The marker keeps an absent cell apart from one that holds an empty text, such as the data
    // type of Odd7, which must be present.
    const auto at = [&] (const juce::String& ref) { auto it = cells.find (ref); return it == cells.end() ? juce::String ("<missing>") : it->second.first; };
    EXPECT_EQ (at ("A1"), "Company :");
    EXPECT_EQ (at ("A2"), "Project: ");
    EXPECT_EQ (at ("A3"), "Author :");
    EXPECT_EQ (at ("A5"), "Control Element List:");
    EXPECT_EQ (at ("B1"), "N/A");
    EXPECT_EQ (at ("B2"), "Hall");
    EXPECT_EQ (at ("B3"), "Unknown");
    // 15 headings against 16 table columns: the Delete column isn't exported, and the name column
    // is filled with text.
    const juce::StringArray headers { "Device Name", "Items", "Module", "In Ch.", "Ch./Band", "Parameter", "Control Name",
                                      "Data Type", "Capability", "Control Max", "Control Min", "Max (Raw)", "Min (Raw)",
                                      "Support Toggle", "Support Increment" };
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ (at (juce::String::charToString ((juce::juce_wchar) ('A' + c)) + "7"), headers[c]) << c;

    const auto ui = [] (int id) { return XgetUIText (id); };
    const auto& rows = s.XgetRows();
    // The rows keep the table's order but not all its texts. A repeated device or module is a
    // single space, a band that the table shows as text 551 is 0, and MixB's channel 255 is
    // written as 256.
    const std::vector<juce::StringArray> expected {
        { "Alpha", "4", "Gain", "1", "0", "Step", "GainA", ui (490), ui (503), rows[0]->maximumText, rows[0]->minimumText, "50", "-50", ui (81), ui (81) },
        { " ", "3", " ", "2", "0", "Meter", "GainMeter", ui (453), ui (504), rows[1]->maximumText, rows[1]->minimumText, "0", "-900", ui (82), ui (82) },
        { " ", "1", "Mixer", "1", "3", "Level", "MixA", ui (490), ui (503), rows[2]->maximumText, rows[2]->minimumText, "120", "-1000", ui (82), ui (81) },
        { " ", "2", " ", "256", "1", "Mute", "MixB", ui (492), ui (503), "On", "Off", "1", "0", ui (81), ui (82) },
        { "Beta", "1", "Gain", "5", "0", "Label", "A&B<C", ui (491), ui (503), rows[4]->maximumText, rows[4]->minimumText, "31", "0", ui (82), ui (82) },
        { " ", "2", " ", "5", "0", "Odd", "Odd7", "", ui (503), rows[5]->maximumText, rows[5]->minimumText, "9", "0", ui (82), ui (82) },
    };
    for (size_t r = 0; r < expected.size(); ++r)
        for (int c = 0; c < 15; ++c)
        {
            // Headings are in row 7, so list row r lands in row 8 + r: row 0 gives A8 to O8, row 5
            // gives A13 to O13, and A14 has to be absent.
            const auto ref = juce::String::charToString ((juce::juce_wchar) ('A' + c)) + juce::String (8 + (int) r);
            EXPECT_EQ (at (ref), expected[r][c]) << ref;
            auto it = cells.find (ref);
            if (it != cells.end())
                EXPECT_EQ (it->second.second, "s") << ref;
        }
    EXPECT_EQ (at ("A14"), "<missing>");

    // Cancelled: nothing shown. Unwritable: 191, the folder still taken.
    boxes.clear();
    chosenFile = std::nullopt;
    EXPECT_FALSE (s.XexportToExcel());
    EXPECT_TRUE (boxes.empty());
    // The parent folder is not created here, so the file can't be written, but the chosen folder
    // is remembered all the same.
    const auto missing = morixtest::testHome().getChildFile ("nowhere/deeper/list.xlsx");
    chosenFile = missing;
    EXPECT_FALSE (s.XexportToExcel());
    EXPECT_EQ (messages(), std::vector<juce::String> { XgetMessageText (191) });
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), missing.getParentDirectory().getFullPathName());
}

} // namespace console3rdpartycontrolmanagerdialogtest
