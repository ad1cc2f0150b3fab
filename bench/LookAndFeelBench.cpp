// Making the five look-and-feels of the settings' start-up, against the
// baseline of five listings of the installed font families (each of the five
// takes one listing when it is made), and against five of the framework's own
// version-3 look-and-feels, whose construction (its colour table) is most of
// the cost.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "ui/kit/XLookAndFeel.h"
#include "ui/kit/XVistapLookAndFeel.h"

static void fiveFaceListings (benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < 5; ++i)
            benchmark::DoNotOptimize (juce::Font::findAllTypefaceNames());
}
BENCHMARK (fiveFaceListings);

// For reference: the framework's own version-3 look-and-feel, five times.
static void fiveFrameworkLookAndFeels (benchmark::State& state)
{
    for (auto _ : state)
    {
        juce::LookAndFeel_V3 a, b, c, d, e;
        benchmark::DoNotOptimize (&a);
    }
}
BENCHMARK (fiveFrameworkLookAndFeels);

static void fiveLookAndFeels (benchmark::State& state)
{
    for (auto _ : state)
    {
        XLookAndFeel application;
        XVistapLookAndFeel touchPanel;
        XVistapSmallLabelLookAndFeel small;
        XVistapMediumLabelLookAndFeel medium;
        XVistapLargeLabelLookAndFeel large;
        benchmark::DoNotOptimize (application.XgetInstalledFontNames().size());
    }
}
BENCHMARK (fiveLookAndFeels);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    return XrunBenchmarksWithRatios (argc, argv, { { "fiveLookAndFeels", "fiveFaceListings", 1.5 },
                                                   { "fiveLookAndFeels", "fiveFrameworkLookAndFeels", 1.5 } });
}
