// Parameter value texts, shown per parameter by controls, web export and
// compiler listings: (a) XgetValueText of a "%.1f" parameter (the
// compressor's Threshold) against (b) snprintf of the same double into a
// stack buffer in the C locale, within 3x; (c) a value-text hit against the
// number path (a), no slower.
#include "core/util/XUtility.h"
#include "definitions/XModuleParameterDefinitions.h"
#include "BenchRatio.h"
#include <clocale>
#include <cstdio>

namespace
{
    // The parsed tree lives only until this returns; callers keep just the definition loaded from
    // it.
    std::unique_ptr<XDSPParameterDefinition> loadParameter (const char* text)
    {
        auto xml = XUtility::XreadXmlText (text, "bench");
        auto parameter = std::make_unique<XDSPParameterDefinition>();
        parameter->XloadXML (xml.get());
        return parameter;
    }

    // Loaded on the first call and kept for the whole run. The benchmarks fetch the reference
    // before their loop, so parsing is not timed.
    const XDSPParameterDefinition& thresholdParameter()
    {
        static const auto p = loadParameter ("<DSP_PARAMETER ID=\"0\" NAME=\"Threshold\" PRECISION=\"3\" D_MIN=\"-60000\""
                                             " D_MAX=\"20000\" D_STEP=\"100\" UNIT=\"dBu\"/>");
        return *p;
    }

    // The loop writes one text for each raw value from 0 to 39: STR_0 is "1:1" and STR_39 is
    // "40:1". The count of 40 has to stay in step with D_MAX.
    const XDSPParameterDefinition& ratioParameter()
    {
        static const auto p = [] {
        juce::String text ("<DSP_PARAMETER ID=\"3\" NAME=\"Ratio\" D_MIN=\"0\" D_MAX=\"39\" MAP_STR=\"TRUE\"");
        for (int i = 0; i < 40; ++i)
            text << " STR_" << i << "=\"" << (i + 1) << ":1\"";
        // The joined string is a temporary that lasts until the end of the full expression, so the
        // raw pointer stays valid while loadParameter reads it.
        return loadParameter ((text + "/>").toRawUTF8()); }();
        return *p;
    }

    void BM_ValueTextNumber (benchmark::State& state)
    {
        const auto& threshold = thresholdParameter();
        int raw = -60000;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize (threshold.XgetValueText (raw));
            // Walks the parameter's range in its own step of 100, which gives 801 values from
            // -60000 to 20000, then starts over. The baseline makes the same walk.
            raw = raw >= 20000 ? -60000 : raw + 100;
        }
    }
    BENCHMARK (BM_ValueTextNumber);

    void BM_SnprintfBaseline (benchmark::State& state)
    {
        int raw = -60000;
        for (auto _ : state)
        {
            char buffer[64];
            // Raw values are thousandths, so -59900 prints as "-59.9", and a step of 100 changes
            // exactly the one decimal shown.
            const int n = std::snprintf (buffer, sizeof (buffer), "%.1f", (double) raw / 1000.0);
            benchmark::DoNotOptimize (n);
            benchmark::DoNotOptimize (buffer);
            raw = raw >= 20000 ? -60000 : raw + 100;
        }
    }
    BENCHMARK (BM_SnprintfBaseline);

    void BM_ValueTextHit (benchmark::State& state)
    {
        const auto& ratio = ratioParameter();
        (void) thresholdParameter();
        int raw = 0;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize (ratio.XgetValueText (raw));
            // Cycles through the 40 raw values that have a text, so each call is a hit.
            raw = raw >= 39 ? 0 : raw + 1;
        }
    }
    BENCHMARK (BM_ValueTextHit);
}

int main (int argc, char** argv)
{
    // snprintf takes its decimal separator from the locale, so this is set before any benchmark
    // runs.
    std::setlocale (LC_ALL, "C");
    return XrunBenchmarksWithRatios (argc, argv, {
        { "BM_ValueTextNumber", "BM_SnprintfBaseline", 3.0 },
        { "BM_ValueTextHit", "BM_ValueTextNumber", 1.0 },
    });
}
