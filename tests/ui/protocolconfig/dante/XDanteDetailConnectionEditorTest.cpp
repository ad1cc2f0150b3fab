// The Dante cross-point grid: the bands of each device, the points on their
// 13-pixel columns and rows, and connections made by clicking a cross point.
#include "DanteEditorFixture.h"
#include "model/XSystemIOKinds.h"
#include "ui/protocolconfig/dante/XDanteDetailConnectionEditor.h"
#include "ui/views/XGUISystemDanteConnectionDetailIO.h"

using namespace dantetest;

namespace
{
    class DanteDetailTest : public DanteEditorFixture
    {
    protected:
        // The cast is unchecked, so call this after open<XDanteDetailConnectionEditor>().
        XDanteDetailConnectionEditor& detail() { return static_cast<XDanteDetailConnectionEditor&> (*editor); }

        // The centre of the cross point of a transmit column of one tile and a receive row of another, on the canvas.
        static juce::Point<int> crossPoint (XDVDanteDetailGUIComponent& transmitter, int output, XDVDanteDetailGUIComponent& receiver,
                                            int input)
        {
            // Channels repeat every 13 pixels and a point is 12 wide, so 6 lands in its middle.
            // With B's columns from x = 60 and A's rows from y = 10, output 3 and input 5 meet at
            // (60 + 39 + 6, 10 + 65 + 6) = (105, 81).
            return { transmitter.XgetGridX() + 13 * output + 6, receiver.XgetGridY() + 13 * input + 6 };
        }

        static int linksFrom (XDanteConnectionDetailDevice& device, int output)
        {
            return device.XgetOutputPoint (output)->XgetOutputLinks().size();
        }
    };
}

TEST_F (DanteDetailTest, EveryDeviceGetsABandOfColumnsAndOfRowsAndEveryTileCoversTheGrid)
{
    // Bands: 0, 1, 2 channels 50; 8 channels 13 x 8 + 23 = 127, rounded to 130.
    auto& a = device ("A", 8, 2);
    auto& b = device ("B", 2, 8);
    auto& c = device ("C", 0, 1);
    open<XDanteDetailConnectionEditor>();

    // Columns follow the transmit counts and rows the receive counts, both starting at 10. A has 2
    // transmit channels, so B's columns start at 10 + 50 = 60; A has 8 receive channels, so B's
    // rows start at 10 + 130 = 140. C follows at 60 + 130 = 190 across and 140 + 50 = 190 down.
    const struct
    {
        XDanteConnectionDetailDevice* device;
        int gridX, gridY;
    } rows[] = { { &a, 10, 10 }, { &b, 60, 140 }, { &c, 190, 190 } };
    for (const auto& row : rows)
    {
        auto* tile = tileOf<XDVDanteDetailGUIComponent> (*row.device);
        ASSERT_NE (tile, nullptr);
        EXPECT_EQ (tile->XgetGridX(), row.gridX);
        EXPECT_EQ (tile->XgetGridY(), row.gridY);
        // The tiles lie on top of one another, each as large as the canvas; what sets them apart
        // is where their grid starts.
        EXPECT_EQ (boundsOf (*tile), juce::Rectangle<int> (0, 0, 230, 230));
    }
    // The sum of the three bands, 50 + 130 + 50; the starting offset of 10 is not added.
    EXPECT_EQ (editor->getWidth(), 230);
    EXPECT_EQ (editor->getHeight(), 230);
    EXPECT_EQ (XDVDanteDetailGUIComponent::XgetBandSize (0), 50);
    // 13 x 2 + 23 = 49 falls just short of the minimum of 50, while three channels give 39 + 23 =
    // 62 and exceed it.
    EXPECT_EQ (XDVDanteDetailGUIComponent::XgetBandSize (2), 50);
    EXPECT_EQ (XDVDanteDetailGUIComponent::XgetBandSize (3), 62);
    // The band size itself is not rounded; the rounding to 130 shows up in the grid positions
    // above.
    EXPECT_EQ (XDVDanteDetailGUIComponent::XgetBandSize (8), 127);

    // The point views are those of the model's Dante detail points.
    auto* tileB = tileOf<XDVDanteDetailGUIComponent> (b);
    ASSERT_EQ (tileB->XgetOutputPointViews().size(), 8);
    ASSERT_EQ (tileB->XgetInputPointViews().size(), 2);
    EXPECT_NE (dynamic_cast<XGUISystemDanteConnectionDetailIO*> (tileB->XgetOutputPointView (0)), nullptr);
    // Output 3 starts 3 x 13 = 39 pixels into B's columns. The strip runs from the top edge to
    // 220, ten short of the canvas, and its width of 12 leaves one pixel before the next column.
    EXPECT_EQ (tileB->XgetOutputPointView (3)->XgetPointBounds(), juce::Rectangle<int> (60 + 39, 0, 12, 220));
    EXPECT_EQ (tileB->XgetInputPointView (1)->XgetPointBounds(), juce::Rectangle<int> (0, 140 + 13, 220, 12));
}

TEST_F (DanteDetailTest, PointsAreFoundOnTheirThirteenPixelColumnsAndRows)
{
    device ("A", 8, 2);
    auto& b = device ("B", 2, 8);
    open<XDanteDetailConnectionEditor>();
    auto* tileB = tileOf<XDVDanteDetailGUIComponent> (b);

    const struct
    {
        int x;
        int output;   // -1: none
    } columns[] = { { 59, -1 }, { 60, 0 }, { 71, 0 }, { 72, -1 }, { 73, 1 }, { 60 + 13 * 7 + 11, 7 }, { 60 + 13 * 8, -1 } };
    for (const auto& column : columns)
        EXPECT_EQ (tileB->XgetOutputPointAtX (column.x),
                   column.output < 0 ? nullptr : tileB->XgetOutputPointView (column.output)) << column.x;

    // Rows have no gap, unlike columns: y = 152 is the thirteenth pixel of input 0 and still finds
    // it, although the view's bounds are 12 high. B has two inputs, so 140 + 26 = 166 is past its
    // rows.
    const struct
    {
        int y;
        int input;
    } rowsOfB[] = { { 139, -1 }, { 140, 0 }, { 152, 0 }, { 153, 1 }, { 140 + 26, -1 } };
    for (const auto& row : rowsOfB)
        EXPECT_EQ (tileB->XgetInputPointAtY (row.y), row.input < 0 ? nullptr : tileB->XgetInputPointView (row.input)) << row.y;
}

TEST_F (DanteDetailTest, ClickingACrossPointLinksTheTransmitChannelToTheReceiveChannel)
{
    auto& a = device ("A", 8, 2);
    auto& b = device ("B", 2, 8);
    open<XDanteDetailConnectionEditor>();
    auto* tileA = tileOf<XDVDanteDetailGUIComponent> (a);
    auto* tileB = tileOf<XDVDanteDetailGUIComponent> (b);

    // B's transmit channel 3 to A's receive channel 5.
    const auto at = crossPoint (*tileB, 3, *tileA, 5);
    // The canvas point goes to the window unchanged, which works because the editor stands at the
    // window's origin.
    peermouse::pressDragRelease (*window, at.toFloat());
    morixtest::settle();

    // Asserted rather than expected, since the next line reads element 0.
    ASSERT_EQ (linksFrom (b, 3), 1);
    auto* link = b.XgetOutputPoint (3)->XgetOutputLinks()[0];
    ASSERT_NE (link, nullptr);
    // The link runs from the transmitter to the receiver, so the column's device is the source and
    // the row's device the destination.
    EXPECT_EQ (link->XgetSourceID(), b.XgetComponentID());
    EXPECT_EQ (link->XgetSourceIndex(), 3);
    EXPECT_EQ (link->XgetDestinationID(), a.XgetComponentID());
    EXPECT_EQ (link->XgetDestinationIndex(), 5);
    // No neighbouring column may pick up a link from the same click.
    for (int i = 0; i < 8; ++i)
        if (i != 3)
            EXPECT_EQ (linksFrom (b, i), 0) << i;

    // The link view of the model link is on the canvas.
    auto* view = tileB->XgetOutputPointView (3);
    ASSERT_EQ (view->XgetOutputLinks().size(), 1);
    EXPECT_NE (dynamic_cast<XGUISystemDanteConnectionDetailLink*> (view->XgetOutputLinks()[0]), nullptr);
    EXPECT_TRUE (editor->XgetLinkViews().contains (view->XgetOutputLinks()[0]));

    // A's transmit channel 1 to B's receive channel 0, through the same kind of click.
    peermouse::pressDragRelease (*window, crossPoint (*tileA, 1, *tileB, 0).toFloat());
    morixtest::settle();
    // The opposite direction, with the two tiles in swapped roles, so neither depends on which
    // device was added first.
    ASSERT_EQ (linksFrom (a, 1), 1);
    EXPECT_EQ (a.XgetOutputPoint (1)->XgetOutputLinks()[0]->XgetDestinationID(), b.XgetComponentID());
    EXPECT_EQ (a.XgetOutputPoint (1)->XgetOutputLinks()[0]->XgetDestinationIndex(), 0);
}

TEST_F (DanteDetailTest, HoveringACrossPointHighlightsTheCounterpart)
{
    auto& a = device ("A", 8, 2);
    auto& b = device ("B", 2, 8);
    open<XDanteDetailConnectionEditor>();
    auto* tileA = tileOf<XDVDanteDetailGUIComponent> (a);
    auto* tileB = tileOf<XDVDanteDetailGUIComponent> (b);

    // No modifiers means no button is down, so the peer sees a plain move to (60 + 26 + 6, 10 + 52
    // + 6) = (92, 68).
    peermouse::send (*window, crossPoint (*tileB, 2, *tileA, 4).toFloat(), {});
    morixtest::settle();
    EXPECT_TRUE (tileA->XgetInputPointView (4)->XisHighlighted());
    EXPECT_TRUE (tileB->XgetOutputPointView (2)->XisHighlighted());
    // The row next to the one hovered stays plain.
    EXPECT_FALSE (tileA->XgetInputPointView (3)->XisHighlighted());
    // Hovering must not connect anything.
    EXPECT_EQ (linksFrom (b, 2), 0);
}

TEST_F (DanteDetailTest, RequestsFromAnInAndOutPointOrAViewThatIsNoPointDoNothing)
{
    auto& a = device ("A", 8, 2);
    auto& b = device ("B", 2, 8);
    open<XDanteDetailConnectionEditor>();
    auto* tileA = tileOf<XDVDanteDetailGUIComponent> (a);
    auto* tileB = tileOf<XDVDanteDetailGUIComponent> (b);
    const auto at = crossPoint (*tileB, 3, *tileA, 5);

    XSystemDanteConnectionDetailIO both;
    both.XobjectInitialize();
    // A point that is both input and output has no single counterpart direction, so both handlers
    // have to leave it alone.
    both.XsetDirection (XIO::XINOUT);
    XGUISystemDanteConnectionDetailIO bothView (&both);
    // Starts out non-null on purpose: the null check below then proves that the handler clears the
    // result and does not merely leave it untouched.
    XGUIComponent* found = tileA;
    detail().XguiComponentDanteLocateIOObjectRequestHandler (&bothView, at.x, at.y, found);
    EXPECT_EQ (found, nullptr);
    detail().XguiComponentDanteConnectionRequestHandler (&bothView, at.x, at.y);
    for (auto* d : { &a, &b })
        for (int i = 0; i < d->XgetNumberOfOutputs(); ++i)
            EXPECT_EQ (linksFrom (*d, i), 0);
    // The in-and-out point is turned down silently. Checking here also makes sure that the two
    // errors expected at the end come from the tile requests.
    EXPECT_TRUE (errors().empty());

    // The counterpart of a real point is found; a tile is no point.
    detail().XguiComponentDanteLocateIOObjectRequestHandler (tileA->XgetInputPointView (5), at.x, at.y, found);
    EXPECT_EQ (found, tileB->XgetOutputPointView (3));
    // found still holds the output point from the call before, so a null afterwards is again the
    // handler's doing.
    detail().XguiComponentDanteLocateIOObjectRequestHandler (tileA, at.x, at.y, found);
    EXPECT_EQ (found, nullptr);
    detail().XguiComponentDanteConnectionRequestHandler (tileA, at.x, at.y);
    // One error for each handler given the tile, in call order; the capture collects from the
    // start of the test.
    EXPECT_EQ (errors(), (std::vector<std::string> {
                             "XDanteDetailConnectionEditor::XguiComponentDanteLocateIOObjectRequestHandler: invalid IO object. Skipped!",
                             "XDanteDetailConnectionEditor::XguiComponentDanteConnectionRequestHandler: invalid IO object. Skipped!" }));
    EXPECT_EQ (linksFrom (b, 3), 0);
}
