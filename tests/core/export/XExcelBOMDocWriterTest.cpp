/*
 * Exports small fake projects to an xlsx bill of materials and checks the result through outside
 * readers, the packed parts and the log. The writer is driven through static calls that share one
 * document state, so an export has to run in order: prepare unpacks the template and takes three
 * project texts, rows are added, then generate writes the parts and packs them into the target.
 * The fixture holds that sequence, while the failure tests call the steps themselves and damage
 * the template, the folder or the file size limit. They expect false, one log message and, after
 * generate, an untouched old target.
 */
#include "core/export/XMSExcelBOMDocWriter.h"
#include "XExcelTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeExportProject.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using namespace morixtest;

namespace
{
    const char* const equipmentPart = "xl/worksheets/sheet1.xml";
    const char* const cablePart = "xl/worksheets/sheet2.xml";

    class XExcelBOMDocWriterTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            dataFolder = xlsx::useTestDataFolder();
            target = morixtest::testHome().getChildFile ("export/bom.xlsx");
            target.getParentDirectory().createDirectory();
        }

        void TearDown() override
        {
            // The language is global state, so a test that switches it, as
            // headings_follow_the_language does, would otherwise change the headings in later
            // tests of the same process.
            XsetUITextLanguage (0);
            xlsx::stopLogging();
        }

        // Runs a whole export in the order the writer needs. Prepare comes first because it
        // empties the shared string table that the rows then add to; when it fails, no rows are
        // added and generate is not called, so false can come from either step.
        bool exportProject (fakes::FakeBOMProject& project)
        {
            if (! XMSExcelBOMDocWriter::XprepareBOMTempDocument (project.projectName(), project.companyName(),
                                                                 project.author()))
                return false;

            project.addRows();
            return XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target.getFullPathName());
        }

        juce::File tempFolder() const { return dataFolder.getChildFile ("BOM_Excel_temp"); }

        // The title block and headings both sheets must show.
        static void expectFixedTexts (const xlsx::Workbook& book, const juce::String& company,
                                      const juce::String& project, const juce::String& author)
        {
            // Expected texts are given as text ids and looked up when the check runs, so the same
            // table serves whichever language is set at that moment. Fourteen cells here and the
            // three labels below make the 17 fixed texts of the workbook.
            struct Heading { const char* sheet; const char* cell; int textId; };
            const Heading headings[] = {
                { "Equipment List", "A5", 566 }, { "Equipment List", "A7", 506 }, { "Equipment List", "B7", 131 },
                { "Equipment List", "C7", 111 }, { "Equipment List", "D7", 152 }, { "Equipment List", "E7", 831 },
                { "Equipment List", "F7", 555 }, { "Equipment List", "G7", 567 },
                { "Cable List", "A5", 568 }, { "Cable List", "A7", 556 }, { "Cable List", "B7", 557 },
                { "Cable List", "C7", 147 }, { "Cable List", "D7", 558 }, { "Cable List", "E7", 559 },
            };

            for (const auto& h : headings)
                EXPECT_EQ (xlsx::text (book.sheets.at (h.sheet), h.cell), XgetUIText (h.textId)) << h.sheet << " " << h.cell;

            for (const auto* name : { "Equipment List", "Cable List" })
            {
                const auto& sheet = book.sheets.at (name);
                EXPECT_EQ (xlsx::text (sheet, "A1"), XgetUIText (569)) << name;
                EXPECT_EQ (xlsx::text (sheet, "A2"), XgetUIText (298)) << name;
                EXPECT_EQ (xlsx::text (sheet, "A3"), XgetUIText (401)) << name;
                EXPECT_EQ (xlsx::text (sheet, "B1"), company) << name;
                EXPECT_EQ (xlsx::text (sheet, "B2"), project) << name;
                EXPECT_EQ (xlsx::text (sheet, "B3"), author) << name;
            }
        }

        juce::File dataFolder, target;
    };

    // Collects one row as text, one column per character: row 8 with "ABC" reads A8, B8 and C8.
    // Columns past Z cannot be named this way.
    juce::StringArray rowTexts (const xlsx::Sheet& sheet, int row, const char* columns)
    {
        juce::StringArray texts;
        for (const char* c = columns; *c != 0; ++c)
            texts.add (xlsx::text (sheet, juce::String::charToString ((juce::juce_wchar) *c) + juce::String (row)));
        return texts;
    }
}

//==============================================================================
TEST_F (XExcelBOMDocWriterTest, fixture_project_gives_a_readable_workbook)
{
    ASSERT_TRUE (exportProject (*fakes::smallBOMProject()));

    const auto zipCheck = xlsx::unzipTest (target);
    EXPECT_EQ (zipCheck.exitCode, 0) << zipCheck.output;
    EXPECT_EQ (xlsx::xmlFailures (target, morixtest::testHome().getChildFile ("unpacked")), "");

    const auto book = xlsx::readWithOpenpyxl (target);
    ASSERT_TRUE (book.loaded) << book.error;
    EXPECT_EQ (book.sheetNames, juce::StringArray ("Equipment List", "Cable List"));
    expectFixedTexts (book, "Installer & Sons", "Hall <A> & Foyer", "Kim");

    const auto& equipment = book.sheets.at ("Equipment List");
    // One row per record of the project: equipment without connected inputs
    // says "None", further cables of one device stand under its first row.
    EXPECT_EQ (rowTexts (equipment, 8, "ABCDEFG"), juce::StringArray ({ "1", "Stage Box", "Morix", "SB 16", " ", "None", " " }));
    EXPECT_EQ (rowTexts (equipment, 9, "ABCDEFG"), juce::StringArray ({ "2", "DSP-1", " ", " ", " ", "Input 1(Audio)", "Cable 1" }));
    EXPECT_EQ (rowTexts (equipment, 10, "ABCDEFG"), juce::StringArray ({ " ", " ", " ", " ", " ", "Input 2(Audio)", "Cable 2" }));
    EXPECT_EQ (rowTexts (equipment, 11, "ABCDEFG"), juce::StringArray ({ "3", "Amp <L&R>", "Other Co", " ", " ", "None", " " }));
    EXPECT_EQ (rowTexts (equipment, 12, "ABCDEFG"), juce::StringArray ({ "4", "Panel", "Morix", "WP-4", " ", "Input 1(Audio)", "Cable 3" }));
    EXPECT_EQ (equipment.maxRow, 12);
    // Type "s" marks a shared string, so the equipment item number is stored as text; the cable
    // numbers below must be numeric cells.
    EXPECT_EQ (equipment.cells.at ("A8").type, "s");

    const auto& cables = book.sheets.at ("Cable List");
    EXPECT_EQ (rowTexts (cables, 8, "BCDE"), juce::StringArray ({ "CAT6", "C-01", "15 m", "rack to stage" }));
    EXPECT_EQ (rowTexts (cables, 9, "BCDE"), juce::StringArray ({ "XLR", "C-02", "3 m", "mic <left> & right" }));
    EXPECT_EQ (rowTexts (cables, 10, "BCDE"), juce::StringArray ({ " ", "C-03", " ", " " }));
    EXPECT_EQ (cables.maxRow, 10);

    struct Number { const char* cell; int value; };
    for (const auto& n : { Number { "A8", 1 }, Number { "A9", 2 }, Number { "A10", 3 } })
    {
        EXPECT_EQ (cables.cells.at (n.cell).type, "n") << n.cell;
        EXPECT_TRUE (cables.cells.at (n.cell).value.isInt() || cables.cells.at (n.cell).value.isInt64()) << n.cell;
        EXPECT_EQ ((int) cables.cells.at (n.cell).value, n.value) << n.cell;
    }

    // The dimension ends at the last used row: seven template rows plus five equipment rows give
    // G12, and seven plus three cables give E10.
    EXPECT_EQ (xlsx::dimensionOf (xlsx::entryText (target, equipmentPart)), "A1:G12");
    EXPECT_EQ (xlsx::dimensionOf (xlsx::entryText (target, cablePart)), "A1:E10");
    EXPECT_TRUE (xlsx::entryText (target, "xl/sharedStrings.xml").contains ("<si><t>Hall &lt;A&gt; &amp; Foyer</t></si>"));
}

TEST_F (XExcelBOMDocWriterTest, empty_project_texts_become_blanks_and_no_rows_end_at_row_seven)
{
    fakes::FakeBOMProject empty ({}, {}, {});
    ASSERT_TRUE (exportProject (empty));

    const auto strings = XMSExcelDocWriter::xgetSharedStrings();
    // The 20 entries are 17 fixed texts plus project, company and author. Empty texts become one,
    // two and three spaces, so they stay separate entries at 15, 16 and 18, and a swap of two
    // cells would show in the check below.
    ASSERT_EQ (strings.size(), 20);
    EXPECT_EQ (strings[15], " ");
    EXPECT_EQ (strings[16], "  ");
    EXPECT_EQ (strings[18], "   ");

    const auto book = xlsx::readWithOpenpyxl (target);
    ASSERT_TRUE (book.loaded) << book.error;
    expectFixedTexts (book, "  ", " ", "   ");
    EXPECT_EQ (book.sheets.at ("Equipment List").maxRow, 7);
    EXPECT_EQ (book.sheets.at ("Cable List").maxRow, 7);
    EXPECT_EQ (xlsx::dimensionOf (xlsx::entryText (target, equipmentPart)), "A1:G7");
    EXPECT_EQ (xlsx::dimensionOf (xlsx::entryText (target, cablePart)), "A1:E7");
}

TEST_F (XExcelBOMDocWriterTest, project_texts_equal_to_headings_keep_every_heading_in_place)
{
    // Project, company, author and the cells repeat texts that also serve as headings. If an equal
    // text reused an index while the fixed texts are listed, the ones after it would move up, and
    // the cells pointing at them by number would show the wrong words.
    fakes::FakeBOMProject project ("Cable List", "Items", "Items");
    auto* items = project.addEquipment ("Items", "Cable List", "M", 1, 0);
    auto* source = project.addEquipment ("Source", "", "", 0, 1);
    ASSERT_NE (project.connect (source, 0, items, 0, { "Description", "Author :", "1 m", "Items" }), nullptr);
    ASSERT_TRUE (exportProject (project));

    const auto book = xlsx::readWithOpenpyxl (target);
    ASSERT_TRUE (book.loaded) << book.error;
    expectFixedTexts (book, "Items", "Cable List", "Items");
    EXPECT_EQ (rowTexts (book.sheets.at ("Equipment List"), 8, "ABC"), juce::StringArray ({ "1", "Items", "Cable List" }));
    EXPECT_EQ (rowTexts (book.sheets.at ("Cable List"), 8, "BCE"), juce::StringArray ({ "Description", "Author :", "Items" }));
}

TEST_F (XExcelBOMDocWriterTest, headings_follow_the_language)
{
    XsetUITextLanguage (3);
    ASSERT_TRUE (exportProject (*fakes::smallBOMProject()));

    const auto book = xlsx::readWithOpenpyxl (target);
    ASSERT_TRUE (book.loaded) << book.error;
    // Guards the test itself: were the current text 506 the same as its cell 0, a heading that
    // ignored the language could pass unseen.
    ASSERT_NE (XgetUIText (506), XgetUITextCell (506, 0));
    expectFixedTexts (book, "Installer & Sons", "Hall <A> & Foyer", "Kim");
}

TEST_F (XExcelBOMDocWriterTest, repeated_export_gives_the_same_parts)
{
    const auto project = fakes::smallBOMProject();
    ASSERT_TRUE (exportProject (*project));
    const auto first = target.getSiblingFile ("first.xlsx");
    ASSERT_TRUE (target.copyFileTo (first));
    ASSERT_TRUE (exportProject (*project));

    juce::ZipFile a (first), b (target);
    ASSERT_EQ (a.getNumEntries(), b.getNumEntries());
    // Equal counts plus a lookup by name compare the parts whatever their order in the archive.
    // Whole files are not compared, as ZIP headers also hold modification times, which may differ
    // between two runs.
    for (int i = 0; i < a.getNumEntries(); ++i)
    {
        const auto name = a.getEntry (i)->filename;
        ASSERT_GE (b.getIndexOfFileName (name), 0) << name;
        EXPECT_TRUE (xlsx::entryBytes (first, name) == xlsx::entryBytes (target, name)) << name;
    }
}

//==============================================================================
TEST_F (XExcelBOMDocWriterTest, broken_templates_fail_the_prepare_with_their_message)
{
    // A null from removes the part from the template; otherwise from is replaced by to, and an
    // empty to cuts the text out.
    struct Case { const char* part; const char* from; const char* to; const char* message; };
    const Case cases[] = {
        { cablePart, nullptr, nullptr, "XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate sheet file" },
        { equipmentPart, "<dimension ref=\"A1:G7\"/>", "<dimension ref=\"A1:H7\"/>",
          "XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate equipment dimension" },
        { cablePart, "<dimension ref=\"A1:E7\"/>", "", "XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate cable dimension" },
        { equipmentPart, "</sheetData>", "", "XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate sheet data" },
        { cablePart, "</sheetData>", "", "XMSExcelBOMDocWriter::XprepareBOMTempDocument: Cannot locate sheet data" },
    };

    for (const auto& c : cases)
    {
        auto entries = xlsx::templateEntries ("BOM_Excel_xlsx");
        ASSERT_FALSE (entries.empty());
        for (auto it = entries.begin(); it != entries.end(); ++it)
        {
            if (it->first != c.part)
                continue;
            if (c.from == nullptr)
            {
                entries.erase (it);
                break;
            }
            // Without this check a template whose wording had changed would go through undamaged,
            // and the failure would point at the writer instead of the case.
            ASSERT_TRUE (it->second.contains (c.from)) << c.message;
            it->second = it->second.replace (c.from, c.to);
        }
        xlsx::overrideResource ("BOM_Excel_xlsx", xlsx::makeZip (entries));
        xlsx::useTestDataFolder();   // a fresh log

        EXPECT_FALSE (XMSExcelBOMDocWriter::XprepareBOMTempDocument ("P", "C", "A")) << c.message;
        // The log line puts its level between asterisks, so the text after the first asterisk
        // followed by a space is the message. Comparing the whole rest makes a second logged line
        // fail the case too.
        EXPECT_EQ (xlsx::logText().fromFirstOccurrenceOf ("* ", false, false), juce::String (c.message) + "\r\n");
    }
}

TEST_F (XExcelBOMDocWriterTest, failed_generate_is_logged_and_keeps_the_old_file)
{
    // Cases follow the order in which generate needs things: the folder, the shared strings in xl,
    // then the equipment sheet in xl/worksheets. The cable sheet lies beside the equipment sheet,
    // so blocking a folder cannot make it fail alone; the next test covers it.
    struct Case { const char* blockedBy; const char* message; };
    const Case cases[] = {
        { nullptr, "XMSExcelBOMDocWriter::XgenerateBOMExcelFile: directory does not exists: BOM_Excel_temp" },
        { "xl", "XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create share string file" },
        { "xl/worksheets", "XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create equipment file" },
    };

    for (const auto& c : cases)
    {
        target.replaceWithText ("the previous export");
        ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument ("P", "C", "A"));
        XMSExcelBOMDocWriter::XaddCableRow (1, "a", "b", "c", "d");

        // a plain file where the folder should be
        const auto blocked = c.blockedBy == nullptr ? tempFolder() : tempFolder().getChildFile (c.blockedBy);
        ASSERT_TRUE (blocked.deleteRecursively());
        if (c.blockedBy != nullptr)
            ASSERT_TRUE (blocked.replaceWithText ("x"));

        xlsx::useTestDataFolder();   // a fresh log
        EXPECT_FALSE (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target.getFullPathName())) << c.message;
        EXPECT_EQ (xlsx::logText().fromFirstOccurrenceOf ("* ", false, false), juce::String (c.message) + "\r\n");
        EXPECT_EQ (target.loadFileAsString(), "the previous export") << c.message;
    }
}

TEST_F (XExcelBOMDocWriterTest, refused_cable_part_is_logged_and_keeps_the_old_file)
{
    target.replaceWithText ("the previous export");
    // 400 rows exceed the 16384 byte limit as soon as a row takes 41 bytes, while the repeated
    // texts keep the shared string part small.
    ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument ("P", "C", "A"));
    // Many rows of the same texts: the cable part grows, the shared strings do not.
    for (int i = 1; i <= 400; ++i)
        XMSExcelBOMDocWriter::XaddCableRow (i, "CAT6", "C", "1 m", "spare");

    xlsx::useTestDataFolder();   // a fresh log

    // Files may grow to 16 kB only: the shared strings and the equipment part
    // fit, the cable part does not.
    rlimit saved {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the writer can report, so this has to come before the limit is
    // lowered.
    auto* previous = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering the soft limit alone keeps the hard limit, so the old value can be restored without
    // privileges.
    small.rlim_cur = 16384;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    // The result is held back and checked after the restore, because the limit holds for the whole
    // process and would hit later files as well.
    const bool result = XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target.getFullPathName());
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previous);

    EXPECT_FALSE (result);
    EXPECT_EQ (xlsx::logText().fromFirstOccurrenceOf ("* ", false, false),
               "XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create cable file\r\n");
    EXPECT_EQ (target.loadFileAsString(), "the previous export");
    EXPECT_LT (tempFolder().getChildFile (equipmentPart).getSize(), 16384);
}
