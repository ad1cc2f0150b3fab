#include "BenchRatio.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>

namespace
{
    // The console output as usual, plus the time per iteration of each run.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            for (const auto& r : runs)
                if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                {
                    // Named without a minimum time the benchmark sets itself.
                    auto name = r.run_name;
                    name.min_time.clear();
                    // In seconds: runs may report in different units.
                    perIteration[name.str()] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier (r.time_unit);
                }
            ConsoleReporter::ReportRuns (runs);
        }

        std::map<std::string, double> perIteration;
    };

    // The nanoseconds per read of a chase through 4 MB, median of nine samples.
    double memoryReadLatency()
    {
        constexpr size_t bytes = 4u << 20;
        constexpr size_t count = bytes / sizeof (size_t);
        constexpr int readsPerSample = 100000;
        // One cycle through every slot, in a fixed random order.
        std::vector<size_t> order (count);
        std::iota (order.begin(), order.end(), size_t { 0 });
        std::shuffle (order.begin(), order.end(), std::mt19937_64 { 7 });
        std::vector<size_t> next (count);
        for (size_t i = 0; i < count; ++i)
            next[order[i]] = order[(i + 1) % count];
        size_t at = 0;
        for (size_t i = 0; i < count; ++i)   // once round, to touch every page
            at = next[at];
        std::vector<double> samples;
        for (int s = 0; s < 9; ++s)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < readsPerSample; ++i)
                at = next[at];
            const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
            samples.push_back (took.count() / readsPerSample);
        }
        benchmark::DoNotOptimize (at);
        std::nth_element (samples.begin(), samples.begin() + 4, samples.end());
        return samples[4];
    }
}

void XprintMemoryReadLatency (const char* when)
{
    std::printf ("memory read over 4 MB %s: %.1f ns\n", when, memoryReadLatency());
}

int XrunBenchmarksWithRatios (int argc, char** argv, const std::vector<XBenchRatio>& ratios)
{
    benchmark::Initialize (&argc, argv);
    XprintMemoryReadLatency ("before the runs");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    XprintMemoryReadLatency ("after the runs");

    int status = 0;
    for (const auto& r : ratios)
    {
        const auto m = reporter.perIteration.find (r.measured);
        const auto b = reporter.perIteration.find (r.baseline);
        if (m == reporter.perIteration.end() || b == reporter.perIteration.end() || b->second <= 0.0)
        {
            std::printf ("ratio %s / %s: not measured\n", r.measured.c_str(), r.baseline.c_str());
            status = 1;
            continue;
        }
        const double ratio = m->second / b->second;
        const bool within = ratio <= r.limit;
        std::printf ("ratio %s / %s: %.3f (limit %.2f) %s\n", r.measured.c_str(), r.baseline.c_str(), ratio,
                     r.limit, within ? "ok" : "OVER");
        if (! within)
            status = 1;
    }
    return status;
}
