// The editor canvas over 5,000 module views with a link from every other
// module to the next, each step against a plain loop over the same
// rectangles: opening (making the views) against making 5,000 plain
// components; repainting the canvas into an image against filling the
// rectangles; a rubber band over everything against testing the rectangles;
// one applied move of 2,000 selected views against setBounds on 2,000 plain
// components.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "core/object/XObjectFactory.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "project/XUndoableContainer.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    constexpr int numModules = 5000;
    constexpr int numMoved = 2000;
    constexpr int columns = 100;
    constexpr int moduleId = 65517;

    juce::Rectangle<int> placeOf (int i)
    {
        return { (i % columns) * 150, (i / columns) * 100, 100, 80 };
    }

    // A module with one plain input and one plain output.
    class BenchModule : public XConnectivityComponent
    {
    public:
        void XobjectInitialize() override
        {
            XConnectivityComponent::XobjectInitialize();
            for (int direction : { (int) XIO::XINPUT, (int) XIO::XOUTPUT })
                if (auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (80000, this)))
                {
                    point->XsetDirection (direction);
                    if (direction == XIO::XINPUT)
                        XappendInputPoint (point);
                    else
                        XappendOutputPoint (point);
                }
            xsetObjectKindBits (1);
        }
        bool XreConstructIOPointsFromDefinition() override { return true; }
    };

    class BenchModuleView : public XGUIModuleConnectivityComponent
    {
    public:
        explicit BenchModuleView (XComponent* model) : XGUIModuleConnectivityComponent (model)
        {
            XsetInputLayout (3);
            XsetOutputLayout (4);
        }
    };

    class BenchEditor : public XBaseEditor
    {
    public:
        using XBaseEditor::XBaseEditor;
        using XBaseEditor::xapplyMove;
        using XBaseEditor::xmoveEnd;
        using XBaseEditor::xmoveStart;
    };

    struct Document
    {
        Document()
        {
            XObjectFactory::XregisterClass<BenchModule> (XClassKey::XDSPActionTriggerCompilableComponent);
            XObjectFactory::XregisterClassWithCreator<BenchModuleView, XComponent> (XClassKey::XGUIDSPModuleComponent);
            container.XsetContainerSize (columns * 150, (numModules / columns) * 100);
            container.XsetLoading (true);
            std::vector<BenchModule*> modules;
            for (int i = 0; i < numModules; ++i)
            {
                auto* m = dynamic_cast<BenchModule*> (XBaseObject::XcreateObject (moduleId, &container));
                const auto r = placeOf (i);
                m->XsetBounds (r.getX(), r.getY(), r.getWidth(), r.getHeight());
                container.XaddChild (m);
                modules.push_back (m);
            }
            for (int i = 0; i + 1 < numModules; i += 2)
                modules[(size_t) i]->XgetOutputPoint (0)->XcreateNewOutputLink (modules[(size_t) i]->XgetComponentID(), 0,
                                                                                modules[(size_t) i + 1]->XgetComponentID(), 0);
            container.XsetLoading (false);
        }

        XUndoableContainer container;
    };

    // Made in main and gone before the framework shuts down.
    std::unique_ptr<Document> theDocument;

    Document& document()
    {
        return *theDocument;
    }

    std::unique_ptr<BenchEditor> openEditor()
    {
        auto editor = std::make_unique<BenchEditor> (&document().container);
        editor->XsetEditingFlag (true);
        editor->XinstantiateContainerGUIComponent();
        return editor;
    }
}

// --- opening ---------------------------------------------------------------------------------------

static void plainComponentsMade (benchmark::State& state)
{
    for (auto _ : state)
    {
        juce::Component canvas;
        std::vector<std::unique_ptr<juce::Component>> made;
        for (int i = 0; i < numModules; ++i)
        {
            made.push_back (std::make_unique<juce::Component>());
            made.back()->setBounds (placeOf (i));
            canvas.addAndMakeVisible (made.back().get());
        }
        canvas.removeAllChildren();
    }
}
BENCHMARK (plainComponentsMade)->Unit (benchmark::kMillisecond);

static void editorOpened (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (openEditor());
}
BENCHMARK (editorOpened)->Unit (benchmark::kMillisecond);

// --- repaint ---------------------------------------------------------------------------------------

static void plainRectanglesFilled (benchmark::State& state)
{
    juce::Image image (juce::Image::ARGB, 1500, 1000, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xffeaeaea));
        g.setColour (juce::Colours::black);
        for (int i = 0; i < numModules; ++i)
            g.fillRect (placeOf (i));
    }
}
BENCHMARK (plainRectanglesFilled)->Unit (benchmark::kMillisecond);

static void canvasRepainted (benchmark::State& state)
{
    auto editor = openEditor();
    juce::Image image (juce::Image::ARGB, 1500, 1000, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
    }
}
BENCHMARK (canvasRepainted)->Unit (benchmark::kMillisecond);

// --- rubber band -----------------------------------------------------------------------------------

static void plainRectanglesTested (benchmark::State& state)
{
    const juce::Rectangle<int> band (0, 0, columns * 150, (numModules / columns) * 100);
    for (auto _ : state)
    {
        int inside = 0;
        for (int i = 0; i < numModules; ++i)
            inside += band.contains (placeOf (i)) ? 1 : 0;
        benchmark::DoNotOptimize (inside);
    }
}
BENCHMARK (plainRectanglesTested);

static void rubberBandSelected (benchmark::State& state)
{
    auto editor = openEditor();
    const auto band = juce::Rectangle<int>::leftTopRightBottom (0, 0, columns * 150, (numModules / columns) * 100);
    for (auto _ : state)
    {
        editor->XdeselectAll();
        for (auto* child : editor->XgetChildren())
            if (auto* view = dynamic_cast<XGUIComponent*> (child))
                view->XselectIfInRectangle (band, true);
    }
}
BENCHMARK (rubberBandSelected);

// --- one applied move ------------------------------------------------------------------------------

static void plainComponentsMoved (benchmark::State& state)
{
    juce::Component canvas;
    std::vector<std::unique_ptr<juce::Component>> made;
    for (int i = 0; i < numMoved; ++i)
    {
        made.push_back (std::make_unique<juce::Component>());
        made.back()->setBounds (placeOf (i));
        canvas.addAndMakeVisible (made.back().get());
    }
    int round = 0;
    for (auto _ : state)
    {
        const int d = (round++ % 2 == 0) ? 10 : 0;
        for (int i = 0; i < numMoved; ++i)
            made[(size_t) i]->setBounds (placeOf (i).translated (d, d));
    }
    canvas.removeAllChildren();
}
BENCHMARK (plainComponentsMoved);

static void selectionMovedOnce (benchmark::State& state)
{
    auto editor = openEditor();
    int n = 0;
    for (auto* child : editor->XgetChildren())
        if (auto* view = dynamic_cast<XGUIComponent*> (child); view != nullptr && n++ < numMoved)
            editor->XguiComponentMultipleSelectRequestHandler (view);
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        editor->xmoveStart();
        state.ResumeTiming();
        const int d = (round++ % 2 == 0) ? 10 : 0;
        editor->xapplyMove (d, d, 0, 0);
        state.PauseTiming();
        editor->xmoveEnd();
        document().container.XclearUndoBuffer();
        state.ResumeTiming();
    }
}
BENCHMARK (selectionMovedOnce);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    XcreateSharedViewResources();
    int result = 0;
    {
        theDocument = std::make_unique<Document>();
        result = XrunBenchmarksWithRatios (argc, argv,
                                           { { "editorOpened", "plainComponentsMade", 60.0 },
                                             { "canvasRepainted", "plainRectanglesFilled", 40.0 },
                                             // Selecting makes each view's resize thumbs and selects its points.
                                             { "rubberBandSelected", "plainRectanglesTested", 8000.0 },
                                             // The first applied move records each view's model for undo.
                                             { "selectionMovedOnce", "plainComponentsMoved", 150.0 } });
    }
    theDocument.reset();
    XObjectPropertyPanel::XdeleteInstance();
    XComponentSelectionPanel::XdeleteInstance();
    XreleaseSharedViewResources();
    return result;
}
