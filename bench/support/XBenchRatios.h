#pragma once
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Runs the registered benchmarks with the console output and then prints, for
// each pair, the ratio of a benchmark's time to its named baseline's:
//
//     ratio XgetPackedID/protocol1 : BuildAndHashPath = 1.07 (aim: at most 1.50)
//
// Nothing is asserted: the ratio is for the reader. Use as the program's main:
//     int main (int argc, char** argv) { return morixbench::run (argc, argv, { { "A", "B", 1.5 } }); }
namespace morixbench
{
    struct Ratio
    {
        std::string benchmark;   // the measured benchmark's name
        std::string baseline;    // the name of the benchmark it is compared with
        double aim = 0.0;        // the ratio hoped for at most; 0: none given
    };

    class RecordingReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            for (const auto& run : runs)
                if (! run.error_occurred && run.run_type == Run::RT_Iteration)
                    timeByName[run.benchmark_name()] = run.GetAdjustedRealTime();
            ConsoleReporter::ReportRuns (runs);
        }

        std::map<std::string, double> timeByName;
    };

    inline int run (int argc, char** argv, const std::vector<Ratio>& ratios)
    {
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 1;
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        benchmark::Shutdown();

        for (const auto& ratio : ratios)
        {
            const auto measured = reporter.timeByName.find (ratio.benchmark);
            const auto baseline = reporter.timeByName.find (ratio.baseline);
            if (measured == reporter.timeByName.end() || baseline == reporter.timeByName.end() || baseline->second <= 0.0)
                continue;
            std::printf ("ratio %s : %s = %.2f", ratio.benchmark.c_str(), ratio.baseline.c_str(), measured->second / baseline->second);
            if (ratio.aim > 0.0)
                std::printf (" (aim: at most %.2f)", ratio.aim);
            std::printf ("\n");
        }
        return 0;
    }
}
