// One drag step of 300 connected module views (5 outputs each, 1,500 links
// to the next view): every view moves 10 pixels (even ones down, odd ones up,
// then back), and every link takes its ends again, is re-routed where it
// needs to be and rebuilds its path. The baseline builds 1,500 framework
// paths with rounded corners through the same points.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "model/XConnectivityComponent.h"
#include "model/XContainerInterface.h"
#include "model/XIO.h"
#include "model/XNamedComponent.h"
#include "support/fakes/FakeViewCanvas.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    constexpr int numViews = 300;
    constexpr int pointsPerSide = 5;

    // The document the modules' links resolve their ends in.
    class BenchDocument : public XNamedComponent, public XContainerInterface
    {
    public:
        bool XloadContainerXML (const juce::XmlElement&) override { return true; }
        bool XsaveContainerXML (juce::OutputStream&, bool, int, bool) override { return true; }
        bool XwriteContainerSizeAttributes (juce::OutputStream&) override { return true; }
        void XreadContainerSizeAttributes (const juce::XmlElement&) override {}
        void XsetLoading (bool) override {}
        bool XclaimChildName (const juce::String&) override { return true; }
        bool XreleaseChildName (const juce::String&) override { return true; }
        int XgetContainerWidth() const override { return 4000; }
        int XgetContainerHeight() const override { return 3000; }
        bool XisSheet() const override { return false; }
        XBaseObject* XgetChildByOrder (int&) override { return nullptr; }
        XBaseObject* XgetChildByCompID (juce::uint16 id) override
        {
            return id >= 1 && id <= children.size() ? children[(size_t) id - 1] : nullptr;
        }
        bool XcheckLinkTagName (const juce::String&, XIO*) override { return true; }

        std::vector<XBaseObject*> children;
    };

    class BenchModule : public XConnectivityComponent
    {
    public:
        BenchModule (int index, BenchDocument& document)
        {
            XsetParent (&document);
            XobjectInitialize();
            XsetComponentID ((juce::uint16) (index + 1));
            XsetBounds ((index % 15) * 250 + 20, (index / 15) * 140 + 20, 100, 100);
            XsetOwner (&document);
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < pointsPerSide; ++i)
                {
                    auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (80000, this));
                    point->XsetDirection (side == 0 ? XIO::XINPUT : XIO::XOUTPUT);
                    if (side == 0)
                        XappendInputPoint (point);
                    else
                        XappendOutputPoint (point);
                }
        }
    };

    // Views and links on one canvas, made once.
    struct Drawing
    {
        Drawing()
        {
            for (int i = 0; i < numViews; ++i)
            {
                modules.push_back (std::make_unique<BenchModule> (i, document));
                document.children.push_back (modules.back().get());
            }
            for (auto& m : modules)
            {
                auto view = std::make_unique<XGUIModuleConnectivityComponent> (m.get());
                view->XsetParent (&canvas);
                view->XobjectInitialize();
                canvas.editorComponent.addAndMakeVisible (view.get());
                view->XrefreshFromModel();
                canvas.views.add (view.get());
                views.push_back (std::move (view));
            }
            for (int i = 0; i < numViews; ++i)
                for (int k = 0; k < pointsPerSide; ++k)
                    modules[(size_t) i]->XgetOutputPoint (k)->XcreateNewOutputLink (
                        (juce::uint16) (i + 1), k, (juce::uint16) ((i + 1) % numViews + 1), k);
        }

        ~Drawing()
        {
            for (auto& v : views)
                v->XremoveFromCanvas();
            views.clear();
            for (auto& m : modules)
                m->XdisconnectAll();
            modules.clear();
        }

        BenchDocument document;
        std::vector<std::unique_ptr<BenchModule>> modules;
        morixtest::fakes::FakeViewCanvas canvas { 4000, 3000 };
        std::vector<std::unique_ptr<XGUIModuleConnectivityComponent>> views;
    };

    // Made in main, inside the framework's lifetime.
    Drawing* current = nullptr;

    Drawing& drawing()
    {
        return *current;
    }
}

static void framePathsThroughTheSamePoints (benchmark::State& state)
{
    auto& d = drawing();
    std::vector<std::vector<juce::Point<float>>> routes;
    for (auto* l : d.canvas.linkViews)
    {
        std::vector<juce::Point<float>> points { l->XgetStart().toFloat() };
        for (int i = 0; i < l->XgetCornerCount(); ++i)
            points.push_back (l->XgetCorner (i).toFloat());
        points.push_back (l->XgetEnd().toFloat());
        routes.push_back (std::move (points));
    }
    for (auto _ : state)
        for (const auto& points : routes)
        {
            juce::Path path;
            path.startNewSubPath (points.front());
            for (size_t i = 1; i < points.size(); ++i)
                path.lineTo (points[i]);
            auto rounded = path.createPathWithRoundedCorners (10.0f);
            benchmark::DoNotOptimize (rounded.getBounds());
        }
}
BENCHMARK (framePathsThroughTheSamePoints)->Unit (benchmark::kMillisecond);

static void dragStepOfConnectedViews (benchmark::State& state)
{
    auto& d = drawing();
    int direction = 1;
    for (auto _ : state)
    {
        for (size_t i = 0; i < d.views.size(); ++i)
        {
            auto& v = *d.views[i];
            v.XsetComponentPosition (v.XgetComponentX(), v.XgetComponentY() + (i % 2 == 0 ? 10 : -10) * direction);
        }
        for (auto* l : d.canvas.linkViews)
            l->XrefreshDisplay();
        direction = -direction;
    }
    state.counters["links"] = (double) d.canvas.linkViews.size();
}
BENCHMARK (dragStepOfConnectedViews)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    XcreateSharedViewResources();
    auto d = std::make_unique<Drawing>();
    current = d.get();
    const int result = XrunBenchmarksWithRatios (argc, argv,
                                                 { { "dragStepOfConnectedViews", "framePathsThroughTheSamePoints", 4.0 } });
    current = nullptr;
    d.reset();
    XreleaseSharedViewResources();
    return result;
}
