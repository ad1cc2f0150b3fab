// Component library: (a) building every tree of the library from 5,000
// generated DSP module definitions, against (b) a plain loop of
// case-insensitive contains over the same 5,000 texts; (c) one search
// keystroke over the DSP tree's 5,000 search leaves, against the same loop.
// Prints each ratio to its baseline after the runs.
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "ui/editors/XComponentSelectionDisplay.h"
#include "ui/kit/XTreeBranchItem.h"
#include "BenchRatio.h"
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Times the building and searching of a component display against a plain text scan, all on
    // synthetic definitions. main serves generated XML through the resource override, has the
    // library manager load it, and registers the three benchmarks only if the expected number of
    // definitions arrived. prepareResources fills served and texts once, and they are only read
    // afterwards: served backs the resource lookups, and texts gives the baseline the same names
    // that the XML carries. Loading must therefore follow prepareResources, and the runs must
    // follow loading.
    constexpr int kDefinitions = 5000;
    const char* const categories[] = { "FILTERS", "DELAYS", "MIXERS", "DYNAMICS", "EQUALIZERS", "Custom Set" };

    std::map<std::string, std::string> served;   // by resource name
    juce::StringArray texts;                      // the names of the definitions

    std::string library (const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW>\n  <BERNOW_HEADER XML_TYPE=\"4\"/>\n  <LIBRARY>\n" + body
               + "  </LIBRARY>\n</BERNOW>\n";
    }

    void prepareResources()
    {
        std::string body;
        for (int i = 0; i < kDefinitions; ++i)
        {
            const auto id = std::to_string (800000 + i);
            // Every seventh name ends in "Dial", so a search for "dial" matches 715 of the 5,000
            // names (0, 7, ... 4998).
            const std::string name = "Module " + std::to_string (i) + (i % 7 == 0 ? " Dial" : " Gain");
            // CAT1 changes with each definition and CAT2 after every six, so 36 in a row cover all
            // pairs: i = 8 gives MIXERS and DELAYS. 7919 shares no factor with 1000, so the
            // display orders come scrambled (0, 919, 838, ...) and each value occurs five times.
            body += "    <DEFINITION ID=\"" + id + "\" NAME=\"" + name + "\" CAT1=\"" + categories[i % 6] + "\" CAT2=\""
                    + categories[(i / 6) % 6] + "\" DISPLAY_ORDER=\"" + std::to_string ((i * 7919) % 1000) + "\"/>\n";
            texts.add (name);
        }
        // Each load step gets a well-formed library without definitions. The DSP entry is set
        // after this loop, which would otherwise blank it if a step has that name.
        for (const auto& step : XDefinitionLibraryManager::XgetLoadSteps())
            served[step.resourceName] = library ({});
        served["BernowDSPComponentConf_xml"] = library (body);
        XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
        {
            auto it = served.find (name.toStdString());
            if (it == served.end())
                return nullptr;
            // The size counts the terminating zero. The returned pointer leads into the string
            // held by served, so an entry must stay unchanged while a caller may still read it.
            size = (int) it->second.size() + 1;
            return it->second.c_str();
        });
    }

    void BM_BuildTrees (benchmark::State& state)
    {
        for (auto _ : state)
        {
            // The display dies at the end of the loop body, so its destruction is timed along with
            // its construction.
            auto display = std::make_unique<XComponentSelectionDisplay>();
            benchmark::DoNotOptimize (display.get());
        }
    }

    void BM_PlainContains (benchmark::State& state)
    {
        const juce::String needle ("dial");
        for (auto _ : state)
        {
            int found = 0;
            for (const auto& text : texts)
                if (text.containsIgnoreCase (needle))
                    ++found;
            benchmark::DoNotOptimize (found);
        }
    }

    void BM_SearchKeystroke (benchmark::State& state)
    {
        // Built outside the loop, so that only the text change and the search are timed.
        XComponentSelectionDisplay display;
        display.setSize (250, 600);
        display.XsetDisplayMode (2);
        auto& box = display.XgetSearchBox();
        for (auto _ : state)
        {
            // With false the editor does not notify its listeners, so the search is run by the
            // direct call below.
            box.setText ("dial", false);
            display.textEditorTextChanged (box);
            benchmark::DoNotOptimize (display.XgetSearchBranch()->getNumSubItems());
        }
        display.XsetDisplayMode (0);
    }
}

int main (int argc, char** argv)
{
    XStartupObjects::XbuildProcessObjects();
    juce::ScopedJuceInitialiser_GUI framework;
    XSystemSettings::XgetSystemSettings().logToFile = false;
    XSystemSettings::XgetSystemSettings().dataFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                           .getChildFile ("morix_bench_no_data").getFullPathName();
    XUtility::XsetLogThreshold (1);
    prepareResources();

    auto* manager = XDefinitionLibraryManager::getInstance();
    manager->XclearDefinitionLibraries();
    // A short or failed load would make the ratios describe a smaller library, so the run ends
    // here.
    if (! manager->XloadDefinitionLibraries() || manager->XgetDefinitionIDList (9).size() != kDefinitions)
    {
        std::printf ("the generated library does not load\n");
        return 1;
    }

    benchmark::RegisterBenchmark ("trees/build", BM_BuildTrees)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("texts/plain_contains", BM_PlainContains)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("search/keystroke", BM_SearchKeystroke)->Unit (benchmark::kMicrosecond);

    const int status = XrunBenchmarksWithRatios (argc, argv, {
        { "trees/build", "texts/plain_contains", 400.0 },
        { "search/keystroke", "texts/plain_contains", 10.0 },
    });
    manager->XclearDefinitionLibraries();
    XResources::XresetOverride();
    return status;
}
