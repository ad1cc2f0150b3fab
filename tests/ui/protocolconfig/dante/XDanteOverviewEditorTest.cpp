// The Dante overview: tiles in one column, the highlighted device's
// connectors to the devices it receives from and that receive from it, and
// the ways the highlight ends.
#include "DanteEditorFixture.h"
#include "text/XLocalisedText.h"
#include "ui/protocolconfig/dante/XDanteOverviewEditor.h"

using namespace dantetest;

namespace
{
    class DanteOverviewTest : public DanteEditorFixture
    {
    protected:
        // The cast is unchecked, so call this after open<XDanteOverviewEditor>().
        XDanteOverviewEditor& overview() { return static_cast<XDanteOverviewEditor&> (*editor); }

        // The names of the highlighted tiles, in container order.
        std::vector<std::string> highlighted()
        {
            // A highlighted device without a name adds an empty entry, so it can be told apart
            // from no highlight at all.
            std::vector<std::string> names;
            for (auto* model : container->XgetChildren())
                if (auto* tile = tileOf (*dynamic_cast<XComponent*> (model)); tile != nullptr && tile->XisHighlighted())
                    names.push_back (tile->XgetDanteName().toStdString());
            return names;
        }

        // The points of a connector's path as drawn: each move and line end.
        static std::vector<juce::Point<float>> ends (const juce::DrawablePath& connector)
        {
            std::vector<juce::Point<float>> points;
            // Curve segments are skipped, so a rounded corner leaves no point of its own here; the
            // first and last entries are the connector's two ends.
            for (juce::Path::Iterator it (connector.getPath()); it.next();)
                if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
                    points.emplace_back (it.x1, it.y1);
            return points;
        }

        // A click on the tile's body (not on a point).
        void clickTile (XDVDanteGUIComponent& tile)
        {
            // The point is local to the tile and converted to window coordinates, so the click
            // follows the tile wherever the column puts it. For the first tile at (5, 10) that is
            // (155, 100).
            peermouse::pressDragRelease (*window, window->getLocalPoint (&tile, juce::Point<int> (150, 90)).toFloat());
            morixtest::settle();
        }
    };

    // Several listeners write their tags into one shared vector, which records the order of the
    // calls as well as their number. The vector is held by reference and must outlive them.
    struct RecordingPanelListener : XDanteConnectionPanelListener
    {
        RecordingPanelListener (std::vector<int>& heard, int tag) : calls (heard), id (tag) {}
        void XdanteConnectionPanelChanged() override { calls.push_back (id); }
        std::vector<int>& calls;
        int id;
    };
}

TEST_F (DanteOverviewTest, TilesStandInOneColumnOnACanvasThreeHundredTwentyWide)
{
    // Each tile takes 140 pixels below a top margin of 10, so three devices need 430 and four need
    // 570. One would need 150 and gets the minimum height of 400.
    const struct
    {
        int devices;
        int height;
    } rows[] = { { 1, 400 }, { 3, 430 }, { 4, 570 } };
    for (const auto& row : rows)
    {
        // gtest has already run SetUp, so TearDown comes first; this keeps the shared view
        // resources created and released in pairs and starts each row with an empty container.
        TearDown();
        SetUp();
        for (int i = 0; i < row.devices; ++i)
            device ("Dev" + juce::String (i), 2, 2);
        open<XDanteOverviewEditor>();
        int i = 0;
        for (auto* model : container->XgetChildren())
        {
            auto* tile = tileOf<XDVDanteOverviewGUIComponent> (*dynamic_cast<XComponent*> (model));
            ASSERT_NE (tile, nullptr);
            // The step of 140 is the tile height of 120 plus a gap of 20.
            EXPECT_EQ (boundsOf (*tile), juce::Rectangle<int> (5, 10 + 140 * i, 270, 120)) << row.devices << " " << i;
            ++i;
        }
        EXPECT_EQ (editor->getWidth(), 320) << row.devices;
        EXPECT_EQ (editor->getHeight(), row.height) << row.devices;
    }

    // A device added later joins the column; a removed one leaves it and the others close up.
    auto& late = device ("Late", 1, 1);
    auto* lateTile = tileOf (late);
    ASSERT_NE (lateTile, nullptr);
    EXPECT_EQ (boundsOf (*lateTile), juce::Rectangle<int> (5, 570, 270, 120));
    EXPECT_EQ (editor->getHeight(), 710);
    auto* first = dynamic_cast<XComponent*> (container->XgetChildren()[0]);
    container->XremoveChild (first);
    morixtest::settle();
    // Now the fourth tile, at 10 + 140 x 3 = 430.
    EXPECT_EQ (boundsOf (*tileOf (late)), juce::Rectangle<int> (5, 430, 270, 120));
}

TEST_F (DanteOverviewTest, SelectingADeviceHighlightsWhomItReceivesFromAndDrawsTheirConnectors)
{
    auto& a = network ("A", 6, 2);
    // B is named twice but must give one connector. The last three texts lack a channel or device
    // part and must add nothing.
    subscribe (a, { "ch1@B", "ch2@C", "ch3@B", "ch", "ch@", "@" });
    auto& deviceA = device (a);
    device ("B", 2, 4);
    device ("C", 2, 4);
    device ("E", 2, 2);
    open<XDanteOverviewEditor>();

    auto* tileA = tileOf (deviceA);
    ASSERT_NE (tileA, nullptr);
    clickTile (*tileA);

    EXPECT_EQ (overview().XgetHighlightedTile(), tileA);
    EXPECT_TRUE (tileA->XisSelected());
    // E is neither a source nor a receiver of A, so it stays plain.
    EXPECT_EQ (highlighted(), (std::vector<std::string> { "A", "B", "C" }));
    ASSERT_EQ (overview().XgetNumConnectors(), 2);

    // From A at (5, 10) to B at (5, 150) and C at (5, 290).
    const std::vector<std::vector<juce::Point<float>>> expected {
        { { 271, 60 }, { 290, 200 }, { 271, 200 } },
        { { 271, 60 }, { 290, 340 }, { 271, 340 } },
    };
    // Each expected row holds the start, the outer corner and the end. A tile spans x from 5 to
    // 275, and connectors attach at 271, 50 below the tile's top: 10 + 50 = 60 for A, 150 + 50 =
    // 200 for B and 290 + 50 = 340 for C. The corner at x = 290 lies outside the tiles.
    for (int i = 0; i < 2; ++i)
    {
        auto* connector = overview().XgetConnector (i);
        ASSERT_NE (connector, nullptr);
        // A connector spans several tiles, so it is a child of the editor and not of a tile.
        EXPECT_EQ (connector->getParentComponent(), editor.get());
        const auto points = ends (*connector);
        ASSERT_GE (points.size(), 3u);
        // Start, the line into the last corner's rounding, the end.
        EXPECT_EQ (points.front(), expected[(size_t) i][0]);
        EXPECT_EQ (points.back(), expected[(size_t) i][2]);
        const auto box = connector->getPath().getBounds();
        // The box is 290 - 271 = 19 wide and 140 high for B, 280 for C. It reaches the corner that
        // the rounded line cuts off because JUCE's path bounds include the control points of
        // curves.
        EXPECT_EQ (box, juce::Rectangle<float> (271, 60, 19, expected[(size_t) i][1].y - 60)) << i;
        // The corners are rounded: the path bends through curves, not straight corners.
        bool curved = false;
        for (juce::Path::Iterator it (connector->getPath()); it.next();)
            curved = curved || it.elementType == juce::Path::Iterator::quadraticTo || it.elementType == juce::Path::Iterator::cubicTo;
        EXPECT_TRUE (curved);
        EXPECT_EQ (connector->getStrokeFill().colour, juce::Colour (0xff008000));
        EXPECT_FLOAT_EQ (connector->getStrokeType().getStrokeThickness(), 1.0f);
        // The path is an open line, and a visible fill would paint the area it encloses.
        EXPECT_TRUE (connector->getFill().colour.isTransparent());
    }
}

TEST_F (DanteOverviewTest, ADeviceThatReceivesFromTheSelectedOneJoinsIt)
{
    auto& a = network ("A", 2, 2);
    subscribe (a, { "x@B" });
    auto& deviceA = device (a);
    device ("B", 2, 2);
    auto& d = network ("D", 3, 2);
    // One of D's receive channels names A, which is enough to bring D in. E's text below has a
    // channel but no device, so E stays out.
    subscribe (d, { "", "out1@A", "ch" });
    device (d);
    auto& e = network ("E", 1, 1);
    subscribe (e, { "out1@" });
    device (e);
    open<XDanteOverviewEditor>();

    // Calls the handler directly, so the result does not depend on mouse handling.
    overview().XguiComponentSelectRequestHandler (tileOf (deviceA));
    EXPECT_EQ (highlighted(), (std::vector<std::string> { "A", "B", "D" }));
    // One connector to B, which A receives from, and one to D, which receives from A.
    EXPECT_EQ (overview().XgetNumConnectors(), 2);
}

TEST_F (DanteOverviewTest, ConnectionTextsWithoutADevicePartAddNothing)
{
    auto& a = network ("A", 3, 2);
    subscribe (a, { "ch", "ch@", "@" });
    auto& deviceA = device (a);
    device ("B", 2, 2);
    // Both sides could match on emptiness here: A's texts have empty device parts, and this device
    // has an empty name as well as such a text of its own.
    auto& nameless = network ("", 1, 1);
    subscribe (nameless, { "x@" });
    auto& namelessDevice = device (nameless);
    open<XDanteOverviewEditor>();

    overview().XguiComponentSelectRequestHandler (tileOf (deviceA));
    EXPECT_EQ (highlighted(), (std::vector<std::string> { "A" }));
    EXPECT_EQ (overview().XgetNumConnectors(), 0);

    // A device without a Dante name is not named by A's empty device parts either.
    overview().XguiComponentSelectRequestHandler (tileOf (namelessDevice));
    // One entry with an empty name: the device itself is highlighted and A is not.
    EXPECT_EQ (highlighted(), (std::vector<std::string> { "" }));
    EXPECT_EQ (overview().XgetNumConnectors(), 0);
}

TEST_F (DanteOverviewTest, TheHighlightEndsOnAClickOnTheCanvasATogglingOrADeselection)
{
    auto& a = network ("A", 1, 1);
    subscribe (a, { "x@B" });
    auto& deviceA = device (a);
    auto& deviceB = device ("B", 1, 1);
    open<XDanteOverviewEditor>();
    auto* tileA = tileOf (deviceA);

    // The state shared by the ways of ending a highlight; the text tells which of them failed.
    const auto cleared = [&] (const char* how) {
        EXPECT_EQ (overview().XgetHighlightedTile(), nullptr) << how;
        EXPECT_EQ (highlighted(), std::vector<std::string> {}) << how;
        EXPECT_EQ (overview().XgetNumConnectors(), 0) << how;
        EXPECT_FALSE (tileA->XisSelected()) << how;
    };

    // A left click on the background.
    clickTile (*tileA);
    ASSERT_EQ (overview().XgetNumConnectors(), 1);
    // Right of the tiles, which end at x = 275, and below the second one, which ends at y = 270,
    // yet still on the canvas of 320 by 400.
    peermouse::pressDragRelease (*window, { 310.0f, 380.0f });
    morixtest::settle();
    cleared ("background click");

    // A right click on the background keeps it.
    clickTile (*tileA);
    peermouse::pressDragRelease (*window, { 310.0f, 380.0f }, {}, juce::ModifierKeys::rightButtonModifier);
    // The right click may leave a context menu open, which would get in the way of the steps that
    // follow.
    juce::PopupMenu::dismissAllActiveMenus();
    morixtest::settle();
    EXPECT_EQ (overview().XgetHighlightedTile(), tileA);
    EXPECT_EQ (overview().XgetNumConnectors(), 1);

    // Toggling the highlighted tile.
    overview().XguiComponentToggleSelectRequestHandler (tileA);
    cleared ("toggle");

    // Toggling another tile highlights that one instead.
    overview().XguiComponentToggleSelectRequestHandler (tileOf (deviceB));
    EXPECT_EQ (overview().XgetHighlightedTile(), tileOf (deviceB));
    // A is highlighted again, this time because it receives from B.
    EXPECT_EQ (highlighted(), (std::vector<std::string> { "A", "B" }));

    // Deselecting it.
    overview().XguiComponentDeSelectRequestHandler (tileOf (deviceB));
    EXPECT_EQ (overview().XgetHighlightedTile(), nullptr);
    EXPECT_EQ (overview().XgetNumConnectors(), 0);
    // Checked before the faulty request below, so the error found afterwards can come from nowhere
    // else.
    EXPECT_TRUE (errors().empty());

    // Deselecting a tile that is not highlighted says so.
    overview().XguiComponentDeSelectRequestHandler (tileA);
    // Nothing is highlighted at this point, so the request is refused with a message.
    EXPECT_EQ (errors(), (std::vector<std::string> {
                             "XDanteOverviewEditor::XguiComponentDeSelectRequestHandler: Trying to handle non selected object. Skipped!" }));
}

TEST_F (DanteOverviewTest, RemovingTheHighlightedDeviceTakesItsConnectorsAlong)
{
    auto& a = network ("A", 1, 1);
    subscribe (a, { "x@B" });
    auto& deviceA = device (a);
    device ("B", 1, 1);
    open<XDanteOverviewEditor>();
    overview().XguiComponentSelectRequestHandler (tileOf (deviceA));
    ASSERT_EQ (overview().XgetNumConnectors(), 1);

    // The connectors are children of the editor and not of the removed tile, so they do not vanish
    // with it by themselves; the editor has to drop them and forget the highlighted tile.
    container->XremoveChild (&deviceA);
    morixtest::settle();
    EXPECT_EQ (overview().XgetHighlightedTile(), nullptr);
    EXPECT_EQ (overview().XgetNumConnectors(), 0);
    // The canvas and the remaining tile are still usable.
    peermouse::pressDragRelease (*window, { 310.0f, 380.0f });
    morixtest::settle();
    EXPECT_EQ (editor->getNumChildComponents() > 0, true);
}

TEST_F (DanteOverviewTest, AChangedTileRearrangesAndTellsThePanelListenersLastFirst)
{
    auto& deviceA = device ("A", 1, 1);
    device ("B", 1, 1);
    open<XDanteOverviewEditor>();
    // Declared before the listeners, which keep a reference to it.
    std::vector<int> heard;
    RecordingPanelListener first (heard, 1), second (heard, 2);
    overview().XaddConnectionPanelListener (&first);
    overview().XaddConnectionPanelListener (&second);
    // Adding a listener again must have no effect: a second entry would be heard as 1, 2, 1.
    overview().XaddConnectionPanelListener (&first);

    auto* tileA = tileOf (deviceA);
    tileA->XsetComponentSize (270, 200);
    // The new size is announced by hand, and this call is what rearranges the column and informs
    // the listeners.
    overview().XguiNotifyHandler (tileA);
    EXPECT_EQ (heard, (std::vector<int> { 2, 1 }));
    // The second tile moves down to 10 + 200 + 20 = 230, below the taller first one.
    EXPECT_EQ (boundsOf (*tileOf (*dynamic_cast<XComponent*> (container->XgetChildren()[1]))),
               juce::Rectangle<int> (5, 230, 270, 120));
}

TEST_F (DanteOverviewTest, TheOverviewTileOffersTheDanteSetupAndOpensItOnItsDevice)
{
    // Static so that the lambda can reach it without a capture.
    static XBaseDevice* opened = nullptr;
    // The static initialiser runs once per process, so a repeated run of the test needs this
    // reset.
    opened = nullptr;
    XregisterDanteProjectSetupOpener ([] (XBaseDevice& d) { opened = &d; });
    auto& deviceA = device ("A", 1, 1);
    open<XDanteOverviewEditor>();
    auto* tile = tileOf (deviceA);

    juce::PopupMenu menu;
    EXPECT_TRUE (tile->XfillPopupMenu (menu));
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    // The same ID goes to XperformPopupAction below, so the two have to change together.
    EXPECT_EQ (it.getItem().itemID, 30);
    EXPECT_EQ (it.getItem().text, XgetUIText (185));
    // The setup entry is the whole menu.
    EXPECT_FALSE (it.next());

    tile->XperformPopupAction (30);
    EXPECT_EQ (opened, &deviceA);
    // The registration is not tied to the fixture, so it is removed here before it can reach other
    // tests.
    XregisterDanteProjectSetupOpener (nullptr);
    tile->XperformPopupAction (30);   // nothing registered: nothing happens
}

TEST_F (DanteOverviewTest, AHighlightedTileIsDrawnDifferently)
{
    auto& deviceA = device ("A", 1, 1);
    open<XDanteOverviewEditor>();
    auto* tile = tileOf (deviceA);
    const auto plain = tile->createComponentSnapshot (tile->getLocalBounds());
    tile->XsetHighlighted (true);
    const auto lit = tile->createComponentSnapshot (tile->getLocalBounds());
    // A single pixel stands for the whole drawing: x = 135 is the middle of the 270 wide tile, and
    // y = 100 lies near its lower edge.
    EXPECT_NE (plain.getPixelAt (135, 100), lit.getPixelAt (135, 100));
    tile->XsetHighlighted (false);
    // Switching the highlight off has to bring back the same colour, so no trace of it stays in
    // the tile.
    EXPECT_EQ (tile->createComponentSnapshot (tile->getLocalBounds()).getPixelAt (135, 100), plain.getPixelAt (135, 100));
}
