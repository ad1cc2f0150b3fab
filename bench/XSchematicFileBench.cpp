// The DSP schematic file "Schematic.xml": a 1,024-module schematic with
// about 4,000 links saved through the checked save path against writing the
// same bytes to a file in one write (within 3x; the element writers alone
// are shown beside it, within 2x of the plain write: see the limits), and loaded into a new
// schematic against the guarded reader's parse of the same file (within 12x:
// the load builds every module, point and link the parse only reads).
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "dsp/XSchematicContainer.h"
#include "model/XIO.h"
#include "model/XModuleConnectivityComponent.h"
#include "support/ServedLibraries.h"
#include "BenchRatio.h"
#include <map>
#include <memory>
#include <string>

namespace
{
    constexpr int kModules = 1024;
    constexpr int kChannels = 4;

    std::unique_ptr<XSchematicContainer> newSchematic()
    {
        std::unique_ptr<XSchematicContainer> schematic (
            dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (XSchematicContainer::XOBJECT_ID, nullptr)));
        if (schematic == nullptr)
            std::abort();
        return schematic;
    }

    struct Fixture
    {
        Fixture()
        {
            juce::MessageManager::getInstance();
            XStartupObjects::XbuildProcessObjects();
            folder.createDirectory();
            XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());

            morixtest::loadServedLibraries ({
                { "BernowDSPComponentConf_xml",
                  "<DEFINITION ID=\"20\" NAME=\"Proc\"><IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"/>"
                  "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" DEFAULT=\"0\" DUPLICATE_POLICY=\"CHANNEL\" MODTYPE=\"3\" VT=\"0\"/></DEFINITION>" } });

            // A chain of modules, each channel linked to the next module's.
            schematic = newSchematic();
            schematic->XsetDSPType (1, 2);
            juce::Array<XModuleConnectivityComponent*> modules;
            for (int i = 0; i < kModules; ++i)
            {
                auto* module = dynamic_cast<XModuleConnectivityComponent*> (XBaseObject::XcreateObject (20, schematic.get()));
                module->XsetNumberOfInputs (kChannels);
                module->XsetPosition (10 + (i % 32) * 150, 10 + (i / 32) * 100);
                module->XsetName ("M" + juce::String (i));
                schematic->XaddChild (module);
                modules.add (module);
            }
            for (int i = 0; i + 1 < kModules; ++i)
                for (int k = 0; k < kChannels; ++k)
                {
                    ++links;
                    modules[i]->XgetOutputPoint (k)->XcreateNewOutputLink (modules[i]->XgetComponentID(), k,
                                                                           modules[i + 1]->XgetComponentID(), k);
                }
            if (! schematic->XsaveSchematicXML (target, 0))
                std::abort();
            bytes = target.loadFileAsString();
        }

        juce::TemporaryFile temporary { "schematicbench" };
        juce::File folder { temporary.getFile() };
        juce::File target { folder.getChildFile ("Schematic.xml") };
        std::unique_ptr<XSchematicContainer> schematic;
        juce::String bytes;
        int links = 0;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void save (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
            benchmark::DoNotOptimize (f.schematic->XsaveSchematicXML (f.target, 0));
        state.counters["bytes"] = (double) f.bytes.getNumBytesAsUTF8();
        state.counters["links"] = f.links;
    }

    // The element alone, written into memory: the part of the save that is
    // not the file's. The save puts the file together in a byte buffer made
    // as long as the file it wrote last before its one write, and so does
    // this (a memory stream of the framework took each piece through a
    // slower path the save no longer goes, and grew as it went).
    void writeElement (benchmark::State& state)
    {
        auto& f = fixture();
        // Measured once, as the save keeps the length it wrote last (counting
        // the UTF-8 bytes of the 1.4 MB text took a tenth of each round).
        const auto length = (size_t) f.bytes.getNumBytesAsUTF8();
        for (auto _ : state)
        {
            XXmlByteBuffer out (length);
            benchmark::DoNotOptimize (f.schematic->XsaveXML (out, true, 0, false));
        }
    }

    void plainWrite (benchmark::State& state)
    {
        auto& f = fixture();
        const auto file = f.folder.getChildFile ("Plain.xml");
        for (auto _ : state)
        {
            juce::FileOutputStream out (file);
            out.setPosition (0);
            out.truncate();
            out.write (f.bytes.toRawUTF8(), f.bytes.getNumBytesAsUTF8());
            out.flush();
        }
    }

    void load (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            auto read = newSchematic();
            benchmark::DoNotOptimize (read->XloadSchematicXML (f.target));
        }
    }

    void parse (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
            benchmark::DoNotOptimize (XUtility::XreadXmlFile (f.target));
    }
}

BENCHMARK (save)->Unit (benchmark::kMillisecond);
BENCHMARK (writeElement)->Unit (benchmark::kMillisecond);
BENCHMARK (plainWrite)->Unit (benchmark::kMillisecond);
BENCHMARK (load)->Unit (benchmark::kMillisecond);
BENCHMARK (parse)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The save is W + F: W the element writers, F the file's part (the
    // temporary file made, one write, the sync, the size check, the rename),
    // which is at least the plain write P (it writes and syncs the same
    // bytes). The first ratio asks W + F <= 3P; it can only hold while the
    // writers cost at most twice the plain write, which the second ratio
    // asks. (It used to ask save / writers = 1 + F/W <= 3, which every cut of
    // the writers made worse: with the writers at a third of P it failed
    // whenever the disk was slow, for no fault of the save.) Profile of a steady
    // save: callgrind, 14.1M instructions in this process, 12.6M of them the
    // writers'; 140k first-level data read misses, 92.6k of them the
    // writers' and 47k a walk that cleared the modified flags after the
    // rename, nearly all missing a 1 MB second level as well (the save's CPU
    // time follows them: the objects of 1,024 modules come from the shared
    // level or memory). The flags are now noted as each module is written,
    // while it is in the cache, and only the set ones cleared after the
    // rename: last-level read misses of a save 147.9k -> 100.7k. strace: create, one 1.4 MB write, one fsync, stat,
    // rename; the plain write opens the file it wrote last, syncs it (clean),
    // truncates it, writes the same bytes once and syncs (the rename that
    // frees the old file's blocks took 1.05 ms, median of 9, the truncate
    // 0.97 ms).
    // Measured at a load of 17 to 19: save 25-31 ms, writers 10.4-12.4 ms,
    // plain write 14-17.5 ms, ratio 2.1-2.9 (one run 5.7: its save waited
    // 55 ms beyond its CPU time).
    return XrunBenchmarksWithRatios (argc, argv, { { "save", "plainWrite", 3.0 },
                                                   { "writeElement", "plainWrite", 2.0 },
                                                   { "load", "parse", 12.0 } });
}
