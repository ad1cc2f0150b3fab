// 200 meters of 32 segments each taking one value change: the regions the
// change repaints are collected and painted into an image, clipped to them,
// against filling the same 200 meter rectangles whole.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "ui/panelviews/XGUIControlMeterComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    // Both benchmarks paint into one image of a single meter's size, so the 200 meters are drawn
    // over each other in turn.
    constexpr int numMeters = 200;
    constexpr int width = 40, height = 300;

    // Set up from XML, as a loaded model would be: 32 segments over the range 0 to 1000.
    struct Meter : XControlMeterComponent
    {
        Meter()
        {
            XobjectInitialize();
            auto element = juce::parseXML ("<COMPONENT METER_TYPE=\"3\" NUM_LED=\"32\" MIN=\"0\" MAX=\"1000\"/>");
            XloadXMLAttribute (*element);
            XsetBounds (0, 0, width, height);
        }
        // Writes the field directly and tells no view; the new value shows up only when the loop
        // calls XtakeValue.
        void setValue (int value) { xcurrentValue = value; }
    };

    // Keeps the regions a value change asks to repaint instead of asking the window.
    struct MeterView : XGUIControlMeterComponent
    {
        using XGUIControlMeterComponent::XGUIControlMeterComponent;
        // The list keeps its rectangles free of overlap, so an area asked for twice is painted
        // once.
        void xrepaintArea (juce::Rectangle<int> area) override { regions.add (area); }
        juce::RectangleList<int> regions;
    };

    struct Meters
    {
        Meters()
        {
            for (int i = 0; i < numMeters; ++i)
            {
                models.push_back (std::make_unique<Meter>());
                views.push_back (std::make_unique<MeterView> (models.back().get()));
                views.back()->XobjectInitialize();
                views.back()->XrefreshFromModel();
                views.back()->setSize (width, height);
            }
        }
        ~Meters()
        {
            // The views were given raw pointers to the models, so they go first.
            views.clear();
            models.clear();
        }
        std::vector<std::unique_ptr<Meter>> models;
        std::vector<std::unique_ptr<MeterView>> views;
    };
}

static void fillTheRectanglesWhole (benchmark::State& state)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        for (int i = 0; i < numMeters; ++i)
        {
            juce::Graphics g (image);
            // The top byte is forced to 0xFF, so each fill is opaque, while the rest varies by
            // round and meter: round 1, meter 0 gives 0xFF001EEF.
            g.setColour (juce::Colour ((juce::uint32) (0xFF000000 | (round * 7919 + i))));
            g.fillRect (0, 0, width, height);
        }
    }
}
BENCHMARK (fillTheRectanglesWhole)->Unit (benchmark::kMillisecond);

static void metersRepaintTheirRegions (benchmark::State& state)
{
    // Built before the loop, so creating the models and views is not timed.
    Meters meters;
    juce::Image image (juce::Image::ARGB, width, height, true);
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        for (int i = 0; i < numMeters; ++i)
        {
            auto& view = *meters.views[(size_t) i];
            // a value that moves a few segments each round
            meters.models[(size_t) i]->setValue (((round + i) % 8) * 100 + 150);
            // Drops the areas of the previous round, and in the first round any that the setup
            // asked for, so the clip covers this change alone.
            view.regions.clear();
            view.XtakeValue();
            // With nothing to repaint, the meter costs only its XtakeValue.
            if (view.regions.isEmpty())
                continue;
            juce::Graphics g (image);
            g.reduceClipRegion (view.regions);
            view.paint (g);
        }
    }
}
BENCHMARK (metersRepaintTheirRegions)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    XcreateSharedViewResources();
    const int result = XrunBenchmarksWithRatios (argc, argv,
                                                 { { "metersRepaintTheirRegions", "fillTheRectanglesWhole", 100.0 } });
    // Must come before main returns, while the framework object is still alive; the meters are
    // already gone, as they are local to their benchmark.
    XreleaseSharedViewResources();
    return result;
}
