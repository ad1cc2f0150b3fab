/*
 * Checks the embedded workbook templates against one table of expected values. Both tests walk
 * that table and write each resource to a real file in the test home, because the outside tools
 * need a path. The first test looks at the raw XML: marker counts, marker order and namespace
 * declarations. The second compares the layout openpyxl reports with the table. A deliberate
 * change to a template's layout therefore has to be matched there.
 */
#include "core/app/XResources.h"
#include "XExcelTestSupport.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>

// The embedded workbook templates: what the exporter relies on (markers,
// the x14ac declaration) and the page layout the exported documents show.
using namespace morixtest;

namespace
{
    // Rewrites the file on each call, so neither test depends on the other having run. An empty
    // resource records a failure, but the caller still gets the file.
    juce::File templateFile (const juce::String& resourceName)
    {
        const auto file = morixtest::testHome().getChildFile (resourceName + ".xlsx");
        const auto data = XResources::XgetResourceData (resourceName);
        EXPECT_GT (data.getSize(), 0u) << resourceName;
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }

    // Resumes one character after each hit, so overlapping matches count too: "aa" occurs twice in
    // "aaa".
    int occurrences (const juce::String& text, const juce::String& part)
    {
        int count = 0;
        for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
            ++count;
        return count;
    }

    struct SheetLayout
    {
        const char* name;
        const char* part;
        // Stops after the last column letter, so the row number may vary: "A1:G5" and "A1:G12"
        // both match "A1:G".
        const char* dimensionMarker;
        // Has to be complete, as the number of entries is compared too. The ThirdParty sheet lists
        // 14 columns and no H, so an H reported by openpyxl would make 15 and fail.
        std::vector<std::pair<const char*, double>> widths;
        std::vector<std::pair<const char*, double>> heights;
        const char* orientation;
        // Header text without its font and size codes, which openpyxl returns separately. Written
        // straight after "&14", a title such as "3rd Party" would read as size 143, hence the
        // blank the first test asks for.
        const char* title;
    };

    struct TemplateCase
    {
        const char* resource;
        const char* active;
        std::vector<SheetLayout> sheets;
    };

    const std::vector<TemplateCase>& templateCases()
    {
        static const std::vector<TemplateCase> cases = {
            { "BOM_Excel_xlsx", "Cable List",
              { { "Equipment List", "xl/worksheets/sheet1.xml", "<dimension ref=\"A1:G",
                  { { "A", 13.18 }, { "B", 28.09 }, { "C", 24.27 }, { "D", 23.82 }, { "E", 23.82 }, { "F", 18.45 }, { "G", 18.45 } },
                  { { "1", 18.5 }, { "2", 18.5 }, { "3", 15.5 }, { "4", 18.5 }, { "5", 18.5 } },
                  "landscape", "System Bill Of Maternal" },
                { "Cable List", "xl/worksheets/sheet2.xml", "<dimension ref=\"A1:E",
                  { { "A", 15.27 }, { "B", 22.73 }, { "C", 30 }, { "D", 18.09 }, { "E", 50.18 } },
                  { { "1", 18.5 }, { "2", 18.5 }, { "3", 15.5 }, { "5", 18.5 } },
                  "portrait", "System Bill Of Maternal" } } },
            { "ThirdParty_Excel_xlsx", "Control Elements",
              { { "Control Elements", "xl/worksheets/sheet1.xml", "<dimension ref=\"A1:O",
                  { { "A", 21 }, { "B", 10.91 }, { "C", 24.27 }, { "D", 9.27 }, { "E", 9.27 }, { "F", 9.27 }, { "G", 30.09 },
                    { "I", 15.36 }, { "J", 13.82 }, { "K", 13.82 }, { "L", 13.82 }, { "M", 13.82 }, { "N", 16.63 }, { "O", 16.63 } },
                  { { "1", 18.5 }, { "2", 18.5 }, { "3", 15.5 }, { "4", 18.5 }, { "5", 18.5 } },
                  "landscape", "3rd Party Control Configuration" } } },
        };
        return cases;
    }
}

TEST (XExcelTemplatesTest, worksheets_hold_each_marker_once_in_order_and_declare_x14ac_ignorable)
{
    for (const auto& t : templateCases())
    {
        const auto file = templateFile (t.resource);
        EXPECT_EQ (xlsx::unzipTest (file).exitCode, 0) << t.resource;
        EXPECT_EQ (xlsx::xmlFailures (file, morixtest::testHome().getChildFile (juce::String (t.resource) + "_parts")), "")
            << t.resource;

        for (const auto& s : t.sheets)
        {
            const auto xml = xlsx::entryText (file, s.part);
            const auto where = juce::String (t.resource) + " " + s.part;
            EXPECT_EQ (occurrences (xml, s.dimensionMarker), 1) << where;
            EXPECT_EQ (occurrences (xml, "<sheetViews>"), 1) << where;
            EXPECT_EQ (occurrences (xml, "</sheetData>"), 1) << where;
            // indexOf gives -1 for an absent marker, which would pass as smaller; the counts above
            // rule that out, and with one occurrence each the first index is the only position.
            EXPECT_LT (xml.indexOf (s.dimensionMarker), xml.indexOf ("<sheetViews>")) << where;
            EXPECT_LT (xml.indexOf ("<sheetViews>"), xml.indexOf ("</sheetData>")) << where;

            // Keeps only the attributes of the opening tag. mc:Ignorable names a prefix, so both
            // x14ac and mc have to be declared for it to be valid.
            const auto root = xml.fromFirstOccurrenceOf ("<worksheet ", false, false).upToFirstOccurrenceOf (">", false, false);
            EXPECT_TRUE (root.contains ("xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"")) << where;
            EXPECT_TRUE (root.contains ("mc:Ignorable=\"x14ac\"")) << where;
            EXPECT_TRUE (root.contains ("xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"")) << where;

            // A title that begins with a digit is set off from the font-size code by a blank.
            if (juce::CharacterFunctions::isDigit ((juce::juce_wchar) s.title[0]))
                EXPECT_TRUE (xml.contains ("&amp;14 " + juce::String (s.title) + "</oddHeader>")) << where;
        }
    }
}

TEST (XExcelTemplatesTest, page_layout_as_the_documents_describe)
{
    for (const auto& t : templateCases())
    {
        juce::String error;
        const auto layout = xlsx::readLayoutWithOpenpyxl (templateFile (t.resource), error);
        // Fatal, since everything after it indexes into the object; it ends the whole test, so
        // later templates are not looked at.
        ASSERT_TRUE (layout.isObject()) << error;
        EXPECT_EQ (layout["active"].toString(), t.active) << t.resource;

        for (const auto& s : t.sheets)
        {
            const auto sheet = layout["sheets"][juce::Identifier (s.name)];
            ASSERT_TRUE (sheet.isObject()) << s.name;

            // A column that is absent reads as void and converts to 0, so it fails against its
            // expected width.
            for (const auto& [column, width] : s.widths)
                EXPECT_DOUBLE_EQ ((double) sheet["widths"][juce::Identifier (column)], width) << s.name << " " << column;
            EXPECT_EQ (sheet["widths"].getDynamicObject()->getProperties().size(), (int) s.widths.size()) << s.name;

            for (const auto& [row, height] : s.heights)
                EXPECT_DOUBLE_EQ ((double) sheet["heights"][juce::Identifier (row)], height) << s.name << " row " << row;
            EXPECT_EQ (sheet["heights"].getDynamicObject()->getProperties().size(), (int) s.heights.size()) << s.name;
            EXPECT_DOUBLE_EQ ((double) sheet["defaultHeight"], 14.5) << s.name;

            EXPECT_EQ (sheet["orientation"].toString(), s.orientation) << s.name;
            EXPECT_EQ ((int) sheet["paperSize"], 9) << s.name << " (A4)";
            EXPECT_TRUE ((bool) sheet["fitToPage"]) << s.name;
            EXPECT_EQ ((int) sheet["fitToWidth"], 1) << s.name;
            // 0 leaves the height open: one page wide and as many pages long as the rows need. The
            // script turns an absent value into 1, so the 0 has to be stored in the template.
            EXPECT_EQ ((int) sheet["fitToHeight"], 0) << s.name;
            EXPECT_EQ (sheet["view"].toString(), "pageLayout") << s.name;
            EXPECT_EQ (sheet["headerLeft"].toString(), "&G") << s.name;
            EXPECT_EQ (sheet["headerCenter"].toString(), s.title) << s.name;
            EXPECT_EQ ((int) sheet["headerCenterSize"], 14) << s.name;
            EXPECT_EQ (sheet["headerCenterFont"].toString(), "-,Bold") << s.name;

            // [bold, underline, size, fill]
            struct Style { const char* cell; bool bold; const char* underline; int size; const char* fill; };
            // The layout script reports styles for rows 1 to 7 only, so A7 lies in the last row
            // that can be checked here. The fill is ARGB: FF is full alpha, D9D9D9 a light grey;
            // an empty string means no solid fill.
            const Style styles[] = { { "A1", true, "", 14, "" }, { "A2", true, "", 14, "" }, { "A3", true, "", 12, "" },
                                     { "A5", true, "single", 14, "" }, { "A7", true, "", 11, "FFD9D9D9" } };
            for (const auto& st : styles)
            {
                const auto cell = sheet["styles"][juce::Identifier (st.cell)];
                ASSERT_TRUE (cell.isArray()) << s.name << " " << st.cell;
                EXPECT_EQ ((bool) cell[0], st.bold) << s.name << " " << st.cell;
                EXPECT_EQ (cell[1].toString(), st.underline) << s.name << " " << st.cell;
                EXPECT_EQ ((int) cell[2], st.size) << s.name << " " << st.cell;
                EXPECT_EQ (cell[3].toString(), st.fill) << s.name << " " << st.cell;
            }
        }
    }
}
