/*
 * Compares the exact characters that the static writers of XDXFWriter put on a stream with
 * hand-written DXF text. written() runs a writer on a fresh memory stream, and lines() builds the
 * expected alternation of group codes and values. The entity tests pass a handle counter by
 * reference, so they see both the printed handle and the one left for the next entity. Solid fills
 * share a long fixed beginning and end, held in hatchHead() and hatchTail(), so their tests spell
 * out the boundary edges alone. In the expected coordinates y grows upwards, and a box given at y
 * reaches down to y minus its height.
 */
#include "core/export/XDXFWriter.h"
#include "core/app/XResources.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <clocale>
#include <functional>

namespace
{
    using W = XDXFWriter;

    // The lines as the writers put them: each one after a line feed.
    std::string lines (std::initializer_list<const char*> values)
    {
        // Because the line feed leads and none trails, two results can be joined with + and still
        // read as one run of lines: "0" and "LINE" give "\n0\nLINE".
        std::string s;
        for (auto* v : values)
            (s += '\n') += v;
        return s;
    }

    std::string text (const juce::MemoryOutputStream& out)
    {
        // The length is passed along because the stream's buffer is not used as a zero-terminated
        // string here.
        return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
    }

    std::string written (const std::function<void (juce::OutputStream&)>& write)
    {
        // The stream is new for each call, so the text starts with the writer's own first line
        // feed. Whatever the callback captured by reference, such as a handle counter, carries on
        // between calls.
        juce::MemoryOutputStream out;
        write (out);
        return text (out);
    }

    juce::MemoryBlock pngOf (int w, int h)
    {
        // The last argument clears the pixels, leaving a fully transparent picture. The tests use
        // such pictures for their width, height and encoded bytes, not for what they show.
        juce::Image picture (juce::Image::ARGB, w, h, true);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (picture, out);
        return out.getMemoryBlock();
    }

    // The groups that close every solid fill: style, pattern type, seed point,
    // no gradient.
    std::string hatchTail (const char* style, const char* pixelSizeFlag)
    {
        // style goes to group 75 and pixelSizeFlag to group 452. Fills without an outline use "0"
        // and "1", while the elliptic fill that names its outline uses "1" and "0".
        return lines ({ "75", style, "76", "1", "98", "1", "10", "0.0", "20", "0.0", "450", "0", "451", "0",
                        "460", "0.0", "461", "0.0", "452", pixelSizeFlag, "462", "1.0", "453", "2",
                        "463", "0.0", "463", "1.0", "470", "LINEAR" });
    }

    std::string hatchHead (const char* handle, const char* edges)
    {
        // edges goes to group 93 and has to match the number of boundary edges that follow: "3"
        // for a triangle, "8" for a rounded rectangle with four arcs and four sides. The extrusion
        // direction 0, 0, 1 keeps the fill in the drawing plane.
        return lines ({ "0", "HATCH", "5", handle, "100", "AcDbEntity", "100", "AcDbHatch",
                        "10", "0.0", "20", "0.0", "30", "0.0", "210", "0.0", "220", "0.0", "230", "1.0",
                        "2", "SOLID", "70", "1", "71", "1", "91", "1", "92", "1", "93", edges });
    }

    // Switches the locale of the whole process for one scope and puts the former one back at its
    // end, also when a failed ASSERT leaves the test early. Without that, later tests would run
    // with a decimal comma. A locale that is not installed leaves ok false and the current locale
    // unchanged.
    class ScopedLocale
    {
    public:
        // setlocale with a null name only asks for the current locale. The question is put in the
        // initialiser, so it is answered before the body changes the setting.
        explicit ScopedLocale (const char* name) : saved (std::setlocale (LC_ALL, nullptr))
        {
            ok = std::setlocale (LC_ALL, name) != nullptr;
        }
        ~ScopedLocale() { std::setlocale (LC_ALL, saved.c_str()); }
        bool ok = false;

    private:
        // Holds a copy and not the returned pointer, since a later setlocale call may overwrite
        // the text it points to.
        std::string saved;
    };
}

// Fixes how single values are printed. Reals keep six significant digits, so 1234.567 becomes
// 1234.57 and 1234567 turns to exponent form. Integers are signed: 0xFF6060FF is 10460929 below 2
// to the power of 32 and prints as -10460929. Escaped text turns even plain letters and spaces
// into \U+ with four hex digits, and an empty text still yields its line feed, which keeps codes
// and values in pairs.
TEST (XDXFValueWriters, each_value_is_one_line_after_a_line_feed)
{
    struct Case { std::function<void (juce::OutputStream&)> write; std::string expected; };
    const Case cases[] = {
        { [] (auto& s) { W::XwriteDXFString (s, "SECTION"); }, "\nSECTION" },
        { [] (auto& s) { W::XwriteDXFString (s, juce::String ("0.0")); }, "\n0.0" },
        { [] (auto& s) { W::XwriteDXFInteger (s, 1000); }, "\n1000" },
        { [] (auto& s) { W::XwriteDXFInteger (s, 0); }, "\n0" },
        { [] (auto& s) { W::XwriteDXFInteger (s, (int) 0xFF6060FF); }, "\n-10460929" },
        { [] (auto& s) { W::XwriteDXFReal (s, 2.0f); }, "\n2" },
        { [] (auto& s) { W::XwriteDXFReal (s, 0.5f); }, "\n0.5" },
        { [] (auto& s) { W::XwriteDXFReal (s, 1234.567f); }, "\n1234.57" },
        { [] (auto& s) { W::XwriteDXFReal (s, 1234567.0f); }, "\n1.23457e+06" },
        { [] (auto& s) { W::XwriteDXFReal (s, -16.5f); }, "\n-16.5" },
        { [] (auto& s) { W::XwriteDXFReal (s, 0.0f); }, "\n0" },
        { [] (auto& s) { W::XwriteDXFEscapedText (s, "AB"); }, "\n\\U+0041\\U+0042" },
        { [] (auto& s) { W::XwriteDXFEscapedText (s, "a 1"); }, "\n\\U+0061\\U+0020\\U+0031" },
        { [] (auto& s) { W::XwriteDXFEscapedText (s, juce::String (juce::CharPointer_UTF8 ("\xc3\x84\xe2\x82\xac"))); },
          "\n\\U+00C4\\U+20AC" },
        // beyond 16 bits only the low 16 bits are kept
        { [] (auto& s) { W::XwriteDXFEscapedText (s, juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x98\x80"))); },
          "\n\\U+F600" },
        { [] (auto& s) { W::XwriteDXFEscapedText (s, {}); }, "\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (written (c.write), c.expected);
}

// A decimal comma or a thousands separator would make the drawing unreadable, so the same numbers
// are written while the C locale is German.
TEST (XDXFValueWriters, numbers_ignore_the_process_locale)
{
    ScopedLocale german ("de_DE.UTF-8");
    ASSERT_TRUE (german.ok) << "the de_DE.UTF-8 locale is needed (scripts/install-deps.sh makes it)";
    // Proves that the locale took effect. If printf still gave 0.5 here, the expectations below
    // would pass without testing anything.
    char probe[16];
    std::snprintf (probe, sizeof (probe), "%g", 0.5);
    ASSERT_STREQ (probe, "0,5") << "the locale should really be German";

    EXPECT_EQ (written ([] (auto& s) { W::XwriteDXFReal (s, 0.5f); }), "\n0.5");
    EXPECT_EQ (written ([] (auto& s) { W::XwriteDXFReal (s, 1234567.0f); }), "\n1.23457e+06");
    EXPECT_EQ (written ([] (auto& s) { W::XwriteDXFInteger (s, 1234567); }), "\n1234567");
    // An ellipse is added because its axis ratio is computed: 20 / 40 has to come out as 0.5
    // inside a complete entity too.
    int handle = 1;
    EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFEllipse (s, handle, 40, 20, W::kNoColour, 0, 100); }),
               lines ({ "0", "ELLIPSE", "5", "1", "100", "AcDbEntity", "100", "AcDbEllipse", "10", "20", "20", "90",
                        "11", "20", "21", "0.0", "40", "0.5", "41", "0", "42", "6.283185307179586" }));
}

// A line is its two end points in groups 10/20 and 11/21. Its handle is printed in decimal, and
// the counter then moves on by one.
TEST (XDXFEntityWriters, line)
{
    int handle = 1000;
    EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFLine (s, handle, 10, -20, 300, 40, W::kNoColour); }),
               lines ({ "0", "LINE", "5", "1000", "100", "AcDbEntity", "100", "AcDbLine",
                        "10", "10", "20", "-20", "11", "300", "21", "40" }));
    EXPECT_EQ (handle, 1001);
}

// Group 90 holds the number of points, and the 10/20 pairs follow in list order. Group 70 is
// absent, so the line stays open, unlike the rectangles below. The colour 0x00FF0000 appears as
// decimal 16711680 between the two subclass markers.
TEST (XDXFEntityWriters, open_polyline_has_count_and_points_and_no_flags)
{
    int handle = 1005;
    juce::Array<juce::Point<int>> points;
    points.add (juce::Point<int> (1, 2), juce::Point<int> (30, 2), juce::Point<int> (30, -40));
    EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFPolyline (s, handle, points, 0x00FF0000); }),
               lines ({ "0", "LWPOLYLINE", "5", "1005", "100", "AcDbEntity", "420", "16711680", "100", "AcDbPolyline",
                        "90", "3", "10", "1", "20", "2", "10", "30", "20", "2", "10", "30", "20", "-40" }));
}

// The corners run clockwise from the top left. With x 10, y 100, width 40 and height 20 they are
// (10, 100), (50, 100), (50, 80) and (10, 80). Flag 70 with value 1 closes the outline, so the
// first corner is not repeated.
TEST (XDXFEntityWriters, rectangle_polyline_without_radius)
{
    int handle = 1000;
    EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFLWPolyline (s, handle, 10, 100, 40, 20, 0, W::kNoColour); }),
               lines ({ "0", "LWPOLYLINE", "5", "1000", "100", "AcDbEntity", "100", "AcDbPolyline",
                        "90", "4", "70", "1", "43", "0.0",
                        "10", "10", "20", "100", "10", "50", "20", "100", "10", "50", "20", "80", "10", "10", "20", "80" }));
}

// Each corner is cut into two vertices, one radius away from it on either side, which makes eight.
// With radius 5 the top left corner (10, 100) becomes (10, 95) and (15, 100). Group 42 after a
// vertex bends the segment that starts there, so it may follow only the first vertex of each pair;
// after the second it would bend a straight side.
TEST (XDXFEntityWriters, rectangle_polyline_with_radius_bulges_after_every_other_vertex)
{
    int handle = 1000;
    // A bulge is the tangent of a quarter of the arc's angle. For a 90 degree corner that is tan
    // (22.5 degrees), and the minus sign makes the arc run clockwise, as the vertices do.
    const char* bulge = "-0.4142135623730951";
    EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFLWPolyline (s, handle, 10, 100, 40, 20, 5, W::kNoColour); }),
               lines ({ "0", "LWPOLYLINE", "5", "1000", "100", "AcDbEntity", "100", "AcDbPolyline",
                        "90", "8", "70", "1", "43", "0.0",
                        "10", "10", "20", "95", "42", bulge,
                        "10", "15", "20", "100",
                        "10", "45", "20", "100", "42", bulge,
                        "10", "50", "20", "95",
                        "10", "50", "20", "85", "42", bulge,
                        "10", "45", "20", "80",
                        "10", "15", "20", "80", "42", bulge,
                        "10", "10", "20", "85" }));
}

// Groups 10/20 hold the centre, 11/21 the half axis measured from the centre, and 40 the shorter
// side divided by the longer. DXF allows no ratio above 1, hence the change of axis. For 7 by 3 at
// (0, 100) the centre is (3.5, 98.5), the axis 3.5 and the ratio 3 / 7. Equal sides take the
// vertical axis.
TEST (XDXFEntityWriters, ellipse_takes_the_longer_side_as_major_axis)
{
    struct Case { int w, h; std::string geometry; };
    const Case cases[] = {
        { 40, 20, lines ({ "10", "20", "20", "90", "11", "20", "21", "0.0", "40", "0.5" }) },
        { 20, 40, lines ({ "10", "10", "20", "80", "11", "0.0", "21", "20", "40", "0.5" }) },
        { 30, 30, lines ({ "10", "15", "20", "85", "11", "0.0", "21", "15", "40", "1" }) },
        { 7, 3, lines ({ "10", "3.5", "20", "98.5", "11", "3.5", "21", "0.0", "40", "0.428571" }) },
    };
    for (const auto& c : cases)
    {
        int handle = 1000;
        EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFEllipse (s, handle, c.w, c.h, W::kNoColour, 0, 100); }),
                   lines ({ "0", "ELLIPSE", "5", "1000", "100", "AcDbEntity", "100", "AcDbEllipse" })
                       + c.geometry + lines ({ "41", "0", "42", "6.283185307179586" }))
            << c.w << "x" << c.h;
    }
}

// With both sides zero the ratio would be 0 / 0 and print as nan. The three calls without a size
// write nothing but still use handles 1000 to 1002, so the line that follows gets 1003 and the
// counter ends at 1004.
TEST (XDXFEntityWriters, ellipse_of_no_size_is_left_out_but_uses_its_handle)
{
    int handle = 1000;
    const auto out = written ([&] (auto& s) {
        W::XwriteDXFEllipse (s, handle, 0, 0, W::kNoColour, 5, 5);
        W::XwriteDXFEllipseHatch (s, handle, 999, 0, 0, W::kNoColour, 5, 5);
        W::XwriteDXFEllipse (s, handle, -4, 0, W::kNoColour, 5, 5);
        W::XwriteDXFLine (s, handle, 0, 0, 1, 1, W::kNoColour);
    });
    EXPECT_EQ (handle, 1004);
    EXPECT_EQ (out, lines ({ "0", "LINE", "5", "1003", "100", "AcDbEntity", "100", "AcDbLine",
                             "10", "0", "20", "0", "11", "1", "21", "1" }));
    EXPECT_EQ (out.find ("nan"), std::string::npos);
    EXPECT_EQ (out.find ("inf"), std::string::npos);
}

// The insertion point depends on the attachment: 4 is the left edge, 5 the middle and 6 the right
// edge, with y halfway down the box in each case. A box 7 wide and 20 high at (100, 50) with
// attachment 5 gives x = 100 + 7 / 2 = 103 and y = 50 - 20 / 2 = 40.
TEST (XDXFEntityWriters, text_is_placed_by_attachment_and_fully_escaped)
{
    int handle = 1000;
    EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFMText (s, handle, "Hi", 7, 20, 2.5f, 5, W::kNoColour, 100, 50); }),
               lines ({ "0", "MTEXT", "5", "1000", "100", "AcDbEntity", "100", "AcDbMText",
                        "10", "103", "20", "40", "40", "2.5", "41", "7", "71", "5", "72", "1",
                        "1", "\\U+0048\\U+0069", "73", "1", "44", "1.0" }));

    // Negative sizes are covered because halving them shows the rounding: -7 / 2 is -3, so x is 97
    // and not 96, and a height of -7 moves y up to 53.
    struct Case { int attachment, boxWidth, boxHeight; const char* x; const char* y; };
    const Case cases[] = {
        { 4, 7, 20, "100", "40" },
        { 5, 7, 20, "103", "40" },
        { 6, 7, 20, "107", "40" },
        { 5, -7, 7, "97", "47" },   // integer division rounds towards zero
        { 4, 7, -7, "100", "53" },
    };
    for (const auto& c : cases)
    {
        const auto out = written ([&] (auto& s) {
            W::XwriteDXFMText (s, handle, "x", c.boxWidth, c.boxHeight, 12.0f, c.attachment, W::kNoColour, 100, 50);
        });
        EXPECT_NE (out.find (lines ({ "100", "AcDbMText", "10", c.x, "20", c.y, "40", "12" })), std::string::npos)
            << "attachment " << c.attachment << " box " << c.boxWidth << "x" << c.boxHeight;
    }
}

// The box is 100 wide with its top left at (10, 300). A picture 200 wide is scaled by 0.5 and
// becomes 20 high, so its lower left corner is (10, 280). One 50 wide is not enlarged but centred:
// x = 10 + (100 - 50) / 2 = 35. A picture that cannot be read counts as 0 by 0, which puts it at x
// = 10 + 50 with scale 1 and avoids a division by zero.
TEST (XDXFEntityWriters, picture_is_shrunk_to_the_box_and_hangs_from_its_top)
{
    const auto wide = pngOf (200, 40);
    const auto narrow = pngOf (50, 40);
    const juce::MemoryBlock garbage ("not a picture", 13);

    struct Case { const juce::MemoryBlock* data; std::string expected; };
    const Case cases[] = {
        { &wide, lines ({ "10", "10", "20", "280", "11", "0.5", "21", "0.0", "31", "0.0",
                          "12", "0.0", "22", "0.5", "32", "0.0", "13", "200", "23", "40",
                          "340", "77", "71", "1", "14", "0", "24", "0", "14", "200", "24", "40" }) },
        { &narrow, lines ({ "10", "35", "20", "260", "11", "1", "21", "0.0", "31", "0.0",
                            "12", "0.0", "22", "1", "32", "0.0", "13", "50", "23", "40",
                            "340", "77", "71", "1", "14", "0", "24", "0", "14", "50", "24", "40" }) },
        { &garbage, lines ({ "10", "60", "20", "300", "11", "1", "21", "0.0", "31", "0.0",
                             "12", "0.0", "22", "1", "32", "0.0", "13", "0", "23", "0",
                             "340", "77", "71", "1", "14", "0", "24", "0", "14", "0", "24", "0" }) },
        // no data and no resource of that name
        { nullptr, lines ({ "10", "60", "20", "300", "11", "1", "21", "0.0", "31", "0.0",
                            "12", "0.0", "22", "1", "32", "0.0", "13", "0", "23", "0",
                            "340", "77", "71", "1", "14", "0", "24", "0", "14", "0", "24", "0" }) },
    };
    for (const auto& c : cases)
    {
        // The record carries the handle of the picture's definition, which group 340 repeats. The
        // entity's own handle comes from the counter, and the two must not be mixed up.
        XDXFImage image;
        image.name = "no_such_picture_png";
        image.handle = 77;
        image.data = c.data;
        int handle = 1000;
        EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFImage (s, handle, 100, image, 10, 300); }),
                   lines ({ "0", "IMAGE", "5", "1000", "100", "AcDbEntity", "100", "AcDbRasterImage" }) + c.expected);
        EXPECT_EQ (handle, 1001);
    }
}

// With image.data left unset the bytes are looked up by name. The picture is 400 by 100 in a box
// of 100, so the scale is 0.25 and the lower edge lies at 0 - 100 * 0.25 = -25.
TEST (XDXFEntityWriters, picture_without_data_comes_from_the_named_resource)
{
    const auto png = pngOf (400, 100);
    // The override lends out the bytes of png without copying them, so png has to stay unchanged
    // while the picture is written.
    XResources::XsetOverride ([&] (const juce::String& name, int& size) -> const char* {
        if (name != "device_picture_png")
            return nullptr;
        size = (int) png.getSize();
        return static_cast<const char*> (png.getData());
    });
    XDXFImage image;
    image.name = "device_picture_png";
    image.handle = 5;
    int handle = 1000;
    const auto out = written ([&] (auto& s) { W::XwriteDXFImage (s, handle, 100, image, 0, 0); });
    EXPECT_NE (out.find (lines ({ "10", "0", "20", "-25", "11", "0.25" })), std::string::npos) << out;
    EXPECT_NE (out.find (lines ({ "13", "400", "23", "100" })), std::string::npos) << out;
}

// The tip lies halfway down the side it points to: for y 20 and height 7 that is 20 - 3.5 = 16.5,
// which needs real numbers and not integer halves. Each edge starts where the one before it ended,
// and the third returns to the start, so the boundary is closed.
TEST (XDXFEntityWriters, triangle_fill_points_left_or_right)
{
    const auto edge = [] (const char* x1, const char* y1, const char* x2, const char* y2) {
        return lines ({ "72", "1", "10", x1, "20", y1, "11", x2, "21", y2 });
    };
    struct Case { bool left; std::string edges; };
    const Case cases[] = {
        { true, edge ("0", "16.5", "10", "13") + edge ("10", "13", "10", "20") + edge ("10", "20", "0", "16.5") },
        { false, edge ("0", "20", "10", "16.5") + edge ("10", "16.5", "0", "13") + edge ("0", "13", "0", "20") },
    };
    for (const auto& c : cases)
    {
        int handle = 1000;
        EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFHatch (s, handle, 10, 7, c.left, W::kNoColour, 0, 20); }),
                   hatchHead ("1000", "3") + c.edges + lines ({ "97", "0" }) + hatchTail ("0", "1"))
            << (c.left ? "left" : "right");
    }
}

// One full ellipse edge makes up the boundary, with the same centre, axis and ratio as the outline
// entity. Its angles are in degrees, 0 to 360, where the ELLIPSE entity uses radians. Group 97
// counts the source objects and 330 names the outline's handle, so the caller has to pass the
// handle that the outline was written with.
TEST (XDXFEntityWriters, elliptic_fill_refers_to_its_outline)
{
    int handle = 1000;
    EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFEllipseHatch (s, handle, 1234, 40, 20, 0x000000FF, 0, 100); }),
               lines ({ "0", "HATCH", "5", "1000", "100", "AcDbEntity", "420", "255", "100", "AcDbHatch",
                        "10", "0.0", "20", "0.0", "30", "0.0", "210", "0.0", "220", "0.0", "230", "1.0",
                        "2", "SOLID", "70", "1", "71", "1", "91", "1", "92", "1", "93", "1",
                        "72", "3", "10", "20", "20", "90", "11", "20", "21", "0.0", "40", "0.5",
                        "50", "0.0", "51", "360", "73", "1",
                        "97", "1", "330", "1234" })
                   + hatchTail ("1", "0"));
}

// The boundary starts at the left side and runs clockwise, an arc and then a straight side four
// times. Flag 73 with value 0 marks the arcs as clockwise, and their angles are counted clockwise
// as well: 180 to 270 leads from (10, 95) to (15, 100), exactly where the top side begins. A gap
// between two edges would leave the fill without a closed boundary.
TEST (XDXFEntityWriters, rounded_fill_alternates_corner_arcs_and_edges)
{
    int handle = 1000;
    const auto arc = [] (const char* cx, const char* cy, const char* r, const char* a1, const char* a2) {
        return lines ({ "72", "2", "10", cx, "20", cy, "40", r, "50", a1, "51", a2, "73", "0" });
    };
    const auto edge = [] (const char* x1, const char* y1, const char* x2, const char* y2) {
        return lines ({ "72", "1", "10", x1, "20", y1, "11", x2, "21", y2 });
    };
    EXPECT_EQ (written ([&] (auto& s) { W::XwriteDXFRoundedHatch (s, handle, 10, 100, 40, 20, 5, W::kNoColour); }),
               hatchHead ("1000", "8")
                   + arc ("15", "95", "5", "180", "270") + edge ("15", "100", "45", "100")
                   + arc ("45", "95", "5", "270", "360") + edge ("50", "95", "50", "85")
                   + arc ("45", "85", "5", "360", "450") + edge ("45", "80", "15", "80")
                   + arc ("15", "85", "5", "90", "180") + edge ("10", "85", "10", "95")
                   + lines ({ "97", "0" }) + hatchTail ("0", "1"));
}

// The two writers take their arguments in a different order: the rectangle has width, height,
// colour, x, y, and the rounded fill x, y, width, height, radius, colour. Arcs of radius 0 are
// still written, so the edge count stays 8 for both.
TEST (XDXFEntityWriters, filled_rectangle_is_the_rounded_fill_without_radius)
{
    // Two counters with the same start are needed, since a shared one would give the second fill
    // handle 1001 and the texts would differ.
    int a = 1000, b = 1000;
    const auto rectangle = written ([&] (auto& s) { W::XwriteDXFRoundedRectangle (s, a, 40, 20, 0x123456, 10, 100); });
    EXPECT_EQ (rectangle, written ([&] (auto& s) { W::XwriteDXFRoundedHatch (s, b, 10, 100, 40, 20, 0, 0x123456); }));
    EXPECT_NE (rectangle.find (lines ({ "72", "2", "10", "10", "20", "100", "40", "0", "50", "180", "51", "270" })),
               std::string::npos);
    EXPECT_NE (rectangle.find (lines ({ "72", "1", "10", "10", "20", "100", "11", "50", "21", "100" })),
               std::string::npos);
    EXPECT_EQ (a, 1001);
}

// Black with zero upper bits is a colour like others and writes 420 with 0; only kNoColour drops
// the group. Negative values show that the whole signed number is passed through and no bits are
// masked off.
TEST (XDXFEntityWriters, colour_group_is_left_out_only_for_opaque_black)
{
    struct Case { int colour; const char* written; };
    const Case cases[] = {
        { W::kNoColour, nullptr },
        { 0, "0" },
        { 0x00D3D3D3, "13882323" },
        { (int) 0xFF6060FF, "-10460929" },
        { -1, "-1" },
    };
    for (const auto& c : cases)
    {
        int handle = 1000;
        const auto out = written ([&] (auto& s) { W::XwriteDXFLine (s, handle, 0, 0, 1, 1, c.colour); });
        const auto head = c.written == nullptr
                              ? lines ({ "0", "LINE", "5", "1000", "100", "AcDbEntity", "100", "AcDbLine" })
                              : lines ({ "0", "LINE", "5", "1000", "100", "AcDbEntity", "420", c.written, "100", "AcDbLine" });
        EXPECT_EQ (out.substr (0, head.size()), head) << c.colour;
    }
}

// Callers count on one handle per call to keep handles unique in a drawing, so a new writer
// belongs in this table. IMAGE is the one entry without a colour, and its adapter therefore
// ignores that argument.
TEST (XDXFEntityWriters, every_writer_takes_exactly_one_handle_and_honours_the_colour)
{
    XDXFImage image;
    image.name = "none";
    image.handle = 3;
    juce::Array<juce::Point<int>> twoPoints;
    twoPoints.add (juce::Point<int> (0, 0), juce::Point<int> (4, 4));
    using Writer = std::function<void (juce::OutputStream&, int& handle, int colour)>;
    struct Case { const char* type; Writer write; bool hasColour; };
    const Case cases[] = {
        { "LINE", [] (auto& s, int& h, int c) { W::XwriteDXFLine (s, h, 0, 0, 5, 5, c); }, true },
        { "LWPOLYLINE", [&] (auto& s, int& h, int c) { W::XwriteDXFPolyline (s, h, twoPoints, c); }, true },
        { "LWPOLYLINE", [] (auto& s, int& h, int c) { W::XwriteDXFLWPolyline (s, h, 0, 9, 9, 9, 2, c); }, true },
        { "ELLIPSE", [] (auto& s, int& h, int c) { W::XwriteDXFEllipse (s, h, 9, 4, c, 0, 9); }, true },
        { "MTEXT", [] (auto& s, int& h, int c) { W::XwriteDXFMText (s, h, "t", 9, 9, 8.0f, 4, c, 0, 9); }, true },
        { "IMAGE", [&] (auto& s, int& h, int) { W::XwriteDXFImage (s, h, 9, image, 0, 9); }, false },
        { "HATCH", [] (auto& s, int& h, int c) { W::XwriteDXFHatch (s, h, 9, 9, true, c, 0, 9); }, true },
        { "HATCH", [] (auto& s, int& h, int c) { W::XwriteDXFEllipseHatch (s, h, 1, 9, 4, c, 0, 9); }, true },
        { "HATCH", [] (auto& s, int& h, int c) { W::XwriteDXFRoundedHatch (s, h, 0, 9, 9, 9, 3, c); }, true },
        { "HATCH", [] (auto& s, int& h, int c) { W::XwriteDXFRoundedRectangle (s, h, 9, 9, c, 0, 9); }, true },
    };
    for (const auto& c : cases)
    {
        for (int colour : { W::kNoColour, 0x00ABCDEF })
        {
            int handle = 2047;
            const auto out = written ([&] (auto& s) { c.write (s, handle, colour); });
            EXPECT_EQ (handle, 2048) << c.type;
            // rfind with position 0 can match at the very start only, so this checks that the
            // entity opens with its type and the old handle.
            EXPECT_EQ (out.rfind (lines ({ "0", c.type, "5", "2047", "100", "AcDbEntity" }), 0), 0u) << c.type;
            // 0x00ABCDEF is 11259375 in decimal. It is searched together with its group code, so a
            // coordinate cannot be taken for the colour.
            const bool colourWritten = out.find (lines ({ "420", "11259375" })) != std::string::npos;
            EXPECT_EQ (colourWritten, c.hasColour && colour != W::kNoColour) << c.type;
            if (colour == W::kNoColour)
                EXPECT_EQ (out.find ("\n420\n"), std::string::npos) << c.type;
        }
    }
}
