// One drag step of 300 connected module views (5 outputs each, 1,500 links
// to the next view) on an editor, as a schematic holds them: every view moves
// 10 pixels (even ones down, odd ones up, then back), and every link takes its
// ends again, is re-routed where it needs to be and rebuilds its path. The
// baseline builds 1,500 framework paths with rounded corners through the same
// points.
#include "BenchEditorModules.h"
#include "BenchRatio.h"
#include "core/Juce.h"
#include "core/object/XObjectFactory.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "project/XUndoableContainer.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    constexpr int numViews = 300;
    constexpr int pointsPerSide = 5;

    // A module with five plain inputs and five plain outputs.
    using BenchModule = benchmodules::BenchModule<pointsPerSide>;

    // The modules in a container and the editor over it, made once: the
    // editor's link layer holds the links, as in every editor of the console.
    struct Drawing
    {
        Drawing()
        {
            benchmodules::XregisterBenchModules<pointsPerSide>();
            container.XsetContainerSize (4000, 3000);
            container.XsetLoading (true);
            std::vector<BenchModule*> modules;
            for (int i = 0; i < numViews; ++i)
            {
                auto* m = dynamic_cast<BenchModule*> (XBaseObject::XcreateObject (benchmodules::XBENCH_MODULE_ID, &container));
                m->XsetBounds ((i % 15) * 250 + 20, (i / 15) * 140 + 20, 100, 100);
                container.XaddChild (m);
                modules.push_back (m);
            }
            for (int i = 0; i < numViews; ++i)
                for (int k = 0; k < pointsPerSide; ++k)
                {
                    auto* from = modules[(size_t) i];
                    auto* to = modules[(size_t) ((i + 1) % numViews)];
                    from->XgetOutputPoint (k)->XcreateNewOutputLink (from->XgetComponentID(), k, to->XgetComponentID(), k);
                }
            container.XsetLoading (false);

            editor = std::make_unique<XBaseEditor> (&container);
            editor->XsetEditingFlag (true);
            editor->XinstantiateContainerGUIComponent();
            editor->setSize (4000, 3000);
            for (auto* child : editor->XgetChildren())
                if (auto* sizable = dynamic_cast<XGUISizableComponent*> (child))
                    views.push_back (sizable);
            for (auto* link : editor->XgetLinkViews())
                linkViews.push_back (link);
        }

        ~Drawing()
        {
            editor.reset();
        }

        XUndoableContainer container;
        std::unique_ptr<XBaseEditor> editor;
        std::vector<XGUISizableComponent*> views;
        std::vector<XGUILink*> linkViews;
    };

    // Made in main, inside the framework's lifetime.
    Drawing* current = nullptr;

    Drawing& drawing()
    {
        return *current;
    }
}

static void framePathsThroughTheSamePoints (benchmark::State& state)
{
    auto& d = drawing();
    std::vector<std::vector<juce::Point<float>>> routes;
    for (auto* l : d.linkViews)
    {
        std::vector<juce::Point<float>> points { l->XgetStart().toFloat() };
        for (int i = 0; i < l->XgetCornerCount(); ++i)
            points.push_back (l->XgetCorner (i).toFloat());
        points.push_back (l->XgetEnd().toFloat());
        routes.push_back (std::move (points));
    }
    for (auto _ : state)
        for (const auto& points : routes)
        {
            juce::Path path;
            path.startNewSubPath (points.front());
            for (size_t i = 1; i < points.size(); ++i)
                path.lineTo (points[i]);
            auto rounded = path.createPathWithRoundedCorners (10.0f);
            benchmark::DoNotOptimize (rounded.getBounds());
        }
}
BENCHMARK (framePathsThroughTheSamePoints)->Unit (benchmark::kMillisecond);

static void dragStepOfConnectedViews (benchmark::State& state)
{
    auto& d = drawing();
    const auto step = [&d] (int direction)
    {
        for (size_t i = 0; i < d.views.size(); ++i)
        {
            auto& v = *d.views[i];
            v.XsetComponentPosition (v.XgetComponentX(), v.XgetComponentY() + (i % 2 == 0 ? 10 : -10) * direction);
        }
        // A held link builds its path when it is painted: asked for here, as
        // the layer's paint does, so that every link's path is built as in
        // the baseline.
        for (auto* l : d.linkViews)
        {
            l->XrefreshDisplay();
            benchmark::DoNotOptimize (l->XgetRoutePath().getBounds());
        }
    };
    int direction = 1;
    for (auto _ : state)
    {
        step (direction);
        direction = -direction;
    }
    // After an odd number of steps the views are put back, untimed: each run
    // (and each of the runs that choose the number of iterations) starts from
    // the same drawing. Left out, the views went 10 pixels further at each
    // odd run, and later runs measured other drawings than the first.
    if (direction < 0)
        step (direction);
    state.counters["links"] = (double) d.linkViews.size();
}
BENCHMARK (dragStepOfConnectedViews)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    XcreateSharedViewResources();
    auto d = std::make_unique<Drawing>();
    current = d.get();
    const int result = XrunBenchmarksWithRatios (argc, argv,
                                                 { { "dragStepOfConnectedViews", "framePathsThroughTheSamePoints", 4.0 } });
    current = nullptr;
    d.reset();
    XObjectPropertyPanel::XdeleteInstance();
    XComponentSelectionPanel::XdeleteInstance();
    XreleaseSharedViewResources();
    return result;
}
