// Graph curve recomputes against the plain trigonometry they replace.
//   FirRecompute: one recompute of the FIR kind (design and evaluation) at
//   4095 taps and 880 points, which sums the taps with a rotation instead
//   of a cosine and sine per tap;
//   PlainTrigLoop: 4095 x 880 pairs of std::cos and std::sin, the work a
//   direct evaluation would do;
//   CrossoverRecompute: a Linkwitz-Riley low-pass of slope 7 (8 sections)
//   at 880 points; GraphicEqRecompute: the 31-band graphic EQ at 880
//   points; both against the plain loop too.
#include "ui/panelviews/XGraphCurveEngine.h"
#include "BenchRatio.h"
#include <cmath>
#include <vector>

namespace
{
    constexpr int points = 880;
    constexpr int taps = 4095;

    struct Curves
    {
        XGraphCurveEngine engine;
        XGraphBandSet bands;
        std::vector<double> magnitude = std::vector<double> (points), phase = std::vector<double> (points);
    };

    void FirRecompute (benchmark::State& state)
    {
        Curves c;
        c.bands.counts[8] = 10;   // 4095 taps
        c.bands.values[8][XGraphBandSet::XFIR_HIGH_TYPE][0] = 1;
        c.bands.values[8][XGraphBandSet::XFIR_HIGH_FREQUENCY][0] = 100;
        for (auto _ : state)
        {
            c.engine.XcomputeKind (8, c.bands, points, c.magnitude.data(), c.phase.data());
            benchmark::DoNotOptimize (c.magnitude.data());
        }
    }
    BENCHMARK (FirRecompute);

    void PlainTrigLoop (benchmark::State& state)
    {
        std::vector<float> h (taps, 0.001f);
        for (auto _ : state)
        {
            double total = 0.0;
            for (int n = 0; n < points; ++n)
            {
                const double w = 0.00013 * (20 + n * 20);
                double re = 0.0, im = 0.0;
                for (int k = 0; k < taps; ++k)
                {
                    re += h[(size_t) k] * std::cos (k * w);
                    im += h[(size_t) k] * std::sin (k * w);
                }
                total += re + im;
            }
            benchmark::DoNotOptimize (total);
        }
    }
    BENCHMARK (PlainTrigLoop);

    void CrossoverRecompute (benchmark::State& state)
    {
        Curves c;
        c.bands.counts[6] = 1;
        c.bands.values[6][XGraphBandSet::XFREQUENCY][0] = 1200;
        c.bands.values[6][XGraphBandSet::XSLOPE][0] = 7;
        c.bands.values[6][XGraphBandSet::XFAMILY][0] = 2;
        for (auto _ : state)
        {
            c.engine.XcomputeKind (6, c.bands, points, c.magnitude.data(), c.phase.data());
            benchmark::DoNotOptimize (c.magnitude.data());
        }
    }
    BENCHMARK (CrossoverRecompute);

    void GraphicEqRecompute (benchmark::State& state)
    {
        Curves c;
        c.bands.counts[7] = 31;
        for (int i = 0; i < 31; ++i)
            c.bands.values[7][XGraphBandSet::XGAIN][i] = (i % 9) - 4;
        for (auto _ : state)
        {
            c.engine.XcomputeKind (7, c.bands, points, c.magnitude.data(), c.phase.data());
            benchmark::DoNotOptimize (c.magnitude.data());
        }
    }
    BENCHMARK (GraphicEqRecompute);
}

// The limits are a guide; the printed ratios are what count.
int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv,
                                     { { "FirRecompute", "PlainTrigLoop", 0.5 },
                                       { "CrossoverRecompute", "PlainTrigLoop", 0.05 },
                                       { "GraphicEqRecompute", "PlainTrigLoop", 0.05 } });
}
