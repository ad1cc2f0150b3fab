// Building and laying out 300 connectable views of 16 inputs and 16 outputs
// (300 boxes and 9,600 point views: 9,900 components), against creating and
// placing the same number of plain framework components, 32 children in
// each of 300 parents.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    // Compares the cost of model-backed views with that of bare components in the same
    // arrangement. Models builds the modules and their points once, before timing starts; each
    // iteration then creates a view per module, refreshes it from its module and destroys it
    // again. The baseline makes a box with 32 children for each view and also tears everything
    // down inside the timed loop. main keeps the shared view resources alive around all runs.
    constexpr int numViews = 300;
    constexpr int pointsPerSide = 16;

    // A component with plain points, made through the object factory.
    class BenchModule : public XConnectivityComponent
    {
    public:
        BenchModule (int index)
        {
            XobjectInitialize();
            XsetComponentID ((juce::uint16) (index + 1));
            // Twenty modules to a row, with gaps of 10 between them: index 299 is column 19, row
            // 14, and so lies at (2470, 3220). The baseline places its boxes by the same formula.
            XsetBounds ((index % 20) * 130, (index / 20) * 230, 120, 220);
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < pointsPerSide; ++i)
                {
                    auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (80000, this));
                    point->XsetDirection (side == 0 ? XIO::XINPUT : XIO::XOUTPUT);
                    if (side == 0)
                        XappendInputPoint (point);
                    else
                        XappendOutputPoint (point);
                }
        }
    };

    struct Models
    {
        Models()
        {
            for (int i = 0; i < numViews; ++i)
                modules.push_back (std::make_unique<BenchModule> (i));
        }
        // Held by pointer, so a module keeps its address when the vector grows; its points were
        // created with that address, and the views are given it too.
        std::vector<std::unique_ptr<BenchModule>> modules;
    };
}

static void plainComponentsCreatedAndPlaced (benchmark::State& state)
{
    for (auto _ : state)
    {
        juce::Component canvas;
        std::vector<std::unique_ptr<juce::Component>> boxes;
        std::vector<std::unique_ptr<juce::Component>> children;
        for (int i = 0; i < numViews; ++i)
        {
            auto box = std::make_unique<juce::Component>();
            for (int p = 0; p < 2 * pointsPerSide; ++p)
            {
                auto child = std::make_unique<juce::Component>();
                // The first 16 children form the left column and the rest the right one: p = 0
                // lies at (3, 35), p = 15 at (3, 185) and p = 16 at (102, 35).
                child->setBounds (p < pointsPerSide ? 3 : 102, 35 + (p % pointsPerSide) * 10, 15, 10);
                // Adding a raw pointer leaves ownership with the caller, so the two vectors keep
                // the components alive.
                box->addAndMakeVisible (child.get());
                children.push_back (std::move (child));
            }
            box->setBounds ((i % 20) * 130, (i / 20) * 230, 120, 220);
            canvas.addAndMakeVisible (box.get());
            boxes.push_back (std::move (box));
        }
        benchmark::DoNotOptimize (canvas.getNumChildComponents());
        // Detached first, so that the canvas no longer refers to the boxes when they are deleted.
        // This teardown is part of the measured time, as it is in the view benchmark.
        canvas.removeAllChildren();
        children.clear();
        boxes.clear();
    }
}
BENCHMARK (plainComponentsCreatedAndPlaced)->Unit (benchmark::kMillisecond);

static void connectableViewsBuiltAndLaidOut (benchmark::State& state)
{
    // Declared before the loop to keep model building out of the timing, and to outlive the views
    // that point to its modules.
    Models models;
    for (auto _ : state)
    {
        juce::Component canvas;
        std::vector<std::unique_ptr<XGUIModuleConnectivityComponent>> views;
        for (auto& module : models.modules)
        {
            auto view = std::make_unique<XGUIModuleConnectivityComponent> (module.get());
            view->XobjectInitialize();
            canvas.addAndMakeVisible (view.get());
            // Runs once the view is initialized and on the canvas, so the refresh is timed for
            // each view.
            view->XrefreshFromModel();
            views.push_back (std::move (view));
        }
        benchmark::DoNotOptimize (views.back()->XgetOutputPointView (pointsPerSide - 1)->getY());
        canvas.removeAllChildren();
        views.clear();
    }
}
BENCHMARK (connectableViewsBuiltAndLaidOut)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    XcreateSharedViewResources();
    // The names must match those of the benchmark functions: measured one first, then its
    // baseline, then the limit for their ratio.
    const int result = XrunBenchmarksWithRatios (argc, argv,
                                                 { { "connectableViewsBuiltAndLaidOut", "plainComponentsCreatedAndPlaced", 2.0 } });
    // Released only after the runs, when the views of each iteration are already gone.
    XreleaseSharedViewResources();
    return result;
}
