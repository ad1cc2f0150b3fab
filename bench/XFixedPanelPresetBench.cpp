// Preset files of the fixed-panel processor, on the embedded control-config
// data with a proxy for every parameter of one device:
//   saving a full preset (4,280 values read from their proxies, the file's
//   text put together straight from them, written through the checked save)
//   against the framework writing the same document, parsed into a tree
//   beforehand, to a file;
//   loading it into the device that already holds it (nothing sent) against
//   parsing it and looking up one proxy per "DSP_CONTROL" element.
// Each should cost at most 3 times its baseline.
#include "BenchRatio.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include <functional>
#include <vector>

namespace
{
    constexpr juce::int64 kDevice = 0xBE4C;

    class HeldProxy : public XDSPBernowProxy
    {
    public:
        HeldProxy (const juce::var& initial, int dataTypeCode)
        {
            value = initial;
            dataType = dataTypeCode;
            // Held as received from the device, as a parameter a page has
            // shown: without it every save tried to read each value from the
            // device (there is none), logged a line for each and wrote no
            // value at all, so the "full preset" measured held none of them.
            XsetValueReceived();
        }

    protected:
        bool xqueueWriteJob() override { return true; }
    };

    void forEachControl (const juce::XmlElement& element, const std::function<void (const juce::XmlElement&)>& visit)
    {
        if (element.hasTagName ("DSP_CONTROL"))
            visit (element);
        for (auto* child : element.getChildIterator())
            forEachControl (*child, visit);
    }

    struct Setup
    {
        juce::TemporaryFile folder;
        XControlDSPData* data = nullptr;
        std::vector<juce::int64> keys;   // of every entry, document order
        juce::File preset;

        Setup()
        {
            folder.getFile().createDirectory();
            XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFile().getFullPathName());
            data = XControlDSPData::getInstance();

            int size = 0;
            const char* bytes = XResources::XgetNamedResource (XControlDSPData::XRESOURCE_NAME, size);
            const auto document = XUtility::XreadXmlData (bytes, (size_t) size, "bench");
            int n = 0;
            forEachControl (*document, [this, &n] (const juce::XmlElement& control)
            {
                XDSPControlEntry entry;
                entry.XloadXML (&control);
                std::unique_ptr<XDSPBernowParameterID> id (entry.XcreateParameterIDForDevice (kDevice));
                const auto key = id->XgetPackedID();
                keys.push_back (key);
                auto& manager = XDSPProxyManager::getInstance();
                if (manager.XfindDSPProxy (kDevice, key) != nullptr)
                    return;
                const bool block = entry.XgetMT() == 5 || entry.XgetProcessorType() == 2;
                manager.XfileDSPProxy (kDevice, key,
                                       std::make_unique<HeldProxy> (block ? juce::var (juce::MemoryBlock ("Spk\0\0", 5)) : juce::var (n++),
                                                                    block ? 4 : 0));
            });
            preset = folder.getFile().getChildFile ("full.dpr");
            if (data != nullptr)
                data->XsavePresetXML (kDevice, preset.getFullPathName());
        }
    };

    Setup& setup()
    {
        static Setup made;
        return made;
    }

    void BM_FrameworkWritesPresetTree (benchmark::State& state)
    {
        const auto tree = XUtility::XreadXmlFile (setup().preset);
        if (tree == nullptr)
            return state.SkipWithError ("no preset");
        const auto target = setup().folder.getFile().getChildFile ("plain.dpr");
        for (auto _ : state)
            benchmark::DoNotOptimize (tree->writeTo (target));
    }

    void BM_SavePreset (benchmark::State& state)
    {
        if (setup().data == nullptr)
            return state.SkipWithError ("no data");
        const auto target = setup().folder.getFile().getChildFile ("saved.dpr").getFullPathName();
        for (auto _ : state)
            if (! setup().data->XsavePresetXML (kDevice, target))
                return state.SkipWithError ("the save failed");
    }

    void BM_ParsePresetAndLookUpProxies (benchmark::State& state)
    {
        auto& keys = setup().keys;
        for (auto _ : state)
        {
            const auto tree = XUtility::XreadXmlFile (setup().preset);
            if (tree == nullptr)
                return state.SkipWithError ("no preset");
            size_t i = 0;
            forEachControl (*tree, [&] (const juce::XmlElement&)
            {
                benchmark::DoNotOptimize (XDSPProxyManager::getInstance().XfindDSPProxy (kDevice, keys[i++ % keys.size()]));
            });
        }
    }

    void BM_LoadPresetIntoSameDevice (benchmark::State& state)
    {
        if (setup().data == nullptr)
            return state.SkipWithError ("no data");
        for (auto _ : state)
            if (! setup().data->XloadPresetXML (kDevice, setup().preset.getFullPathName()))
                return state.SkipWithError ("the load failed");
    }
}

BENCHMARK (BM_FrameworkWritesPresetTree)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SavePreset)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ParsePresetAndLookUpProxies)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadPresetIntoSameDevice)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "BM_SavePreset", "BM_FrameworkWritesPresetTree", 3.0 },
                                                   { "BM_LoadPresetIntoSameDevice", "BM_ParsePresetAndLookUpProxies", 3.0 } });
}
