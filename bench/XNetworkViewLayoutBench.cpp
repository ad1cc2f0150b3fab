// The network view with 300 device tiles: a burst of 100 change notices
// followed by the one refresh pass they cause and a layout of every tile,
// against setBounds on 300 plain components.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "proxies/XDeviceProxy.h"
#include "records/XHalvorinDeviceID.h"
#include "ui/editors/XNetworkViewDisplay.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    // Both benchmarks place this many components in a pass, so their times compare tile for tile.
    constexpr int numTiles = 300;
    constexpr int numNotices = 100;

    // The constructor gives each record an id of its own, 0x1000 up to 0x112B for 300 tiles.
    // Members are destroyed in reverse order of declaration, so moving devices above proxies would
    // delete a proxy while its device still points at it.
    struct Devices
    {
        Devices()
        {
            for (int i = 0; i < numTiles; ++i)
            {
                auto* record = new XHalvorinDeviceID();
                record->XsetDeviceID ((juce::uint64) (0x1000 + i));
                record->XsetName ("Device " + juce::String (i));
                proxies.push_back (std::make_unique<XDeviceProxy> (record));
                proxies.back()->XobjectInitialize();
                devices.push_back (std::make_unique<XPhysicalDevice> (proxies.back().get()));
                devices.back()->XobjectInitialize();
            }
        }
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
        std::vector<std::unique_ptr<XPhysicalDevice>> devices;   // deleted before their proxies
    };
}

static void plainComponentsPlaced (benchmark::State& state)
{
    juce::Component canvas;
    canvas.setSize (1600, 4000);
    std::vector<std::unique_ptr<juce::Component>> made;
    for (int i = 0; i < numTiles; ++i)
    {
        made.push_back (std::make_unique<juce::Component>());
        canvas.addAndMakeVisible (made.back().get());
    }
    int round = 0;
    for (auto _ : state)
    {
        // The offset flips between 10 and 0 because setBounds does almost nothing when the bounds
        // are unchanged. Tile 7 sits in column 1, row 1, and so moves between x 265 and x 255 at y
        // 135.
        const int d = (round++ % 2 == 0) ? 10 : 0;
        for (int i = 0; i < numTiles; ++i)
            made[(size_t) i]->setBounds (20 + (i % 6) * 235 + d, 35 + (i / 6) * 100, 220, 90);
    }
    canvas.removeAllChildren();
}
BENCHMARK (plainComponentsPlaced);

static void tilesRelaidAfterBurst (benchmark::State& state)
{
    Devices devices;
    {
        // The inner scope ends the display's life before the devices it was given as raw pointers,
        // and before the manager singleton is deleted below.
        XNetworkViewDisplay display;
        for (auto& d : devices.devices)
            display.XphysicalDeviceAdded (d.get());
        int round = 0;
        for (auto _ : state)
        {
            // With 100 notices and 300 tiles, the first 100 devices get one notice each in every
            // pass; the modulo matters only if numNotices grows beyond numTiles.
            for (int i = 0; i < numNotices; ++i)
                display.XphysicalDeviceUpdated (devices.devices[(size_t) (i % numTiles)].get());
            // What the timer's one firing does, then a layout in a new area.
            display.timerCallback();
            display.XsetDisplayArea ((round++ % 2 == 0) ? 1450 : 1460, 800);
        }
    }
    XPhysicalDeviceManager::deleteInstance();
}
BENCHMARK (tilesRelaidAfterBurst);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    XcreateSharedViewResources();
    // The result is kept in a variable so that the shared resources are released while the
    // framework is still running.
    const int result = XrunBenchmarksWithRatios (argc, argv, { { "tilesRelaidAfterBurst", "plainComponentsPlaced", 400.0 } });
    XreleaseSharedViewResources();
    return result;
}
