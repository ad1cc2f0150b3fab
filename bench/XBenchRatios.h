#pragma once
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A benchmark main that, after the runs, prints each case's time as a ratio
// to a named baseline measured in the same program:
//
//     int main (int argc, char** argv)
//     {
//         return morixbench::runWithRatios (argc, argv, { { "codec / xor pass", "BM_Codec", "BM_Xor", 3.0 } });
//     }
//
// With --benchmark_repetitions=N the ratios use the medians.
// A ratio with a limit above 0 is marked "over" when it exceeds the limit;
// the exit code stays 0 (speed is reported, not enforced).
namespace morixbench
{
    struct Ratio
    {
        std::string label;
        std::string measured;   // benchmark names as registered
        std::string baseline;
        double limit = 0.0;
    };

    class RecordingReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            // One run per case, or the median of repeated runs (--benchmark_repetitions).
            for (const auto& run : runs)
            {
                const double ns = run.GetAdjustedRealTime() * multiplier (run.time_unit);
                if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.repetitions <= 1)
                    nanoseconds[run.run_name.str()] = ns;
                else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                    nanoseconds[run.run_name.str()] = ns;
            }
            ConsoleReporter::ReportRuns (runs);
        }

        std::map<std::string, double> nanoseconds;

    private:
        static double multiplier (benchmark::TimeUnit unit)
        {
            switch (unit)
            {
                case benchmark::kSecond: return 1e9;
                case benchmark::kMillisecond: return 1e6;
                case benchmark::kMicrosecond: return 1e3;
                case benchmark::kNanosecond: return 1.0;
            }
            return 1.0;
        }
    };

    inline int runWithRatios (int argc, char** argv, const std::vector<Ratio>& ratios)
    {
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 1;
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        benchmark::Shutdown();

        std::printf ("\nRatios to baselines:\n");
        for (const auto& r : ratios)
        {
            const auto m = reporter.nanoseconds.find (r.measured);
            const auto b = reporter.nanoseconds.find (r.baseline);
            if (m == reporter.nanoseconds.end() || b == reporter.nanoseconds.end() || b->second <= 0.0)
            {
                std::printf ("  %-44s not measured\n", r.label.c_str());
                continue;
            }
            const double ratio = m->second / b->second;
            std::printf ("  %-44s %8.2f", r.label.c_str(), ratio);
            if (r.limit > 0.0)
                std::printf ("   (limit %.1f%s)", r.limit, ratio > r.limit ? ", over" : "");
            std::printf ("\n");
        }
        return 0;
    }
}
