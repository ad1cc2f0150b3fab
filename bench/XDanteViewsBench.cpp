// The Dante views at their largest: the cross-point grid of 32 devices with
// 64 receive and 64 transmit channels each (32 tiles, 4,096 point views,
// 27,520 pixels square) laid out and a screen of it (1600 x 1200) painted,
// and the channel tab bound to a device with 128
// receive and 128 transmit channels and painted; against painting the same
// area and against making, placing and painting 512 plain components.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "devices/XDantePhysicalDevice.h"
#include "project/XUndoableContainer.h"
#include "proxies/XDanteDeviceProxy.h"
#include "records/XDanteDeviceID.h"
#include "support/ServedLibraries.h"
#include "ui/protocolconfig/dante/XDanteDetailConnectionEditor.h"
#include "ui/setup/dante/XDanteDeviceSetupChannelScreen.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    constexpr int numDevices = 32;
    constexpr int channelsPerSide = 64;
    // What is painted of the grid: one screen.
    constexpr int screenWidth = 1600;
    constexpr int screenHeight = 1200;
    constexpr int tabWidth = 576;
    // 128 rows of 23 pixels and 115 more give 3,059. The two tab baselines use this fixed height
    // while channelTabBoundAndPainted asks its screen, so a change to the screen's layout has to
    // be followed here to keep the areas comparable.
    constexpr int tabHeight = 128 * 23 + 115;
    constexpr int plainComponents = 512;

    // The master card named by definition 702000 is the one the first library defines. 702000 is
    // also the id both device benchmarks create their devices with, so the two must change
    // together.
    const std::map<std::string, std::string> libraries {
        { "BernowIOBoardConf_xml", "    <DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\"><IO/></DEFINITION>\n" },
        { "BernowDorvanDeviceComponentConf_xml",
          "    <DEFINITION ID=\"702000\" NAME=\"DANTE_DETAIL\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\"/>\n" } };

    // The floor of a painting cost: one cleared ARGB image and one fill. The image is made inside
    // the call because the measured views also make theirs in every pass, and reading a pixel
    // keeps the result in use.
    void paintArea (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::lightgrey);
        benchmark::DoNotOptimize (image.getPixelAt (width / 2, height / 2));
    }

    // A Dante device on the network with 128 channels a side, and its record.
    struct ChannelDevice
    {
        ChannelDevice()
        {
            auto* record = new XDanteDeviceID();
            if (auto element = juce::parseXML ("<DEVICE_DANTE NAME=\"Bench\" DANTE_NUM_IN=\"128\" DANTE_NUM_OUT=\"128\"/>"))
                record->XloadXML (*element);
            proxy = std::make_unique<XDanteDeviceProxy> (record);
            proxy->XobjectInitialize();
            physical = std::make_unique<XDantePhysicalDevice> (proxy.get());
            physical->XobjectInitialize();
            device.reset (dynamic_cast<XDanteConnectionDetailDevice*> (
                XBaseObject::XcreateObject (702000, nullptr, XObjectCreator (physical.get()))));
        }
        // Taken down in reverse of construction: the device was created from the physical device,
        // which was built on the proxy. The proxy goes last, with the members.
        ~ChannelDevice()
        {
            device.reset();
            physical.reset();
        }
        std::unique_ptr<XDanteDeviceProxy> proxy;
        std::unique_ptr<XDantePhysicalDevice> physical;
        std::unique_ptr<XDanteConnectionDetailDevice> device;
    };
}

static void gridAreaPainted (benchmark::State& state)
{
    for (auto _ : state)
        paintArea (screenWidth, screenHeight);
}
BENCHMARK (gridAreaPainted)->Unit (benchmark::kMillisecond);

static void detailGridLaidOutAndPainted (benchmark::State& state)
{
    // The container and its devices are made once, outside the timed loop, and outlive every
    // editor that is given the container.
    XUndoableContainer container;
    for (int i = 0; i < numDevices; ++i)
    {
        auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (XBaseObject::XcreateObject (702000, &container));
        device->XsetDanteChannelCounts (-1, channelsPerSide, channelsPerSide);
        container.XaddChild (device);
    }
    for (auto _ : state)
    {
        // A new editor in each pass, so that building its components, the layout and its
        // destruction are timed along with the painting.
        XDanteDetailConnectionEditor editor (&container);
        editor.XinstantiateContainerGUIComponent();
        editor.XlayoutTiles();
        juce::Image image (juce::Image::ARGB, screenWidth, screenHeight, true);
        juce::Graphics g (image);
        // Paints the editor with its children without a window. The image bounds the clip region,
        // so only the top left 1600 x 1200 of the grid is drawn.
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (screenWidth / 2, screenHeight / 2));
    }
}
BENCHMARK (detailGridLaidOutAndPainted)->Unit (benchmark::kMillisecond);

static void tabAreaPainted (benchmark::State& state)
{
    for (auto _ : state)
        paintArea (tabWidth, tabHeight);
}
BENCHMARK (tabAreaPainted)->Unit (benchmark::kMillisecond);

static void plainComponentsPlacedAndPainted (benchmark::State& state)
{
    for (auto _ : state)
    {
        juce::Component parent;
        parent.setSize (tabWidth, tabHeight);
        std::vector<std::unique_ptr<juce::Label>> children;
        for (int i = 0; i < plainComponents; ++i)
        {
            auto child = std::make_unique<juce::Label> (juce::String(), "channel " + juce::String (i % 128 + 1));
            // Four columns of 128 rows: label 300 falls in column 2, row 44, so it sits at x 280,
            // y 1107 and reads "channel 45". The last row ends at 3036, inside the parent's
            // height.
            child->setBounds ((i / 128) * 140, 95 + (i % 128) * 23, 130, 20);
            // The parent does not own the labels; the vector does. They are detached before it
            // destroys them at the end of the pass.
            parent.addAndMakeVisible (child.get());
            children.push_back (std::move (child));
        }
        juce::Image image (juce::Image::ARGB, tabWidth, tabHeight, true);
        juce::Graphics g (image);
        parent.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        parent.removeAllChildren();
    }
}
BENCHMARK (plainComponentsPlacedAndPainted)->Unit (benchmark::kMillisecond);

static void channelTabBoundAndPainted (benchmark::State& state)
{
    ChannelDevice device;
    XDanteDeviceSetupChannelScreen screen;
    // Only a starting height: the image below takes the height the screen has once the device is
    // bound.
    screen.setSize (tabWidth, 10);
    for (auto _ : state)
    {
        screen.XsetDevice (device.device.get(), true);
        juce::Image image (juce::Image::ARGB, tabWidth, screen.getHeight(), true);
        juce::Graphics g (image);
        screen.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        // Released in every pass, so that the next one binds from an unbound screen again; the
        // release is timed too.
        screen.XreleaseDevice();
    }
}
BENCHMARK (channelTabBoundAndPainted)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    // The shared resources and the libraries have to be in place before the benchmarks run, since
    // views and devices are created inside them.
    XcreateSharedViewResources();
    morixtest::loadServedLibraries (libraries);
    const int result = XrunBenchmarksWithRatios (argc, argv,
                                                 { { "detailGridLaidOutAndPainted", "gridAreaPainted", 40.0 },
                                                   { "channelTabBoundAndPainted", "tabAreaPainted", 60.0 },
                                                   { "channelTabBoundAndPainted", "plainComponentsPlacedAndPainted", 4.0 } });
    // The result is held back so that the resources are released after the last benchmark but
    // while the framework still exists.
    XreleaseSharedViewResources();
    return result;
}
