// Points and links in the drawing export, read back by an outside reader
// (python3-ezdxf), and their bill-of-materials records.
#include "model/ConnectivityTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFWriter.h"
#include "support/DxfReadBack.h"
#include "support/fakes/FakeDXFPage.h"
#include <gtest/gtest.h>

using namespace conntest;

TEST (XIODrawing, RowsLabelsAndPolylinesReadBack)
{
    const auto home = morixtest::testHome();
    XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();
    Registrations registrations;
    TestContainer document;
    Conn::layout = "II";
    Conn::outputs = 1;
    std::unique_ptr<Conn> a (newConn (&document, 1, "A"));
    std::unique_ptr<Conn> b (newConn (&document, 2, "B"));
    document.children = { a.get(), b.get() };
    a->XsetOwner (&document);
    b->XsetOwner (&document);
    a->XsetBounds (100, 50, 120, 60);
    a->in (0)->XsetDefaultLabel ("In A");
    a->in (1)->XsetLabel ("Second");
    a->out (0)->XsetLabel ("Out");
    a->in (1)->XsetDXFMarkColour();
    auto* link = a->out (0)->XcreateNewOutputLink (1, 0, 2, 1);
    ASSERT_NE (link, nullptr);
    // Kind 3 uses four bends: the fifth is stored but not drawn.
    ASSERT_TRUE (link->XloadXML (*element ("<L SRCID=\"1\" DSTID=\"2\" DSTIDX=\"1\" T=\"3\" P0X=\"1\" P4X=\"9\"/>")));

    FakeDXFPage page (3000, 2000);
    int pageX = 0, pageY = 0;
    page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle)
    {
        pageX = x;
        pageY = y;
        juce::Point<int> origin (x, y), size (3000, 2000);
        ASSERT_TRUE (a->XsaveDXF (s, origin, size, handle));
    };
    const auto drawing = home.getChildFile ("points.dxf");
    ASSERT_TRUE (XDXFWriter::XsaveDXF ({ &page }, drawing.getFullPathName()));
    const auto result = morixtest::readDxfBack (drawing);
    ASSERT_TRUE (result.isObject());

    std::map<juce::String, juce::var> texts;
    int polylineVertices = -1;
    juce::var polylineColour;
    for (const auto& e : *result["entities"].getArray())
    {
        if (e["type"].toString() == "MTEXT")
            texts[e["text"].toString()] = e;
        if (e["type"].toString() == "LWPOLYLINE" && ! (bool) e["closed"])
        {
            polylineVertices = (int) e["vertices"];
            polylineColour = e["color"];
        }
    }
    ASSERT_EQ (texts.count ("In A"), 1u);
    ASSERT_EQ (texts.count ("Second"), 1u);
    ASSERT_EQ (texts.count ("Out"), 1u);
    const int rowX = pageX + 100 + 2, rowY = pageY - 50 - 37;
    EXPECT_EQ ((int) texts["In A"]["attachment"], 4);
    EXPECT_DOUBLE_EQ ((double) texts["In A"]["x"], rowX + 15);
    // The writer anchors the 6-high box at its middle: 3 below the given top.
    EXPECT_DOUBLE_EQ ((double) texts["In A"]["y"], rowY - 1 - 3);
    EXPECT_DOUBLE_EQ ((double) texts["Second"]["y"], rowY - 10 - 1 - 3);
    EXPECT_DOUBLE_EQ ((double) texts["Second"]["height"], 5.0);
    EXPECT_EQ ((int) texts["Out"]["attachment"], 6);
    // Box at x - width - 2, anchored at its right edge.
    EXPECT_DOUBLE_EQ ((double) texts["Out"]["x"], pageX + 100 + 120 - 15 - 120 - 2 + 120);
    EXPECT_EQ (polylineVertices, 6);

    // Colours as stored (group 420, the 32-bit value): a link passes opaque
    // black, which means "no colour" (no group 420); a marked point's label
    // has the mark green, the others the unset value.
    EXPECT_TRUE (polylineColour.isVoid());
    EXPECT_EQ ((int) texts["Second"]["color"], (int) 0xFF00EE33u);
    EXPECT_EQ ((int) texts["In A"]["color"], -1);
    EXPECT_EQ ((int) texts["Out"]["color"], -1);
}

TEST (XIOBom, InputRecordsNameTheirPointType)
{
    Registrations registrations;
    TestContainer document;
    Conn::layout = "III";
    Conn::outputs = 1;
    std::unique_ptr<Conn> a (newConn (&document, 1, "A"));
    std::unique_ptr<Conn> b (newConn (&document, 2, "B"));
    document.children = { a.get(), b.get() };
    a->XsetOwner (&document);
    b->XsetOwner (&document);
    ASSERT_NE (a->out (0)->XcreateNewOutputLink (1, 0, 2, 2), nullptr);

    juce::Array<XBOMData*> list;
    int primary = 0, secondary = 0;
    bool added = false;
    XBOMData withInputs, without;
    b->XfillBOMList (&withInputs, true, added, list, true, primary, secondary);
    EXPECT_EQ (withInputs.destinationDescription, "Input 3(Audio)");
    EXPECT_EQ (*withInputs.name, "B");
    a->XfillBOMList (&without, true, added, list, true, primary, secondary);
    EXPECT_EQ (without.destinationDescription, "None");
    EXPECT_EQ (list, (juce::Array<XBOMData*> { &withInputs, &without }));
    a->XdisconnectAll();
}
