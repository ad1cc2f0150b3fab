// The property display with 1,000 selected component views: showing them
// (collect every object's rows, refresh the editors, lay out) and one edit
// written to all of them under one undo group (1,000 modified entries), each
// against the same 1,000 XgetPropertyList calls into a bare property list.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "core/object/XObjectFactory.h"
#include "model/XNamedComponent.h"
#include "project/XDocumentContainer.h"
#include "records/XPropertyList.h"
#include "ui/editors/XObjectPropertyDisplay.h"
#include "ui/views/XGUISizableComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    constexpr int numObjects = 1000;
    constexpr int componentTypeId = 70001;   // a system component id
    constexpr int documentTypeId = 130022;   // a control-logic schematic id

    // These add nothing to their bases. They give the factory concrete classes to make, and main
    // registers them under the keys for the two type ids above.
    class BenchComponent : public XNamedComponent {};
    class BenchDocument : public XDocumentContainer {};

    // Builds one document with 1,000 models and a view on each. The views are owned by one vector,
    // while viewList holds the same pointers in the same order in the form the display takes.
    struct Selection
    {
        Selection()
        {
            document.reset (dynamic_cast<BenchDocument*> (XBaseObject::XcreateObject (documentTypeId, nullptr)));
            for (int i = 0; i < numObjects; ++i)
            {
                // The cast gives null unless BenchComponent is registered for this id, and the
                // next line uses the pointer unchecked, so registration has to come first.
                auto* model = dynamic_cast<BenchComponent*> (XBaseObject::XcreateObject (componentTypeId, document.get()));
                // Only seven different names occur, so the selection holds both equal and
                // differing values.
                model->XsetName ("Component " + juce::String (i % 7));
                document->XaddChild (model);
                // Twenty to a row: object 45 goes to x 150, y 20.
                model->XsetPosition ((i % 20) * 30, (i / 20) * 10);
                views.push_back (std::make_unique<XGUISizableComponent> (model));
                viewList.add (views.back().get());
            }
            // Drops whatever the set-up recorded, since the edit benchmark counts undo entries
            // exactly.
            document->XclearUndoBuffer();
        }

        ~Selection()
        {
            // The views were built on models that were added to the document, so they go first.
            views.clear();
            document.reset();
        }

        std::unique_ptr<BenchDocument> document;
        std::vector<std::unique_ptr<XGUISizableComponent>> views;
        juce::Array<XGUIComponent*> viewList;
    };

    // Made in main, after the framework, and deleted before it ends.
    Selection* theSelection = nullptr;
    // Both pointers are null until main sets them, and the accessors below do not check, so they
    // may be called only from a running benchmark.
    XObjectPropertyDisplay* theDisplay = nullptr;

    Selection& selection() { return *theSelection; }
    XObjectPropertyDisplay& display() { return *theDisplay; }
}

static void bareGetPropertyList (benchmark::State& state)
{
    auto& s = selection();
    XPropertyList list;
    for (auto _ : state)
    {
        // Empties the list so that each pass collects the 1,000 objects from the start instead of
        // adding to the last pass's rows.
        list.XresetAll();
        for (auto* view : s.viewList)
            view->XgetPropertyList (list, true, true);
        benchmark::DoNotOptimize (list.XisSeveral());
    }
}
BENCHMARK (bareGetPropertyList);

static void showSelectedComponents (benchmark::State& state)
{
    auto& s = selection();
    auto& d = display();
    d.XsetDisplayArea (250, 800);
    // The first show fills the editors once (colour lists, texts); measured are the later ones.
    d.XshowComponentsProperties (s.document.get(), s.viewList, true, true);
    for (auto _ : state)
    {
        d.XshowComponentsProperties (s.document.get(), s.viewList, true, true);
        benchmark::DoNotOptimize (d.getHeight());
    }
}
BENCHMARK (showSelectedComponents);

static void editAcrossSelectedComponents (benchmark::State& state)
{
    auto& s = selection();
    auto& d = display();
    d.XsetDisplayArea (250, 800);
    d.XshowComponentsProperties (s.document.get(), s.viewList, true, true);
    int round = 0;
    for (auto _ : state)
    {
        // The value alternates between 100 and 200, so no pass writes the value the one before it
        // left behind.
        d.XpropertyDataChangedHandler (3, (round++ % 2) == 0 ? 100 : 200);
        state.PauseTiming();
        // Expects 1,001 entries: one for each object and one more for the group. The check and the
        // clearing run with the clock stopped, and the clearing lets the next pass count from zero
        // again.
        if (s.document->XgetUndoEntryCount() != numObjects + 1)
            state.SkipWithError ("the edit did not record one group with one entry per object");
        s.document->XclearUndoBuffer();
        state.ResumeTiming();
    }
}
BENCHMARK (editAcrossSelectedComponents);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    // Both registrations must precede the making of Selection below, whose constructor creates
    // objects by type id.
    XObjectFactory::XregisterClass<BenchComponent> (XClassKey::XSystemComponent);
    XObjectFactory::XregisterClass<BenchDocument> (XClassKey::XControlSchematicContainer);
    XcreateSharedViewResources();
    auto ownedSelection = std::make_unique<Selection>();
    auto ownedDisplay = std::make_unique<XObjectPropertyDisplay>();
    theSelection = ownedSelection.get();
    theDisplay = ownedDisplay.get();
    const int result = XrunBenchmarksWithRatios (argc, argv,
                                                 { { "showSelectedComponents", "bareGetPropertyList", 20.0 },
                                                   { "editAcrossSelectedComponents", "bareGetPropertyList", 100.0 } });
    // The display was last shown the selection's views, so it goes before them; the shared
    // resources follow once both are gone.
    ownedDisplay.reset();
    ownedSelection.reset();
    XreleaseSharedViewResources();
    return result;
}
