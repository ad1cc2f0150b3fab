#pragma once
#include <benchmark/benchmark.h>
#include <string>

// Runs the registered benchmarks briefly, then prints the ratio of one
// benchmark's time per iteration to that of its named baseline and whether it
// stays within the limit. Returns the process exit code (0 within the limit).
int XrunBenchmarksWithRatio (int argc, char** argv,
                             const std::string& measured, const std::string& baseline, double limit);
