// A group move of 300 selected resizable views as an editor runs it (begin,
// 20 drag steps, end), against setting the bounds of 300 plain framework
// components for the same 20 steps.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "model/XSizableComponent.h"
#include "ui/views/XGUISizableComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    constexpr int numViews = 300;
    constexpr int numSteps = 20;

    // Adds nothing of its own, so the timed calls run the base class's code.
    class BenchView : public XGUISizableComponent
    {
    public:
        using XGUISizableComponent::XGUISizableComponent;
    };

    struct Group
    {
        Group()
        {
            for (int i = 0; i < numViews; ++i)
            {
                auto model = std::make_unique<XSizableComponent>();
                model->XobjectInitialize();
                // Lays the views out 20 to a row, 60 apart across and 40 down, which leaves gaps
                // of 10 between them. View 45 lands in column 5 of row 2, at (300, 80).
                model->XsetBounds ((i % 20) * 60, (i / 20) * 40, 50, 30);
                auto view = std::make_unique<BenchView> (model.get());
                view->XobjectInitialize();
                view->XrefreshFromModel();
                canvas.addAndMakeVisible (view.get());
                models.push_back (std::move (model));
                views.push_back (std::move (view));
            }
        }

        // The canvas and the views refer to objects they do not own: the views leave the canvas
        // first, then go before the models they were built on.
        ~Group()
        {
            canvas.removeAllChildren();
            views.clear();
        }

        juce::Component canvas;
        std::vector<std::unique_ptr<XSizableComponent>> models;
        std::vector<std::unique_ptr<BenchView>> views;
    };
}

static void plainComponentSetBounds (benchmark::State& state)
{
    juce::Component canvas;
    std::vector<std::unique_ptr<juce::Component>> components;
    for (int i = 0; i < numViews; ++i)
    {
        components.push_back (std::make_unique<juce::Component>());
        components.back()->setBounds ((i % 20) * 60, (i / 20) * 40, 50, 30);
        canvas.addAndMakeVisible (components.back().get());
    }
    int round = 0;
    for (auto _ : state)
    {
        // Even rounds drag to the right and odd ones to the left, always counted from the grid
        // position, so nothing drifts over many iterations. View 0 ends round 0 at (20, 20) and
        // starts round 1 at (-1, 1); as no step repeats the bounds before it, the framework cannot
        // skip a call as unchanged.
        const int sign = (round++ % 2 == 0) ? 1 : -1;
        for (int step = 1; step <= numSteps; ++step)
            for (int i = 0; i < numViews; ++i)
                components[(size_t) i]->setBounds ((i % 20) * 60 + sign * step, (i / 20) * 40 + step, 50, 30);
    }
    canvas.removeAllChildren();
}
BENCHMARK (plainComponentSetBounds);

static void groupMoveOfResizableViews (benchmark::State& state)
{
    Group group;
    int round = 0;
    for (auto _ : state)
    {
        const int sign = (round++ % 2 == 0) ? 1 : -1;
        // The whole group begins before any view moves, and each step reaches all views before the
        // next one starts.
        for (auto& view : group.views)
            view->XbeginMove();
        // The offset passed grows from 1 to 20 during a drag, matching the baseline's distance
        // from the grid, rather than being 1 at each step.
        for (int step = 1; step <= numSteps; ++step)
            for (auto& view : group.views)
                view->XmoveResizeBy (sign * step, step, 0, 0, true);
        for (auto& view : group.views)
            view->XendMove();
    }
}
BENCHMARK (groupMoveOfResizableViews);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    // Created before the first view and released after the run, when each benchmark's local group
    // is gone but the framework is still up.
    XcreateSharedViewResources();
    const int result = XrunBenchmarksWithRatios (argc, argv, { { "groupMoveOfResizableViews", "plainComponentSetBounds", 2.0 } });
    XreleaseSharedViewResources();
    return result;
}
