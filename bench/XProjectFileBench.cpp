// Opening and saving a large project file against the framework's own parse
// and write of the same document. The project (BenchLargeProject.h) holds
// every device, module and link kind the object factory makes, at least 500
// devices and 10,000 modules, all of the program's own classes. Opening
// (guarded read, Lua driver check, objects made and linked) should stay within
// 2 times the raw parse; saving (checks, temporary file, backups, replacement
// of the target) within 2 times the raw write of the parsed document.
#include "BenchLargeProject.h"
#include "BenchRatio.h"
#include "core/util/XXmlPlainReader.h"
#include <cstdio>

namespace
{
    struct Fixture
    {
        Fixture()
        {
            folder = juce::File::createTempFile ("projectbench");
            if (! BenchLargeProject::prepare (folder))
                std::abort();
            projectFile = folder.getChildFile ("Large.pjxml");
            BenchLargeProject::Coverage coverage;
            auto project = BenchLargeProject::make (coverage);
            if (! project->XsaveProjectXML (projectFile))
                std::abort();
            bytes = projectFile.getSize();
            std::printf ("project: %s\n  file: %lld bytes\n", BenchLargeProject::describe (coverage).toRawUTF8(),
                         (long long) bytes);
            juce::MemoryBlock written;
            if (projectFile.loadFileAsData (written))
                std::printf ("  read the quick way: %s\n",
                             XXmlPlainReader::Xread ((const char*) written.getData(), written.getSize()) != nullptr ? "yes" : "NO");

            // What is timed must be a faithful open: read back and written
            // again, the file comes out the same.
            auto again = newProject();
            juce::String message;
            const auto copy = folder.getChildFile ("Again.pjxml");
            juce::MemoryBlock first, second;
            if (! again->XloadProjectXML (projectFile.getFullPathName(), message) || ! again->XsaveProjectXML (copy)
                || ! projectFile.loadFileAsData (first) || ! copy.loadFileAsData (second))
                std::abort();
            size_t same = 0;
            while (same < first.getSize() && same < second.getSize() && first[same] == second[same])
                ++same;
            if (first == second)
                std::printf ("  read back and written again: the same bytes\n");
            else
            {
                const auto around = [same] (const juce::MemoryBlock& b)
                {
                    const size_t from = same > 200 ? same - 200 : 0;
                    return juce::String::fromUTF8 ((const char*) b.getData() + from, (int) juce::jmin<size_t> (400, b.getSize() - from));
                };
                std::printf ("  read back and written again: DIFFERS from byte %zu\n  first:  %s\n  second: %s\n", same,
                             around (first).toRawUTF8(), around (second).toRawUTF8());
            }
        }

        ~Fixture() { folder.deleteRecursively(); }

        static std::unique_ptr<XProjectContainer> newProject() { return BenchLargeProject::newProject(); }

        juce::File folder;
        juce::File projectFile;
        juce::int64 bytes = 0;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void BM_LoadProjectXML (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            auto project = Fixture::newProject();
            juce::String message;
            if (! project->XloadProjectXML (f.projectFile.getFullPathName(), message))
                state.SkipWithError ("load failed");
            benchmark::DoNotOptimize (project.get());
            // Closing the project is not part of opening it.
            state.PauseTiming();
            project.reset();
            state.ResumeTiming();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * f.bytes);
    }

    void BM_RawXmlDocumentParse (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            auto root = juce::XmlDocument::parse (f.projectFile);
            benchmark::DoNotOptimize (root.get());
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * f.bytes);
    }

    void BM_SaveProjectXML (benchmark::State& state)
    {
        auto& f = fixture();
        auto project = Fixture::newProject();
        juce::String message;
        project->XloadProjectXML (f.projectFile.getFullPathName(), message);
        const auto target = f.folder.getChildFile ("Saved.pjxml");
        for (auto _ : state)
            if (! project->XsaveProjectXML (target))
                state.SkipWithError ("save failed");
        state.SetBytesProcessed ((int64_t) state.iterations() * f.bytes);
    }

    void BM_RawXmlElementWrite (benchmark::State& state)
    {
        auto& f = fixture();
        auto root = juce::XmlDocument::parse (f.projectFile);
        const auto target = f.folder.getChildFile ("Raw.xml");
        for (auto _ : state)
            if (! root->writeTo (target))
                state.SkipWithError ("write failed");
        state.SetBytesProcessed ((int64_t) state.iterations() * f.bytes);
    }
}

// A pass takes from a fifth of a second to a second, and the first of each
// runs on a heap in another state than the rest: several seconds of passes
// each, whatever the command line asks, so that the ratios compare settled
// figures rather than single passes.
BENCHMARK (BM_LoadProjectXML)->Unit (benchmark::kMillisecond)->MinTime (4.0);
BENCHMARK (BM_RawXmlDocumentParse)->Unit (benchmark::kMillisecond)->MinTime (4.0);
BENCHMARK (BM_SaveProjectXML)->Unit (benchmark::kMillisecond)->MinTime (4.0);
BENCHMARK (BM_RawXmlElementWrite)->Unit (benchmark::kMillisecond)->MinTime (4.0);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    fixture();
    return XrunBenchmarksWithRatios (argc, argv, { { "BM_LoadProjectXML", "BM_RawXmlDocumentParse", 2.0 },
                                                   { "BM_SaveProjectXML", "BM_RawXmlElementWrite", 2.0 } });
}
