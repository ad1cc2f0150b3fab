/*
 * Exports control lists to an xlsx workbook and checks the result both as openpyxl reads it and as
 * raw XML in the zip. The fixture prepares a temporary document, lets the fake project add its
 * rows, then generates the target file; the writer is static, so these steps share its state and
 * must run in that order. Further tests cover empty project data, values that equal headings, and
 * damaged templates or temp folders. In the failure cases the exact log message is compared, and a
 * failed generate must leave the earlier export as it was.
 */
#include "core/export/XMSExcel3rdPartyDocWriter.h"
#include "core/app/XResources.h"
#include "XExcelTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeExportProject.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>

using namespace morixtest;

namespace
{
    // Names the sheet's entry inside the zip. The same path serves to read the finished workbook
    // and to damage the template in the failure test.
    const char* const controlPart = "xl/worksheets/sheet1.xml";

    class XExcel3rdPartyDocWriterTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            dataFolder = xlsx::useTestDataFolder();
            target = morixtest::testHome().getChildFile ("export/controls.xlsx");
            target.getParentDirectory().createDirectory();
        }

        void TearDown() override { xlsx::stopLogging(); }

        // Stops before adding rows if the preparation fails, so a false result can come from
        // either writer call.
        bool exportList (fakes::FakeControlListProject& list)
        {
            if (! XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument (list.projectName(), list.companyName(),
                                                                           list.author()))
                return false;

            list.addRows();
            return XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (target.getFullPathName());
        }

        juce::File tempFolder() const { return dataFolder.getChildFile ("ThirdParty_Excel_temp"); }

        // Takes the company first, in the order of cells B1 to B3, whereas
        // Xprepare3rdPartyTempDocument takes the project first. Swapped arguments would compile,
        // since all are strings. Headings are looked up by text id, so the check follows the
        // current interface language.
        static void expectFixedTexts (const xlsx::Sheet& sheet, const juce::String& company,
                                      const juce::String& project, const juce::String& author)
        {
            struct Heading { const char* cell; int textId; };
            const Heading headings[] = {
                { "A1", 569 }, { "A2", 298 }, { "A3", 401 }, { "A5", 564 }, { "A7", 131 }, { "B7", 506 },
                { "C7", 547 }, { "D7", 548 }, { "E7", 549 }, { "F7", 550 }, { "G7", 493 }, { "H7", 494 },
                { "I7", 159 }, { "J7", 474 }, { "K7", 475 }, { "L7", 495 }, { "M7", 496 }, { "N7", 497 },
                { "O7", 498 },
            };

            for (const auto& h : headings)
                EXPECT_EQ (xlsx::text (sheet, h.cell), XgetUIText (h.textId)) << h.cell;

            EXPECT_EQ (xlsx::text (sheet, "B1"), company);
            EXPECT_EQ (xlsx::text (sheet, "B2"), project);
            EXPECT_EQ (xlsx::text (sheet, "B3"), author);
        }

        juce::File dataFolder, target;
    };

    // Returns 15 texts for columns A to O, so index 0 is column A, 6 is G and 14 is O.
    juce::StringArray rowTexts (const xlsx::Sheet& sheet, int row)
    {
        juce::StringArray texts;
        for (char c = 'A'; c <= 'O'; ++c)
            texts.add (xlsx::text (sheet, juce::String::charToString ((juce::juce_wchar) c) + juce::String (row)));
        return texts;
    }

    // The shared-string index a cell of the sheet part refers to.
    juce::String cellValue (const juce::String& sheetXml, const juce::String& ref)
    {
        // This is a plain text search that needs the attributes in exactly this order. A cell that
        // is absent or not a shared string gives an empty result.
        return sheetXml.fromFirstOccurrenceOf ("<c r=\"" + ref + "\" t=\"s\"><v>", false, false)
            .upToFirstOccurrenceOf ("</v>", false, false);
    }
}

//==============================================================================
TEST_F (XExcel3rdPartyDocWriterTest, fixture_list_gives_a_readable_workbook)
{
    const auto list = fakes::smallControlList();
    ASSERT_TRUE (exportList (*list));

    const auto zipCheck = xlsx::unzipTest (target);
    EXPECT_EQ (zipCheck.exitCode, 0) << zipCheck.output;
    EXPECT_EQ (xlsx::xmlFailures (target, morixtest::testHome().getChildFile ("unpacked")), "");

    const auto book = xlsx::readWithOpenpyxl (target);
    ASSERT_TRUE (book.loaded) << book.error;
    ASSERT_EQ (book.sheetNames, juce::StringArray ("Control Elements"));
    const auto& sheet = book.sheets.at ("Control Elements");
    // The project name, like the module "Router <A&B>" below, contains XML markup characters and
    // reads back unchanged only if they were escaped in the part.
    expectFixedTexts (sheet, "N/A", "Hall <A> & Foyer", "Unknown");

    // Data starts in row 8, right below the headings. Columns L and M hold J and K scaled: here 10
    // and -80 become 1000 and -8000, a factor of 100, while in row 11 the factor is 10, so 6 and
    // -60 become 60 and -600.
    EXPECT_EQ (rowTexts (sheet, 8), juce::StringArray ({ "DSP-1", "1", "Mixer", "1", "1", "Gain", "main_gain", "Number",
                                                         "Read and Write", "10", "-80", "1000", "-8000", "No", "Yes" }));
    // Device and module names appear only where they change; a repeat is a single space, not an
    // empty cell.
    EXPECT_EQ (rowTexts (sheet, 9), juce::StringArray ({ " ", "2", " ", "1", "2", "Mute", "main_mute", "Boolean",
                                                         "Read and Write", "1", "0", "1", "0", "Yes", "No" }));
    EXPECT_EQ (rowTexts (sheet, 10), juce::StringArray ({ " ", "3", "Router <A&B>", "3", "1", " ", "route", "String",
                                                          "Read Only", "10", "0", "16", "0", "No", "No" }));
    EXPECT_EQ (rowTexts (sheet, 11), juce::StringArray ({ "Amp 2", "1", "Out", "2", "4", "Level", "amp_level", "Number",
                                                          "Read and Write", "6", "-60", "60", "-600", "No", "Yes" }));
    EXPECT_EQ (sheet.maxRow, 11);

    // Numerals are stored as text too, so even "1" in B8 is a shared string and not a numeric
    // cell.
    for (const auto* ref : { "B8", "D9", "L8", "M11" })
        EXPECT_EQ (sheet.cells.at (ref).type, "s") << ref;

    const auto sheetXml = xlsx::entryText (target, controlPart);
    EXPECT_EQ (xlsx::dimensionOf (sheetXml), "A1:O11");
    // Without this check the next comparison could pass on two empty results. J8 and J10 both show
    // "10", so equal row texts must share one string index.
    EXPECT_FALSE (cellValue (sheetXml, "J8").isEmpty());
    EXPECT_EQ (cellValue (sheetXml, "J8"), cellValue (sheetXml, "J10"));
}

TEST_F (XExcel3rdPartyDocWriterTest, fillers_and_an_empty_list)
{
    fakes::FakeControlListProject list ({}, {}, {});
    ASSERT_TRUE (exportList (list));

    const auto strings = XMSExcelDocWriter::xgetSharedStrings();
    // 22 is the 19 headings checked by expectFixedTexts plus project, company and author. With no
    // rows added, nothing else joins the table.
    ASSERT_EQ (strings.size(), 22);
    EXPECT_EQ (strings[2], "");
    EXPECT_EQ (strings[3], "N/A");
    EXPECT_EQ (strings[5], "Unknown");

    const auto book = xlsx::readWithOpenpyxl (target);
    ASSERT_TRUE (book.loaded) << book.error;
    const auto& sheet = book.sheets.at ("Control Elements");
    EXPECT_EQ (xlsx::text (sheet, "B1"), "N/A");
    EXPECT_EQ (xlsx::text (sheet, "B3"), "Unknown");
    EXPECT_NE (xlsx::text (sheet, "A2"), "<missing>");
    EXPECT_EQ (sheet.maxRow, 7);
    EXPECT_EQ (xlsx::dimensionOf (xlsx::entryText (target, controlPart)), "A1:O7");
    // The empty project name gets no filler. Its cell remains and points to index 2, the empty
    // string checked above.
    EXPECT_TRUE (xlsx::entryText (target, controlPart).contains ("<c r=\"B2\" t=\"s\"><v>2</v></c>"));
}

TEST_F (XExcel3rdPartyDocWriterTest, project_texts_equal_to_headings_keep_every_heading_in_place)
{
    // The values imitate other texts of the sheet: the project reads like a heading and the
    // company equals the filler "N/A". Each heading cell must still show its own text afterwards.
    fakes::FakeControlListProject list ("Company :", "N/A", "Items");
    auto* device = list.addDevice ("Module");
    list.addModule (device, 2, "Items");
    list.addParameter (device, 2, 0, "Parameter", { 1, 0, 1, 0, "" }, { 3, false, false, false });
    list.addControl (device, 2, 0, 0, 0, "Unknown");
    ASSERT_TRUE (exportList (list));

    const auto book = xlsx::readWithOpenpyxl (target);
    ASSERT_TRUE (book.loaded) << book.error;
    const auto& sheet = book.sheets.at ("Control Elements");
    expectFixedTexts (sheet, "N/A", "Company :", "Items");
    EXPECT_EQ (rowTexts (sheet, 8)[0], "Module");
    EXPECT_EQ (rowTexts (sheet, 8)[2], "Items");
    EXPECT_EQ (rowTexts (sheet, 8)[6], "Unknown");
}

//==============================================================================
TEST_F (XExcel3rdPartyDocWriterTest, prepare_and_generate_failures_are_logged)
{
    // A null "from" removes the sheet part altogether; otherwise that text is replaced so that the
    // writer's search for it fails. Changing only the case of </sheetData> is enough for that.
    struct PrepareCase { const char* from; const char* to; const char* message; };
    const PrepareCase prepareCases[] = {
        { nullptr, nullptr, "XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument: Cannot locate sheet file" },
        { "<dimension ref=\"A1:O7\"/>", "<dimension ref=\"A1:E7\"/>",
          "XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument: Cannot locate sheet dimension" },
        { "</sheetData>", "</sheetdata>", "XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument: Cannot locate sheet data" },
    };

    for (const auto& c : prepareCases)
    {
        auto entries = xlsx::templateEntries ("ThirdParty_Excel_xlsx");
        ASSERT_FALSE (entries.empty());
        for (auto it = entries.begin(); it != entries.end(); ++it)
        {
            if (it->first != controlPart)
                continue;
            if (c.from == nullptr)
            {
                // Erasing invalidates the iterator, so the loop has to end here before it is
                // advanced.
                entries.erase (it);
                break;
            }
            // If the template no longer held this text, the replacement would change nothing and
            // the case would test an intact file.
            ASSERT_TRUE (it->second.contains (c.from)) << c.message;
            it->second = it->second.replace (c.from, c.to);
        }
        xlsx::overrideResource ("ThirdParty_Excel_xlsx", xlsx::makeZip (entries));
        xlsx::useTestDataFolder();

        EXPECT_FALSE (XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument ("P", "C", "A")) << c.message;
        // The part before "* " is cut off and the rest must match to the line end, so a second log
        // entry would fail the check as well.
        EXPECT_EQ (xlsx::logText().fromFirstOccurrenceOf ("* ", false, false), juce::String (c.message) + "\r\n");
    }
    // The generate cases need the intact template again, because each begins with a preparation
    // that must succeed.
    XResources::XresetOverride();

    // A null "blockedBy" deletes the whole temp folder. Otherwise the named folder is replaced by
    // a plain file, so nothing can be created beneath it. Blocking "xl" stops the shared strings,
    // while blocking "xl/worksheets" lets those be written and stops only the sheet.
    struct GenerateCase { const char* blockedBy; const char* message; };
    const GenerateCase generateCases[] = {
        { nullptr, "XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile: directory does not exists: ThirdParty_Excel_temp" },
        { "xl", "XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile: cannot create share string file" },
        { "xl/worksheets", "XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile: cannot create equipment file" },
    };

    for (const auto& c : generateCases)
    {
        target.replaceWithText ("the previous export");
        ASSERT_TRUE (XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument ("P", "C", "A"));

        const auto blocked = c.blockedBy == nullptr ? tempFolder() : tempFolder().getChildFile (c.blockedBy);
        ASSERT_TRUE (blocked.deleteRecursively());
        if (c.blockedBy != nullptr)
            ASSERT_TRUE (blocked.replaceWithText ("x"));

        // Called after the preparation so that the log comparison sees only what generating
        // writes. The two blocked cases rely on the prepared temp folder surviving this call.
        xlsx::useTestDataFolder();
        EXPECT_FALSE (XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (target.getFullPathName())) << c.message;
        EXPECT_EQ (xlsx::logText().fromFirstOccurrenceOf ("* ", false, false), juce::String (c.message) + "\r\n");
        // The old content must still be there, so a failed export may not delete or truncate the
        // target first.
        EXPECT_EQ (target.loadFileAsString(), "the previous export") << c.message;
    }
}
