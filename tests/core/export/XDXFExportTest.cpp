/*
 * Runs whole exports through XsaveDXF and XsaveDXFPerPage with fake pages and inspects the files,
 * the log and the shared export state afterwards. An export joins fixed template sections, the
 * entities drawn by the pages and one definition for each picture that has data, first in a temp
 * file in the data folder and then at the target. XDXFExportState is a singleton that pages use
 * while drawing, so several tests check that it is reset after success and failure. Failed exports
 * have to leave an existing target as it was. The last tests cover the file and text helpers of
 * XUtility.
 */
#include "core/export/XDXFWriter.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeDXFPage.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace dxfexporttest
{

namespace
{
    using W = XDXFWriter;

    std::string lines (std::initializer_list<const char*> values)
    {
        std::string s;
        for (auto* v : values)
            (s += '\n') += v;
        return s;
    }

    std::string fileText (const juce::File& f)
    {
        // The result of the load is ignored, so a file that does not exist reads as an empty text.
        // Tests that expect an empty log accept either case.
        juce::MemoryBlock mb;
        f.loadFileAsData (mb);
        return std::string (static_cast<const char*> (mb.getData()), mb.getSize());
    }

    std::string resourceText (const char* name)
    {
        // Expected texts are taken from the same resources the export uses, so editing a template
        // does not by itself break the comparison of a whole drawing.
        const auto mb = XResources::XgetResourceData (name);
        return std::string (static_cast<const char*> (mb.getData()), mb.getSize());
    }

    juce::MemoryBlock pngOf (int w, int h)
    {
        juce::Image picture (juce::Image::ARGB, w, h, true);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (picture, out);
        return out.getMemoryBlock();
    }

    size_t count (const std::string& text, const std::string& part)
    {
        // The search goes on one character after the last hit, so overlapping hits would be
        // counted too. The patterns used here cannot overlap themselves.
        size_t n = 0;
        for (auto at = text.find (part); at != std::string::npos; at = text.find (part, at + 1))
            ++n;
        return n;
    }

    // Gives each test a data folder, where the temp file and the log are expected, and a separate
    // output folder, so stray files are easy to notice. Logging to a file is on during a test
    // because failed exports are recognised by their log line as well as by their result.
    class XDXFExportTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The folder has to exist and be entered in the settings before an export runs,
            // because temp() and logText() look for their files there.
            dataFolder = morixtest::testHome().getChildFile ("data");
            dataFolder.createDirectory();
            outFolder = morixtest::testHome().getChildFile ("out");
            outFolder.createDirectory();
            auto& s = XSystemSettings::XgetSystemSettings();
            s.dataFolder = dataFolder.getFullPathName();
            s.logToFile = true;
            XUtility::XsetLogThreshold (1);
            XUtility::XresetLogForNewRun();
        }

        void TearDown() override
        {
            // The log is reset while logging to the file is still on, and only then is the shared
            // setting switched off for the tests that follow.
            XUtility::XresetLogForNewRun();
            XSystemSettings::XgetSystemSettings().logToFile = false;
        }

        std::string logText() const { return fileText (dataFolder.getChildFile ("DorvanSystem.log")); }
        juce::File temp() const { return dataFolder.getChildFile ("temp_DXFfile.dxf"); }
        juce::String target (const char* name) const { return outFolder.getChildFile (name).getFullPathName(); }

        // A page that draws one line from its top-left corner.
        static void drawLine (juce::OutputStream& s, int x, int y, int& handle)
        {
            // The handle goes on by reference, so the counter of the export moves on by one for
            // each page drawn with this function.
            W::XwriteDXFLine (s, handle, x, y, x + 10, y - 10, W::kNoColour);
        }

        juce::File dataFolder, outFolder;
    };
}

// The first page starts at x 50, and the next one 50 units after its right edge: 50 + 800 + 50 =
// 900. Pages share the lower edge y 50, and the drawing callback gets the top left corner, which
// is 50 + 600 = 650 for the first page and 50 + 400 = 450 for the second. After the export
// nextPageX is back at 50, or the next drawing would start too far to the right.
TEST_F (XDXFExportTest, pages_are_laid_out_left_to_right_and_handles_run_on_from_1000)
{
    FakeDXFPage first (800, 600), second (600, 400);
    first.draw = second.draw = drawLine;
    juce::Array<XDXFPage*> pages { &first, &second };

    ASSERT_TRUE (W::XsaveDXF (pages, target ("plan.dxf")));

    ASSERT_EQ (first.calls.size(), 1u);
    ASSERT_EQ (second.calls.size(), 1u);
    EXPECT_EQ (first.calls[0].originX, 50);
    EXPECT_EQ (first.calls[0].originY, 50);
    EXPECT_EQ (first.calls[0].width, 800);
    EXPECT_EQ (first.calls[0].height, 600);
    EXPECT_EQ (first.calls[0].handle, 1000);
    EXPECT_EQ (second.calls[0].originX, 900);
    EXPECT_EQ (second.calls[0].originY, 50);
    EXPECT_EQ (second.calls[0].handle, 1001);
    EXPECT_EQ (XDXFExportState::getInstance().nextPageX, 50);

    const auto drawing = fileText (outFolder.getChildFile ("plan.dxf"));
    // each page's line starts at its top-left corner
    EXPECT_NE (drawing.find (lines ({ "0", "LINE", "5", "1000", "100", "AcDbEntity", "100", "AcDbLine", "10", "50", "20", "650" })),
               std::string::npos);
    EXPECT_NE (drawing.find (lines ({ "0", "LINE", "5", "1001", "100", "AcDbEntity", "100", "AcDbLine", "10", "900", "20", "450" })),
               std::string::npos);
}

// A page may move its origin, and the layout goes on from the moved value: 50 + 25 + 800 + 50 =
// 925, then 925 + 600 + 50 = 1575.
TEST_F (XDXFExportTest, next_page_starts_after_the_origin_the_page_left)
{
    FakeDXFPage first (800, 600), second (600, 400), third (100, 100);
    first.shiftOriginX = 25;
    first.result = false;   // the page's result does not stop the export
    juce::Array<XDXFPage*> pages { &first, &second, &third };
    ASSERT_TRUE (W::XsaveDXF (pages, target ("plan.dxf")));
    EXPECT_EQ (second.calls.at (0).originX, 925);
    EXPECT_EQ (third.calls.at (0).originX, 1575);
}

// Compares the complete file, so one extra or lost line feed anywhere would show. The page is 100
// high and its line starts at y 50 + 100 = 150. The OBJECTS template does not close its own
// section; the export adds ENDSEC after it, followed by EOF without a final line feed.
TEST_F (XDXFExportTest, drawing_is_the_templates_the_entities_and_the_objects_in_order)
{
    FakeDXFPage page (200, 100);
    page.draw = drawLine;
    juce::Array<XDXFPage*> pages { &page };
    ASSERT_TRUE (W::XsaveDXF (pages, target ("plan.dxf")));

    const auto expected = resourceText ("HEADER_dxf") + resourceText ("CLASSES_dxf") + resourceText ("TABLES_dxf")
                          + resourceText ("BLOCKS_dxf")
                          + lines ({ "0", "SECTION", "2", "ENTITIES",
                                     "0", "LINE", "5", "1000", "100", "AcDbEntity", "100", "AcDbLine",
                                     "10", "50", "20", "150", "11", "60", "21", "140",
                                     "0", "ENDSEC" })
                          + resourceText ("OBJECTS_dxf") + lines ({ "0", "ENDSEC", "0", "EOF" });
    const auto drawing = fileText (outFolder.getChildFile ("plan.dxf"));
    EXPECT_EQ (drawing, expected);
    EXPECT_EQ (drawing.rfind ("0\nSECTION\n2\nHEADER\n", 0), 0u);
    EXPECT_EQ (drawing.substr (drawing.size() - 6), "\n0\nEOF");
    EXPECT_FALSE (temp().exists());
}

// The templates are joined without separators, so their edges matter. Only HEADER opens the file
// and has no leading line feed, and none ends with one, since that would produce an empty line and
// shift codes against values. OBJECTS lacks its ENDSEC because picture definitions are appended to
// that section.
TEST_F (XDXFExportTest, template_sections_have_their_framing)
{
    struct Case { const char* name; const char* section; bool leadingLineFeed; bool endsSection; };
    const Case cases[] = {
        { "HEADER_dxf", "HEADER", false, true },
        { "CLASSES_dxf", "CLASSES", true, true },
        { "TABLES_dxf", "TABLES", true, true },
        { "BLOCKS_dxf", "BLOCKS", true, true },
        { "OBJECTS_dxf", "OBJECTS", true, false },
    };
    for (const auto& c : cases)
    {
        const auto t = resourceText (c.name);
        ASSERT_FALSE (t.empty()) << c.name;
        const auto start = std::string (c.leadingLineFeed ? "\n" : "") + "0\nSECTION\n2\n" + c.section + "\n";
        EXPECT_EQ (t.rfind (start, 0), 0u) << c.name;
        EXPECT_NE (t.back(), '\n') << c.name;
        EXPECT_EQ (t.find ('\r'), std::string::npos) << c.name;
        // The searched ending is 9 characters long, and the size check keeps the start position
        // from wrapping around on a shorter text.
        const bool endsSection = t.size() > 9 && t.substr (t.size() - 9) == "\n0\nENDSEC";
        EXPECT_EQ (endsSection, c.endsSection) << c.name;
        EXPECT_EQ (count (t, "\nENDSEC"), c.endsSection ? 1u : 0u) << c.name;
    }

    const auto header = resourceText ("HEADER_dxf");
    for (const char* variable : { "\n9\n$ACADVER\n1\nAC1018\n", "\n9\n$DWGCODEPAGE\n3\nANSI_936\n",
                                  "\n9\n$INSUNITS\n70\n4\n", "\n9\n$MEASUREMENT\n70\n1\n", "\n9\n$LUNITS\n70\n2\n",
                                  "\n9\n$CLAYER\n8\n0\n", "\n9\n$CECOLOR\n62\n256\n", "\n9\n$HANDSEED\n5\n22B\n",
                                  "\n9\n$LIMMIN\n10\n0.0\n20\n0.0\n", "\n9\n$LIMMAX\n10\n420.0\n20\n297.0\n" })
        EXPECT_NE (header.find (variable), std::string::npos) << variable;
    // Header variables begin with group 9 and a name starting with $, so this count notices one
    // that was dropped or added.
    EXPECT_EQ (count (header, "\n9\n$"), 211u);
}

// Reads the templates as pairs of lines, code first and value second, and compares handles as hex
// numbers with the 22B that HEADER gives as $HANDSEED. HEADER itself is not in the list: it has no
// leading line feed, and its own 22B in group 5 would fail the strict comparison.
TEST_F (XDXFExportTest, template_handles_stay_below_the_handle_seed)
{
    for (const char* name : { "CLASSES_dxf", "TABLES_dxf", "BLOCKS_dxf", "OBJECTS_dxf" })
    {
        auto t = juce::StringArray::fromLines (juce::String (resourceText (name)));
        ASSERT_EQ (t[0], "") << name;   // the leading line feed
        // Without the empty first line the codes stand at even indexes, which the loop below
        // relies on when it moves in steps of two.
        t.remove (0);
        for (int i = 0; i + 1 < t.size(); i += 2)
        {
            const auto code = t[i].trim();
            // 5 and 105 give an object's own handle; the other codes refer to handles of other
            // objects.
            if (code == "5" || code == "105" || code == "330" || code == "340" || code == "350" || code == "390")
                EXPECT_LT (t[i + 1].getHexValue32(), 0x22B) << name << " line " << i << ": " << t[i + 1];
        }
    }
}

// XpagesOf keeps the length of the list and puts a null where a container is no page, so positions
// still match other lists. The export skips those nulls and succeeds with an empty ENTITIES
// section, whereas a list with no entries at all is refused.
TEST_F (XDXFExportTest, list_without_pages_gives_an_empty_drawing)
{
    FakeDXFOtherContainer other;
    juce::Array<FakeDXFContainer*> containers { &other, nullptr };
    const auto pages = XDXFPage::XpagesOf (containers);
    ASSERT_EQ (pages.size(), 2);
    EXPECT_EQ (pages[0], nullptr);

    ASSERT_TRUE (W::XsaveDXF (pages, target ("empty.dxf")));
    const auto drawing = fileText (outFolder.getChildFile ("empty.dxf"));
    EXPECT_NE (drawing.find (lines ({ "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC" })), std::string::npos);
}

// The refusal comes before the temp file is made and is not treated as an error, hence the empty
// log.
TEST_F (XDXFExportTest, empty_page_list_writes_and_logs_nothing)
{
    EXPECT_FALSE (W::XsaveDXF ({}, target ("plan.dxf")));
    EXPECT_FALSE (temp().exists());
    EXPECT_FALSE (outFolder.getChildFile ("plan.dxf").exists());
    EXPECT_EQ (logText(), "");
}

// Handles alternate between a definition and the entity that shows it. The two logos take 1000 to
// 1003, the device 1004 and 1005, the missing picture 1006 and 1007, the broken one 1008 and 1009.
// Both logos share one file, so three files result. A picture without any bytes gets neither
// definition nor file, while unreadable bytes are still saved and defined as 0 by 0.
TEST_F (XDXFExportTest, pictures_get_one_definition_per_placement_and_a_file_beside_the_drawing)
{
    const auto logo = pngOf (20, 10);
    const auto device = pngOf (64, 32);
    const juce::MemoryBlock garbage ("GIF?", 4);
    XResources::XsetOverride ([&] (const juce::String& name, int& size) -> const char* {
        if (name != "device_default_png")
            return nullptr;
        size = (int) device.getSize();
        return static_cast<const char*> (device.getData());
    });

    FakeDXFPage page (300, 200);
    page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle) {
        auto& state = XDXFExportState::getInstance();
        for (int i = 0; i < 2; ++i)
        {
            // The definition's handle is taken when the picture is registered, before the entity
            // takes its own. The data pointer is set afterwards and has to stay valid until the
            // export has saved the files, so logo lives outside the callback.
            auto* image = state.XaddImage ("logo", handle);
            image->data = &logo;
            W::XwriteDXFImage (s, handle, 100, *image, x, y);
        }
        W::XwriteDXFImage (s, handle, 100, *state.XaddImage ("device_default_png", handle), x, y);
        W::XwriteDXFImage (s, handle, 100, *state.XaddImage ("missing_png", handle), x, y);
        auto* broken = state.XaddImage ("broken", handle);
        broken->data = &garbage;
        W::XwriteDXFImage (s, handle, 100, *broken, x, y);
    };
    juce::Array<XDXFPage*> pages { &page };
    ASSERT_TRUE (W::XsaveDXF (pages, target ("plan.dxf")));

    const auto drawing = fileText (outFolder.getChildFile ("plan.dxf"));
    // Cuts the text from the first definition to the end, so the comparison also proves that
    // nothing stands between or after the definitions. If the OBJECTS template were absent, the
    // whole drawing would be compared and the check would fail.
    const auto objects = drawing.substr (drawing.rfind ("\nACDBPLACEHOLDER") == std::string::npos ? 0 : drawing.find ("\n0\nIMAGEDEF"));
    EXPECT_EQ (objects, lines ({ "0", "IMAGEDEF", "5", "1000", "100", "AcDbRasterImageDef",
                                 "1", ".\\plan_images\\logo.png", "10", "20", "20", "10", "280", "1",
                                 "0", "IMAGEDEF", "5", "1002", "100", "AcDbRasterImageDef",
                                 "1", ".\\plan_images\\logo.png", "10", "20", "20", "10", "280", "1",
                                 "0", "IMAGEDEF", "5", "1004", "100", "AcDbRasterImageDef",
                                 "1", ".\\plan_images\\device_default_png.png", "10", "64", "20", "32", "280", "1",
                                 "0", "IMAGEDEF", "5", "1008", "100", "AcDbRasterImageDef",
                                 "1", ".\\plan_images\\broken.png", "10", "0", "20", "0", "280", "1",
                                 "0", "ENDSEC", "0", "EOF" }));
    // the IMAGE entities refer to their own definitions
    EXPECT_NE (drawing.find (lines ({ "0", "IMAGE", "5", "1001" })), std::string::npos);
    EXPECT_NE (drawing.find (lines ({ "340", "1002" })), std::string::npos);
    EXPECT_NE (drawing.find (lines ({ "340", "1006" })), std::string::npos);   // stays, though its picture is missing

    const auto pictures = outFolder.getChildFile ("plan_images");
    const auto bytesOf = [&] (const char* name) {
        juce::MemoryBlock bytes;
        pictures.getChildFile (name).loadFileAsData (bytes);
        return bytes;
    };
    EXPECT_EQ (bytesOf ("logo.png"), logo);
    EXPECT_EQ (bytesOf ("device_default_png.png"), device);
    EXPECT_EQ (bytesOf ("broken.png"), garbage);
    EXPECT_EQ (pictures.getNumberOfChildFiles (juce::File::findFiles), 3);
    EXPECT_TRUE (XDXFExportState::getInstance().images.empty());
}

// Separators, control characters and the characters :*?"<>| are removed, and a name of just two
// dots becomes two underscores. From the picture folder, "../../escape" would lead to the test
// home; without its slashes it is the plain file name "....escape.png".
TEST_F (XDXFExportTest, picture_names_become_one_file_name_inside_the_picture_folder)
{
    const auto logo = pngOf (4, 4);
    struct Case { const char* name; const char* file; };
    const Case cases[] = {
        { "../../escape", "....escape.png" },
        { "..", "__.png" },
        { "sub/dir\\name", "subdirname.png" },
        { "a:b*c?\"d<e>|f", "abcdef.png" },
        { "line\nbreak\t", "linebreak.png" },
    };
    for (const auto& c : cases)
    {
        // Files of the case before would disturb the counts below, so each case starts with an
        // empty output folder.
        outFolder.deleteRecursively();
        outFolder.createDirectory();
        FakeDXFPage page (100, 100);
        page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle) {
            auto* image = XDXFExportState::getInstance().XaddImage (c.name, handle);
            image->data = &logo;
            W::XwriteDXFImage (s, handle, 50, *image, x, y);
        };
        juce::Array<XDXFPage*> pages { &page };
        ASSERT_TRUE (W::XsaveDXF (pages, target ("plan.dxf")));

        const auto pictures = outFolder.getChildFile ("plan_images");
        const auto files = pictures.findChildFiles (juce::File::findFiles, false);
        ASSERT_EQ (files.size(), 1) << c.name;
        EXPECT_EQ (files[0].getFileName(), juce::String (c.file)) << c.name;
        // The three entries are the drawing, the picture folder and the picture itself. The next
        // check looks in the test home, where a name that climbed two folders would have ended up.
        EXPECT_EQ (outFolder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 3) << c.name;
        EXPECT_EQ (morixtest::testHome().findChildFiles (juce::File::findFiles, false).size(), 0) << c.name;
        const auto relative = std::string (".\\plan_images\\") + c.file;
        EXPECT_NE (fileText (outFolder.getChildFile ("plan.dxf")).find (lines ({ "1", relative.c_str() })),
                   std::string::npos) << c.name;
    }
}

// The state keeps the folder with its closing separator and the name without its last extension,
// which later names the picture folder. Only a dot after the last separator counts, so
// "/home/u.d/name" gives "name", and "file.x.dxf" loses just ".dxf".
TEST_F (XDXFExportTest, target_path_is_split_at_either_separator)
{
    FakeDXFPage page (100, 100);
    juce::Array<XDXFPage*> pages { &page };
    ASSERT_TRUE (W::XsaveDXF (pages, target ("plan.rev.dxf")));
    auto& state = XDXFExportState::getInstance();
    EXPECT_EQ (state.targetFolder, outFolder.getFullPathName() + "/");
    EXPECT_EQ (state.baseName, "plan.rev");

    struct Case { const char* path; const char* base; };
    const Case cases[] = {
        { "D:\\a\\plan.rev.dxf", "plan.rev" },
        { "/home/u/plan.dxf", "plan" },
        { "/home/u/noextension", "noextension" },
        { "/home/u.d/name", "name" },
        { "C:\\dir.d\\name", "name" },
        { "mixed/dir\\file.x.dxf", "file.x" },
        { "plain", "plain" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XgetFileBaseName (c.path), juce::String (c.base)) << c.path;
}

// The older text has to be gone completely, and after a successful export neither the temp file
// nor a log entry remains.
TEST_F (XDXFExportTest, existing_target_is_replaced)
{
    const auto file = outFolder.getChildFile ("plan.dxf");
    ASSERT_TRUE (file.replaceWithText ("an older drawing"));
    FakeDXFPage page (100, 100);
    juce::Array<XDXFPage*> pages { &page };
    ASSERT_TRUE (W::XsaveDXF (pages, file.getFullPathName()));
    EXPECT_EQ (fileText (file).rfind ("0\nSECTION\n2\nHEADER", 0), 0u);
    EXPECT_FALSE (temp().exists());
    EXPECT_EQ (logText(), "");
}

// A folder with the temp file's name makes opening it fail. The export then stops before a page is
// drawn, which the empty call list shows, and the older target keeps its content.
TEST_F (XDXFExportTest, temp_file_that_cannot_be_made_is_logged)
{
    ASSERT_TRUE (temp().createDirectory());   // a folder is in the way
    const auto file = outFolder.getChildFile ("plan.dxf");
    ASSERT_TRUE (file.replaceWithText ("kept"));
    FakeDXFPage page (100, 100);
    juce::Array<XDXFPage*> pages { &page };

    EXPECT_FALSE (W::XsaveDXF (pages, file.getFullPathName()));
    EXPECT_TRUE (page.calls.empty());
    EXPECT_EQ (fileText (file), "kept");
    EXPECT_NE (logText().find ("*ERROR  * XProjectContainer::XsaveDXF: Error creating temp file\r\n"), std::string::npos)
        << logText();
}

// A folder with a file in it cannot be replaced by the drawing. The work is not lost: the temp
// file stays and is complete down to EOF. The page position must be reset on this path too.
TEST_F (XDXFExportTest, target_that_cannot_be_replaced_keeps_the_drawing_in_the_temp_file)
{
    const auto blocked = outFolder.getChildFile ("plan.dxf");
    ASSERT_TRUE (blocked.getChildFile ("inside").create().wasOk());   // a folder that cannot be deleted
    FakeDXFPage page (100, 100);
    juce::Array<XDXFPage*> pages { &page };

    EXPECT_FALSE (W::XsaveDXF (pages, blocked.getFullPathName()));
    EXPECT_TRUE (blocked.getChildFile ("inside").existsAsFile());
    const auto kept = fileText (temp());
    EXPECT_EQ (kept.substr (kept.size() - 6), "\n0\nEOF");
    EXPECT_NE (logText().find ("*ERROR  * XProjectContainer::XsaveDXF: Error copying temp file\r\n"), std::string::npos)
        << logText();
    EXPECT_EQ (XDXFExportState::getInstance().nextPageX, 50);
}

// The pages are drawn here, but the temp file cannot take the whole text. The export has to notice
// the short file and give up before it touches the target. The page registers a picture so that
// the check for an empty list shows the clean-up after a failure.
TEST_F (XDXFExportTest, refused_writes_leave_the_target_untouched)
{
    const auto file = outFolder.getChildFile ("plan.dxf");
    ASSERT_TRUE (file.replaceWithText ("kept"));
    FakeDXFPage page (100, 100);
    page.draw = [] (juce::OutputStream& s, int x, int y, int& handle) {
        auto* image = XDXFExportState::getInstance().XaddImage ("p", handle);
        W::XwriteDXFImage (s, handle, 10, *image, x, y);
    };
    juce::Array<XDXFPage*> pages { &page };

    // Files may grow to 2000 bytes only: the drawing comes out short.
    rlimit saved {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error that the export can handle.
    auto* previous = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 2000;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    const bool result = W::XsaveDXF (pages, file.getFullPathName());
    // Limit and signal handler are restored before the checks, so a failed check cannot leave the
    // small limit in force for later tests.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previous);

    EXPECT_FALSE (result);
    EXPECT_EQ (fileText (file), "kept");
    EXPECT_NE (logText().find ("*ERROR  * XProjectContainer::XsaveDXF: Error writing temp file\r\n"), std::string::npos)
        << logText();
    EXPECT_TRUE (XDXFExportState::getInstance().images.empty());
    EXPECT_EQ (XDXFExportState::getInstance().nextPageX, 50);
}

// Pages, folders and names belong together by index. The container that is no page leaves a null
// at index 1, so "other.dxf" is skipped and the second page still gets "b.dxf". Each file is an
// export of its own, so both pages start at x 50 with handle 1000.
TEST_F (XDXFExportTest, per_page_export_writes_each_page_to_its_own_file)
{
    FakeDXFPage a (800, 600), b (400, 300);
    a.draw = b.draw = drawLine;
    FakeDXFOtherContainer other;
    juce::Array<FakeDXFContainer*> containers { &a, &other, &b };
    // The separator at the end is needed because folder and file name are put together as they
    // are.
    const auto folder = outFolder.getFullPathName() + "/";
    W::XsaveDXFPerPage (XDXFPage::XpagesOf (containers), { folder, folder, folder }, { "a.dxf", "other.dxf", "b.dxf" });

    EXPECT_TRUE (outFolder.getChildFile ("a.dxf").existsAsFile());
    EXPECT_FALSE (outFolder.getChildFile ("other.dxf").exists());
    EXPECT_TRUE (outFolder.getChildFile ("b.dxf").existsAsFile());
    for (auto* page : { &a, &b })
    {
        ASSERT_EQ (page->calls.size(), 1u);
        EXPECT_EQ (page->calls[0].originX, 50);
        EXPECT_EQ (page->calls[0].originY, 50);
        EXPECT_EQ (page->calls[0].handle, 1000);
    }
    EXPECT_NE (fileText (outFolder.getChildFile ("b.dxf")).find (lines ({ "0", "LINE", "5", "1000" })), std::string::npos);
}

// The folder and name lists hold one entry for two pages. The missing entries count as empty text,
// so the second drawing is made in the temp file, stays there and leaves the usual copy error in
// the log.
TEST_F (XDXFExportTest, per_page_export_takes_empty_names_beyond_the_lists)
{
    FakeDXFPage a (100, 100), b (100, 100);
    juce::Array<XDXFPage*> pages { &a, &b };
    W::XsaveDXFPerPage (pages, { outFolder.getFullPathName() + "/" }, { "a.dxf" });
    EXPECT_TRUE (outFolder.getChildFile ("a.dxf").existsAsFile());
    // the second page's target is the empty path: drawn, but moved nowhere
    EXPECT_EQ (b.calls.size(), 1u);
    // An empty path must not be taken for the working directory and replace it.
    EXPECT_TRUE (juce::File::getCurrentWorkingDirectory().isDirectory());
    EXPECT_TRUE (temp().existsAsFile());
    EXPECT_NE (logText().find ("XProjectContainer::XsaveDXF: Error copying temp file"), std::string::npos);
}

// Registering the same name twice gives two records with handles 1000 and 1001; names are not
// merged here. first is read after second was added, so records must keep their address when the
// list grows.
TEST_F (XDXFExportTest, images_are_registered_with_the_next_handle)
{
    auto& state = XDXFExportState::getInstance();
    int handle = 1000;
    auto* first = state.XaddImage ("a", handle);
    auto* second = state.XaddImage ("a", handle);
    EXPECT_EQ (handle, 1002);
    EXPECT_EQ (first->handle, 1000);
    EXPECT_EQ (second->handle, 1001);
    EXPECT_EQ (first->data, nullptr);
    EXPECT_EQ (state.images.size(), 2u);
    // The state is shared by the whole process, so the records are removed by hand where no export
    // does it.
    state.XclearImages();
}

// The second text is shorter on purpose: writing over the old file without cutting it would leave
// "dec".
TEST_F (XDXFExportTest, data_is_saved_with_missing_folders_and_replaces_a_file)
{
    const auto folder = outFolder.getChildFile ("x/y").getFullPathName();
    ASSERT_TRUE (XUtility::XsaveDataToFile (folder, "f.bin", "abc", 3));
    ASSERT_TRUE (XUtility::XsaveDataToFile (folder, "f.bin", "de", 2));
    EXPECT_EQ (fileText (outFolder.getChildFile ("x/y/f.bin")), "de");
}

// A picture file that does not fit on the disk leaves the old one whole.
TEST_F (XDXFExportTest, a_picture_on_a_full_disk_leaves_the_old_file_whole)
{
    const auto folder = outFolder.getChildFile ("pictures").getFullPathName();
    ASSERT_TRUE (XUtility::XsaveDataToFile (folder, "p.png", "old", 3));
    const std::string bigger (5000, 'n');
    // 5000 bytes do not fit in either case: with room 0 the first byte is refused, with 4000 the
    // write breaks off partway. The old content survives both, so the new data must not go
    // straight into the existing file.
    for (rlim_t room : { (rlim_t) 0, (rlim_t) 4000 })
    {
        SCOPED_TRACE (room);
        // The expected value is an optional that holds false, which is not equal to an empty one,
        // so the save must have reported its failure itself.
        EXPECT_EQ (morixtest::withFileSizeLimit (room, [&]
                   { return XUtility::XsaveDataToFile (folder, "p.png", bigger.data(), bigger.size()); }),
                   std::optional<bool> (false));
        EXPECT_EQ (fileText (outFolder.getChildFile ("pictures/p.png")), "old");
    }
    EXPECT_FALSE (XUtility::XsaveDataToFile ({}, "p.png", "x", 1)) << "no folder names the root";
}

// Each line feed becomes a space of its own, so two in a row give two spaces, and a carriage
// return is left as it is.
TEST_F (XDXFExportTest, newlines_become_spaces)
{
    EXPECT_EQ (XUtility::XreplaceNewlinesWithSpaces ("a\nb\n\nc\r"), "a b  c\r");
}

} // namespace dxfexporttest
