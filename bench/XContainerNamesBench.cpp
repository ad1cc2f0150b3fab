// A container's names when 5,000 children of one kind come in under the same
// name ("Level__0", as each module dropped from the library or made by a
// program is named): the container numbers them, "Level__1" to
// "Level__4999", each child taking the first free number. Against building
// the 5,000 numbered names and registering their keys in a plain hash map,
// which is what naming them costs when each name is known in advance.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "model/XNamedComponent.h"
#include "project/XBaseContainer.h"
#include "records/XUniqueName.h"

namespace
{
    constexpr int numChildren = 5000;
}

static void plainNumberedNamesRegistered (benchmark::State& state)
{
    for (auto _ : state)
    {
        juce::HashMap<juce::int64, bool> keys;
        for (int i = 0; i < numChildren; ++i)
            keys.set (XUniqueName::XgetNameKey ("Level__" + juce::String (i)), true);
        benchmark::DoNotOptimize (keys.size());
    }
}
BENCHMARK (plainNumberedNamesRegistered)->Unit (benchmark::kMillisecond);

static void sameNamedChildrenAdded (benchmark::State& state)
{
    for (auto _ : state)
    {
        XBaseContainer container;
        container.XcreateRegistries (true, false);
        for (int i = 0; i < numChildren; ++i)
        {
            auto* child = new XNamedComponent();
            child->XsetName ("Level__0");
            container.XaddChild (child);
        }
        state.PauseTiming();
        auto* last = dynamic_cast<XNamedComponent*> (container.XgetChildren().getLast());
        if (last == nullptr || last->XgetName() != "Level__" + juce::String (numChildren - 1))
        {
            state.SkipWithError ("the children were not numbered in turn");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK (sameNamedChildrenAdded)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    // Each child's free name is a probe or two past the run the one before
    // it counted (walking the whole run each time made 12.5 million probes).
    return XrunBenchmarksWithRatios (argc, argv, { { "sameNamedChildrenAdded", "plainNumberedNamesRegistered", 20.0 } });
}
