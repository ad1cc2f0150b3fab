// A current-family processor's current values applied by its DSP proxy: a
// 1 MiB text of 10,000 parameters handed to the parameter proxies through
// the DSP proxy manager (each proxy made and held on the first pass, looked
// up and given its value after), against walking the same text's segments
// alone.
#include "core/util/XUtility.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "records/XDorvanDeviceID.h"
#include "BenchRatio.h"
#include <string>

namespace
{
    constexpr int kParameters = 10000;
    constexpr size_t kTextBytes = 1048576;

    // "/DSP/<long module name>/<id>/3/<channel>/0/1:<value>" segments, the
    // module names padded so that the text fills 1 MiB.
    std::string valueText (int round)
    {
        const size_t perSegment = kTextBytes / kParameters;
        std::string text;
        text.reserve (kTextBytes);
        for (int i = 0; i < kParameters; ++i)
        {
            std::string segment = "/DSP/Gain" + std::to_string (i / 100) + "/" + std::to_string (i / 100) + "/3/"
                                  + std::to_string (i % 100) + "/0/1:" + std::to_string ((i + round) % 1000);
            if (segment.size() + 1 < perSegment)
                segment.insert (9, perSegment - segment.size() - 1, 'x');
            text += (i > 0 ? ";" : "") + segment;
        }
        return text + "\r";
    }

    void CurrentValuesApplied (benchmark::State& state)
    {
        auto* record = new XDorvanDeviceID();
        record->XsetDeviceID (0x001122334455);
        XDorvanDSPDeviceProxy proxy (record);
        const std::string texts[] { valueText (0), valueText (1) };
        proxy.xapplyDeviceCurrentValueToDSPProxy (texts[0].data(), (juce::uint32) texts[0].size());
        int round = 0;
        for (auto _ : state)
        {
            const auto& text = texts[(size_t) (++round % 2)];
            benchmark::DoNotOptimize (proxy.xapplyDeviceCurrentValueToDSPProxy (text.data(), (juce::uint32) text.size()));
        }
        state.counters["held"] = proxy.XgetNumHeldDSPProxies();
    }
    BENCHMARK (CurrentValuesApplied)->Unit (benchmark::kMillisecond);

    void SegmentsWalked (benchmark::State& state)
    {
        const auto text = valueText (0);
        for (auto _ : state)
        {
            juce::uint32 position = 0;
            const char* name = nullptr;
            const char* value = nullptr;
            int nameLength = 0, valueLength = 0, count = 0;
            while (XUtility::XreadNextSegmentFromBuffer (text.data(), (juce::uint32) text.size(), position, name, nameLength, value, valueLength))
                ++count;
            benchmark::DoNotOptimize (count);
        }
    }
    BENCHMARK (SegmentsWalked)->Unit (benchmark::kMillisecond);
}

// Applying parses each target path, computes its key, looks the proxy up
// under the manager's lock and converts and stores the value under the
// proxy's; the baseline only finds the segments. The limit is a guide for a
// Release build.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const int result = XrunBenchmarksWithRatios (argc, argv, { { "CurrentValuesApplied", "SegmentsWalked", 200.0 } });
    XDSPProxyManager::deleteInstance();
    return result;
}
