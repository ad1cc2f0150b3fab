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
}

int XrunBenchmarksWithRatios (int argc, char** argv, const std::vector<XBenchRatio>& ratios)
{
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();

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
