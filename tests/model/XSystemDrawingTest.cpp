// The network-view wiring in the drawing export, read back by an outside
// reader (python3-ezdxf): cable colours and labels, point markers and
// pictures, and the equipment symbol.
#include "model/SystemWiringTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFWriter.h"
#include "model/XSystemComponent.h"
#include "support/DxfReadBack.h"
#include "support/fakes/FakeDXFPage.h"
#include <gtest/gtest.h>
#include <array>
#include <map>
#include <set>

using namespace systest;
using morixtest::fakes::ScopedDefinitions;

namespace
{
    // What the outside reader found in one drawing, together with the page origin that was in
    // force while it was drawn. Expected positions are worked out from that origin, so no test has
    // to know where the writer places the page.
    struct Drawn
    {
        // Kept in the order the reader lists them. The marker test depends on this order to tell
        // which label a shape belongs to.
        std::vector<juce::var> entities;
        int pageX = 0, pageY = 0;
        // Stays at -1 when the reader gives no error count, so a failed read cannot pass for the 0
        // that the tests expect.
        int errors = -1;

        // Copies the matches in drawing order and returns an empty list when there are none.
        // Callers check the size before they index into it.
        std::vector<juce::var> ofType (const char* type) const
        {
            std::vector<juce::var> result;
            for (const auto& e : entities)
                if (e["type"].toString() == type)
                    result.push_back (e);
            return result;
        }
    };

    // Draws into a one-page drawing; the page origin is also the origin of
    // the container whose cables are drawn.
    Drawn draw (const juce::String& name, const std::function<bool (juce::OutputStream&, juce::Point<int>&, int&)>& body)
    {
        const auto home = morixtest::testHome();
        // The settings object is shared by the whole process and the folder is not put back
        // afterwards, so later code in the same run sees this value.
        XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();
        Drawn drawn;
        FakeDXFPage page (3000, 2000);
        // The lambda holds references to the locals and to body, so it may run only while this
        // function is active. The save below is the call that needs it.
        page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle)
        {
            drawn.pageX = x;
            drawn.pageY = y;
            // The export state is shared too and keeps its values between drawings. The container
            // origin therefore has to be set before body draws, or cables would be placed from
            // whatever an earlier drawing left there.
            auto& state = XDXFExportState::getInstance();
            state.containerOriginX = x;
            state.containerOriginY = y;
            // body takes the origin by non-const reference. It gets a local copy, so a change it
            // makes does not reach the recorded page position.
            juce::Point<int> origin (x, y);
            EXPECT_TRUE (body (s, origin, handle));
        };
        const auto drawing = home.getChildFile (name + ".dxf");
        EXPECT_TRUE (XDXFWriter::XsaveDXF ({ &page }, drawing.getFullPathName()));

        const auto result = morixtest::readDxfBack (drawing);
        // Without an entity array the list stays empty, and the size checks in the tests then fail
        // instead of reading missing data.
        if (auto* list = result["entities"].getArray())
            drawn.entities.assign (list->begin(), list->end());
        drawn.errors = result.hasProperty ("errors") ? (int) result["errors"] : -1;
        return drawn;
    }

    // Reads the colour through a 64-bit integer because a value with a high top byte does not fit
    // a signed 32-bit one: 0xFFFF0000 is 4294901760. The final cast keeps the low 32 bits.
    juce::uint32 colourOf (const juce::var& entity)
    {
        return (juce::uint32) (juce::int64) entity["color"];
    }

    // The smallest box around a hatch's straight edges: x0, y0, x1, y1.
    std::array<double, 4> boundsOf (const juce::var& hatch)
    {
        // Starts inside out, so the first point replaces all four values. A hatch with an empty
        // point list would return these starting values; one without a point array must not be
        // passed in.
        std::array<double, 4> b { 1e9, 1e9, -1e9, -1e9 };
        for (const auto& p : *hatch["points"].getArray())
        {
            b[0] = std::min (b[0], (double) p[0]);
            b[1] = std::min (b[1], (double) p[1]);
            b[2] = std::max (b[2], (double) p[0]);
            b[3] = std::max (b[3], (double) p[1]);
        }
        return b;
    }

    // As a set, the corners compare equal whatever the starting corner, the direction or a
    // repeated closing point. The comparison is exact, which suits the whole-number coordinates
    // used here.
    std::set<std::pair<double, double>> cornersOf (const juce::var& hatch)
    {
        std::set<std::pair<double, double>> corners;
        for (const auto& p : *hatch["points"].getArray())
            corners.insert ({ (double) p[0], (double) p[1] });
        return corners;
    }
}

// Loads a cable from XML, sets its type, id and colour as properties, draws it and compares line,
// label box and label text with what the reader returns.
TEST (XSystemDrawing, CableColourAndLabel)
{
    struct Case
    {
        const char* name;
        const char* type;
        const char* id;
        const char* colour;
        // These two decide the side of the label. 40 before 90 puts it to the right of the start;
        // 140 before 90, and also the equal pair 140 and 140, put it to the left.
        int startX, firstBendX;
        // An empty colour name and DEFAULT both give 0xFF2020A0, while an unknown name gives 0 and
        // does not fall back to that default.
        juce::uint32 drawnColour;
        const char* label;   // empty: no label drawn
    };
    const Case cases[] = {
        { "plain", "", "", "", 40, 90, 0xFF2020A0, "" },
        { "id only", "", "C7", "red", 40, 90, 0xFFFF0000, "ID:C7" },
        { "type and id", "Cat6", "12", "nosuchcolour", 140, 90, 0x00000000, "Cat6 ID:12" },
        { "type only", "XLR", "", "DEFAULT", 140, 140, 0xFF2020A0, "XLR" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<XSystemLink> cable (dynamic_cast<XSystemLink*> (XBaseObject::XcreateObject (290004, nullptr)));
        // The cable starts at height 30, bends twice at the same x and ends at height 70. That
        // makes four points, the number expected of the polyline further down.
        ASSERT_TRUE (cable->XloadXML (*element ("<SA_LNK SX=\"" + juce::String (c.startX) + "\" SY=\"30\" EX=\"200\" EY=\"70\" T=\"2\""
                                                " P0X=\"" + juce::String (c.firstBendX) + "\" P0Y=\"30\" P1X=\""
                                                + juce::String (c.firstBendX) + "\" P1Y=\"70\"/>")));
        ASSERT_TRUE (cable->XsetPropertyValue (38, c.type));
        ASSERT_TRUE (cable->XsetPropertyValue (34, c.id));
        ASSERT_TRUE (cable->XsetPropertyValue (41, c.colour));
        // The id gets the prefix "ID:" and the type stands in front of it, with a space only when
        // both are set. With neither, the label is empty.
        EXPECT_EQ (cable->XgetDrawingLabel(), c.label);

        // The address difference is the index of the case, so the drawings are named cable_0 to
        // cable_3. It works because c is a reference into the array and not a copy.
        const auto drawn = draw (juce::String ("cable_") + juce::String (&c - cases),
                                 [&] (juce::OutputStream& s, juce::Point<int>& origin, int& handle)
                                 {
                                     juce::Point<int> size (3000, 2000);
                                     return cable->XsaveDXF (s, origin, size, handle);
                                 });
        EXPECT_EQ (drawn.errors, 0);
        const auto polylines = drawn.ofType ("LWPOLYLINE");
        ASSERT_EQ (polylines.size(), 1u);
        EXPECT_EQ (colourOf (polylines[0]), c.drawnColour);
        ASSERT_EQ (polylines[0]["points"].size(), 4);
        // X is added to the page origin but Y is subtracted: model heights grow downwards and
        // drawing heights grow upwards. The start at height 30 therefore lies 30 below the page
        // origin.
        EXPECT_EQ ((int) polylines[0]["points"][0][0], drawn.pageX + c.startX);
        EXPECT_EQ ((int) polylines[0]["points"][0][1], drawn.pageY - 30);

        const auto hatches = drawn.ofType ("HATCH");
        const auto texts = drawn.ofType ("MTEXT");
        // Without a label neither the box behind it nor the text may be drawn; an empty box would
        // show up here as a hatch.
        if (juce::String (c.label).isEmpty())
        {
            EXPECT_TRUE (hatches.empty());
            EXPECT_TRUE (texts.empty());
            continue;
        }
        ASSERT_EQ (hatches.size(), 1u);
        ASSERT_EQ (texts.size(), 1u);
        // 4.7 units per character plus 1, cut to a whole number. "ID:C7" has 5 characters, so 24.5
        // becomes 24; "Cat6 ID:12" has 10 and gives 48; "XLR" gives 15.
        const int width = (int) (juce::String (c.label).length() * 4.7 + 1.0);
        // The box keeps 2 units away from the cable start on either side. To the right it begins
        // at 40 + 2 = 42; to the left "Cat6 ID:12" begins at 140 - 48 - 2 = 90 and ends at 138.
        const int x = c.startX < c.firstBendX ? drawn.pageX + c.startX + 2 : drawn.pageX + c.startX - width - 2;
        // The top edge of the box, one unit below the cable line. The box is 6 high, so it reaches
        // from 31 to 37 below the page origin.
        const int y = drawn.pageY - 30 - 1;
        EXPECT_EQ (colourOf (hatches[0]), 0xFFFF00u);
        const auto b = boundsOf (hatches[0]);
        EXPECT_EQ (b, (std::array<double, 4> { (double) x, (double) (y - 6), (double) (x + width), (double) y }));
        EXPECT_EQ (texts[0]["text"].toString(), c.label);
        // In DXF, attachment point 4 is middle left, so the x checked next is the left edge of the
        // text, one unit inside its box.
        EXPECT_EQ ((int) texts[0]["attachment"], 4);
        EXPECT_DOUBLE_EQ ((double) texts[0]["x"], x + 1);
        EXPECT_DOUBLE_EQ ((double) texts[0]["width"], width);
        EXPECT_EQ (colourOf (texts[0]), 0u);
    }
}

// Puts one point of each listed kind and state on a single box, draws the box once and then checks
// the marker that follows each label.
TEST (XSystemDrawing, PointMarkersAndPictures)
{
    Wiring wiring;
    auto* box = wiring.equipment (1, "Box");
    box->XsetBounds (100, 50, 120, 200);
    struct Marker
    {
        // Also the label of the point and the key in both maps below, so it has to be unique among
        // the rows.
        const char* what;
        int objectId;
        int direction;
        bool connected;
        // Expected hatches, each { colour, corners relative to the point }; or a picture.
        std::vector<std::pair<juce::uint32, std::vector<std::pair<int, int>>>> hatches;
        // Null together with an empty hatch list means that nothing at all may be drawn after the
        // label.
        const char* picture;
    };
    using C = std::vector<std::pair<int, int>>;
    // Two corners, top left then bottom right, stand for a rounded box that is compared by its
    // bounds. Three corners stand for a triangle that is compared corner by corner.
    const C box13 { { 0, 0 }, { 13, -6 } };   // rounded boxes: their bounds
    // Connected points use the dark colour of their group and unconnected ones the light one:
    // 0x2020A0 and 0x8F8FD1, or 0x202020 and 0x787878 for the network kinds. The control marker
    // has two parts listed from left to right, so its triangle comes second on an input and first
    // on an output.
    const Marker markers[] = {
        { "audio in, connected", 280004, XIO::XINPUT, true, { { 0x2020A0, box13 } }, nullptr },
        { "audio in", 280004, XIO::XINPUT, false, { { 0x8F8FD1, box13 } }, nullptr },
        { "dante in, connected", 280002, XIO::XINPUT, true, { { 0x202020, box13 } }, nullptr },
        { "dante in", 280002, XIO::XINPUT, false, { { 0x787878, box13 } }, nullptr },
        { "logic in", 280005, XIO::XINPUT, false, { { 0x8F8FD1, C { { 0, 0 }, { 13, -3 }, { 0, -6 } } } }, nullptr },
        { "net logic in, connected", 280003, XIO::XINPUT, true, { { 0x202020, C { { 0, 0 }, { 13, -3 }, { 0, -6 } } } }, nullptr },
        { "net control in", 280007, XIO::XINPUT, false, { { 0x787878, C { { 0, 0 }, { 13, -3 }, { 0, -6 } } } }, nullptr },
        { "control in", 280008, XIO::XINPUT, false,
          { { 0x8F8FD1, C { { 0, 0 }, { 9, -6 } } }, { 0x8F8FD1, C { { 9, 0 }, { 13, -3 }, { 9, -6 } } } }, nullptr },
        { "logic in-out", 280005, XIO::XINOUT, false, {}, nullptr },
        { "control in-out", 280008, XIO::XINOUT, true, {}, nullptr },
        { "ethernet in-out", 280009, XIO::XINOUT, false, {}, "NetworkInterface_png" },
        { "rs232 in", 280010, XIO::XINPUT, false, {}, "RS232_png" },
        { "rs485 in", 280011, XIO::XINPUT, true, {}, "RS485_png" },
        { "pot in", 280012, XIO::XINPUT, false, {}, "Pot_png" },
        { "usb in", 280020, XIO::XINPUT, false, {}, "Usb_png" },
        { "detail in", 280013, XIO::XINPUT, false, {}, nullptr },
        { "logic out", 280005, XIO::XOUTPUT, true, { { 0x2020A0, C { { 0, -3 }, { 13, -6 }, { 13, 0 } } } }, nullptr },
        { "control out", 280008, XIO::XOUTPUT, false,
          { { 0x8F8FD1, C { { 0, -3 }, { 4, -6 }, { 4, 0 } } }, { 0x8F8FD1, C { { 4, 0 }, { 13, -6 } } } }, nullptr },
        { "net audio out", 280002, XIO::XOUTPUT, false, { { 0x787878, box13 } }, nullptr },
    };
    std::vector<XIO*> points;
    for (const auto& m : markers)
    {
        auto* point = addPoint (*box, m.objectId, m.direction, m.what);
        ASSERT_NE (point, nullptr) << m.what;
        point->XsetConnected (m.connected);
        points.push_back (point);
    }

    const auto drawn = draw ("points", [&] (juce::OutputStream& s, juce::Point<int>& origin, int& handle)
                             {
                                 juce::Point<int> size (3000, 2000);
                                 return box->XsaveDXF (s, origin, size, handle);
                             });
    EXPECT_EQ (drawn.errors, 0);

    // Where each point is drawn: inputs down the left side, outputs down the right.
    std::map<juce::String, juce::Point<int>> at;
    // Each side counts its own rows, 10 units apart. In-out points count as inputs: "control
    // in-out" is the tenth on the left, row 9, and lies 50 + 37 + 90 = 177 below the page origin,
    // while "logic out" starts the right side at row 0.
    int in = 0, out = 0;
    for (size_t i = 0; i < std::size (markers); ++i)
    {
        const bool isOutput = markers[i].direction == XIO::XOUTPUT;
        const int row = isOutput ? out++ : in++;
        at[markers[i].what] = { drawn.pageX + 100 + (isOutput ? 120 - 15 : 2), drawn.pageY - 50 - 37 - 10 * row };
    }

    // Each point's label, then its marker: walk the entities after each label.
    std::map<juce::String, std::vector<juce::var>> after;
    // Shapes before the first label are ignored. Those after a label belong to it until the next
    // one, so the last label also collects everything up to the end of the drawing.
    juce::String current;
    for (const auto& e : drawn.entities)
    {
        if (e["type"].toString() == "MTEXT")
            current = e["text"].toString();
        else if (current.isNotEmpty())
            after[current].push_back (e);
    }
    for (const auto& m : markers)
    {
        SCOPED_TRACE (m.what);
        const auto p = at[m.what];
        // A label with nothing after it gets an empty list here, which is what the rows without a
        // marker expect.
        const auto& entities = after[m.what];
        if (m.picture != nullptr)
        {
            ASSERT_EQ (entities.size(), 1u);
            const auto& image = entities[0];
            ASSERT_EQ (image["type"].toString(), "IMAGE");
            EXPECT_TRUE (image["file"].toString().contains (m.picture)) << image["file"].toString();
            const double pixels = (double) image["pixels"][0];
            // Pictures wider than 13 pixels shrink to 13 and smaller ones keep their size. A width
            // of 26 gives scale 0.5 and no side gap; a width of 10 keeps scale 1 and is centred
            // with 1.5 on each side.
            const double scale = std::min (1.0, 13.0 / pixels);
            EXPECT_NEAR ((double) image["scale"], scale, 1e-4);
            EXPECT_NEAR ((double) image["x"], p.x + (13 - scale * pixels) / 2, 1e-3);
            // The position of a DXF image is its lower left corner, so the scaled height is taken
            // off to make the top edge meet the point.
            EXPECT_NEAR ((double) image["y"], p.y - scale * (double) image["pixels"][1], 1e-3);
            continue;
        }
        // Has to stop the test on a mismatch, since the loop below indexes the drawn entities by
        // the number of expected ones.
        ASSERT_EQ (entities.size(), m.hatches.size());
        for (size_t h = 0; h < m.hatches.size(); ++h)
        {
            EXPECT_EQ (entities[h]["type"].toString(), "HATCH");
            EXPECT_EQ (colourOf (entities[h]), m.hatches[h].first) << h;
            const auto& shape = m.hatches[h].second;
            if (shape.size() == 2)
            {
                // The bounds alone would also fit a box with square corners; the arcs show that it
                // is rounded.
                EXPECT_GT ((int) entities[h]["arcs"], 0) << h;
                // The second corner has the lower y, so its y goes into the minimum slot. For the
                // 13 by 6 box this gives x to x + 13 and y - 6 to y.
                EXPECT_EQ (boundsOf (entities[h]), (std::array<double, 4> { (double) p.x + shape[0].first, (double) p.y + shape[1].second,
                                                                              (double) p.x + shape[1].first, (double) p.y + shape[0].second }))
                    << h;
            }
            else
            {
                std::set<std::pair<double, double>> expected;
                for (const auto& [dx, dy] : shape)
                    expected.insert ({ (double) p.x + dx, (double) p.y + dy });
                EXPECT_EQ (cornersOf (entities[h]), expected) << h;
            }
        }
    }
}

// Draws equipment with and without a picture in its definition and checks that the picture is
// fitted to the width and hangs from a fixed distance below the top edge.
TEST (XSystemDrawing, EquipmentSymbolBelowTheNameBar)
{
    // Defines the two ids used by the cases: 70004 names a picture, and 70000 has an empty IMAGE
    // and must be drawn without one.
    ScopedDefinitions definitions (std::map<std::string, std::string> { { "BernowSystemComponentConf_xml",
        R"(<DEFINITION ID="70004" NAME="SYSTEM_MIC" DESC="Mic" IMAGE="Mic_Symbol_png" MANUFACTURER="">
             <IO G_0_T_4_IN="0" G_0_T_4_OUT="1" G_0_T_4_OUT_0="Output" OUT_1="TRUE"/>
           </DEFINITION>
           <DEFINITION ID="70000" NAME="SYSTEM_GENERIC" DESC="Generic System Component" IMAGE="" MANUFACTURER=""/>)" } });
    struct Case { int id; juce::Rectangle<int> bounds; const char* picture; };
    const Case cases[] = {
        { 70004, { 100, 50, 120, 90 }, "Mic_Symbol_png" },
        { 70004, { 300, 20, 40, 60 }, "Mic_Symbol_png" },
        { 70000, { 100, 50, 120, 90 }, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bounds.toString());
        std::unique_ptr<XSystemComponent> component (dynamic_cast<XSystemComponent*> (XBaseObject::XcreateObject (c.id, nullptr)));
        ASSERT_NE (component, nullptr);
        component->XsetObjectID (c.id);
        component->XsetBounds (c.bounds.getX(), c.bounds.getY(), c.bounds.getWidth(), c.bounds.getHeight());
        // Every case writes to the same file name. This works because draw has read the file back
        // before the next case overwrites it.
        const auto drawn = draw ("symbol", [&] (juce::OutputStream& s, juce::Point<int>& origin, int& handle)
                                 {
                                     juce::Point<int> size (3000, 2000);
                                     return component->XwriteDXFEntities (s, origin, size, handle, 0x12345678);
                                 });
        EXPECT_EQ (drawn.errors, 0);
        const auto images = drawn.ofType ("IMAGE");
        if (c.picture == nullptr)
        {
            EXPECT_TRUE (images.empty());
            continue;
        }
        ASSERT_EQ (images.size(), 1u);
        EXPECT_TRUE (images[0]["file"].toString().contains (c.picture));
        // The picture may use the width of the box less 4, so 116 for the wide case and 36 for the
        // narrow one. It is shrunk to that width if larger, and otherwise centred at its own size.
        const int width = c.bounds.getWidth() - 4;
        const double pixels = (double) images[0]["pixels"][0];
        const double scale = std::min (1.0, width / pixels);
        const int x = drawn.pageX + c.bounds.getX() + 3;
        // The picture's top edge lies 19 below the top of the box: for a box at height 50 that is
        // 69 below the page origin.
        const int y = drawn.pageY - c.bounds.getY() - 19;
        EXPECT_NEAR ((double) images[0]["scale"], scale, 1e-4);
        EXPECT_NEAR ((double) images[0]["x"], x + (width - scale * pixels) / 2, 1e-3);
        EXPECT_NEAR ((double) images[0]["y"], y - scale * (double) images[0]["pixels"][1], 1e-3);
        // The name bar comes first, drawn with the component's own colours.
        const auto texts = drawn.ofType ("MTEXT");
        ASSERT_FALSE (texts.empty());
        // The component is given no name in this test, and its bar then reads "Name".
        EXPECT_EQ (texts[0]["text"].toString(), "Name");
    }
}
