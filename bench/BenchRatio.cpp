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
            {
                // A single run, or the median of a benchmark's repetitions.
                const bool single = r.run_type == Run::RT_Iteration;
                const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
                if ((! single && ! median) || r.iterations <= 0)
                    continue;
                // Named without a minimum time the benchmark sets itself.
                auto name = r.run_name;
                name.min_time.clear();
                // In seconds: runs may report in different units.
                const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier (r.time_unit);
                if (median)
                    medians[name.str()] = seconds;
                else
                    singles[name.str()] = seconds;
            }
            ConsoleReporter::ReportRuns (runs);
        }

        // The time per iteration of a benchmark: the median of its repetitions
        // when it was repeated, otherwise its one run.
        const double* perIteration (const std::string& name) const
        {
            if (const auto m = medians.find (name); m != medians.end())
                return &m->second;
            if (const auto s = singles.find (name); s != singles.end())
                return &s->second;
            return nullptr;
        }

    private:
        std::map<std::string, double> medians, singles;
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
    // One run of each benchmark read the same code 1.7 one time and 3.6 the
    // next on a quiet machine. By default every benchmark runs three times in
    // a row and a ratio compares medians: a moment of other work on the host
    // then falls on one run and is outvoted. The runs are not shuffled with
    // those of the other benchmarks: several programs' benchmarks share one
    // large page and the heap it leaves, and a baseline run after the page's
    // benchmarks instead of before them reads up to 60 % slower. Flags given
    // on the command line come after these and win.
    std::vector<char*> args (argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=3";
    char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    args.insert (args.begin() + (argc > 0 ? 1 : 0), { repetitions, aggregatesOnly });
    args.push_back (nullptr);
    argc = (int) args.size() - 1;
    argv = args.data();

    benchmark::Initialize (&argc, argv);
    XprintMemoryReadLatency ("before the runs");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    XprintMemoryReadLatency ("after the runs");

    int status = 0;
    for (const auto& r : ratios)
    {
        const double* m = reporter.perIteration (r.measured);
        const double* b = reporter.perIteration (r.baseline);
        if (m == nullptr || b == nullptr || *b <= 0.0)
        {
            std::printf ("ratio %s / %s: not measured\n", r.measured.c_str(), r.baseline.c_str());
            status = 1;
            continue;
        }
        const double ratio = *m / *b;
        const bool within = ratio <= r.limit;
        std::printf ("ratio %s / %s: %.3f (limit %.2f) %s\n", r.measured.c_str(), r.baseline.c_str(), ratio,
                     r.limit, within ? "ok" : "OVER");
        if (! within)
            status = 1;
    }
    return status;
}
