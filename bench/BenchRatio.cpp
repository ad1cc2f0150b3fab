#include "BenchRatio.h"
#include <cstdio>
#include <map>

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
                    perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
            ConsoleReporter::ReportRuns (runs);
        }

        std::map<std::string, double> perIteration;
    };
}

int XrunBenchmarksWithRatio (int argc, char** argv,
                             const std::string& measured, const std::string& baseline, double limit)
{
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();

    const auto m = reporter.perIteration.find (measured);
    const auto b = reporter.perIteration.find (baseline);
    if (m == reporter.perIteration.end() || b == reporter.perIteration.end() || b->second <= 0.0)
    {
        std::printf ("ratio %s / %s: not measured\n", measured.c_str(), baseline.c_str());
        return 1;
    }
    const double ratio = m->second / b->second;
    const bool within = ratio <= limit;
    std::printf ("ratio %s / %s: %.3f (limit %.2f) %s\n", measured.c_str(), baseline.c_str(), ratio, limit,
                 within ? "ok" : "OVER");
    return within ? 0 : 1;
}
