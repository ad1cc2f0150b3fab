// The project tile of the shipped current-family processor, made as a drop
// on the project canvas makes it: a tile tall enough for the device's whole
// column of points, with the option buttons at its foot below the last point.
#include "ViewsFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XDorvanDSPDevice.h"
#include "project/XProjectContainer.h"
#include "ui/views/XDorvanDSPDeviceGUIComponent.h"
#include "ui/views/XGUIIO.h"

using namespace viewtest;
using B = XDorvanDSPDeviceGUIComponent::XButton;

namespace
{
    class ShippedProcessorTile : public testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries()); }
        void TearDown() override
        {
            tile.reset();
            project.reset();
            morixtest::runMessageLoopFor (10);
            XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        }

        FakeViewCanvas canvas { 1000, 800 };
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XBaseObject> tile;
    };
}

TEST_F (ShippedProcessorTile, holds_every_point_with_the_option_buttons_below_the_last)
{
    project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
    ASSERT_NE (project, nullptr);
    const int processor = XDefinitionLibraryManager::getInstance()->XgetDefinition ("DORVAN_569_16S")->XgetID();
    auto* dsp = dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (processor, project.get()));
    ASSERT_NE (dsp, nullptr);
    project->XaddChild (dsp);
    // What the project canvas does with a dropped device.
    dsp->XreConstructIOPointsFromDefinition();
    if (dsp->XgetChildren().isEmpty())
        dsp->XcreateDefaultChild();
    ASSERT_GT (dsp->XgetNumberOfInputs(), 100);

    tile.reset (XBaseObject::XcreateObject (dsp->XgetViewTypeID(), &canvas, dsp));
    auto* view = dynamic_cast<XDorvanDSPDeviceGUIComponent*> (tile.get());
    ASSERT_NE (view, nullptr);
    view->XobtainDataFromModel();
    view->XobtainSizePositionFromDataModel();
    view->XrefreshFromModel();
    const auto bounds = view->getLocalBounds();

    // The model's size agrees with the tile's.
    EXPECT_EQ (dsp->XgetComponentHeight(), view->getHeight());

    // Every point shown, inside the tile; the lowest point's bottom edge.
    EXPECT_EQ (view->XgetInputPointViews().size(), dsp->XgetNumberOfInputs());
    EXPECT_EQ (view->XgetOutputPointViews().size(), dsp->XgetNumberOfOutputs());
    int lowestPoint = 0;
    for (auto* side : { &view->XgetInputPointViews(), &view->XgetOutputPointViews() })
        for (auto* point : *side)
        {
            ASSERT_NE (point, nullptr);
            EXPECT_TRUE (bounds.contains (point->XgetPointBounds())) << point->XgetPointBounds().toString();
            lowestPoint = juce::jmax (lowestPoint, point->XgetPointBounds().getBottom());
        }

    // The roles the project gives its first processor, with its CAN bus: three
    // buttons, each inside the tile, below every point, and not overlapping.
    std::vector<juce::Rectangle<int>> buttons;
    for (auto which : { B::XCAN, B::XSCHEDULER, B::XCONTROLLER })
    {
        auto& button = view->XgetButton (which);
        ASSERT_EQ (button.getParentComponent(), view) << button.getButtonText();
        ASSERT_TRUE (button.isVisible()) << button.getButtonText();
        EXPECT_TRUE (bounds.contains (button.getBounds())) << button.getButtonText();
        EXPECT_GE (button.getY(), lowestPoint) << button.getButtonText();
        for (const auto& other : buttons)
            EXPECT_FALSE (other.intersects (button.getBounds())) << button.getButtonText();
        buttons.push_back (button.getBounds());
    }
    // No more height than the points (to the next 10 pixels) and the stack of
    // buttons, whose lowest ends 12 pixels above the foot, take.
    EXPECT_LE (view->getHeight(), (lowestPoint + 9) / 10 * 10 + 3 * 20 + 12);
}
