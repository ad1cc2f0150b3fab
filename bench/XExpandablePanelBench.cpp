// The matrix mixer's editor page expanded for n inputs and n outputs
// (n = 8, 32, 64) against cloning the same number of items once.
//   ExpandMatrix/n: a page fresh from the embedded template "Bernow_MatrixM0_xml"
//   expanded to n x n (the load is not timed): every copy made, cloned,
//   numbered, placed and added through the undo buffer;
//   ExpandMatrixAgain/n: the same call again on the expanded page, which
//   finds the same counts and names and returns;
//   CloneItems/n: as many copies of the template's items, each made by the
//   factory and cloned once, then deleted (the load is not timed).
// Without a module list the controls stay unbound, as in a page whose module
// is not in the schematic yet.
#include "core/constants/XStartupObjects.h"
#include "core/app/XSystemSettings.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "model/XExpandableComponent.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "BenchRatio.h"
#include <memory>
#include <vector>

namespace
{
    struct Fixture
    {
        Fixture()
        {
            juce::MessageManager::getInstance();
            XStartupObjects::XbuildProcessObjects();
            XSystemSettings::XgetSystemSettings().logToFile = false;
            XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries();
        }
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    std::unique_ptr<XExpandableControlPanelContainer> freshPage()
    {
        std::unique_ptr<XExpandableControlPanelContainer> page (dynamic_cast<XExpandableControlPanelContainer*> (
            XBaseObject::XcreateObject (XExpandableControlPanelContainer::XOBJECT_ID, nullptr)));
        if (page != nullptr && ! page->XloadContainerXMLFromResource ("Bernow_MatrixM0_xml"))
            page.reset();
        return page;
    }

    bool expand (XExpandableControlPanelContainer& page, int n)
    {
        return page.XexpandMultiChannelControlElements (n, n, 0, 0, nullptr, nullptr, -1, -1, {});
    }

    // The copies an n x n expansion of the page's items makes: one item per
    // cell of its grid, less the item itself.
    std::vector<XBaseObject*> copiesToMake (XExpandableControlPanelContainer& page, int n)
    {
        std::vector<XBaseObject*> items;
        for (auto* child : page.XgetChildren())
            if (auto* item = dynamic_cast<XExpandableComponent*> (child))
            {
                const int cells = item->XisPerInput() ? n * (item->XisPerOutput() ? n : 1) : item->XisPerOutput() ? n : 1;
                for (int i = 1; i < cells; ++i)
                    items.push_back (child);
            }
        return items;
    }

    void ExpandMatrix (benchmark::State& state)
    {
        fixture();
        const int n = (int) state.range (0);
        for (auto _ : state)
        {
            state.PauseTiming();
            auto page = freshPage();
            if (page == nullptr)
            {
                state.SkipWithError ("no template");
                return;
            }
            state.ResumeTiming();
            benchmark::DoNotOptimize (expand (*page, n));
            state.PauseTiming();
            page.reset();
            state.ResumeTiming();
        }
    }
    BENCHMARK (ExpandMatrix)->Arg (8)->Arg (32)->Arg (64)->Unit (benchmark::kMillisecond);

    void ExpandMatrixAgain (benchmark::State& state)
    {
        fixture();
        const int n = (int) state.range (0);
        auto page = freshPage();
        if (page == nullptr || ! expand (*page, n))
        {
            state.SkipWithError ("no template");
            return;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize (expand (*page, n));
    }
    BENCHMARK (ExpandMatrixAgain)->Arg (8)->Arg (32)->Arg (64)->Unit (benchmark::kMillisecond);

    void CloneItems (benchmark::State& state)
    {
        fixture();
        const int n = (int) state.range (0);
        auto page = freshPage();
        if (page == nullptr)
        {
            state.SkipWithError ("no template");
            return;
        }
        const auto items = copiesToMake (*page, n);
        std::vector<std::unique_ptr<XBaseObject>> copies;
        copies.reserve (items.size());
        for (auto _ : state)
        {
            for (auto* item : items)
            {
                std::unique_ptr<XBaseObject> copy (XBaseObject::XcreateObject (item->XgetObjectID(), item->XgetParent()));
                if (copy != nullptr)
                    item->XobjectClone (copy.get(), true);
                copies.push_back (std::move (copy));
            }
            state.PauseTiming();
            copies.clear();
            state.ResumeTiming();
        }
    }
    BENCHMARK (CloneItems)->Arg (8)->Arg (32)->Arg (64)->Unit (benchmark::kMillisecond);
}

// The limits are a guide; the printed ratios are what counts.
int main (int argc, char** argv)
{
    const int status = XrunBenchmarksWithRatios (argc, argv,
                                     { { "ExpandMatrix/8", "CloneItems/8", 20.0 },
                                       { "ExpandMatrix/32", "CloneItems/32", 20.0 },
                                       { "ExpandMatrix/64", "CloneItems/64", 20.0 },
                                       { "ExpandMatrixAgain/8", "CloneItems/8", 1.0 },
                                       { "ExpandMatrixAgain/32", "CloneItems/32", 1.0 },
                                       { "ExpandMatrixAgain/64", "CloneItems/64", 1.0 } });
    if (auto* manager = XDefinitionLibraryManager::getInstance())
        manager->XclearDefinitionLibraries();
    juce::MessageManager::deleteInstance();
    return status;
}
