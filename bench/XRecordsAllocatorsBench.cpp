// The id allocators of the records against plain inserts of the same keys into
// the framework's hash map:
//  - 4,096 pool ids taken one by one from the current audio allocator, as a
//    compile numbers its buffers;
//  - 10,000 XaddID plus XaddName calls, as a project load registers the ids
//    and names of its components.
// Prints each ratio to its named baseline after the framework's table.
#include "records/XScopedIOBufferIDAllocators.h"
#include "records/XUniqueID.h"
#include "records/XUniqueName.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
    constexpr int kPoolIds = 4096;
    constexpr int kProjectObjects = 10000;
    constexpr int kPoolBase = 0x1000;

    const std::vector<juce::String>& componentNames()
    {
        static const std::vector<juce::String> names = []
        {
            std::vector<juce::String> n;
            for (int i = 0; i < kProjectObjects; ++i)
                n.push_back ("Module Gain_" + juce::String (i));
            return n;
        }();
        return names;
    }

    void poolIds (benchmark::State& state)
    {
        for (auto _ : state)
        {
            XUniqueDorvanAudioIOBufferID audio (kPoolBase);
            XScopedIOBufferIDAllocators current (&audio, nullptr);
            for (int i = 0; i < kPoolIds; ++i)
                benchmark::DoNotOptimize (XUniqueAudioIOBufferID::XgetNextIOBufferID());
        }
    }

    void poolIdsBaseline (benchmark::State& state)
    {
        for (auto _ : state)
        {
            juce::HashMap<int, int> map (101);
            for (int i = 0; i < kPoolIds; ++i)
                map.set (kPoolBase + 2 + i, kPoolBase + 2 + i);
            benchmark::DoNotOptimize (map.size());
        }
    }

    void addIdsAndNames (benchmark::State& state)
    {
        const auto& names = componentNames();
        int holder = 0;
        for (auto _ : state)
        {
            XUnique16BitID ids;
            XUniqueName registry;
            for (int i = 0; i < kProjectObjects; ++i)
            {
                ids.XaddID ((juce::uint16) (i + 1), &holder);
                registry.XaddName (names[(size_t) i]);
            }
            benchmark::DoNotOptimize (ids.XgetHighestID());
        }
    }

    void addIdsAndNamesBaseline (benchmark::State& state)
    {
        std::vector<juce::int64> keys;
        for (const auto& name : componentNames())
            keys.push_back (XUniqueName::XgetNameKey (name));
        int holder = 0;
        for (auto _ : state)
        {
            juce::HashMap<juce::uint32, const void*> ids (101);
            juce::HashMap<juce::int64, bool> names (101);
            for (int i = 0; i < kProjectObjects; ++i)
            {
                ids.set ((juce::uint32) (i + 1), &holder);
                names.set (keys[(size_t) i], true);
            }
            benchmark::DoNotOptimize (names.size());
        }
    }

    // The console table, and the real time of each run kept for the ratios.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            for (const auto& run : runs)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            ConsoleReporter::ReportRuns (runs);
        }

        void printRatio (const std::string& measured, const std::string& baseline) const
        {
            const auto m = times.find (measured), b = times.find (baseline);
            if (m == times.end() || b == times.end() || b->second <= 0.0)
                return;
            std::printf ("ratio %s / %s: %.2f\n", measured.c_str(), baseline.c_str(), m->second / b->second);
        }

    private:
        std::map<std::string, double> times;
    };
}

BENCHMARK (poolIds);
BENCHMARK (poolIdsBaseline);
BENCHMARK (addIdsAndNames);
BENCHMARK (addIdsAndNamesBaseline);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatio ("poolIds", "poolIdsBaseline");
    reporter.printRatio ("addIdsAndNames", "addIdsAndNamesBaseline");
    benchmark::Shutdown();
    return 0;
}
