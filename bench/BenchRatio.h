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
// whether it stays within the limit. Unless the command line says otherwise,
// each benchmark runs three times in a row, and a ratio is that of the
// medians of the two benchmarks' runs. Returns the process exit code (0 when
// every ratio is within its limit).
int XrunBenchmarksWithRatios (int argc, char** argv, const std::vector<XBenchRatio>& ratios);

// Prints how long one memory read takes when each read depends on the one
// before, over 4 MB in a random order: larger than a core's second-level
// cache, well within a last-level cache. Where the last-level cache serves
// this program the figure is some tens of nanoseconds; where it does not (a
// host whose other guests fill the shared cache) it is a main-memory read,
// and every benchmark whose data outgrow the second-level cache runs several
// times slower against a baseline that fits it. "when" names the moment.
void XprintMemoryReadLatency (const char* when);
