// The receiver and transmitter lists: tiles edge to edge, as wide (high) as
// the editor within 50 to 600 pixels.
#include "DanteEditorFixture.h"
#include "ui/protocolconfig/dante/XDanteChannelListEditors.h"

using namespace dantetest;

namespace
{
    class DanteChannelListTest : public DanteEditorFixture
    {
    protected:
        void threeDevices()
        {
            // A braced list is evaluated left to right, so the container order is A, B, C. The
            // receive and transmit counts differ in each device, so a list that mixed up the two
            // kinds of channel would fail.
            models = { &device ("A", 4, 2), &device ("B", 8, 3), &device ("C", 1, 6) };
        }
        // In container order, which the tests rely on when they add up tile positions.
        std::vector<XDanteConnectionDetailDevice*> models;
    };

    // The extent handed to setSize and the one expected for the tiles: 30 is raised to 50, 900 is
    // cut to 600, and values from 50 to 600 pass through.
    const struct
    {
        int given;
        int laidOut;
    } extents[] = { { 30, 50 }, { 50, 50 }, { 300, 300 }, { 600, 600 }, { 900, 600 } };
}

TEST_F (DanteChannelListTest, ReceiverTilesStandOneUnderTheOtherAsWideAsTheEditorWithinBounds)
{
    threeDevices();
    auto& receivers = open<XDanteVerReceiverEditor>();
    for (const auto& row : extents)
    {
        // The same editor is resized for each row, so this also checks that a new size lays out
        // existing tiles again.
        receivers.setSize (row.given, 700);
        int y = 0;
        for (auto* model : models)
        {
            auto* tile = tileOf<XDVDanteVerReceiverGUIComponent> (*model);
            ASSERT_NE (tile, nullptr);
            EXPECT_EQ (tile->XgetComponentX(), 0) << row.given;
            EXPECT_EQ (tile->XgetComponentY(), y) << row.given;
            // A tile's own minimum width wins over the bounds, so a narrow editor may still show
            // tiles wider than 50.
            EXPECT_EQ (tile->XgetComponentWidth(), juce::jmax (row.laidOut, tile->XgetMinimumWidth())) << row.given;
            // The receive channels are its points, one under the other.
            EXPECT_EQ (tile->XgetInputPointViews().size(), model->XgetNumberOfInputs());
            EXPECT_TRUE (tile->XgetOutputPointViews().isEmpty());
            y += tile->XgetComponentHeight();
        }
        // The editor sets its own height to the sum of the tile heights plus 20, whatever the 700
        // passed to setSize.
        EXPECT_EQ (receivers.getHeight(), y + 20) << row.given;
    }
    // The tiles keep their heights: more receive channels, a taller tile.
    EXPECT_GT (tileOf (*models[1])->XgetComponentHeight(), tileOf (*models[2])->XgetComponentHeight());
}

TEST_F (DanteChannelListTest, TransmitterTilesStandSideBySideAsHighAsTheEditorWithinBounds)
{
    threeDevices();
    auto& transmitters = open<XDanteHorTransmitterEditor>();
    for (const auto& row : extents)
    {
        // The mirror of the receiver test: the height is the bounded extent here, and the editor
        // replaces the 900 with its own width.
        transmitters.setSize (900, row.given);
        int x = 0;
        for (auto* model : models)
        {
            auto* tile = tileOf<XDVDanteHorTransmitterGUIComponent> (*model);
            ASSERT_NE (tile, nullptr);
            EXPECT_EQ (tile->XgetComponentY(), 0) << row.given;
            EXPECT_EQ (tile->XgetComponentX(), x) << row.given;
            EXPECT_EQ (tile->XgetComponentHeight(), juce::jmax (row.laidOut, tile->XgetMinimumHeight())) << row.given;
            EXPECT_EQ (tile->XgetOutputPointViews().size(), model->XgetNumberOfOutputs());
            EXPECT_TRUE (tile->XgetInputPointViews().isEmpty());
            x += tile->XgetComponentWidth();
        }
        EXPECT_EQ (transmitters.getWidth(), x + 20) << row.given;
    }
}

TEST_F (DanteChannelListTest, OnlyConnectionDetailDevicesGetTiles)
{
    device ("A", 2, 2);
    auto& receivers = open<XDanteVerReceiverEditor>();
    // Added after open(), so this goes through the path for a child that joins an editor already
    // showing.
    auto* plain = new XSizableComponent();
    plain->XobjectInitialize();
    container->XaddChild (plain);
    int tiles = 0;
    for (auto* child : receivers.XgetChildren())
        tiles += dynamic_cast<XDVDanteGUIComponent*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (tiles, 1);
    // Together with the tile count this shows that the plain component got no view of another type
    // either.
    EXPECT_EQ (receivers.XgetNumChildren(), 1);
}
