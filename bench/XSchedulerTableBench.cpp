// One start edit in a schedule table of 1,000 rows sorted by date (the
// combo's store and the whole table built again, as the cell does it) against
// its baseline, std::stable_sort of the 1,000 start times. The ratio shows
// what the table adds around the sort; the limit only catches a blow-up.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "core/object/XObjectFactory.h"
#include "project/XProjectContainer.h"
#include "project/XProjectScheduleContainer.h"
#include "ui/editors/XSchedulerEditor.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    constexpr int rows = 1000;
    constexpr juce::int64 firstStart = 1735722000000; // 2025-01-01 09:00 UTC
    constexpr juce::int64 step = 3600000;

    // Starts out of order, so that sorting has work to do.
    juce::int64 startOf (int i)
    {
        return firstStart + (juce::int64) ((i * 7919) % rows) * step;
    }
}

static void stableSortStarts (benchmark::State& state)
{
    std::vector<juce::int64> starts;
    for (int i = 0; i < rows; ++i)
        starts.push_back (startOf (i));
    for (auto _ : state)
    {
        auto copy = starts;
        std::stable_sort (copy.begin(), copy.end());
        benchmark::DoNotOptimize (copy.data());
    }
}
BENCHMARK (stableSortStarts);

static void startEditSortedByDate (benchmark::State& state)
{
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
    auto* schedules = project->XgetScheduleContainer();
    for (int i = 0; i < rows; ++i)
    {
        auto* s = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, schedules));
        s->XsetName ("Schedule_" + juce::String (i));
        s->XsetStartTime (startOf (i));
        schedules->XaddChild (s);
    }
    XSchedulerEditor editor (schedules);
    auto& table = editor.XgetTable();
    table.XsetSortByName (false);
    table.XrefreshTable();
    auto* edited = table.XgetRows()[rows / 2];
    int hour = 0;
    for (auto _ : state)
    {
        // A new start an hour further on each time; the table built again.
        hour = (hour + 1) % rows;
        edited->XsetStartTime (firstStart + hour * step);
        table.XrefreshTable();
        benchmark::DoNotOptimize (table.XgetRows().getFirst());
    }
}
BENCHMARK (startEditSortedByDate);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    return XrunBenchmarksWithRatios (argc, argv, { { "startEditSortedByDate", "stableSortStarts", 5000.0 } });
}
