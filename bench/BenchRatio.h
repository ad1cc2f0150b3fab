#pragma once
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

struct XBenchRatio
{
    std::string measured;
    std::string baseline;
    double limit;
};

// Runs the registered benchmarks, then prints for each ratio the time per
// iteration of the measured benchmark over that of its named baseline and
// whether it stays within the limit. Returns the process exit code (0 when
// every ratio is within its limit).
int XrunBenchmarksWithRatios (int argc, char** argv, const std::vector<XBenchRatio>& ratios);
