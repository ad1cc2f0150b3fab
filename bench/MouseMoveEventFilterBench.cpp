// A post to the mouse-move filter while an earlier post is pending (the path
// every mouse-drag event takes between two deliveries), against locking the
// same kind of lock and storing five integers.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "ui/kit/XMouseMoveEventFilter.h"

static void plainLockedStore (benchmark::State& state)
{
    juce::CriticalSection lock;
    int stored[5] = {};
    int i = 0;
    for (auto _ : state)
    {
        const juce::ScopedLock sl (lock);
        stored[0] = 3;
        stored[1] = i;
        stored[2] = i + 1;
        stored[3] = i + 2;
        stored[4] = i + 3;
        ++i;
        benchmark::DoNotOptimize (stored);
    }
}
BENCHMARK (plainLockedStore);

static void postWhilePending (benchmark::State& state)
{
    auto* filter = XMouseMoveEventFilter::XgetInstance();
    filter->XpostMouseEvent (3, 0, 0, 0, 0); // pending from here on: no message loop runs
    int i = 0;
    for (auto _ : state)
    {
        filter->XpostMouseEvent (3, i, i + 1, i + 2, i + 3);
        ++i;
    }
    filter->XstopFilter();
}
BENCHMARK (postWhilePending);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const int result = XrunBenchmarksWithRatios (argc, argv, { { "postWhilePending", "plainLockedStore", 2.0 } });
    XMouseMoveEventFilter::XdeleteInstance();
    return result;
}
