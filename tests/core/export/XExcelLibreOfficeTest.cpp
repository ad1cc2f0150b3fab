// A second outside reader opens the exported workbooks: LibreOffice headless
// turns every sheet into CSV. One conversion run serves all workbooks, since
// starting the office program is what takes the time.
#include "core/export/XMSExcel3rdPartyDocWriter.h"
#include "core/export/XMSExcelBOMDocWriter.h"
#include "XExcelTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeExportProject.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>

using namespace morixtest;

namespace
{
    // One CSV field: its text and whether it was quoted. All text cells are
    // quoted by the filter options below, number cells are not.
    struct Field
    {
        juce::String text;
        bool quoted = false;
    };

    using Rows = std::vector<std::vector<Field>>;

    // Reads the CSV one character at a time and keeps per field whether it was quoted, which is
    // how the checks tell text cells from number cells. For example "a ""b""",3 gives the quoted
    // text a "b" and the unquoted text 3. Commas and line breaks inside quotes stay part of the
    // field.
    Rows parseCsv (const juce::String& csv)
    {
        Rows rows;
        std::vector<Field> row;
        Field field;
        bool inQuotes = false;

        auto endField = [&] { row.push_back (field); field = {}; };
        auto endRow = [&] { endField(); rows.push_back (row); row.clear(); };

        for (auto p = csv.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            if (inQuotes)
            {
                // Two quotes in a row stand for one quote in the text. *p looks at the following
                // character, and at the end of the text that is the terminator, so the last
                // closing quote is handled by the next branch.
                if (c == '"' && *p == '"')
                {
                    field.text += "\"";
                    ++p;
                }
                else if (c == '"')
                    inQuotes = false;
                else
                    field.text += juce::String::charToString (c);
            }
            else if (c == '"')
                inQuotes = field.quoted = true;
            else if (c == ',')
                endField();
            else if (c == '\n')
                endRow();
            else if (c != '\r')
                field.text += juce::String::charToString (c);
        }

        // Adds a last row that has no line break behind it. After a final line break both are
        // empty, and no extra row appears.
        if (! field.text.isEmpty() || ! row.empty())
            endRow();

        return rows;
    }

    // The field at a cell reference such as "B7"; a quoted "<missing>" when
    // the sheet does not reach it.
    Field at (const Rows& rows, const juce::String& ref)
    {
        // One capital letter is expected for the column: B7 gives column 1 and row 6, counted from
        // 0. A reference without a row number gives row -1 and ends in the missing field.
        const int column = ref[0] - 'A';
        const int row = ref.substring (1).getIntValue() - 1;

        // Rows may have different lengths, so the column is checked against its own row. Marking
        // the missing field as quoted makes the number cell checks fail for a cell that is not
        // there.
        if (row < 0 || row >= (int) rows.size() || column >= (int) rows[(size_t) row].size())
            return { "<missing>", true };

        return rows[(size_t) row][(size_t) column];
    }

    // Cell texts joined with '|', so that a mismatch prints readably.
    juce::String texts (std::initializer_list<juce::String> items)
    {
        juce::StringArray a;
        for (const auto& t : items)
            a.add (t);
        return a.joinIntoString ("|");
    }

    // Reads through at(), so a column that the row lacks shows up as the missing mark instead of
    // shifting its neighbours.
    juce::String rowTexts (const Rows& rows, int row, const char* columns)
    {
        juce::StringArray cells;
        for (const char* c = columns; *c != 0; ++c)
            cells.add (at (rows, juce::String::charToString ((juce::juce_wchar) *c) + juce::String (row)).text);
        return cells.joinIntoString ("|");
    }

    // Index of the last row that holds any text.
    int lastFilledRow (const Rows& rows)
    {
        // The result is a row number counted from 1, or 0 when no field has text. A cell holding a
        // space counts as filled, which matters because the exports contain blanks for absent
        // values.
        int last = 0;
        for (size_t r = 0; r < rows.size(); ++r)
            for (const auto& f : rows[r])
                if (f.text.isNotEmpty())
                    last = (int) r + 1;
        return last;
    }

    class XExcelLibreOfficeTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            xlsx::useTestDataFolder();
            exportFolder = testHome().getChildFile ("export");
            exportFolder.createDirectory();
        }

        void TearDown() override { xlsx::stopLogging(); }

        // The writers keep their document in static state, so an export must run from prepare to
        // generate before another one starts; callers must not interleave them.
        bool exportBOM (fakes::FakeBOMProject& project, const juce::String& name)
        {
            if (! XMSExcelBOMDocWriter::XprepareBOMTempDocument (project.projectName(), project.companyName(),
                                                                 project.author()))
                return false;
            project.addRows();
            return XMSExcelBOMDocWriter::XgenerateBOMExcelFile (exportFolder.getChildFile (name).getFullPathName());
        }

        bool exportControls (fakes::FakeControlListProject& list, const juce::String& name)
        {
            if (! XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument (list.projectName(), list.companyName(),
                                                                           list.author()))
                return false;
            list.addRows();
            return XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (exportFolder.getChildFile (name).getFullPathName());
        }

        // Every sheet of every workbook as CSV, "<workbook base>-<sheet name>.csv".
        xlsx::ToolResult convertAll (const juce::StringArray& workbooks, const juce::File& outFolder)
        {
            // The office program gets a user profile inside the test folder, because an instance
            // already running on the same profile would take over the request. It also keeps the
            // user's own settings out of the result.
            juce::StringArray command { "soffice", "--headless", "--norestore",
                                        "-env:UserInstallation=file://" + testHome().getChildFile ("office-profile").getFullPathName(),
                                        // comma, double quote, UTF-8, line 1, -, language, quote all text
                                        // cells, -, -, -, -, every sheet to a file of its own
                                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false,false,-1",
                                        "--outdir", outFolder.getFullPathName() };
            for (const auto& w : workbooks)
                command.add (exportFolder.getChildFile (w).getFullPathName());
            return xlsx::run (command, 110000);
        }

        // A file that was not written loads as an empty text and so gives no rows; callers have to
        // tell that from an empty sheet.
        static Rows sheet (const juce::File& folder, const juce::String& workbook, const juce::String& sheetName)
        {
            return parseCsv (folder.getChildFile (workbook + "-" + sheetName + ".csv").loadFileAsString());
        }

        juce::File exportFolder;
    };
}

TEST_F (XExcelLibreOfficeTest, office_program_shows_headings_fillers_and_rows_of_both_workbooks)
{
    // Checked at the start so that a missing installation is named as such and does not look like
    // a failed conversion.
    ASSERT_TRUE (juce::File ("/usr/bin/soffice").existsAsFile()) << "LibreOffice (scripts/install-deps.sh installs it)";

    // The three exports run one after the other and use different file names, as the names of the
    // CSV files are derived from them.
    fakes::FakeBOMProject empty ({}, {}, {});
    ASSERT_TRUE (exportBOM (*fakes::smallBOMProject(), "bom.xlsx"));
    ASSERT_TRUE (exportBOM (empty, "bom_empty.xlsx"));
    ASSERT_TRUE (exportControls (*fakes::smallControlList(), "controls.xlsx"));

    const auto csvFolder = testHome().getChildFile ("csv");
    const auto r = convertAll ({ "bom.xlsx", "bom_empty.xlsx", "controls.xlsx" }, csvFolder);
    ASSERT_TRUE (r.started);
    ASSERT_EQ (r.exitCode, 0) << r.output;

    // --- bill of materials ----------------------------------------------------------
    const auto equipment = sheet (csvFolder, "bom", "Equipment List");
    const auto cables = sheet (csvFolder, "bom", "Cable List");
    // Exit code 0 does not prove that a CSV was written for both sheets, so the rows are checked
    // before cells are compared, with the program's output as the hint.
    ASSERT_FALSE (equipment.empty()) << r.output;
    ASSERT_FALSE (cables.empty()) << r.output;

    for (const auto* rows : { &equipment, &cables })
    {
        EXPECT_EQ (rowTexts (*rows, 1, "AB"), texts ({ XgetUIText (569), "Installer & Sons" }));
        EXPECT_EQ (rowTexts (*rows, 2, "AB"), texts ({ XgetUIText (298), "Hall <A> & Foyer" }));
        EXPECT_EQ (rowTexts (*rows, 3, "AB"), texts ({ XgetUIText (401), "Kim" }));
    }

    EXPECT_EQ (at (equipment, "A5").text, XgetUIText (566));
    EXPECT_EQ (rowTexts (equipment, 7, "ABCDEFG"),
               texts ({ XgetUIText (506), XgetUIText (131), XgetUIText (111), XgetUIText (152),
                                    XgetUIText (831), XgetUIText (555), XgetUIText (567) }));
    EXPECT_EQ (rowTexts (equipment, 8, "ABCDEFG"), texts ({ "1", "Stage Box", "Morix", "SB 16", " ", "None", " " }));
    EXPECT_EQ (rowTexts (equipment, 9, "ABCDEFG"), texts ({ "2", "DSP-1", " ", " ", " ", "Input 1(Audio)", "Cable 1" }));
    EXPECT_EQ (rowTexts (equipment, 10, "ABCDEFG"), texts ({ " ", " ", " ", " ", " ", "Input 2(Audio)", "Cable 2" }));
    EXPECT_EQ (rowTexts (equipment, 11, "ABCDEFG"), texts ({ "3", "Amp <L&R>", "Other Co", " ", " ", "None", " " }));
    EXPECT_EQ (lastFilledRow (equipment), 12);
    // The quoted flag follows the cell type, so this holds the item number to text although it
    // reads as 1; the cable numbers below must come without quotes.
    EXPECT_TRUE (at (equipment, "A8").quoted) << "the item number is a text cell";

    EXPECT_EQ (at (cables, "A5").text, XgetUIText (568));
    EXPECT_EQ (rowTexts (cables, 7, "ABCDE"),
               texts ({ XgetUIText (556), XgetUIText (557), XgetUIText (147), XgetUIText (558), XgetUIText (559) }));
    EXPECT_EQ (rowTexts (cables, 8, "ABCDE"), texts ({ "1", "CAT6", "C-01", "15 m", "rack to stage" }));
    EXPECT_EQ (rowTexts (cables, 9, "ABCDE"), texts ({ "2", "XLR", "C-02", "3 m", "mic <left> & right" }));
    EXPECT_EQ (lastFilledRow (cables), 10);
    for (const auto* ref : { "A8", "A9", "A10" })
        EXPECT_FALSE (at (cables, ref).quoted) << ref << " is a number cell";

    // --- fillers of an empty project ---------------------------------------------------
    for (const auto* name : { "Equipment List", "Cable List" })
    {
        const auto rows = sheet (csvFolder, "bom_empty", name);
        // Two spaces stand for the company, one for the project and three for the author; they
        // survive because the parser does not trim the quoted text.
        EXPECT_EQ (rowTexts (rows, 1, "AB"), texts ({ XgetUIText (569), "  " })) << name;
        EXPECT_EQ (rowTexts (rows, 2, "AB"), texts ({ XgetUIText (298), " " })) << name;
        EXPECT_EQ (rowTexts (rows, 3, "AB"), texts ({ XgetUIText (401), "   " })) << name;
        EXPECT_EQ (lastFilledRow (rows), 7) << name;
    }

    // --- 3rd-party control list ----------------------------------------------------
    const auto controls = sheet (csvFolder, "controls", "Control Elements");
    ASSERT_FALSE (controls.empty()) << r.output;
    EXPECT_EQ (rowTexts (controls, 1, "AB"), texts ({ XgetUIText (569), "N/A" }));
    EXPECT_EQ (rowTexts (controls, 2, "AB"), texts ({ XgetUIText (298), "Hall <A> & Foyer" }));
    EXPECT_EQ (rowTexts (controls, 3, "AB"), texts ({ XgetUIText (401), "Unknown" }));
    EXPECT_EQ (at (controls, "A5").text, XgetUIText (564));

    juce::StringArray headings;
    // Text ids in column order A to O; 131 and 506 come first here in the reverse of their order
    // in the equipment list.
    for (int id : { 131, 506, 547, 548, 549, 550, 493, 494, 159, 474, 475, 495, 496, 497, 498 })
        headings.add (XgetUIText (id));
    EXPECT_EQ (rowTexts (controls, 7, "ABCDEFGHIJKLMNO"), headings.joinIntoString ("|"));
    // Columns L and M carry the values of J and K times one hundred, 10 as 1000 and -80 as -8000,
    // and the last loop below requires them to be text cells.
    EXPECT_EQ (rowTexts (controls, 8, "ABCDEFGHIJKLMNO"),
               texts ({ "DSP-1", "1", "Mixer", "1", "1", "Gain", "main_gain", "Number",
                                    "Read and Write", "10", "-80", "1000", "-8000", "No", "Yes" }));
    EXPECT_EQ (rowTexts (controls, 10, "ABC"), texts ({ " ", "3", "Router <A&B>" }));
    // Four control rows follow the heading row 7.
    EXPECT_EQ (lastFilledRow (controls), 11);
    for (const auto* ref : { "B8", "D8", "L8", "M8" })
        EXPECT_TRUE (at (controls, ref).quoted) << ref << " is a text cell";
}
