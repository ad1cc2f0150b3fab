// A graph control taking proxy updates against the key lookup it is built on.
//   GraphTakesProxyUpdate: changeListenerCallback of a graph holding a
//   31-band graphic EQ and an 8-band parametric EQ (94 band proxies), for a
//   stream of updates that walks every bound proxy in turn, each with a new
//   value (the key sets, the band lists, the copy under the proxy's lock and
//   the cell update);
//   KeyLookupInOneSet: one lookup of the same keys, in the same order, in a
//   single hash set.
// The proxies are filed with the DSP proxy manager for the device and stay
// offline, so the online state never changes.
#include "core/util/XUtility.h"
#include "panels/controls/XControlGraphComponent.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "BenchRatio.h"
#include <memory>
#include <unordered_set>
#include <vector>

namespace
{
    constexpr juce::int64 device = 0x0B0E0C0D0E01;

    class QuietProxy : public XDSPProxy
    {
    public:
        void put (const juce::var& v)
        {
            const juce::ScopedLock sl (lock);
            value = v;
        }
        XDeviceID* XobtainDeviceID() override { return nullptr; }
        void XclearDeviceID() override {}

    protected:
        bool xDSPWrite() override { return true; }
        bool xDSPRead() override { return true; }
    };

    struct BoundGraph
    {
        BoundGraph()
        {
            graph.XobjectInitialize();
            auto element = XUtility::XreadXmlText (
                "<COMPONENT><DSP_CONTROL DSP_TYPE=\"1\" MN=\"PEQ____0\" MID=\"4\" DEVICE_PERM_ID=\"5\" MT=\"3\" C=\"0\" A=\"0\" P=\"0\"/>"
                "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"4\" GRAPH_MODULE_DEF_NAME=\"PEQ____0\" GRAPH_GAIN_PARAM_ID=\"0\""
                " GRAPH_FREQ_PARAM_ID=\"1\" GRAPH_BAND_PARAM_ID=\"2\" GRAPH_BYPASS_PARAM_ID=\"3\" GRAPH_NUM_BAND=\"8\"/>"
                "<GRAPH_CONTROL GRAPH_TYPE=\"7\" GRAPH_MODULE_ID=\"8\" GRAPH_MODULE_DEF_NAME=\"GEQ____0\" GRAPH_GAIN_PARAM_ID=\"0\""
                " GRAPH_BYPASS_PARAM_ID=\"1\" GRAPH_NUM_BAND=\"31\"/></COMPONENT>",
                "bench");
            if (element != nullptr)
                graph.XloadXML (*element);

            std::unordered_set<juce::int64> filed;
            for (int t = 0; t < XControlGraphComponent::XNUM_TYPES; ++t)
                for (int r = 0; r < XControlGraphComponent::XNUM_ROLES; ++r)
                    for (int k = 0; k < graph.XgetNumBandIDs (t, r); ++k)
                    {
                        XDSPBernowParameterID copy;
                        copy.XcopyFrom (graph.XgetBandID (t, r, k));
                        copy.XsetDevicePhysicalID (device);
                        const auto key = copy.XgetPackedID();
                        if (filed.insert (key).second)
                            XDSPProxyManager::getInstance().XfileDSPProxy (device, key, std::make_unique<QuietProxy>());
                        keys.push_back (graph.XgetBandID (t, r, k)->XgetPackedAddress());
                    }
            graph.xremapAllDSPProxyToNewDevice (device, nullptr);
            for (int t = 0; t < XControlGraphComponent::XNUM_TYPES; ++t)
                for (int r = 0; r < XControlGraphComponent::XNUM_ROLES; ++r)
                    for (int k = 0; k < graph.XgetNumBandProxies (t, r); ++k)
                        if (auto* proxy = dynamic_cast<QuietProxy*> (graph.XgetBandProxy (t, r, k)))
                            proxies.push_back (proxy);
            removeAtEnd.assign (filed.begin(), filed.end());
        }

        ~BoundGraph()
        {
            graph.XreleaseAllDSPProxy();
            for (auto key : removeAtEnd)
                XDSPProxyManager::getInstance().XremoveDSPProxy (device, key);
        }

        XControlGraphComponent graph;
        std::vector<QuietProxy*> proxies;
        std::vector<int> keys;
        std::vector<juce::int64> removeAtEnd;
    };

    void GraphTakesProxyUpdate (benchmark::State& state)
    {
        auto bound = std::make_unique<BoundGraph>();
        const auto n = bound->proxies.size();
        if (n == 0)
        {
            state.SkipWithError ("no proxies bound");
            return;
        }
        size_t i = 0;
        int value = 0;
        for (auto _ : state)
        {
            auto* proxy = bound->proxies[i];
            proxy->put (++value);
            bound->graph.changeListenerCallback (proxy);
            i = i + 1 == n ? 0 : i + 1;
        }
        benchmark::DoNotOptimize (bound->graph.XgetBandValue (7, 0, 0));
    }
    BENCHMARK (GraphTakesProxyUpdate);

    void KeyLookupInOneSet (benchmark::State& state)
    {
        auto bound = std::make_unique<BoundGraph>();
        const std::unordered_set<int> set (bound->keys.begin(), bound->keys.end());
        const auto n = bound->keys.size();
        if (n == 0)
        {
            state.SkipWithError ("no keys");
            return;
        }
        size_t i = 0;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize (set.count (bound->keys[i]));
            i = i + 1 == n ? 0 : i + 1;
        }
    }
    BENCHMARK (KeyLookupInOneSet);
}

// The limit is a guide; the printed ratio is what counts.
int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "GraphTakesProxyUpdate", "KeyLookupInOneSet", 200.0 } });
}
