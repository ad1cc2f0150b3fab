/*
 * Checks a document's own attributes, its property rows, its canvas size and its drawing output.
 * The fixture builds a new document for each test, and the add helper places children in it, which
 * is what drives the canvas size. The drawing is tested twice: once through a real file that is
 * read back and counted by entity type, and once by calling the page directly and watching the
 * arguments it changes.
 */
#include "ProjectTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XDXFWriter.h"
#include "records/XPropertyList.h"
#include "support/DxfReadBack.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace projecttest;

namespace
{
    class DocumentTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            document = make<TestDocument> (130022);
            ASSERT_NE (document, nullptr);
        }

        // The bounds are set before the child is added, so the document sees the final rectangle
        // when it works out its canvas.
        FakeNamedComponent* add (int x, int y, int w, int h)
        {
            auto* c = newChild (document.get());
            c->XsetBounds (x, y, w, h);
            document->XaddChild (c);
            return c;
        }

        LogCapture log { 1 };
        Registrations registrations;
        std::unique_ptr<TestDocument> document;
    };
}

TEST_F (DocumentTest, texts_are_escaped_and_left_out_when_empty)
{
    // With name and colours empty, their attributes vanish altogether instead of being written as
    // empty strings.
    document->XsetName ({});
    document->XsetColours ({}, {}, {});
    EXPECT_EQ (written ([&] (auto& o) { return document->XwriteXMLAttributes (o, 0, false); }),
               " DEF_ID=\"130022\" WIDTH=\"10\" HEIGHT=\"10\" CONTAINER_WIDTH=\"3000\" CONTAINER_HEIGHT=\"2000\"");
    document->XsetDocumentNumber ("N\"1");
    document->XsetDocumentDate ("a&b");
    EXPECT_TRUE (written ([&] (auto& o) { return document->XwriteXMLAttributes (o, 0, false); })
                     .endsWith (" DOC_NUMBER=\"N&quot;1\" DOC_DATE=\"a&amp;b\""));

    // Loading replaces all the texts: a title missing from the element clears the old one.
    auto e = element ("<DOCUMENT DOC_NUMBER=\"7\"/>");
    document->XsetDocumentTitle ("old");
    ASSERT_TRUE (document->XloadXMLAttribute (*e));
    EXPECT_EQ (document->XgetDocumentTitle(), "");
    EXPECT_EQ (document->XgetDocumentNumber(), "7");
}

TEST_F (DocumentTest, property_rows_and_edits)
{
    XPropertyList rows;
    document->XsetDocumentTitle ("Title");
    ASSERT_TRUE (document->XgetPropertyList (rows, false, true));
    for (int id : { 0, 1, 3, 4, 5, 6, 7, 8, 9, 22 })
        EXPECT_FALSE (rows.XisPresent (id)) << id;
    EXPECT_TRUE (rows.XisPresent (2));
    for (int id : { 156, 157, 158 })
    {
        ASSERT_TRUE (rows.XisPresent (id));
        // The rows are read-only in the list, yet XsetPropertyValue further down still accepts the
        // same ids 157 and 158.
        EXPECT_TRUE (rows.XgetRow (id)->XisReadOnly());
    }
    EXPECT_EQ (rows.XgetRow (156)->XgetValue().toString(), "Title");

    document->XsetDocumentNumber ("12");
    document->XsetModified (false);
    // The number already is 12, so this shows that an edit through the property marks the document
    // modified even when the value stays the same. Id 159 is not a property here and is refused.
    EXPECT_TRUE (document->XsetPropertyValue (157, juce::String ("12")));
    EXPECT_TRUE (document->XisModified());
    EXPECT_TRUE (document->XsetPropertyValue (158, juce::String ("today")));
    EXPECT_EQ (document->XgetDocumentDate(), "today");
    EXPECT_FALSE (document->XsetPropertyValue (159, juce::String ("x")));
}

TEST_F (DocumentTest, canvas_follows_the_children_within_the_minimum)
{
    add (10, 10, 50, 50);
    EXPECT_EQ (document->XgetContainerWidth(), 700);
    EXPECT_EQ (document->XgetContainerHeight(), 700);
    auto* outer = add (900, 800, 100, 100);
    // The right edge 900 + 100 = 1000 gives 1300 and the bottom edge 800 + 100 = 900 gives 1100, a
    // margin of 300 and 200. The first child's 60 plus margin stays below the minimum of 700.
    EXPECT_EQ (document->XgetContainerWidth(), 1300);
    EXPECT_EQ (document->XgetContainerHeight(), 1100);
    document->XremoveChild (outer);
    EXPECT_EQ (document->XgetContainerWidth(), 700);
    EXPECT_EQ (document->XgetContainerHeight(), 700);

    document->XsetMinimumCanvasSize (900, 500);
    EXPECT_EQ (document->XgetContainerWidth(), 900);
    EXPECT_EQ (document->XgetContainerHeight(), 700);
    document->XsetMinimumCanvasSize (100, 100);
    // A smaller request does not lower the minimum: 500 left the height at 700, and 100 leaves the
    // width at 900.
    EXPECT_EQ (document->XgetMinimumWidth(), 900);
    EXPECT_EQ (document->XgetMinimumHeight(), 700);
    EXPECT_EQ (document->XgetPageWidth(), 900);
}

TEST_F (DocumentTest, drawn_page_with_frame_title_block_and_children_reads_back)
{
    const auto home = morixtest::testHome();
    XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();
    document->setSheet (true);
    auto* box = add (100, 100, 200, 80);
    box->XsetName ("Amp 1");
    auto second = make<TestDocument> (130022);
    second->setSheet (true);
    second->XaddChild (newChild (second.get(), "Mixer"));

    juce::Array<XDXFPage*> pages { document.get(), second.get() };
    const auto drawing = home.getChildFile ("doc.dxf");
    ASSERT_TRUE (XDXFWriter::XsaveDXF (pages, drawing.getFullPathName()));

    const auto result = morixtest::readDxfBack (drawing);
    ASSERT_TRUE (result.isObject());
    EXPECT_EQ ((int) result["errors"], 0);
    int polylines = 0, hatches = 0;
    juce::Array<int> lineYs;                         // start heights of the lines
    std::vector<std::pair<juce::String, int>> texts; // text and height, in drawing order
    for (const auto& e : *result["entities"].getArray())
    {
        const auto type = e["type"].toString();
        polylines += type == "LWPOLYLINE" ? 1 : 0;
        hatches += type == "HATCH" ? 1 : 0;
        if (type == "LINE")
            lineYs.add (juce::roundToInt ((double) e["box"][1]));
        if (type == "MTEXT")
            texts.emplace_back (e["text"].toString(), juce::roundToInt ((double) e["y"]));
    }
    // per page: frame and title block, and each child's outline
    EXPECT_EQ (polylines, 2 * 2 + 2);
    // Two filled areas on each of the two pages; the children add none. The eight lines below are
    // four per page.
    EXPECT_EQ (hatches, 2 * 2);
    ASSERT_EQ (lineYs.size(), 8);

    for (auto expected : { "Title :", "Number :", "Author :", "Date :", "Amp 1", "Mixer" })
        EXPECT_TRUE (std::any_of (texts.begin(), texts.end(), [&] (const auto& t) { return t.first == expected; })) << expected;

    // the title block lines and labels of the first page sit 80, 60, 40 and 20 above its bottom
    int titleY = 0, dateY = 0;
    // Texts come in drawing order and only the first match is kept, so both heights belong to the
    // first page. Zero serves as the mark for not found yet.
    for (const auto& [text, y] : texts)
    {
        if (text == "Title :" && titleY == 0) titleY = y;
        if (text == "Date :" && dateY == 0) dateY = y;
    }
    // The title label sits at 80 and the date label at 20, hence 60 apart wherever the page itself
    // lies.
    EXPECT_EQ (titleY - dateY, 60);
    EXPECT_TRUE (lineYs.contains (titleY) || lineYs.contains (titleY - 10) || lineYs.contains (titleY + 10)) << titleY;
}

TEST_F (DocumentTest, drawing_moves_the_origin_up_by_the_height)
{
    document->setSheet (true);
    juce::MemoryOutputStream out;
    int x = 40, y = 0, w = document->XgetPageWidth(), h = document->XgetPageHeight(), handle = 1000;
    // Position and handle are passed by reference and changed by the call: y ends at 0 plus the
    // canvas height, x stays, and the handle goes up by one for each entity written.
    ASSERT_TRUE (document->XsaveDXF (out, x, y, w, h, handle));
    EXPECT_EQ (y, document->XgetContainerHeight());
    EXPECT_EQ (x, 40);
    // frame, title block, four lines and four labels
    EXPECT_EQ (handle, 1000 + 10);
}
