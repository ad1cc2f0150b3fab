// Definition libraries: (a) the whole start-up load of the 19 embedded
// libraries, fresh libraries each round, against (b) the framework's own
// XmlDocument parse of the same texts; (c) lookups by id and by name: a hit in
// the first library searched, a hit in the last, and a miss at the default log
// threshold, each against the last-library hit. Resources not embedded yet are
// stood in for by generated libraries of the same form (the program says
// which). Prints each ratio to its baseline after the runs.
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "BenchRatio.h"
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
    using Member = XDefinitionLibraryManager::Member;

    std::map<std::string, std::string> generated; // stand-ins, by resource name
    std::vector<std::string> texts;                // the 19 texts as loaded

    // A library of 60 definitions with the common attributes and a few of a
    // kind's own, after a comment block, ids unique to the step.
    std::string generatedLibrary (int step)
    {
        std::string text = "<!-- generated stand-in library -->\n<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW>\n"
                           "  <BERNOW_HEADER XML_TYPE=\"4\" XML_MOD_TIME=\"10/29/2010 1:07:23 AM\"/>\n  <LIBRARY>\n";
        for (int i = 0; i < 60; ++i)
        {
            const auto id = std::to_string ((step + 1) * 100000 + i);
            text += "    <DEFINITION ID=\"" + id + "\" NAME=\"KIND_" + id + "\" DESC=\"Generated definition " + id
                  + "\" CAT1=\"SYSTEM\" CAT2=\"OTHERS\" DISPLAY_ORDER=\"" + std::to_string (i)
                  + "\" IMAGE=\"image_" + id + "_png\" DRAG_CUR=\"1\" DRAG_TYPE=\"2\">\n"
                    "      <PORT TYPE=\"0\" COUNT=\"8\"/>\n    </DEFINITION>\n";
        }
        return text + "  </LIBRARY>\n</BERNOW>\n";
    }

    void prepareResources()
    {
        int step = 0;
        int embedded = 0;
        for (const auto& s : XDefinitionLibraryManager::XgetLoadSteps())
        {
            if (XResources::XhasResource (s.resourceName))
                ++embedded;
            else
                generated[s.resourceName] = generatedLibrary (step);
            ++step;
        }
        XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
        {
            auto it = generated.find (name.toStdString());
            if (it == generated.end())
                return nullptr;
            size = (int) it->second.size() + 1;
            return it->second.c_str();
        });
        for (const auto& s : XDefinitionLibraryManager::XgetLoadSteps())
        {
            int size = 0;
            const char* data = XResources::XgetNamedResource (s.resourceName, size);
            texts.emplace_back (data, strnlen (data, (size_t) size));
        }
        std::printf ("definition libraries: %d of %d resources embedded, %d generated\n", embedded,
                     XDefinitionLibraryManager::kNumLoadSteps, (int) generated.size());
    }

    XDefinitionLibraryManager& manager() { return *XDefinitionLibraryManager::getInstance(); }

    void BM_LoadDefinitionLibraries (benchmark::State& state)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            manager().XclearDefinitionLibraries();
            state.ResumeTiming();
            benchmark::DoNotOptimize (manager().XloadDefinitionLibraries());
        }
    }

    void BM_FrameworkParseOfTheSameTexts (benchmark::State& state)
    {
        for (auto _ : state)
            for (const auto& text : texts)
                benchmark::DoNotOptimize (juce::XmlDocument::parse (juce::String::fromUTF8 (text.data(), (int) text.size())));
    }

    // A definition held by the library and found there first by the manager.
    XObjectDefinition* firstOf (Member member)
    {
        for (int id : manager().XgetLibrary (member).XgetDefinitionIDList())
        {
            auto* d = manager().XgetLibrary (member).XgetDefinition (id);
            if (manager().XgetDefinition (id) == d && manager().XgetDefinition (d->XgetName()) == d)
                return d;
        }
        return nullptr;
    }

    void lookUpID (benchmark::State& state, int id)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (manager().XgetDefinition (id));
    }

    void lookUpName (benchmark::State& state, const juce::String& name)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (manager().XgetDefinition (name));
    }
}

int main (int argc, char** argv)
{
    XStartupObjects::XbuildProcessObjects();
    juce::ScopedJuceInitialiser_GUI framework;
    // The default threshold (errors only); the user file is absent.
    XSystemSettings::XgetSystemSettings().logToFile = false;
    XSystemSettings::XgetSystemSettings().dataFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                           .getChildFile ("morix_bench_no_data").getFullPathName();
    XUtility::XsetLogThreshold (1);
    prepareResources();

    manager().XclearDefinitionLibraries();
    if (! manager().XloadDefinitionLibraries())
    {
        std::printf ("the definition libraries do not load\n");
        return 1;
    }
    auto* first = firstOf (Member::dspModule);
    auto* last = firstOf (Member::genericProtocol);
    if (first == nullptr || last == nullptr)
    {
        std::printf ("no definition to look up in the first or the last library\n");
        return 1;
    }
    const int firstId = first->XgetID(), lastId = last->XgetID();
    const juce::String firstName = first->XgetName(), lastName = last->XgetName();

    // Each pass takes some 20 ms: a second of passes each, whatever the
    // command line asks, so that one disturbed pass does not decide the ratio.
    benchmark::RegisterBenchmark ("load/libraries", BM_LoadDefinitionLibraries)->Unit (benchmark::kMillisecond)->MinTime (1.0);
    benchmark::RegisterBenchmark ("load/framework_parse", BM_FrameworkParseOfTheSameTexts)->Unit (benchmark::kMillisecond)->MinTime (1.0);
    benchmark::RegisterBenchmark ("id/first_library", [=] (benchmark::State& s) { lookUpID (s, firstId); });
    benchmark::RegisterBenchmark ("id/last_library", [=] (benchmark::State& s) { lookUpID (s, lastId); });
    benchmark::RegisterBenchmark ("id/miss", [] (benchmark::State& s) { lookUpID (s, -424242); });
    benchmark::RegisterBenchmark ("name/first_library", [=] (benchmark::State& s) { lookUpName (s, firstName); });
    benchmark::RegisterBenchmark ("name/last_library", [=] (benchmark::State& s) { lookUpName (s, lastName); });
    benchmark::RegisterBenchmark ("name/miss", [] (benchmark::State& s) { lookUpName (s, "NO_SUCH_DEFINITION"); });

    const int status = XrunBenchmarksWithRatios (argc, argv, {
        { "load/libraries", "load/framework_parse", 1.5 },
        { "id/first_library", "id/last_library", 2.0 },
        { "id/miss", "id/last_library", 2.0 },
        { "name/first_library", "name/last_library", 2.0 },
        { "name/miss", "name/last_library", 2.0 },
    });
    manager().XclearDefinitionLibraries();
    XResources::XresetOverride();
    return status;
}
