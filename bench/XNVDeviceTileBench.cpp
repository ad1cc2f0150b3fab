// 200 network-view tiles each taking a status-word change (indicators shown
// or taken off, the tile laid out again) and repainting with its children,
// against 200 framework labels each changing its text and repainting.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "records/XHalvorinDeviceID.h"
#include "ui/views/XNVDeviceGUIComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    constexpr int numTiles = 200;
    constexpr int width = 250, height = 200;

    struct Tiles
    {
        Tiles()
        {
            for (int i = 0; i < numTiles; ++i)
            {
                auto* record = new XHalvorinDeviceID();
                record->XsetDeviceID ((juce::uint64) i + 1);
                record->XsetName ("Device " + juce::String (i));
                proxies.push_back (std::make_unique<XHalvorinDSPDeviceProxy> (record));
                proxies.back()->XobjectInitialize();
                devices.push_back (std::make_unique<XHalvorinDSPPhysicalDevice> (proxies.back().get()));
                devices.back()->XobjectInitialize();
                auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (
                    XBaseObject::XcreateObject (410002, nullptr, static_cast<XBaseObject*> (devices.back().get())));
                tile->setSize (width, height);
                tiles.emplace_back (tile);
            }
        }
        ~Tiles()
        {
            tiles.clear();
            devices.clear();
            proxies.clear();
        }
        std::vector<std::unique_ptr<XHalvorinDSPDeviceProxy>> proxies;
        std::vector<std::unique_ptr<XHalvorinDSPPhysicalDevice>> devices;
        std::vector<std::unique_ptr<XNVDeviceGUIComponent>> tiles;
    };
}

static void labelsChangeTextAndRepaint (benchmark::State& state)
{
    std::vector<std::unique_ptr<juce::Label>> labels;
    for (int i = 0; i < numTiles; ++i)
    {
        labels.push_back (std::make_unique<juce::Label>());
        labels.back()->setSize (width, height);
    }
    juce::Image image (juce::Image::ARGB, width, height, true);
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        for (auto& label : labels)
        {
            label->setText ((round & 1) != 0 ? "Device busy" : "Device audio muted", juce::dontSendNotification);
            juce::Graphics g (image);
            label->paintEntireComponent (g, true);
        }
    }
}
BENCHMARK (labelsChangeTextAndRepaint)->Unit (benchmark::kMillisecond);

static void tilesTakeAStatusWordAndRepaint (benchmark::State& state)
{
    Tiles tiles;
    juce::Image image (juce::Image::ARGB, width, height, true);
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        for (auto& tile : tiles.tiles)
        {
            tile->XupdateStatusFlags ((round & 1) != 0 ? 0x1u : 0x4u);
            juce::Graphics g (image);
            tile->paintEntireComponent (g, true);
        }
    }
}
BENCHMARK (tilesTakeAStatusWordAndRepaint)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    XcreateSharedViewResources();
    const int result = XrunBenchmarksWithRatios (argc, argv,
                                                 { { "tilesTakeAStatusWordAndRepaint", "labelsChangeTextAndRepaint", 2.0 } });
    XreleaseSharedViewResources();
    return result;
}
