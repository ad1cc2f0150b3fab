/*
 * Checks the general xlsx writer underneath the document exports: the shared string table, row
 * markup, splitting a template sheet and writing it back with rows, and packing a folder. The
 * string table is static state that prepare empties, so the tests that check indices begin with
 * prepareTiny, which plants a one-sheet template and unpacks it; the sheet state is passed in by
 * the caller instead. Packing is checked on the archive bytes and through ZIP readers. Failure
 * tests use a refusing stream, missing files or a dangling link to see that false comes back and
 * an old target survives.
 */
#include "core/export/XMSExcelDocWriter.h"
#include "XExcelTestSupport.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>

using namespace morixtest;

namespace
{
    const juce::String sheetPart ("xl/worksheets/sheet1.xml");

    // A worksheet cut down to what the writer looks for.
    const juce::String smallSheet ("<?xml version=\"1.0\"?><worksheet><dimension ref=\"A1:B7\"/><sheetViews><sheetView/>"
                                   "</sheetViews><sheetData><row r=\"7\"/></sheetData><pageMargins/></worksheet>");

    class XExcelDocWriterTest : public testing::Test
    {
    protected:
        void SetUp() override { dataFolder = xlsx::useTestDataFolder(); }
        void TearDown() override { xlsx::stopLogging(); }

        // Prepares "Tiny_xlsx" (one small sheet) into "Tiny_temp".
        bool prepareTiny (const juce::String& sheet = smallSheet)
        {
            xlsx::overrideResource ("Tiny_xlsx", xlsx::makeZip ({ { "[Content_Types].xml", "<Types/>" },
                                                                   { sheetPart, sheet } }));
            return XMSExcelDocWriter::XprepareTempDocument ("Tiny_xlsx", "Tiny_temp");
        }

        juce::File tempFolder() const { return dataFolder.getChildFile ("Tiny_temp"); }

        static juce::String sharedStringPart()
        {
            juce::MemoryOutputStream out;
            EXPECT_TRUE (XMSExcelDocWriter::XwriteSharedStringFile (out));
            return out.toUTF8();
        }

        juce::File dataFolder;
    };

    // Takes nothing: every write fails.
    struct RefusingStream : juce::OutputStream
    {
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return 0; }
        bool write (const void*, size_t) override { return false; }
    };

    // Each local entry of the archive: name, compression method and compressed size.
    struct LocalEntry
    {
        juce::String name;
        int method = -1;
        juce::uint32 compressedSize = 0;
    };

    // Walks the local headers from the start of the archive, because compression method and packed
    // size are to be read from the bytes themselves. A ZIP local header has 30 fixed bytes, then
    // name, extra field and data, so an entry named xl/empty.xml without extra field puts the next
    // header 30 + 12 + its packed size further on.
    std::vector<LocalEntry> localEntries (const juce::MemoryBlock& zip)
    {
        std::vector<LocalEntry> entries;
        const auto* b = static_cast<const juce::uint8*> (zip.getData());
        size_t pos = 0;

        // The first condition keeps the fixed part of the header inside the block. The second
        // stops at the central directory, whose entries carry another signature.
        while (pos + 30 <= zip.getSize() && juce::ByteOrder::littleEndianInt (b + pos) == 0x04034b50u)
        {
            LocalEntry e;
            e.method = juce::ByteOrder::littleEndianShort (b + pos + 8);
            e.compressedSize = juce::ByteOrder::littleEndianInt (b + pos + 18);
            const int nameLength = juce::ByteOrder::littleEndianShort (b + pos + 26);
            const int extraLength = juce::ByteOrder::littleEndianShort (b + pos + 28);
            e.name = juce::String::fromUTF8 (reinterpret_cast<const char*> (b + pos + 30), nameLength);
            entries.push_back (e);
            // The step relies on the packed size in the local header; an archive that stored it in
            // a data descriptor after the data would have zero here and end the walk early.
            pos += 30 + (size_t) nameLength + (size_t) extraLength + e.compressedSize;
        }

        return entries;
    }

    // Gives the size that the data should have inside a ZIP entry. Raw window bits leave out the
    // zlib header and checksum, which ZIP entries do not have and which would add to the size.
    size_t rawDeflateSize (const juce::MemoryBlock& data, int level)
    {
        juce::MemoryOutputStream out;
        {
            // The stream sits in a scope of its own because its destructor flushes the remaining
            // compressed bytes; measured earlier, the size would be too small.
            juce::GZIPCompressorOutputStream z (out, level, juce::GZIPCompressorOutputStream::windowBitsRaw);
            z.write (data.getData(), data.getSize());
        }
        return out.getDataSize();
    }
}

//==============================================================================
TEST_F (XExcelDocWriterTest, shared_strings_repeat_indices_and_count_every_addition)
{
    ASSERT_TRUE (prepareTiny());

    struct Case { const char* text; int index; };
    // Six additions with four different texts: repeats return the old index, an empty text is an
    // entry like the others, and case matters, so gain is not Gain. In the part, count is the
    // number of additions and uniqueCount the number of entries.
    const Case cases[] = { { "Gain", 0 }, { "Mute", 1 }, { "Gain", 0 }, { "", 2 }, { "", 2 }, { "gain", 3 } };

    for (const auto& c : cases)
        EXPECT_EQ (XMSExcelDocWriter::XaddSharedString (c.text), c.index) << c.text;

    EXPECT_EQ (sharedStringPart(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"6\" uniqueCount=\"4\">"
               "<si><t>Gain</t></si><si><t>Mute</t></si><si><t></t></si><si><t>gain</t></si></sst>");
}

TEST_F (XExcelDocWriterTest, texts_with_equal_hashes_stay_apart)
{
    ASSERT_TRUE (prepareTiny());
    // 'A' * 101 + U+01C9 == 'B' * 101 + U+0164
    const auto first = juce::String::fromUTF8 ("A\xc7\x89");
    const auto second = juce::String::fromUTF8 ("B\xc5\xa4");
    // Both sums are 7022 (6565 + 457 and 6666 + 356). The assertion keeps the test meaningful: if
    // the hash changed, the two texts would already differ by hash, and the comparison of the
    // texts themselves would go untested.
    ASSERT_EQ (XMSExcelDocWriter::xgetSharedStringHash (first), XMSExcelDocWriter::xgetSharedStringHash (second));

    EXPECT_EQ (XMSExcelDocWriter::XaddSharedString (first), 0);
    EXPECT_EQ (XMSExcelDocWriter::XaddSharedString (second), 1);
    EXPECT_EQ (XMSExcelDocWriter::XaddSharedString (second), 1);
    EXPECT_EQ (XMSExcelDocWriter::XaddSharedString (first), 0);
    EXPECT_EQ (XMSExcelDocWriter::xgetSharedStrings(), juce::StringArray (first, second));
}

TEST_F (XExcelDocWriterTest, fixed_texts_take_a_new_index_even_when_listed)
{
    ASSERT_TRUE (prepareTiny());
    // A fixed text is appended without a lookup, so equal headings keep separate indices. Two
    // fixed texts and one data cell make 3 uses but 2 listed entries, although both entries read
    // the same.
    EXPECT_EQ (XMSExcelDocWriter::xappendFixedSharedString ("Items"), 0);
    EXPECT_EQ (XMSExcelDocWriter::xappendFixedSharedString ("Items"), 1);
    // a later data cell finds the first one
    EXPECT_EQ (XMSExcelDocWriter::XaddSharedString ("Items"), 0);
    EXPECT_EQ (XMSExcelDocWriter::xgetSharedStringTotalCount(), 3);
    EXPECT_EQ (XMSExcelDocWriter::xgetSharedStringUniqueCount(), 2);
}

TEST_F (XExcelDocWriterTest, prepare_empties_the_table_and_replaces_the_folder)
{
    ASSERT_TRUE (prepareTiny());
    XMSExcelDocWriter::XaddSharedString ("old");
    // A file that the template does not contain shows whether prepare clears the folder; unpacking
    // over it would leave it there to be packed into the next workbook.
    const auto stale = tempFolder().getChildFile ("stale/left.xml");
    stale.create();

    ASSERT_TRUE (prepareTiny());
    EXPECT_EQ (XMSExcelDocWriter::xgetSharedStringTotalCount(), 0);
    EXPECT_TRUE (XMSExcelDocWriter::xgetSharedStrings().isEmpty());
    EXPECT_FALSE (stale.exists());
    EXPECT_EQ (tempFolder().getChildFile (sheetPart).loadFileAsString(), smallSheet);
}

TEST_F (XExcelDocWriterTest, missing_or_broken_template_is_logged)
{
    EXPECT_FALSE (XMSExcelDocWriter::XprepareTempDocument ("No_such_xlsx", "Tiny_temp"));

    // The entry name climbs out of the temporary folder. Had it been unpacked, it would lie next
    // to Tiny_temp in the data folder, which is where the last check looks.
    xlsx::overrideResource ("Escaping_xlsx", xlsx::makeZip ({ { "../outside.xml", "<x/>" } }));
    EXPECT_FALSE (XMSExcelDocWriter::XprepareTempDocument ("Escaping_xlsx", "Tiny_temp"));

    const auto log = xlsx::logText();
    EXPECT_TRUE (log.contains ("*ERROR  * XMSExcelDocWriter::XprepareTempDocument: Error unzip resource: No_such_xlsx\r\n"))
        << log;
    EXPECT_TRUE (log.contains ("XMSExcelDocWriter::XprepareTempDocument: Error unzip resource: Escaping_xlsx\r\n")) << log;
    EXPECT_FALSE (dataFolder.getChildFile ("outside.xml").exists());
}

//==============================================================================
TEST_F (XExcelDocWriterTest, row_markup_text_and_number_cells)
{
    ASSERT_TRUE (prepareTiny());
    XMSExcelDocWriter::XSheetState sheet;
    // An int gives a plain number cell and a text gives a shared string cell holding its index.
    // Rows start at 8, below the template's row 7, and spans follows the number of cells, here
    // 1:3.
    XMSExcelDocWriter::xaddRow (sheet, { 12, "a<b & c", "" });
    XMSExcelDocWriter::xaddRow (sheet, { "x", "a<b & c", -3 });

    ASSERT_EQ (sheet.rows.size(), 2);
    EXPECT_EQ (sheet.rows[0], "<row r=\"8\" spans=\"1:3\" x14ac:dyDescent=\"0.45\">"
                              "<c r=\"A8\"><v>12</v></c><c r=\"B8\" t=\"s\"><v>0</v></c><c r=\"C8\" t=\"s\"><v>1</v></c></row>");
    // The text x is new and gets index 2, after the first row used 0 and 1; the repeated text goes
    // back to 0.
    EXPECT_EQ (sheet.rows[1], "<row r=\"9\" spans=\"1:3\" x14ac:dyDescent=\"0.45\">"
                              "<c r=\"A9\" t=\"s\"><v>2</v></c><c r=\"B9\" t=\"s\"><v>0</v></c><c r=\"C9\"><v>-3</v></c></row>");
    EXPECT_EQ (XMSExcelDocWriter::xgetSharedStrings(), juce::StringArray ("a&lt;b &amp; c", "", "x"));
}

TEST_F (XExcelDocWriterTest, sheet_is_written_around_the_markers)
{
    const juce::String sheetText ("<?xml?><worksheet><sheetPr/><dimension ref=\"A1:B7\"/><sheetViews><v/></sheetViews>"
                                  "<cols/><sheetData><row r=\"7\"/></sheetData><pageSetup/></worksheet>");
    ASSERT_TRUE (prepareTiny (sheetText));
    // The marker stops after the last column letter, because the row number behind it is what the
    // writer replaces.
    const juce::String marker ("<dimension ref=\"A1:B");

    XMSExcelDocWriter::XSheetState sheet;
    ASSERT_EQ (XMSExcelDocWriter::xsplitSheet (tempFolder().getChildFile (sheetPart), marker, sheet),
               XMSExcelDocWriter::XSplitResult::ok);

    juce::MemoryOutputStream empty;
    ASSERT_TRUE (XMSExcelDocWriter::xwriteSheet (empty, sheet, marker));
    EXPECT_EQ (empty.toUTF8(), sheetText);

    // The same state is written a second time: two rows move the dimension from B7 to B9 and go in
    // after the template's own row, right before the closing sheetData tag.
    XMSExcelDocWriter::xaddRow (sheet, { 1, "one" });
    XMSExcelDocWriter::xaddRow (sheet, { 2, "two" });
    juce::MemoryOutputStream out;
    ASSERT_TRUE (XMSExcelDocWriter::xwriteSheet (out, sheet, marker));
    EXPECT_EQ (out.toUTF8(),
               "<?xml?><worksheet><sheetPr/><dimension ref=\"A1:B9\"/><sheetViews><v/></sheetViews><cols/><sheetData>"
               "<row r=\"7\"/>" + sheet.rows[0] + sheet.rows[1] + "</sheetData><pageSetup/></worksheet>");
}

TEST_F (XExcelDocWriterTest, split_fails_without_its_markers)
{
    struct Case { const char* name; const char* sheet; const char* marker; XMSExcelDocWriter::XSplitResult result; };
    using R = XMSExcelDocWriter::XSplitResult;
    // The dimension is looked for first, and the end of the data has to come after the end of the
    // views. The first case lacks a closing views tag as well and still reports noDimension, while
    // missing views count as noSheetData.
    const Case cases[] = {
        { "other last column", "<dimension ref=\"A1:B7\"/><sheetViews/><sheetData></sheetData>", "<dimension ref=\"A1:G", R::noDimension },
        { "no dimension", "<sheetViews></sheetViews><sheetData></sheetData>", "<dimension ref=\"A1:B", R::noDimension },
        { "no data end", "<dimension ref=\"A1:B7\"/><sheetViews></sheetViews><sheetData/>", "<dimension ref=\"A1:B", R::noSheetData },
        { "data end before views", "<dimension ref=\"A1:B7\"/></sheetData><sheetViews></sheetViews>", "<dimension ref=\"A1:B", R::noSheetData },
        { "no views", "<dimension ref=\"A1:B7\"/><sheetData></sheetData>", "<dimension ref=\"A1:B", R::noSheetData },
        { "all there", "<dimension ref=\"A1:B7\"/><sheetViews></sheetViews><sheetData></sheetData>", "<dimension ref=\"A1:B", R::ok },
    };

    for (const auto& c : cases)
    {
        const auto file = morixtest::testHome().getChildFile ("sheet.xml");
        file.replaceWithText (c.sheet);
        XMSExcelDocWriter::XSheetState sheet;
        EXPECT_EQ (XMSExcelDocWriter::xsplitSheet (file, c.marker, sheet), c.result) << c.name;
    }
}

TEST_F (XExcelDocWriterTest, writers_report_a_refused_write)
{
    ASSERT_TRUE (prepareTiny());
    XMSExcelDocWriter::XaddSharedString ("x");
    RefusingStream refusing;
    EXPECT_FALSE (XMSExcelDocWriter::XwriteSharedStringFile (refusing));

    XMSExcelDocWriter::XSheetState sheet;
    sheet.head = "<worksheet>";
    EXPECT_FALSE (XMSExcelDocWriter::xwriteSheet (refusing, sheet, "<dimension ref=\"A1:B"));
}

//==============================================================================
TEST_F (XExcelDocWriterTest, folder_is_packed_at_level_nine_with_relative_names)
{
    const auto folder = morixtest::testHome().getChildFile ("pack");
    juce::String big;
    // The scattered values, 0, 563, 513 and so on, keep the text from being one short repeating
    // pattern, so that level 9 and level 1 can pack it to different sizes.
    for (int i = 0; i < 400; ++i)
        big << "<row r=\"" << i << "\"><c r=\"A" << i << "\" t=\"s\"><v>" << (i * 7919) % 613 << "</v></c></row>";
    folder.getChildFile ("xl/worksheets/sheet1.xml").create();
    folder.getChildFile ("xl/worksheets/sheet1.xml").replaceWithText (big);
    folder.getChildFile ("[Content_Types].xml").replaceWithText ("<Types/>");
    folder.getChildFile ("xl/empty.xml").create();

    const auto target = morixtest::testHome().getChildFile ("out.xlsx");
    ASSERT_TRUE (XMSExcelDocWriter::XzipFolder (target.getFullPathName(), folder));

    juce::MemoryBlock zip;
    ASSERT_TRUE (target.loadFileAsData (zip));
    const auto entries = localEntries (zip);
    juce::StringArray names;
    for (const auto& e : entries)
        names.add (e.name);
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ("[Content_Types].xml", "xl/empty.xml", "xl/worksheets/sheet1.xml"));

    juce::MemoryBlock sheetBytes;
    folder.getChildFile ("xl/worksheets/sheet1.xml").loadFileAsData (sheetBytes);
    // If both levels gave the same size, the size check below could not tell which one had been
    // used.
    ASSERT_NE (rawDeflateSize (sheetBytes, 9), rawDeflateSize (sheetBytes, 1));

    for (const auto& e : entries)
    {
        EXPECT_EQ (e.method, 8) << e.name;
        if (e.name == "xl/worksheets/sheet1.xml")
            EXPECT_EQ (e.compressedSize, rawDeflateSize (sheetBytes, 9));
    }

    EXPECT_EQ (xlsx::unzipTest (target).exitCode, 0);
}

TEST_F (XExcelDocWriterTest, packed_entries_keep_their_modification_time)
{
    const auto folder = morixtest::testHome().getChildFile ("timed");
    const auto file = folder.getChildFile ("xl/sheet.xml");
    file.create();
    file.replaceWithText ("<x/>");
    // 47 seconds: a builder that stores seconds unhalved reads back 94 seconds,
    // i.e. a wrong minute.
    const juce::Time stamp (2024, 2, 9, 10, 21, 47, 0, true);
    ASSERT_TRUE (file.setLastModificationTime (stamp));

    const auto target = morixtest::testHome().getChildFile ("timed.xlsx");
    ASSERT_TRUE (XMSExcelDocWriter::XzipFolder (target.getFullPathName(), folder));

    juce::ZipFile zip (target);
    ASSERT_EQ (zip.getNumEntries(), 1);
    const auto stored = zip.getEntry (0)->fileTime;
    EXPECT_EQ (stored.getHours(), 10);
    EXPECT_EQ (stored.getMinutes(), 21);
    // ZIP keeps half the seconds as a whole number: 47 is stored as 23 and read back as 46.
    EXPECT_EQ (stored.getSeconds(), 46); // two-second resolution
    EXPECT_EQ (stored.getDayOfMonth(), 9);
}

TEST_F (XExcelDocWriterTest, existing_target_is_replaced_not_appended)
{
    ASSERT_TRUE (prepareTiny());
    const auto target = morixtest::testHome().getChildFile ("out.xlsx");
    // The old file has 60000 bytes, far above the 2000 allowed below, so leftovers before or
    // behind the new archive would be noticed.
    target.replaceWithText (juce::String::repeatedString ("old content ", 5000));

    ASSERT_TRUE (XMSExcelDocWriter::XgenerateExcelFile (target.getFullPathName(), "Tiny_temp"));
    EXPECT_LT (target.getSize(), 2000);
    EXPECT_EQ (xlsx::unzipTest (target).exitCode, 0);
    EXPECT_EQ (xlsx::entryText (target, sheetPart), smallSheet);
}

TEST_F (XExcelDocWriterTest, failed_generate_keeps_the_old_target)
{
    const auto target = morixtest::testHome().getChildFile ("out.xlsx");
    const juce::String old ("the previous export");

    // the temporary folder is missing
    target.replaceWithText (old);
    EXPECT_FALSE (XMSExcelDocWriter::XgenerateExcelFile (target.getFullPathName(), "Gone_temp"));
    EXPECT_EQ (target.loadFileAsString(), old);
    EXPECT_TRUE (xlsx::logText().contains ("XMSExcelDocWriter::XgenerateExcelFile: directory does not exists: Gone_temp\r\n"));

    // a file of the folder cannot be read
    ASSERT_TRUE (prepareTiny());
    // The link points at a file that does not exist, so the failure comes from opening an entry of
    // a folder that is itself present.
    ASSERT_TRUE (tempFolder().getChildFile ("xl/dangling.xml").createSymbolicLink (tempFolder().getChildFile ("nowhere"), true));
    EXPECT_FALSE (XMSExcelDocWriter::XgenerateExcelFile (target.getFullPathName(), "Tiny_temp"));
    EXPECT_EQ (target.loadFileAsString(), old);
    // The pattern also matches a temporary file that carries the target's name, so a count of one
    // means that no such file was left beside it.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*out*"), 1);

    // the target's folder does not exist
    EXPECT_FALSE (XMSExcelDocWriter::XzipFolder (morixtest::testHome().getChildFile ("no/such/out.xlsx").getFullPathName(),
                                                 tempFolder()));
}
