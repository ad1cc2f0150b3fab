// The drawing items in the drawing export, read back by an outside reader
// (python3-ezdxf): hatches and outlines, the ellipse's boundary handle, the
// line types with their arrow heads, the label's rounded box and text, and
// the image's picture definition.
#include "DrawingTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XDXFWriter.h"
#include "panels/XPictureDataText.h"
#include "support/DxfReadBack.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeDXFPage.h"

using namespace drawingtest;

namespace
{
    // The items drawn onto one page; their entities read back in drawing order.
    class DrawingExport : public DrawingTest
    {
    protected:
        // The member home is initialised before this body runs, so the path is ready. The settings
        // object is shared by the whole process, hence it is pointed into the test's own folder
        // before anything is drawn.
        DrawingExport() { XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName(); }

        // The order of the calls is the drawing order, and so the order in which the tests index
        // the entities.
        XDrawingComponent& add (int id, const juce::String& element)
        {
            items.push_back (made<XDrawingComponent> (id, element));
            return *items.back();
        }

        // Draws every item; origin gets the page's top-left corner.
        juce::Array<juce::var> drawAll (juce::Point<int>& pageOrigin)
        {
            // The page draws nothing by itself: its draw callback runs the items while the writer
            // saves the file. The origin is known only once the writer calls back, so it is stored
            // there for the caller, whose expected coordinates are all relative to it.
            FakeDXFPage page (3000, 2000);
            page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle)
            {
                pageOrigin = { x, y };
                for (auto& item : items)
                {
                    // Made anew for each item, so nothing an item does to its origin or size
                    // reaches the next one. The handle, in contrast, is the writer's own variable
                    // and is shared by all items, as handles must be unique within a drawing.
                    juce::Point<int> origin (x, y), size (3000, 2000);
                    EXPECT_TRUE (item->XsaveDXF (s, origin, size, handle));
                }
            };
            const auto drawing = home.getChildFile ("items.dxf");
            EXPECT_TRUE (XDXFWriter::XsaveDXF ({ &page }, drawing.getFullPathName()));
            const auto result = morixtest::readDxfBack (drawing);
            // A failed read is recorded and gives an empty array. The caller's size check then
            // fails, instead of the code below looking for entities in something that is not an
            // object.
            EXPECT_TRUE (result.isObject());
            if (! result.isObject())
                return {};
            EXPECT_EQ ((int) result["errors"], 0);
            return *result["entities"].getArray();
        }

        juce::File home = morixtest::testHome();
        std::vector<std::unique_ptr<XDrawingComponent>> items;
    };

    // Three different colours, so that the colour of an entity tells which one it was drawn with:
    // red for fills, blue for outlines and lines, yellow for text.
    const char* const colours = " COMP_COLOR=\"red\" BORDER_COLOR=\"blue\" TEXT_COLOR=\"yellow\"";

    // Starts with a blank and ends with the colours, so it can follow "<COMPONENT" directly and be
    // followed by more attributes.
    juce::String at (int x, int y, int width, int height)
    {
        return " X=\"" + juce::String (x) + "\" Y=\"" + juce::String (y) + "\" WIDTH=\"" + juce::String (width) + "\" HEIGHT=\""
             + juce::String (height) + "\"" + colours;
    }

    // Whether a hatch's line edges end at the point.
    bool hasPoint (const juce::var& hatch, double x, double y)
    {
        // The coordinates are compared exactly. That holds because the tests pass whole or half
        // numbers, which a double stores without rounding.
        for (const auto& p : *hatch["points"].getArray())
            if ((double) p[0] == x && (double) p[1] == y)
                return true;
        return false;
    }

    // For a hatch the four numbers are left, bottom, right and top. For a LINE they are its start
    // point and then its end point, so the second y may be the smaller one, as with the vertical
    // lines further down.
    double boxOf (const juce::var& entity, int index)
    {
        return (double) entity["box"][index];
    }
}

// Seven items give nine entities: two for the filled rectangle, one for the plain one, two and one
// for the ellipses, three for the label, and none for the web browser and the page button. The
// indexes below rely on this order.
TEST_F (DrawingExport, shapes_and_labels_draw_their_entities_in_order)
{
    add (112102, "<COMPONENT" + at (100, 50, 120, 60) + " FILL_AREA=\"TRUE\"/>");
    add (112102, "<COMPONENT" + at (100, 150, 120, 60) + "/>");
    add (112104, "<COMPONENT" + at (300, 50, 80, 40) + " FILL_AREA=\"TRUE\"/>");
    add (112104, "<COMPONENT" + at (300, 150, 80, 40) + "/>");
    add (112100, "<COMPONENT" + at (500, 50, 100, 30) + " F_SIZE=\"15\" LABEL_TEXT=\"Stage\"/>");
    add (112105, "<COMPONENT" + at (700, 50, 300, 200) + "/>");
    add (112016, "<COMPONENT" + at (700, 300, 80, 40) + "/>");

    juce::Point<int> o;
    const auto e = drawAll (o);
    // Fatal because the fixed indexes 0 to 8 follow.
    ASSERT_EQ (e.size(), 9);
    // Drawing y grows upwards while item y grows downwards, so the item's y is subtracted from the
    // page's top. The rectangle at y 50 with height 60 therefore reaches from y1 down to y1 - 60.
    const int x1 = o.x + 100, y1 = o.y - 50;

    // filled rectangle: hatch, then the outline; the plain one only its outline
    EXPECT_EQ (e[0]["type"].toString(), "HATCH");
    EXPECT_EQ ((int) e[0]["color"], 0xFF0000);
    // square corners: the edges run into them
    EXPECT_TRUE (hasPoint (e[0], x1, y1));
    EXPECT_DOUBLE_EQ (boxOf (e[0], 0), x1);
    EXPECT_DOUBLE_EQ (boxOf (e[0], 1), y1 - 60);
    EXPECT_DOUBLE_EQ (boxOf (e[0], 2), x1 + 120);
    EXPECT_DOUBLE_EQ (boxOf (e[0], 3), y1);
    EXPECT_EQ (e[1]["type"].toString(), "LWPOLYLINE");
    EXPECT_EQ ((int) e[1]["color"], 0x0000FF);
    // Four vertices and the closed flag: the outline returns to its start without repeating the
    // first corner.
    EXPECT_EQ ((int) e[1]["vertices"], 4);
    EXPECT_TRUE ((bool) e[1]["closed"]);
    EXPECT_EQ (e[2]["type"].toString(), "LWPOLYLINE");

    // filled ellipse: its hatch's boundary is the ellipse written after it
    EXPECT_EQ (e[3]["type"].toString(), "HATCH");
    EXPECT_EQ ((int) e[3]["color"], 0xFF0000);
    EXPECT_EQ ((int) e[3]["ellipses"], 1);
    EXPECT_EQ (e[4]["type"].toString(), "ELLIPSE");
    EXPECT_EQ ((int) e[4]["color"], 0x0000FF);
    ASSERT_EQ (e[3]["sources"].size(), 1);
    EXPECT_EQ (e[3]["sources"][0].toString(), e[4]["handle"].toString());
    // The ellipse comes later in the file but has the lower handle: the hatch has to name its
    // boundary before that boundary is written, so the number must be settled beforehand. Handles
    // are hexadecimal text and are compared as numbers, because as text "9F" would sort after
    // "A00".
    EXPECT_LT (e[4]["handle"].toString().getHexValue32(), e[3]["handle"].toString().getHexValue32());
    // The centre lies half the size in from the top-left corner: 300 + 80 / 2 to the right and 50
    // + 40 / 2 down.
    EXPECT_DOUBLE_EQ ((double) e[4]["center"][0], o.x + 300 + 40);
    EXPECT_DOUBLE_EQ ((double) e[4]["center"][1], o.y - 50 - 20);
    EXPECT_EQ (e[5]["type"].toString(), "ELLIPSE");

    // label: rounded hatch and outline of radius 4, then its centred text at half the font size
    EXPECT_EQ (e[6]["type"].toString(), "HATCH");
    EXPECT_EQ ((int) e[6]["color"], 0xFF0000);
    // corners of radius 4: the edges stop 4 short of them
    const int x3 = o.x + 500, y3 = o.y - 50;
    EXPECT_FALSE (hasPoint (e[6], x3, y3));
    // Either edge at the corner will do, so the check does not depend on which one the reader
    // lists as ending there.
    EXPECT_TRUE (hasPoint (e[6], x3 + 4, y3) || hasPoint (e[6], x3, y3 - 4));
    EXPECT_DOUBLE_EQ (boxOf (e[6], 2) - boxOf (e[6], 0), 100.0);
    EXPECT_EQ (e[7]["type"].toString(), "LWPOLYLINE");
    // Each rounded corner takes two vertices, one where its arc starts and one where it ends, so
    // four corners give 8.
    EXPECT_EQ ((int) e[7]["vertices"], 8);
    EXPECT_EQ (e[8]["type"].toString(), "MTEXT");
    EXPECT_EQ (e[8]["text"].toString(), "Stage");
    // In DXF, attachment point 5 of an MTEXT is middle centre.
    EXPECT_EQ ((int) e[8]["attachment"], 5);
    // Half of the font size 15 in whole numbers: 7, not 7.5.
    EXPECT_DOUBLE_EQ ((double) e[8]["height"], 7.0);
    EXPECT_EQ ((int) e[8]["color"], 0xFFFF00);
    // the web browser and the page button draw nothing
}

// Draws one item for each type from 0 to 17, 40 apart vertically so that the 20 high boxes do not
// overlap. Types 1 to 16 fall into four groups of four directions; 0 and 17 lie just outside that
// range.
TEST_F (DrawingExport, every_line_type_draws_its_geometry_and_arrow_heads)
{
    const int x = 100, width = 60, height = 20, thickness = 3;
    for (int type = 0; type <= 17; ++type)
        add (112103, "<COMPONENT" + at (x, 40 * type, width, height) + " LINE_TYPE=\"" + juce::String (type) + "\" LINE_THICKNESS=\""
                         + juce::String (thickness) + "\"/>");

    juce::Point<int> o;
    const auto e = drawAll (o);
    // Running index into the entities, needed because a type gives one, two or three of them: 18
    // lines and 4 heads in all. From here on the name hides the at() helper, so the items have to
    // be added above this line.
    int at = 0;
    for (int type = 0; type <= 17; ++type)
    {
        SCOPED_TRACE (type);
        const int bx = o.x + x, by = o.y - 40 * type;
        // Height of the horizontal lines: half the item's height below its top, so 10 below for a
        // height of 20.
        const int mid = o.y - height / 2 - 40 * type;
        const bool left = type == 2 || type == 4, right = type == 3 || type == 4;
        // Fixes the order within one item: left head, right head, then the line. Type 4 has both
        // heads and so takes three entities.
        for (bool pointsLeft : { true, false })
        {
            if ((pointsLeft && ! left) || (! pointsLeft && ! right))
                continue;
            // Fatal, so that a missing entity ends the test before the index runs past the array.
            ASSERT_LT (at, e.size());
            const auto& head = e[at++];
            EXPECT_EQ (head["type"].toString(), "HATCH");
            EXPECT_EQ ((int) head["color"], 0x0000FF);
            EXPECT_EQ ((int) head["lines"], 3);
            EXPECT_DOUBLE_EQ (boxOf (head, 2) - boxOf (head, 0), 15.0);
            // The head grows with the line: thickness 3 gives a height of 13, while its length is
            // 15 here.
            EXPECT_DOUBLE_EQ (boxOf (head, 3) - boxOf (head, 1), thickness + 10.0);
            // the tip lies on the line at its end: type 2's at the left end, type 3's at the right
            const double end = pointsLeft ? bx : bx + width;
            EXPECT_DOUBLE_EQ (pointsLeft ? boxOf (head, 0) : boxOf (head, 2), end);
            // The tip is half way up the head. With a height of 13 that is a half number, which is
            // why the middle comes from the box and not from mid.
            EXPECT_TRUE (hasPoint (head, end, (boxOf (head, 1) + boxOf (head, 3)) / 2)) << (pointsLeft ? "left" : "right");
            // No edge may end at the lower corner on the tip's side. This tells a head that points
            // outwards from one turned round, whose flat side would lie at the line's end while
            // its box stayed the same.
            EXPECT_FALSE (hasPoint (head, end, boxOf (head, 1))) << (pointsLeft ? "left" : "right");
            // The line's height has to lie within the head, not exactly at its centre.
            EXPECT_LE (boxOf (head, 1), mid);
            EXPECT_GE (boxOf (head, 3), mid);
        }
        ASSERT_LT (at, e.size());
        const auto& line = e[at++];
        EXPECT_EQ (line["type"].toString(), "LINE");
        EXPECT_EQ ((int) line["color"], 0x0000FF);
        // Starts as four zeros, and types 0 and 17 match no branch below. Their LINE is thus
        // expected from 0,0 to 0,0 in drawing coordinates, not at the item's place.
        std::array<double, 4> expected {};
        // The groups in turn: horizontal through the middle, vertical through the middle, rising
        // from bottom left to top right, and falling from top left to bottom right. For type 5 and
        // width 60 both ends have x = bx + 30.
        if (type >= 1 && type <= 4)
            expected = { (double) bx, (double) mid, (double) bx + width, (double) mid };
        else if (type >= 5 && type <= 8)
            expected = { (double) bx + width / 2, (double) by, (double) bx + width / 2, (double) by - height };
        else if (type >= 9 && type <= 12)
            expected = { (double) bx, (double) by - height, (double) bx + width, (double) by };
        else if (type >= 13 && type <= 16)
            expected = { (double) bx, (double) by, (double) bx + width, (double) by - height };
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ (boxOf (line, i), expected[(size_t) i]) << i;
    }
}

// Gives two items the same 40 by 20 picture under different names and box widths, one with a
// backslash path and one with a slash path, to show that both are cut down to the base name.
TEST_F (DrawingExport, an_image_refers_to_a_picture_file_named_after_its_base_name)
{
    juce::Image picture (juce::Image::RGB, 40, 20, true);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png));
    const auto data = XPictureDataText::XencodePicture (png.getMemoryBlock());

    add (112101, "<COMPONENT" + at (100, 50, 80, 40) + " IMAGE=\"C:\\pics\\stage.plan.png\" IMAGE_DATA=\"" + data + "\"/>");
    add (112101, "<COMPONENT" + at (300, 50, 20, 40) + " IMAGE=\"/home/u/logo.jpg\" IMAGE_DATA=\"" + data + "\"/>");

    juce::Point<int> o;
    const auto e = drawAll (o);
    // Fatal because entities 0 and 1 are used below. Further entities are allowed.
    ASSERT_GE (e.size(), 2);
    EXPECT_EQ (e[0]["type"].toString(), "IMAGE");
    // Only the end of the name is compared, so a folder in front of it is accepted. The inner dot
    // survives: stage.plan.png loses neither part.
    EXPECT_TRUE (e[0]["file"].toString().endsWith ("stage.plan.png")) << e[0]["file"].toString();
    EXPECT_FALSE (e[0]["file"].toString().contains ("pics"));
    EXPECT_EQ ((int) e[0]["pixels"][0], 40);
    // inside the item's 80 wide box (the writer places the picture in it)
    EXPECT_GE ((double) e[0]["x"], o.x + 100);
    // The furthest left edge that still keeps a 40 wide picture inside the 80 wide box: 100 + 80 -
    // 40 = 140.
    EXPECT_LE ((double) e[0]["x"], o.x + 100 + 80 - 40);
    EXPECT_EQ (e[1]["type"].toString(), "IMAGE");
    // The item's name ends in .jpg, but the exported picture is expected under the .png ending.
    EXPECT_TRUE (e[1]["file"].toString().endsWith ("logo.png")) << e[1]["file"].toString();
    EXPECT_FALSE (e[1]["file"].toString().contains ("home"));
    // fitted into the 20 wide box
    EXPECT_DOUBLE_EQ ((double) e[1]["scale"], 0.5);
    // The picture is really written, into a folder next to the drawing named after it: items.dxf
    // gives items_images.
    EXPECT_TRUE (home.getChildFile ("items_images").getChildFile ("logo.png").existsAsFile());
}
