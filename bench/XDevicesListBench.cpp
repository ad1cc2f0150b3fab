// The devices list "Devices.xml": one rewrite with 500 older-family devices
// (each record with 70 preset hashes) through the checked save path, against
// writing the same bytes to a file in one write and flushing it (within 3x).
#include "core/app/XSystemSettings.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "records/XHalvorinDeviceID.h"
#include "BenchRatio.h"
#include <memory>

namespace
{
    constexpr int kDevices = 500;
    constexpr int kPresetHashes = 70;

    struct Fixture
    {
        // The data folder is set before the manager is fetched, and the list is later read back
        // from that same folder.
        Fixture()
        {
            juce::MessageManager::getInstance();
            XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
            folder.createDirectory();
            auto* manager = XPhysicalDeviceManager::getInstance();
            for (int i = 0; i < kDevices; ++i)
            {
                auto* record = new XHalvorinDeviceID();
                // Consecutive ids keep the devices distinct: i = 499 gives 0x001DC10001F3.
                record->XsetDeviceID ((juce::uint64) 0x001DC1000000ull + (juce::uint64) i);
                record->XsetName ("Processor " + juce::String (i));
                record->XsetModelName ("HALVORIN_DSP_" + juce::String (i % 7));
                // The factor 100 exceeds the 70 presets, so no two hashed texts are equal: device
                // 3, preset 5 hashes "305".
                for (int p = 0; p < kPresetHashes; ++p)
                    record->XsetPresetHash ((juce::uint16) p, juce::MD5 (juce::String (i * 100 + p).toUTF8()).toHexString());
                // The array owns the proxies. As part of a static fixture it outlives the manager,
                // which main deletes before returning.
                auto* proxy = proxies.add (new XHalvorinDSPDeviceProxy (record));
                manager->XaddDevice (record->XgetDeviceID(), new XPhysicalDevice (proxy));
            }
            manager->xupdateDeviceListXML();
            // The baseline writes this text, read back from the first save, so both benchmarks
            // handle the same content.
            bytes = folder.getChildFile ("Devices.xml").loadFileAsString();
        }

        // Must stay declared before folder, which is initialised from it; the constructor then
        // creates a directory at that path.
        juce::TemporaryFile temporary { "bench" };
        juce::File folder { temporary.getFile() };
        juce::OwnedArray<XHalvorinDSPDeviceProxy> proxies;
        juce::String bytes;
    };

    Fixture& fixture()
    {
        // Built once, on first use and ahead of the timed loops, then shared by both benchmarks.
        static Fixture f;
        return f;
    }

    void rewrite (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
            benchmark::DoNotOptimize (XPhysicalDeviceManager::getInstance()->xupdateDeviceListXML());
        state.counters["bytes"] = (double) f.bytes.getNumBytesAsUTF8();
    }

    void oneWrite (benchmark::State& state)
    {
        auto& f = fixture();
        const auto file = f.folder.getChildFile ("Plain.xml");
        for (auto _ : state)
        {
            juce::FileOutputStream out (file);
            // JUCE opens an existing file positioned at its end, so without the rewind and
            // truncation the file would grow on each pass.
            out.setPosition (0);
            out.truncate();
            out.write (f.bytes.toRawUTF8(), f.bytes.getNumBytesAsUTF8());
            out.flush();
        }
    }
}

BENCHMARK (rewrite)->Unit (benchmark::kMillisecond);
BENCHMARK (oneWrite)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    const int result = XrunBenchmarksWithRatios (argc, argv, { { "rewrite", "oneWrite", 3.0 } });
    // The result is held so that the manager goes before static destruction frees the fixture's
    // proxies.
    XPhysicalDeviceManager::deleteInstance();
    return result;
}
