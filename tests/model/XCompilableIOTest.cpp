// The typed compilable points and links: their element names and link ids,
// the link children they read, and their markers in the drawing export
// (read back by an outside reader, python3-ezdxf).
#include "model/CompileTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "model/XCompilableTypedIO.h"
#include "support/fakes/FakeDXFPage.h"
#include "support/DxfReadBack.h"
#include <gtest/gtest.h>

using namespace compiletest;

namespace
{
    // The code is the pin letter that Schematic::add takes, and the prefix begins the element
    // names of both the point and its link.
    struct Kind { char code; int pointId; int linkId; const char* prefix; const char* className; };
    // A point's type is its id less 280000, but link ids do not follow the same offset: 280017
    // pairs with 290014, so both are listed.
    const Kind kinds[] = {
        { 'a', 280000, 290000, "LA", "XLocalAudioIO" },   { 'l', 280001, 290001, "LL", "XLocalLogicIO" },
        { 'c', 280006, 290006, "LC", "XLocalControlIO" }, { 'L', 280017, 290014, "CL", "XCtlLogicIO" },
        { 'N', 280018, 290015, "CN", "XCtlNumericIO" },   { 'B', 280019, 290016, "CB", "XCtlByteStreamIO" },
    };

    // The object is made from its id alone and gets its direction afterwards. An id that makes no
    // XIO gives null, which is left to the caller.
    std::unique_ptr<XIO> point (int objectId, int direction)
    {
        std::unique_ptr<XIO> p (dynamic_cast<XIO*> (XBaseObject::XcreateObject (objectId, nullptr)));
        if (p != nullptr)
            p->XsetDirection (direction);
        return p;
    }
}

TEST (XCompilableTypedIO, FactoryMakesEachKindWithItsTypeAndLinkId)
{
    for (const auto& k : kinds)
    {
        auto p = point (k.pointId, XIO::XOUTPUT);
        ASSERT_NE (dynamic_cast<XCompilableIO*> (p.get()), nullptr) << k.className;
        EXPECT_EQ (p->XgetPointType(), k.pointId - 280000) << k.className;
        EXPECT_EQ (p->XgetLinkObjectID(), k.linkId) << k.className;
        std::unique_ptr<XBaseObject> link (XBaseObject::XcreateObject (k.linkId, nullptr));
        EXPECT_NE (dynamic_cast<XCompilableLink*> (link.get()), nullptr) << k.className;
    }
    for (int id : { 80001, 80003 })
    {
        std::unique_ptr<XBaseObject> untyped (XBaseObject::XcreateObject (id, nullptr));
        EXPECT_NE (dynamic_cast<XCompilableIO*> (untyped.get()), nullptr) << id;
    }
    for (int id : { 90001, 90003 })
    {
        std::unique_ptr<XBaseObject> untyped (XBaseObject::XcreateObject (id, nullptr));
        EXPECT_NE (dynamic_cast<XCompilableLink*> (untyped.get()), nullptr) << id;
    }
}

TEST (XCompilableTypedIO, PointsWriteTheirLinksNestedByteForByte)
{
    for (const auto& k : kinds)
    {
        // A new schematic for each kind starts the module ids again, so From is 1 and To is 2 in
        // the expected SRCID and DSTID.
        Schematic schematic;
        const std::string code (1, k.code);
        auto& from = schematic.add ("From", "", code);
        auto& to = schematic.add ("To", code + code, "");
        // The link ends on the second input, which makes DSTIDX 1 visible; the source index is 0
        // and does not appear in the expected text.
        ASSERT_NE (Schematic::link (from, 0, to, 1), nullptr);
        const juce::String p (k.prefix);
        const auto out = written ([&] (auto& s) { return from.XgetOutputPoint (0)->XsaveXML (s, true, 0, false); });
        const int type = k.pointId - 280000;   // PT is left out at its default 0
        const juce::String pt = type == 0 ? juce::String() : " PT=\"" + juce::String (type) + "\"";
        // For code l this is LL_OUT with DEF_ID 280001, PT 1 and IO 1, holding an LL_LNK with
        // DEF_ID 290001. The closing tags follow without line breaks, and the comparison is exact.
        EXPECT_EQ (out, "\n<" + p + "_OUT DEF_ID=\"" + juce::String (k.pointId) + "\"" + pt
                            + " IO=\"1\">\n<" + p + "_LNK DEF_ID=\"" + juce::String (k.linkId)
                            + "\" SRCID=\"1\" DSTID=\"2\" DSTIDX=\"1\">\n</" + p + "_LNK></" + p + "_OUT>")
            << k.className;
        const auto in = written ([&] (auto& s) { return to.XgetInputPoint (1)->XsaveXML (s, true, 0, false); });
        EXPECT_TRUE (in.startsWith ("\n<" + p + "_IN DEF_ID=")) << in;
        EXPECT_TRUE (in.endsWith ("></" + p + "_IN>")) << in;
        auto inOut = point (k.pointId, XIO::XINOUT);
        EXPECT_TRUE (written ([&] (auto& s) { return inOut->XsaveXML (s, true, 0, false); }).startsWith ("\n<" + p + "_INOUT "));
    }
}

TEST (XCompilableTypedIO, ReadsLinkChildrenOfItsKindOnOutputAndInOutPoints)
{
    struct Row { int direction; int outputLinks; int inOutLinks; };
    // The direction decides where the one usable link goes: to the output links, to the in-out
    // links, or nowhere for an input, whose read still succeeds.
    const Row rows[] = { { XIO::XOUTPUT, 1, 0 }, { XIO::XINOUT, 0, 1 }, { XIO::XINPUT, 0, 0 } };
    for (const auto& row : rows)
    {
        const juce::String io = row.direction == XIO::XINPUT ? "" : " IO=\"" + juce::String (row.direction) + "\"";
        // The element name CB_X states no direction, and the read accepts it all the same; the
        // direction comes from the IO attribute.
        auto xml = element ("<CB_X DEF_ID=\"280019\"" + io + ">"
                            "<CB_LNK SRCID=\"1\"/>"                              // no DEF_ID: skipped
                            "<CB_LNK DEF_ID=\"9999999\" SRCID=\"1\"/>"           // none: skipped
                            "<LA_LNK DEF_ID=\"290000\" SRCID=\"1\"/>"            // another kind's name: not read
                            "<CB_LNK DEF_ID=\"290016\" SRCID=\"1\" DSTID=\"2\" DSTIDX=\"3\"/></CB_X>");
        // The point starts as an input, so an output or in-out direction afterwards can only have
        // come from the text.
        auto p = point (280019, XIO::XINPUT);
        ASSERT_TRUE (p->XloadXML (*xml)) << row.direction;
        EXPECT_EQ (p->XgetDirection(), row.direction);
        EXPECT_EQ (p->XgetOutputLinks().size(), row.outputLinks) << row.direction;
        EXPECT_EQ (p->XgetInOutSourceLinks().size(), row.inOutLinks) << row.direction;
        for (auto* link : p->XgetOutputLinks())
            EXPECT_EQ (link->XgetDestinationIndex(), 3);
    }
}

namespace
{
    // A byte-stream point whose link list refuses every link.
    class RefusingByteStreamIO : public XCtlByteStreamIO
    {
    public:
        // Forces the case where a link is created properly but cannot be added to the point.
        bool XaddOutputLink (XLink*) override { return false; }
    };
}

TEST (XCompilableTypedIO, ReadFailures)
{
    LogCapture log (1);
    RefusingByteStreamIO refusing;
    refusing.XobjectInitialize();
    // 290016 is this kind's own link id, so creating the link succeeds and the refusal is the only
    // error logged.
    EXPECT_FALSE (refusing.XloadXML (*element ("<CB_OUT IO=\"1\"><CB_LNK DEF_ID=\"290016\"/></CB_OUT>")));
    EXPECT_EQ (errorsOf (log), std::vector<std::string> { error ("XCtlByteStreamIO::XloadXML: Error Adding OLD Link.") });
    log.clear();
    // A DEF_ID other than the kind's own link (no link at all, the bare link
    // that writes no element, another kind's link) fails the read with its line.
    for (const int id : { 230000, 90000, 90001, 290000 })
    {
        SCOPED_TRACE (id);
        // The error list is compared whole, so a line left over from the previous id would fail
        // this one.
        log.clear();
        auto p = point (280017, XIO::XOUTPUT);
        // The link of point 280017 is 290014, which none of these ids is. Unlike 9999999 in the
        // test above, which is skipped, they make the whole read fail and leave the point without
        // links.
        EXPECT_FALSE (p->XloadXML (*element ("<CL_OUT IO=\"1\"><CL_LNK DEF_ID=\"" + juce::String (id) + "\"/></CL_OUT>")));
        EXPECT_TRUE (p->XgetOutputLinks().isEmpty());
        EXPECT_EQ (errorsOf (log), std::vector<std::string> {
            error ("XCtlLogicIO::XloadXML: Cannot create link of DEF_ID " + juce::String (id).toStdString()) });
    }
}

namespace
{
    // "colour left right top bottom apex" per hatch, relative to (x, y).
    std::vector<std::string> markers (const juce::var& result, int x, int y)
    {
        // Holds one row for each hatch that has corners, in the order of the entities; everything
        // else in the drawing is ignored.
        std::vector<std::string> rows;
        for (const auto& h : *result["entities"].getArray())
        {
            if (h["type"].toString() != "HATCH")
                continue;
            // The corners of its line edges; the apex of a triangle is the
            // left-most corner (lowest first) when it lies half-way up.
            std::vector<std::pair<double, double>> corners;
            for (const auto& p : *h["points"].getArray())
                corners.emplace_back ((double) p[0], (double) p[1]);
            if (corners.empty())
                continue;
            double left = corners[0].first, right = left, bottom = corners[0].second, top = bottom;
            for (const auto& [px, py] : corners)
            {
                left = std::min (left, px);
                right = std::max (right, px);
                bottom = std::min (bottom, py);
                top = std::max (top, py);
            }
            // Pairs compare by x, then by y. Relative corners (0,-3), (13,-6), (13,0) have the
            // minimum (0,-3), and -3 is half-way between -6 and 0, so the apex is on the left. For
            // (0,-6), (0,0), (13,-3) the minimum is (0,-6), so it is on the right.
            const bool apexLeft = std::min_element (corners.begin(), corners.end())->second == (top + bottom) / 2;
            const bool triangle = (int) h["lines"] == 3;
            // A hatch without a colour becomes -1, which prints as ffffffff and so matches no
            // expected row.
            const int colour = h["color"].isVoid() ? -1 : (int) h["color"];
            rows.push_back (juce::String::toHexString (colour).toStdString() + " "
                            + juce::String (left - x).toStdString() + ".."
                            + juce::String (right - x).toStdString() + " "
                            + juce::String (bottom - y).toStdString() + ".."
                            + juce::String (top - y).toStdString()
                            + (triangle ? (apexLeft ? " <" : " >") : " bar"));
        }
        return rows;
    }
}

TEST (XCompilableTypedIO, MarkersReadBack)
{
    const auto home = morixtest::testHome();
    XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();
    struct Row { int pointId; int direction; bool connected; std::vector<std::string> expected; };
    // Connected points expect ffb8c4 and unconnected ones 93777b, whatever the kind. Audio is a
    // plain bar, while a logic triangle points right for an input and left for an output. Control
    // joins the two shapes: an output has its triangle at 0..4 and bar at 4..13, an input its bar
    // at 0..9 and triangle at 9..13. An empty list means that no hatch may be drawn.
    const Row rows[] = {
        { 280000, XIO::XINPUT, true, { "ffb8c4 0..13 -6..0 bar" } },
        { 280000, XIO::XINOUT, false, { "93777b 0..13 -6..0 bar" } },
        { 280001, XIO::XINPUT, false, { "93777b 0..13 -6..0 >" } },
        { 280001, XIO::XOUTPUT, true, { "ffb8c4 0..13 -6..0 <" } },
        { 280001, XIO::XINOUT, true, {} },
        { 280018, XIO::XOUTPUT, false, { "93777b 0..13 -6..0 <" } },
        { 280006, XIO::XOUTPUT, true, { "ffb8c4 0..4 -6..0 <", "ffb8c4 4..13 -6..0 bar" } },
        { 280006, XIO::XINPUT, false, { "93777b 0..9 -6..0 bar", "93777b 9..13 -6..0 >" } },
        { 280006, XIO::XINOUT, false, {} },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        auto p = point (row.pointId, row.direction);
        p->XsetConnected (row.connected);
        p->XsetDefaultLabel ("P");
        FakeDXFPage page (400, 300);
        // Filled in by the draw callback, because the page origin is known only while the drawing
        // is being written; the markers are measured from this point later.
        juce::Point<int> at;
        // Runs inside XsaveDXF, so the point must be fully set up before that call. A fatal
        // assertion in here leaves only the lambda, and the test itself goes on to the checks
        // after it.
        page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle)
        {
            at = { x + 50, y - 40 };
            juce::Point<int> size (100, 60);
            ASSERT_TRUE (p->XwriteDXFEntities (s, at, size, handle, 0xFF000000u));
        };
        const auto drawing = home.getChildFile ("marker" + juce::String (n++) + ".dxf");
        ASSERT_TRUE (XDXFWriter::XsaveDXF ({ &page }, drawing.getFullPathName()));
        const auto result = morixtest::readDxfBack (drawing);
        // The markers helper needs an entities array, so a failed read-back has to stop the test
        // here.
        ASSERT_TRUE (result.isObject()) << row.pointId;
        EXPECT_EQ (markers (result, at.x, at.y), row.expected) << row.pointId << " direction " << row.direction;
    }
}

// A module reads a typed point only under its own element; an untyped
// compilable point names no element and could not be written back.
TEST (XCompilableTypedIO, ModulesReadPointsOnlyUnderTheirOwnElement)
{
    // The three tables run in parallel, one position for each kind, and the 2 passed to
    // XsetTagTables is the length of each.
    static const char* const inputs[] = { "LA_IN", "LL_IN" };
    static const char* const outputs[] = { "LA_OUT", "LL_OUT" };
    static const char* const inOuts[] = { "LA_INOUT", "LL_INOUT" };
    struct Row { const char* body; bool read; const char* line; };
    // 280001 is a valid point id, but its element is LL_IN, so it is refused under LA_IN. 80001 is
    // refused as well, although XcreateObject does make a compilable point from it.
    const Row rows[] = {
        { "<LA_IN DEF_ID=\"280000\"/><LL_OUT DEF_ID=\"280001\" IO=\"1\"/>", true, nullptr },
        { "<LA_IN DEF_ID=\"280001\"/>", false, "XConnectivityComponent::XloadXML: IO point of DEF_ID 280001 is written as LL_IN, not LA_IN" },
        { "<LA_IN DEF_ID=\"80001\"/>", false, "XConnectivityComponent::XloadXML: Cannot create IO point of DEF_ID 80001" },
    };
    LogCapture log (1);
    for (const auto& row : rows)
    {
        log.clear();
        Schematic schematic;
        auto& m = schematic.add ("M", "", "");
        m.XsetTagTables (inputs, outputs, inOuts, 2);
        EXPECT_EQ (m.XloadXML (*element (juce::String ("<M CH_OFFSET_DONE=\"TRUE\">") + row.body + "</M>")), row.read) << row.body;
        // A refused row is judged by its log line, the accepted one by ending up with exactly one
        // output.
        const auto errors = errorsOf (log);
        if (row.line != nullptr)
            EXPECT_NE (std::find (errors.begin(), errors.end(), error (row.line)), errors.end()) << row.body;
        else
            EXPECT_EQ (m.XgetNumberOfOutputs(), 1);
    }
}
