// Loading the fixed-panel processor's control-config data (the embedded
// document parsed, its 4,580 entries read and filed into their groups'
// lists) against parsing the same bytes with the guarded XML reader alone.
// Building the data should cost at most 3 times the parse.
#include "BenchRatio.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "panels/fixed/data/XControlDSPData.h"

namespace
{
    void BM_GuardedReadOfDocument (benchmark::State& state)
    {
        int size = 0;
        const char* bytes = XResources::XgetNamedResource (XControlDSPData::XRESOURCE_NAME, size);
        if (bytes == nullptr)
        {
            state.SkipWithError ("no control-config resource");
            return;
        }
        for (auto _ : state)
        {
            auto root = XUtility::XreadXmlData (bytes, (size_t) size, "bench");
            benchmark::DoNotOptimize (root.get());
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * size);
    }

    void BM_LoadControlConfigData (benchmark::State& state)
    {
        int size = 0;
        XResources::XgetNamedResource (XControlDSPData::XRESOURCE_NAME, size);
        for (auto _ : state)
        {
            XControlDSPData data;
            if (! data.XloadControlDspXML() || data.XgetParameterGroup (1, 13, 1) == nullptr)
            {
                state.SkipWithError ("the data did not load");
                return;
            }
            benchmark::DoNotOptimize (&data);
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * size);
    }
}

BENCHMARK (BM_GuardedReadOfDocument)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadControlConfigData)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "BM_LoadControlConfigData", "BM_GuardedReadOfDocument", 3.0 } });
}
