// The project tile of the shipped current-family processor, made as a drop
// on the project canvas makes it: a tile tall enough for the device's whole
// column of points, with the option buttons at its foot below the last point.
#include "ViewsFixture.h"
#include "support/Screenshots.h"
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

        // The shipped processor in a project, as dropped on the project
        // canvas, and its tile refreshed from it.
        XDorvanDSPDeviceGUIComponent* makeTile()
        {
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            if (project == nullptr)
                return nullptr;
            const int processor = XDefinitionLibraryManager::getInstance()->XgetDefinition ("DORVAN_569_16S")->XgetID();
            auto* dsp = dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (processor, project.get()));
            if (dsp == nullptr)
                return nullptr;
            project->XaddChild (dsp);
            // What the project canvas does with a dropped device.
            dsp->XreConstructIOPointsFromDefinition();
            if (dsp->XgetChildren().isEmpty())
                dsp->XcreateDefaultChild();
            tile.reset (XBaseObject::XcreateObject (dsp->XgetViewTypeID(), &canvas, dsp));
            auto* view = dynamic_cast<XDorvanDSPDeviceGUIComponent*> (tile.get());
            if (view == nullptr)
                return nullptr;
            view->XobtainDataFromModel();
            view->XobtainSizePositionFromDataModel();
            view->XrefreshFromModel();
            return view;
        }

        FakeViewCanvas canvas { 1000, 800 };
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XBaseObject> tile;
    };
}

TEST_F (ShippedProcessorTile, holds_every_point_with_the_option_buttons_below_the_last)
{
    auto* view = makeTile();
    ASSERT_NE (view, nullptr);
    auto* dsp = dynamic_cast<XDorvanDSPDevice*> (view->XgetDataModel());
    ASSERT_NE (dsp, nullptr);
    ASSERT_GT (dsp->XgetNumberOfInputs(), 100);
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

// The tile of a processor not mapped yet, as a design shows it first: its
// body dimmed with the radial gradient, grey at the centre and near black
// towards the top and the foot. Drawn over the design canvas's tiled
// background, every point label stands out from the body around it, the
// labels at the top as well as those at the centre.
TEST_F (ShippedProcessorTile, every_point_label_is_readable_on_the_dimmed_body)
{
    XcreateSharedViewResources();
    auto* view = makeTile();
    ASSERT_NE (view, nullptr);
    ASSERT_TRUE (view->XgetProjectDevice()->XisConfigMappable());
    ASSERT_FALSE (view->XgetProjectDevice()->XisMapped());
    const auto* background = XgetSharedViewImage ("Tile_png");
    ASSERT_NE (background, nullptr);
    ASSERT_TRUE (background->image.isValid());

    juce::Image image (juce::Image::ARGB, view->getWidth(), view->getHeight(), true);
    {
        juce::Graphics g (image);
        g.setTiledImageFill (background->image, 0, 0, 1.0f);
        g.fillAll();
        view->paintEntireComponent (g, true);
    }
    // Dimmed: the body's top is darker than its centre.
    const int middle = view->getWidth() / 2;
    EXPECT_LT (image.getPixelAt (middle, 40).getBrightness() + 0.2f, image.getPixelAt (middle, view->getHeight() / 2).getBrightness());

    const auto luminance = [] (juce::Colour c) {
        const auto linear = [] (juce::uint8 v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };
    const auto contrast = [&] (juce::Colour a, juce::Colour b) {
        const double la = luminance (a), lb = luminance (b);
        return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
    };

    // Each input label is written from the left of its box, beside its point;
    // the body shows in the box's right part. The ink is the pixel of the
    // text's part that differs most from the body beside it. Where the body
    // is mid grey, black and white stand out from it alike, a contrast of
    // about 4.5 (4.2 where the background shows through); on the black of
    // the old labels over the dark top it was 1.0.
    const auto& inputs = view->XgetInputPointViews();
    ASSERT_GT (inputs.size(), 100);
    const int left = inputs.getFirst()->XgetPointBounds().getRight() + 2;
    const int right = view->getWidth() / 2 - 3;
    int checked = 0;
    juce::StringArray unreadable;
    double lowest = 100.0;
    for (auto* point : inputs)
    {
        if (point == nullptr || point->XgetLabel().isEmpty())
            continue;
        const int top = point->XgetPointBounds().getY() + 1;
        const auto bodyAt = [&] (int y) { return image.getPixelAt (right - 2, y); };
        double best = 1.0;
        for (int y = top; y < top + 8; ++y)
            for (int x = left; x < left + 30; ++x)
                best = juce::jmax (best, contrast (image.getPixelAt (x, y), bodyAt (y)));
        lowest = juce::jmin (lowest, best);
        if (best < 4.0)
            unreadable.add (point->XgetLabel() + " at y " + juce::String (top) + ": " + juce::String (best, 1));
        ++checked;
    }
    morixtest::saveScreenshot (image.getClippedImage ({ 0, 0, image.getWidth(), 1200 }), "project_tile_processor_dimmed");
    EXPECT_GT (checked, 100);
    EXPECT_TRUE (unreadable.isEmpty()) << unreadable.size() << " labels, the lowest " << lowest << ": "
                                       << unreadable.joinIntoString (", ").substring (0, 600);
    XreleaseSharedViewResources();
}
