// The fixed front panel of the Ostra processor, on the embedded
// control-config data with a proxy for every parameter of one device and
// the tests' stand-in views:
//   constructing the whole editor (every page it makes, about 1,800 controls
//   and labels with their views) against creating as many plain framework
//   components as children of one parent;
//   switching to the output-select page and back to the inputs page (the 24
//   meters of the first subscribed and unsubscribed, the inputs' meters the
//   other way round) against hiding and showing two trees of plain
//   components in the shape of those two pages. Hiding a component makes the
//   framework visit every component below it (to release cached images), so
//   hiding a page costs in proportion to its controls, labels and their
//   parts (about 360 on the output-select page, 65 on the inputs page) before
//   the panel does anything; the plain trees carry the same count, so the
//   ratio shows what the panel adds to the framework's own switch.
#include "BenchRatio.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XDeviceLinks.h"
#include "panels/fixed/ui/XProcessorControlPanelEditorOstra.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "support/fakes/FakePanelViews.h"
#include "ui/views/XSharedViewResources.h"
#include <functional>
#include <memory>
#include <vector>

namespace
{
    constexpr juce::uint64 kDevice = 0xED17;

    class HeldProxy : public XDSPBernowProxy
    {
    public:
        explicit HeldProxy (const juce::var& initial) { value = initial; }

    protected:
        bool xqueueWriteJob() override { return true; }
        void xsubscribeAtDevice (bool) override {}
    };

    void forEachControl (const juce::XmlElement& element, const std::function<void (const juce::XmlElement&)>& visit)
    {
        if (element.hasTagName ("DSP_CONTROL"))
            visit (element);
        for (auto* child : element.getChildIterator())
            forEachControl (*child, visit);
    }

    // The device's proxies and the stand-in views, for the program's life.
    struct Setup
    {
        std::unique_ptr<morixtest::fakes::ScopedFakePanelViews> views;
        int components = 0;   // the views of every page of one editor
        std::vector<juce::int64> keys;   // of the proxies filed here

        Setup()
        {
            views = std::make_unique<morixtest::fakes::ScopedFakePanelViews>();
            int size = 0;
            const char* bytes = XResources::XgetNamedResource (XControlDSPData::XRESOURCE_NAME, size);
            const auto document = XUtility::XreadXmlData (bytes, (size_t) size, "bench");
            int n = 0;
            forEachControl (*document, [this, &n] (const juce::XmlElement& control)
            {
                XDSPControlEntry entry;
                entry.XloadXML (&control);
                std::unique_ptr<XDSPBernowParameterID> id (entry.XcreateParameterIDForDevice ((juce::int64) kDevice));
                auto& manager = XDSPProxyManager::getInstance();
                if (manager.XfindDSPProxy ((juce::int64) kDevice, id->XgetPackedID()) != nullptr)
                    return;
                manager.XfileDSPProxy ((juce::int64) kDevice, id->XgetPackedID(), std::make_unique<HeldProxy> (juce::var (n++)));
                keys.push_back (id->XgetPackedID());
            });

            XProcessorControlPanelEditorOstra editor (nullptr, kDevice);
            auto count = [this] (const XProcessorControlPanelOstra* page)
            {
                if (page != nullptr)
                    components += (int) page->XgetViews().size();
            };
            for (int slot = 0; slot < XProcessorControlPanelEditorOstra::XNUM_FIXED_PAGES; ++slot)
                count (editor.XgetFixedPage (slot));
            for (auto& page : editor.XgetInputChannelPages())
                count (page.get());
            for (auto& page : editor.XgetOutputChannelPages())
                count (page.get());
        }

        // The proxies go while the framework still runs.
        ~Setup()
        {
            for (auto key : keys)
                XDSPProxyManager::getInstance().XremoveDSPProxy ((juce::int64) kDevice, key);
        }
    };

    Setup* setup = nullptr;

    void BM_ConstructEditor (benchmark::State& state)
    {
        for (auto _ : state)
        {
            auto editor = std::make_unique<XProcessorControlPanelEditorOstra> (nullptr, kDevice);
            benchmark::DoNotOptimize (editor.get());
        }
        state.counters["components"] = setup->components;
    }

    void BM_PlainComponentsInOneParent (benchmark::State& state)
    {
        for (auto _ : state)
        {
            juce::Component parent;
            std::vector<std::unique_ptr<juce::Component>> children;
            children.reserve ((size_t) setup->components);
            for (int i = 0; i < setup->components; ++i)
            {
                children.push_back (std::make_unique<juce::Component>());
                children.back()->setBounds (i % 800, i / 800, 60, 40);
                children.back()->setVisible (true);
                parent.addChildComponent (children.back().get());
            }
            benchmark::DoNotOptimize (parent.getNumChildComponents());
        }
    }

    void BM_SwitchToOutputSelectAndBack (benchmark::State& state)
    {
        using E = XProcessorControlPanelEditorOstra;
        E editor (nullptr, kDevice);
        editor.setBounds (0, 0, 854, 879);
        auto* outputSelect = editor.XgetPageButton (E::XOUTPUT_SELECT_BUTTON);
        auto* inputs = editor.XgetPageButton (E::XINPUTS_BUTTON);
        for (auto _ : state)
        {
            editor.buttonClicked (outputSelect);
            editor.buttonClicked (inputs);
        }
        benchmark::DoNotOptimize (editor.XgetCurrentPage());
    }

    // Plain framework components in the shape of a page: one for each
    // component of its tree, with the same parents, bounds and visibility.
    struct PlainTree
    {
        std::vector<std::unique_ptr<juce::Component>> nodes;   // the root first, parents before children

        explicit PlainTree (const juce::Component& page) { copy (page, nullptr); }
        juce::Component& root() const { return *nodes.front(); }

    private:
        void copy (const juce::Component& source, juce::Component* parent)
        {
            nodes.push_back (std::make_unique<juce::Component>());
            auto& node = *nodes.back();
            node.setBounds (source.getBounds());
            node.setVisible (source.isVisible());
            if (parent != nullptr)
                parent->addChildComponent (node);
            for (auto* child : source.getChildren())
                copy (*child, &node);
        }
    };

    void BM_ShowPlainPageTreesAndBack (benchmark::State& state)
    {
        using E = XProcessorControlPanelEditorOstra;
        std::unique_ptr<PlainTree> inputs, outputSelect;
        {
            E editor (nullptr, kDevice);
            editor.setBounds (0, 0, 854, 879);
            inputs = std::make_unique<PlainTree> (*editor.XgetFixedPage (E::XINPUTS_PAGE));
            outputSelect = std::make_unique<PlainTree> (*editor.XgetFixedPage (E::XOUTPUT_SELECT_PAGE));
        }
        juce::Component parent;
        parent.setBounds (0, 0, 854, 879);
        auto& shown = inputs->root();
        auto& other = outputSelect->root();
        for (auto* page : { &shown, &other })
            parent.addChildComponent (page);
        shown.setVisible (true);
        other.setVisible (false);
        for (auto _ : state)
        {
            shown.setVisible (false);
            other.setVisible (true);
            other.setVisible (false);
            shown.setVisible (true);
        }
        benchmark::DoNotOptimize (shown.isVisible());
        state.counters["components"] = (double) (inputs->nodes.size() + outputSelect->nodes.size());
    }
}

BENCHMARK (BM_ConstructEditor)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PlainComponentsInOneParent)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SwitchToOutputSelectAndBack);
BENCHMARK (BM_ShowPlainPageTreesAndBack);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    // As in the console, the views' shared resources are set up before any
    // panel is made and released after the last.
    XcreateSharedViewResources();
    setup = new Setup();
    const int result = XrunBenchmarksWithRatios (argc, argv,
                                                 { { "BM_ConstructEditor", "BM_PlainComponentsInOneParent", 30.0 },
                                                   // The framework's walk of the two pages is the
                                                   // baseline's; the panel adds its meters' subscriptions
                                                   // (a quarter of the instructions): about 1.3, 0.9-1.5.
                                                   { "BM_SwitchToOutputSelectAndBack", "BM_ShowPlainPageTreesAndBack", 3.0 } });
    delete setup;
    XreleaseSharedViewResources();
    XDSPProxyManager::deleteInstance();
    XControlDSPData::deleteInstance();
    XDeviceLinks::deleteInstance();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
