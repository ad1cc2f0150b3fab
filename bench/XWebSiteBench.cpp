// A site master's web site of 50 pages with 200 items each (rectangles,
// labels, ellipses and lines, as a large hand-drawn site has) written by the
// site writer, against writing the same bytes to the same files.
//   WriteSite: XWebSite::XgenericCompileWebPanels over the 50 pages (home
//   page, password and parameter lists, every page and object list);
//   WriteSameBytes: the files the first run wrote, each written again whole.
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "panels/XControlPanelPages.h"
#include "panels/web/XWebSite.h"
#include "BenchRatio.h"
#include <memory>
#include <vector>

namespace
{
    constexpr int numPages = 50;
    constexpr int itemsPerPage = 200;

    struct Fixture
    {
        Fixture()
        {
            // Creates the message manager, as main sets up no framework initialiser; main deletes
            // it again at the end.
            juce::MessageManager::getInstance();
            XStartupObjects::XbuildProcessObjects();
            auto& settings = XSystemSettings::XgetSystemSettings();
            settings.logToFile = false;
            // Points the data folder at this run's own temporary folder, whose "web" subfolder is
            // read back below.
            settings.dataFolder.set (folder.getFullPathName());
            XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries();

            const int kinds[] = { 112102, 112100, 112104, 112103 };
            for (int p = 0; p < numPages; ++p)
            {
                // If a page cannot be created, the constructor stops with ready still false and
                // written empty, and WriteSite then reports an error instead of a time.
                auto* page = dynamic_cast<XControlPanelWebContainer*> (XBaseObject::XcreateObject (130015, nullptr));
                if (page == nullptr)
                    return;
                page->XsetName ("Room " + juce::String (p + 1));
                // The four kinds take turns, 50 of each to a page. Component IDs run from 1 to 200
                // and start again on each page. An item that cannot be created is left out.
                for (int i = 0; i < itemsPerPage; ++i)
                    if (auto* item = XBaseObject::XcreateObject (kinds[i % 4], nullptr))
                    {
                        item->XsetComponentID ((juce::uint16) (i + 1));
                        page->XaddChild (item);
                    }
                // pages owns the page, while candidates holds the plain pointer that the site
                // writer is given.
                pages.emplace_back (page);
                candidates.add (page);
            }
            // This first, untimed run produces the files that the baseline copies. They are loaded
            // into memory here so that no reading from disk enters its timed loop.
            ready = writeSite();
            for (const auto& file : folder.getChildFile ("web").findChildFiles (juce::File::findFiles, true))
            {
                juce::MemoryBlock bytes;
                file.loadFileAsData (bytes);
                written.push_back ({ file, bytes });
            }
        }

        // Passes on only the writer's verdict; the status and error text are dropped.
        bool writeSite()
        {
            int status = 0;
            juce::String errorText;
            return XWebSite::XgenericCompileWebPanels ({}, nullptr, {}, {}, {}, candidates, status, errorText);
        }

        ~Fixture() { folder.deleteRecursively(); }

        // Picks a name not yet taken in the temporary directory, so deleting the folder at the end
        // cannot remove one that was there before.
        juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("morix-web-bench", "", false) };
        std::vector<std::unique_ptr<XBaseObject>> pages;
        juce::Array<XBaseObject*> candidates;
        std::vector<std::pair<juce::File, juce::MemoryBlock>> written;
        bool ready = false;
    };

    // Built on the first call and destroyed after main returns. Since main calls it too, a run
    // whose filter selects neither benchmark still builds the whole site once.
    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void WriteSite (benchmark::State& state)
    {
        auto& f = fixture();
        if (! f.ready)
        {
            state.SkipWithError ("the site could not be written");
            return;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize (f.writeSite());
    }
    BENCHMARK (WriteSite)->Unit (benchmark::kMillisecond);

    void WriteSameBytes (benchmark::State& state)
    {
        auto& f = fixture();
        // The framework's replaceWithData writes a temporary file and then puts it in the target's
        // place, so the baseline includes that work for each file.
        for (auto _ : state)
            for (const auto& [file, bytes] : f.written)
                benchmark::DoNotOptimize (file.replaceWithData (bytes.getData(), bytes.getSize()));
        state.counters["files"] = (double) f.written.size();
    }
    BENCHMARK (WriteSameBytes)->Unit (benchmark::kMillisecond);
}

// The limit is a guide; the printed ratio is what counts.
int main (int argc, char** argv)
{
    const int status = XrunBenchmarksWithRatios (argc, argv, { { "WriteSite", "WriteSameBytes", 25.0 } });
    // The pages must go while the definition libraries and the message manager still exist; the
    // static fixture itself would release them only after main. candidates keeps its pointers, so
    // writeSite must not be called after this.
    fixture().pages.clear();
    if (auto* manager = XDefinitionLibraryManager::getInstance())
        manager->XclearDefinitionLibraries();
    juce::MessageManager::deleteInstance();
    return status;
}
