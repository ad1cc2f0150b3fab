// The guarded XML reader against the framework's parse of the same bytes, on
// a 5 MB project-like document. The pre-pass (UTF-8 check and the walk)
// should cost under 10 % of the parse: the guarded read at most 1.10 times the
// framework's (which also checks the bytes and makes the text).
#include "BenchRatio.h"
#include "core/util/XUtility.h"
#include <string>

namespace
{
    const std::string& document()
    {
        static const std::string doc = []
        {
            std::string d = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n"
                            "  <BERNOW_HEADER XML_TYPE=\"2\" XML_CONSOLE_APP=\"DorvanConsole\" "
                            "XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"8\"></BERNOW_HEADER>\n<PROJECT NAME=\"Hall &amp; Foyer\">\n";
            for (int device = 0; d.size() < 5 * 1024 * 1024; ++device)
            {
                d += "  <DEVICE DEF_ID=\"" + std::to_string (device) + "\" NAME=\"Amplifier " + std::to_string (device)
                     + "\" IP=\"192.168.1." + std::to_string (device % 250) + "\" MODEL_NAME=\"DORVAN_DSP\">\n";
                for (int p = 0; p < 16; ++p)
                    d += "    <PARAM ID=\"" + std::to_string (p) + "\" VT=\"2\" VALUE=\"-12.5\" LABEL=\"Gain &lt;dB&gt;\" "
                         "TEXT=\"Canal \xC3\xA9quilibr\xC3\xA9\"/>\n";
                d += "    <!-- channel strip -->\n    <NOTE><![CDATA[level < limit]]></NOTE>\n  </DEVICE>\n";
            }
            return d + "</PROJECT>\n</BERNOW>";
        }();
        return doc;
    }

    void BM_FrameworkParse (benchmark::State& state)
    {
        const auto& doc = document();
        for (auto _ : state)
        {
            auto root = juce::XmlDocument::parse (juce::String::createStringFromData (doc.data(), (int) doc.size()));
            benchmark::DoNotOptimize (root.get());
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) doc.size());
    }

    void BM_GuardedRead (benchmark::State& state)
    {
        const auto& doc = document();
        for (auto _ : state)
        {
            auto root = XUtility::XreadXmlData (doc.data(), doc.size(), "bench");
            benchmark::DoNotOptimize (root.get());
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) doc.size());
    }

    // The text both paths make from the bytes (the framework's own UTF-8 check
    // and copy): BM_PrePassOnly less this is what the pre-pass adds.
    void BM_TextOnly (benchmark::State& state)
    {
        const auto& doc = document();
        for (auto _ : state)
            benchmark::DoNotOptimize (juce::String::createStringFromData (doc.data(), (int) doc.size()));
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) doc.size());
    }

    void BM_PrePassOnly (benchmark::State& state)
    {
        const auto& doc = document();
        for (auto _ : state)
            benchmark::DoNotOptimize (XUtility::XcheckXmlData (doc.data(), doc.size()));
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) doc.size());
    }
}

BENCHMARK (BM_FrameworkParse)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GuardedRead)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TextOnly)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PrePassOnly)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The guarded read may cost at most 10 % more than the framework's parse.
    // (BM_PrePassOnly is shown for reference: it includes making the text,
    // which the framework's path does as well.)
    return XrunBenchmarksWithRatios (argc, argv, { { "BM_GuardedRead", "BM_FrameworkParse", 1.10 } });
}
