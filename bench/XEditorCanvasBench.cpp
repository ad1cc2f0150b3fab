// The editor canvas over 5,000 module views in a grid of 100 columns, each
// module linked to its right and its lower neighbour (10,000 links, the last
// column and row wrapping round), each step against a plain loop over the
// same rectangles and link paths:
// - opening (making the module, point and link views) against making 5,000
//   plain components on the canvas, a plain component for each of their
//   20,000 points (as the module views keep their point views, off the
//   canvas until a pointer comes near) and 10,000 plain components holding
//   the same paths;
// - repainting the screenful under a scrolled viewport against filling the
//   rectangles and stroking the paths that meet it (and the whole canvas
//   into one image against filling the rectangles only); the screenful over
//   a selected block of 100 views, their resize thumbs and their links' bend
//   thumbs on the canvas, against the same fills and strokes and a square
//   filled for each thumb;
// - finding the view under the pointer at points over the canvas against
//   testing the same rectangles and path segments;
// - dragging a block of 100 selected views over ten steps against moving 100
//   plain components and rebuilding the paths of their links at each step;
// - one arrow press on the selected block of 100, and its Ctrl+Z, against
//   moving 100 plain components by one step and rebuilding their links' paths;
// - a rubber band over everything against testing the rectangles, and one
//   applied move of 2,000 selected views against setBounds on 2,000 plain
//   components;
// - the release of the dragged block and the paint of the screenful the
//   window then draws under the region the release's repaints make (the
//   host below gathers them as the window's peer does), against painting
//   the plain screenful once under the box of the block before and after;
// - a paste of the copied block of 100 views (with the 180 links among them)
//   against making 100 plain components at the pasted places and the paths
//   of those links, and the paste's undo against taking them away again.
#include "BenchEditorModules.h"
#include "BenchRatio.h"
#include "support/RepaintRegion.h"
#include "core/Juce.h"
#include "core/object/XObjectFactory.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "project/XUndoableContainer.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <map>
#include <memory>
#include <vector>

namespace
{
    constexpr int numModules = 5000;
    constexpr int numMoved = 2000;
    constexpr int columns = 100;
    constexpr int moduleId = benchmodules::XBENCH_MODULE_ID;
    constexpr int numDragged = 100;
    constexpr int dragSteps = 10;
    // The screenful a viewport shows, and where it is scrolled to.
    constexpr int screenWidth = 1500;
    constexpr int screenHeight = 1000;
    const juce::Point<int> scrollPositions[] { { 6000, 2000 }, { 6040, 2030 } };

    juce::Rectangle<int> placeOf (int i)
    {
        return { (i % columns) * 150, (i / columns) * 100, 100, 80 };
    }

    // A module with two plain inputs and two plain outputs.
    constexpr int pointsPerSide = 2;
    using BenchModule = benchmodules::BenchModule<pointsPerSide>;

    class BenchEditor : public XBaseEditor
    {
    public:
        using XBaseEditor::XBaseEditor;
        using XBaseEditor::xapplyMove;
        using XBaseEditor::xmoveEnd;
        using XBaseEditor::xmoveStart;

        // One motion of a user's drag of a selected view: the view's request,
        // clamped and snapped, posted to the mouse-move filter; then what the
        // filter's next tick hands back, the delta posted last.
        void dragMotion (XGUIComponent* view, int dx, int dy)
        {
            XguiMoveResizeHandler (view, dx, dy, 0, 0);
            XmouseFilterEventCallback (XMOUSE_EVENT_MOVE, xlastDelta[0], xlastDelta[1], xlastDelta[2], xlastDelta[3]);
        }
    };

    // The document takes the bench modules (kind bit 0), as a schematic takes its modules.
    class BenchDocument : public XUndoableContainer
    {
    public:
        bool XacceptsObjectKind (int kindBits) override { return (kindBits & 0x1) != 0; }
    };

    struct Document
    {
        Document()
        {
            benchmodules::XregisterBenchModules<pointsPerSide>();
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
            // Output 0 to the right neighbour's input 0, output 1 to the lower neighbour's input 1.
            for (int i = 0; i < numModules; ++i)
                for (int k = 0; k < 2; ++k)
                {
                    auto* from = modules[(size_t) i];
                    auto* to = modules[(size_t) ((i + (k == 0 ? 1 : columns)) % numModules)];
                    from->XgetOutputPoint (k)->XcreateNewOutputLink (from->XgetComponentID(), k, to->XgetComponentID(), k);
                }
            container.XsetLoading (false);
        }

        BenchDocument container;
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
        // The size the hosting panel gives it: the container's.
        editor->setSize (columns * 150, (numModules / columns) * 100);
        return editor;
    }

    std::vector<XGUILink*> linkViewsOf (BenchEditor& editor)
    {
        std::vector<XGUILink*> links;
        for (auto* link : editor.XgetLinkViews())
            links.push_back (link);
        return links;
    }

    // The routes the editor drew (start, corners, end) and the modules each
    // link joins, taken once so that the plain loops draw the same wires.
    struct Wire
    {
        std::vector<juce::Point<float>> points;
        juce::Rectangle<int> box;
        int from = 0, to = 0;
    };

    const std::vector<Wire>& wires()
    {
        static const auto list = [] {
            std::vector<Wire> made;
            auto editor = openEditor();
            std::map<juce::uint16, int> moduleOfId;
            int n = 0;
            for (auto* child : editor->XgetChildren())
                if (auto* view = dynamic_cast<XGUIComponent*> (child))
                    moduleOfId[view->XgetComponentID()] = n++;
            for (auto* link : linkViewsOf (*editor))
            {
                Wire w;
                w.points.push_back (link->XgetStart().toFloat());
                for (int i = 0; i < link->XgetCornerCount(); ++i)
                    w.points.push_back (link->XgetCorner (i).toFloat());
                w.points.push_back (link->XgetEnd().toFloat());
                w.box = juce::Rectangle<float>::findAreaContainingPoints (w.points.data(), (int) w.points.size())
                            .getSmallestIntegerContainer()
                            .expanded (6);
                w.from = moduleOfId[link->XgetSourceID()];
                w.to = moduleOfId[link->XgetDestinationID()];
                made.push_back (std::move (w));
            }
            return made;
        }();
        return list;
    }

    juce::Path plainPathOf (const Wire& w)
    {
        juce::Path p;
        p.preallocateSpace (3 * (int) w.points.size());
        p.startNewSubPath (w.points.front());
        for (size_t i = 1; i < w.points.size(); ++i)
            p.lineTo (w.points[i]);
        return p;
    }

    // The plain paths of the wires, made once.
    std::vector<juce::Path> plainPathsOf (const std::vector<Wire>& list)
    {
        std::vector<juce::Path> paths;
        for (const auto& w : list)
            paths.push_back (plainPathOf (w));
        return paths;
    }

    bool nearSegment (const Wire& w, juce::Point<int> at, int distance)
    {
        for (size_t i = 1; i < w.points.size(); ++i)
        {
            const auto a = w.points[i - 1].toInt(), b = w.points[i].toInt();
            if (at.x >= juce::jmin (a.x, b.x) - distance && at.x <= juce::jmax (a.x, b.x) + distance
                && at.y >= juce::jmin (a.y, b.y) - distance && at.y <= juce::jmax (a.y, b.y) + distance)
                return true;
        }
        return false;
    }

    // Pointer positions over the canvas: on modules, on wires between them and on empty ground.
    std::vector<juce::Point<int>> pointerPositions()
    {
        std::vector<juce::Point<int>> at;
        juce::Random random (193);
        for (int i = 0; i < 200; ++i)
            at.push_back ({ random.nextInt (columns * 150), random.nextInt ((numModules / columns) * 100) });
        return at;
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

// A plain component per module, per point and per wire, each wire with its
// path: the components the editor makes for the page.
class PlainWire : public juce::Component
{
public:
    juce::Path path;
};

static void plainViewsPointsAndPathsMade (benchmark::State& state)
{
    const auto& list = wires();
    constexpr int pointsPerModule = 2 * pointsPerSide;
    for (auto _ : state)
    {
        juce::Component canvas;
        std::vector<std::unique_ptr<juce::Component>> made;
        made.reserve ((size_t) numModules * (1 + pointsPerModule) + list.size());
        for (int i = 0; i < numModules; ++i)
        {
            made.push_back (std::make_unique<juce::Component>());
            made.back()->setBounds (placeOf (i));
            canvas.addAndMakeVisible (made.back().get());
            for (int k = 0; k < pointsPerModule; ++k)
                made.push_back (std::make_unique<juce::Component>());
        }
        for (const auto& w : list)
        {
            auto wire = std::make_unique<PlainWire>();
            wire->path = plainPathOf (w);
            wire->setBounds (w.box);
            canvas.addAndMakeVisible (wire.get());
            made.push_back (std::move (wire));
        }
        canvas.removeAllChildren();
    }
}
BENCHMARK (plainViewsPointsAndPathsMade)->Unit (benchmark::kMillisecond);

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

// The plain loops' screenful: the background, the module squares and the
// wires' paths that meet the screen, through a context at the scroll offset.
static void paintPlainScreenful (juce::Graphics& g, juce::Point<int> scroll, const std::vector<Wire>& list,
                                 const std::vector<juce::Path>& paths)
{
    const juce::Rectangle<int> screen (scroll.x, scroll.y, screenWidth, screenHeight);
    g.setOrigin (-scroll);
    g.setColour (juce::Colour (0xffeaeaea));
    g.fillRect (screen);
    g.setColour (juce::Colours::black);
    for (int i = 0; i < numModules; ++i)
        if (placeOf (i).intersects (screen))
            g.fillRect (placeOf (i));
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].box.intersects (screen))
            g.strokePath (paths[i], juce::PathStrokeType (1.0f));
}

static void plainScreenfulPainted (benchmark::State& state)
{
    const auto& list = wires();
    const auto paths = plainPathsOf (list);
    juce::Image image (juce::Image::ARGB, screenWidth, screenHeight, true);
    int round = 0;
    for (auto _ : state)
    {
        const auto scroll = scrollPositions[round++ % 2];
        juce::Graphics g (image);
        paintPlainScreenful (g, scroll, list, paths);
    }
}
BENCHMARK (plainScreenfulPainted)->Unit (benchmark::kMillisecond);

// The screenful a viewport shows once it is scrolled: the canvas painted
// under that window, as the viewport paints it.
static void scrolledScreenfulRepainted (benchmark::State& state)
{
    auto editor = openEditor();
    editor->setVisible (true);
    juce::Image image (juce::Image::ARGB, screenWidth, screenHeight, true);
    int round = 0;
    for (auto _ : state)
    {
        const auto scroll = scrollPositions[round++ % 2];
        juce::Graphics g (image);
        g.setOrigin (-scroll);
        g.reduceClipRegion ({ scroll.x, scroll.y, screenWidth, screenHeight });
        editor->paintEntireComponent (g, true);
    }
}
BENCHMARK (scrolledScreenfulRepainted)->Unit (benchmark::kMillisecond);

// --- the view under the pointer ----------------------------------------------------------------------

static void plainShapesUnderPointer (benchmark::State& state)
{
    const auto& list = wires();
    const auto at = pointerPositions();
    for (auto _ : state)
    {
        int found = 0;
        for (auto p : at)
        {
            // Wires lie over the modules: the last wire first, then the last module.
            int hit = -1;
            for (int i = (int) list.size(); --i >= 0;)
                if (list[(size_t) i].box.contains (p) && nearSegment (list[(size_t) i], p, 3))
                {
                    hit = i;
                    break;
                }
            if (hit < 0)
                for (int i = numModules; --i >= 0;)
                    if (placeOf (i).contains (p))
                    {
                        hit = i;
                        break;
                    }
            found += hit;
        }
        benchmark::DoNotOptimize (found);
    }
}
BENCHMARK (plainShapesUnderPointer)->Unit (benchmark::kMicrosecond);

static void viewUnderPointerFound (benchmark::State& state)
{
    auto editor = openEditor();
    editor->setVisible (true);
    const auto at = pointerPositions();
    for (auto _ : state)
    {
        int found = 0;
        for (auto p : at)
            found += editor->getComponentAt (p) != editor.get() ? 1 : 0;
        if (found == 0)
            state.SkipWithError ("nothing under the pointer");
        benchmark::DoNotOptimize (found);
    }
}
BENCHMARK (viewUnderPointerFound)->Unit (benchmark::kMicrosecond);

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
    // Out and back on alternate moves (a move is relative to where it
    // starts; moves of 10 and 0 took the views 10 pixels further every two
    // rounds), and back at the end, so that every run finds the views where
    // the document has them.
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        editor->xmoveStart();
        state.ResumeTiming();
        const int d = (round++ % 2 == 0) ? 10 : -10;
        editor->xapplyMove (d, d, 0, 0);
        state.PauseTiming();
        editor->xmoveEnd();
        document().container.XclearUndoBuffer();
        state.ResumeTiming();
    }
    if (round % 2 != 0)
    {
        editor->xmoveStart();
        editor->xapplyMove (-10, -10, 0, 0);
        editor->xmoveEnd();
        document().container.XclearUndoBuffer();
    }
}
BENCHMARK (selectionMovedOnce);

// --- dragging a block of 100 views ---------------------------------------------------------------------

// The 10 x 10 block of modules in rows 20-29, columns 40-49.
static bool inDraggedBlock (int module)
{
    const int row = module / columns, column = module % columns;
    return row >= 20 && row < 30 && column >= 40 && column < 50;
}

// The block's 100 plain components on a canvas, and the wires that leave or
// enter it: a move sets their bounds and makes those wires' paths again.
struct PlainBlock
{
    juce::Component canvas;
    std::vector<std::unique_ptr<juce::Component>> made;
    std::vector<int> moved;
    std::vector<const Wire*> touched;
    std::vector<juce::Path> paths;

    PlainBlock()
    {
        for (int i = 0; i < numModules; ++i)
            if (inDraggedBlock (i))
            {
                made.push_back (std::make_unique<juce::Component>());
                made.back()->setBounds (placeOf (i));
                canvas.addAndMakeVisible (made.back().get());
                moved.push_back (i);
            }
        for (const auto& w : wires())
            if (inDraggedBlock (w.from) || inDraggedBlock (w.to))
                touched.push_back (&w);
        paths.resize (touched.size());
    }
    ~PlainBlock() { canvas.removeAllChildren(); }

    // The block dx, dy from where it was made.
    void moveBy (int dx, int dy)
    {
        for (size_t i = 0; i < moved.size(); ++i)
            made[i]->setBounds (placeOf (moved[i]).translated (dx, dy));
        const juce::Point<float> by ((float) dx, (float) dy);
        for (size_t i = 0; i < touched.size(); ++i)
        {
            auto w = *touched[i];
            if (inDraggedBlock (w.from))
                w.points.front() += by;
            if (inDraggedBlock (w.to))
                w.points.back() += by;
            paths[i] = plainPathOf (w);
        }
    }
};

static void plainBlockDragged (benchmark::State& state)
{
    PlainBlock block;
    for (auto _ : state)
    {
        for (int step = 1; step <= dragSteps; ++step)
            block.moveBy (step * 10, step * 10);
        benchmark::DoNotOptimize (block.paths.data());
    }
}
BENCHMARK (plainBlockDragged)->Unit (benchmark::kMicrosecond);

// Selects the 10 x 10 block's views, as a user's clicks with the modifier do.
static void selectDraggedBlock (XBaseEditor& editor, benchmark::State& state)
{
    int n = 0;
    for (auto* child : editor.XgetChildren())
        if (auto* view = dynamic_cast<XGUIComponent*> (child))
            if (inDraggedBlock (n++))
                editor.XguiComponentMultipleSelectRequestHandler (view);
    if (editor.XgetSelectedComponents().size() != numDragged)
        state.SkipWithError ("block not selected");
}

static void selectedBlockDragged (benchmark::State& state)
{
    auto editor = openEditor();
    selectDraggedBlock (*editor, state);
    auto* grabbed = editor->XgetSelectedComponents().getFirst();
    const int startX = grabbed->XgetComponentX();
    int round = 0;
    for (auto _ : state)
    {
        // Out and back on alternate drags, so the block stays where it was.
        const int sign = (round++ % 2 == 0) ? 1 : -1;
        // As a user's drag: the press starts the move, each motion is a request
        // the filter delivers, the release ends it.
        editor->xmoveStart();
        for (int step = 1; step <= dragSteps; ++step)
            editor->dragMotion (grabbed, sign * step * 10, sign * step * 10);
        editor->xmoveEnd();
        state.PauseTiming();
        if (grabbed->XgetComponentX() != (sign > 0 ? startX + dragSteps * 10 : startX))
        {
            state.SkipWithError ("the drag did not move the block");
            break;
        }
        document().container.XclearUndoBuffer();
        state.ResumeTiming();
    }
    // An odd number of drags left the block out: it is dragged back, untimed,
    // so that the next run (and the other benchmarks' editors) find the
    // document as it was made.
    if (round % 2 != 0)
    {
        editor->xmoveStart();
        for (int step = 1; step <= dragSteps; ++step)
            editor->dragMotion (grabbed, -step * 10, -step * 10);
        editor->xmoveEnd();
        document().container.XclearUndoBuffer();
    }
}
BENCHMARK (selectedBlockDragged)->Unit (benchmark::kMicrosecond);

// --- one arrow press on the block of 100, and its undo ------------------------------------------------

// The plain loops' share of one step of the block: its 100 components moved
// by 10 and the paths of the links that leave or enter it made again.
static void plainBlockStepped (benchmark::State& state)
{
    PlainBlock block;
    int round = 0;
    for (auto _ : state)
    {
        block.moveBy ((round++ % 2 == 0) ? 10 : 0, 0);
        benchmark::DoNotOptimize (block.paths.data());
    }
}
BENCHMARK (plainBlockStepped)->Unit (benchmark::kMicrosecond);

static const juce::KeyPress rightArrow (juce::KeyPress::rightKey);
static const juce::KeyPress leftArrow (juce::KeyPress::leftKey);
static const juce::KeyPress undoKey ('z', juce::ModifierKeys::ctrlModifier, 0);

// One press of an arrow key on the selected block, as the window hands it to
// the editor: right and left on alternate rounds, so that the block stays
// where it was.
static void selectedBlockArrowMoved (benchmark::State& state)
{
    auto editor = openEditor();
    selectDraggedBlock (*editor, state);
    auto* grabbed = editor->XgetSelectedComponents().getFirst();
    const int startX = grabbed->XgetComponentX();
    int round = 0;
    for (auto _ : state)
    {
        const bool out = round++ % 2 == 0;
        editor->keyPressed (out ? rightArrow : leftArrow);
        state.PauseTiming();
        if (grabbed->XgetComponentX() != (out ? startX + 10 : startX))
        {
            state.SkipWithError ("the press did not move the block");
            break;
        }
        document().container.XclearUndoBuffer();
        state.ResumeTiming();
    }
    if (round % 2 != 0)
        editor->keyPressed (leftArrow);
    document().container.XclearUndoBuffer();
}
BENCHMARK (selectedBlockArrowMoved)->Unit (benchmark::kMicrosecond);

// Ctrl+Z of one arrow press on the selected block: the press goes untimed.
static void selectedBlockArrowUndone (benchmark::State& state)
{
    auto editor = openEditor();
    selectDraggedBlock (*editor, state);
    auto* grabbed = editor->XgetSelectedComponents().getFirst();
    const int startX = grabbed->XgetComponentX();
    for (auto _ : state)
    {
        state.PauseTiming();
        // The undo of an earlier round may have left the block unselected.
        if (editor->XgetSelectedComponents().size() != numDragged)
        {
            editor->XdeselectAll();
            selectDraggedBlock (*editor, state);
        }
        editor->keyPressed (rightArrow);
        state.ResumeTiming();
        editor->keyPressed (undoKey);
        state.PauseTiming();
        if (grabbed->XgetComponentX() != startX)
        {
            state.SkipWithError ("the undo did not put the block back");
            break;
        }
        state.ResumeTiming();
    }
    document().container.XclearUndoBuffer();
}
BENCHMARK (selectedBlockArrowUndone)->Unit (benchmark::kMicrosecond);

// --- repainting over a selection --------------------------------------------------------------------

// The screenful over the dragged block (it lies under the first scroll
// position) with the block selected: each selected view's four resize
// thumbs and each selected link's bend thumbs lie on the canvas too.
// The four corner squares of each view of the dragged block, the block moved
// by (offset, offset).
static std::vector<juce::Rectangle<int>> draggedBlockCornerSquares (int offset)
{
    std::vector<juce::Rectangle<int>> squares;
    for (int i = 0; i < numModules; ++i)
        if (inDraggedBlock (i))
        {
            const auto r = placeOf (i).translated (offset, offset);
            for (auto corner : { r.getTopLeft(), r.getTopRight(), r.getBottomLeft(), r.getBottomRight() })
                squares.push_back ({ corner.x, corner.y, 8, 8 });
        }
    return squares;
}

// The plain screenful, then the thumbs' squares over it.
static void paintPlainScreenfulWithThumbs (juce::Graphics& g, juce::Point<int> scroll, const std::vector<Wire>& list,
                                           const std::vector<juce::Path>& paths, const std::vector<juce::Rectangle<int>>& thumbs)
{
    paintPlainScreenful (g, scroll, list, paths);
    g.setColour (juce::Colours::red);
    for (const auto& t : thumbs)
        g.fillRect (t);
}

static void plainSelectedScreenfulPainted (benchmark::State& state)
{
    const auto& list = wires();
    const auto paths = plainPathsOf (list);
    auto thumbs = draggedBlockCornerSquares (0);
    for (const auto& w : list)
        if (inDraggedBlock (w.from) && inDraggedBlock (w.to))
            for (size_t k = 1; k + 1 < w.points.size(); ++k)
                thumbs.push_back ({ (int) w.points[k].x - 4, (int) w.points[k].y - 4, 8, 8 });
    const auto scroll = scrollPositions[0];
    juce::Image image (juce::Image::ARGB, screenWidth, screenHeight, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        paintPlainScreenfulWithThumbs (g, scroll, list, paths, thumbs);
    }
}
BENCHMARK (plainSelectedScreenfulPainted)->Unit (benchmark::kMillisecond);

static void selectedScreenfulRepainted (benchmark::State& state)
{
    auto editor = openEditor();
    editor->setVisible (true);
    selectDraggedBlock (*editor, state);
    const auto scroll = scrollPositions[0];
    juce::Image image (juce::Image::ARGB, screenWidth, screenHeight, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.setOrigin (-scroll);
        g.reduceClipRegion ({ scroll.x, scroll.y, screenWidth, screenHeight });
        editor->paintEntireComponent (g, true);
    }
}
BENCHMARK (selectedScreenfulRepainted)->Unit (benchmark::kMillisecond);

// --- the release of a dragged block, painted as the window paints it ---------------------------------

// What a window does with the repaints its components ask for: it adds each
// area to one region (merging what overlaps, as the peer's list does) and at
// its next paint draws the component under that region, clipped to it. The
// host stands for the viewport: the editor lies in it at minus the scroll
// position, and the host's size is the screenful.
class RepaintRegionHost : public juce::Component
{
public:
    RepaintRegionHost (juce::Component& content, juce::Point<int> scroll)
    {
        setSize (screenWidth, screenHeight);
        addAndMakeVisible (content);
        content.setTopLeftPosition (-scroll);
        setCachedComponentImage (new XRepaintRegionRecorder (*this, region));
        region.clear();
        setVisible (true);
    }
    ~RepaintRegionHost() override
    {
        setCachedComponentImage (nullptr);
        removeAllChildren();
    }

    // The screenful under the region gathered since the last paint, drawn as
    // the peer draws it (an image the size of the region's bounds, the
    // region as the context's clip); the region is emptied.
    int paintRegion (juce::Image& image)
    {
        const auto total = region.getBounds();
        const int rectangles = region.getNumRectangles();
        if (! total.isEmpty())
        {
            auto clip = region;
            clip.offsetAll (-total.getX(), -total.getY());
            auto context = getLookAndFeel().createGraphicsContext (image, -total.getPosition(), clip);
            juce::Graphics g (*context);
            paintEntireComponent (g, true);
        }
        region.clear();
        return rectangles;
    }

    juce::RectangleList<int> region;
};

// The box of the dragged block where it was made and moved by (by, by), with
// the wires that leave or enter it.
static juce::Rectangle<int> draggedBlockBox (int by)
{
    juce::Rectangle<int> block;
    for (int i = 0; i < numModules; ++i)
        if (inDraggedBlock (i))
        {
            block = block.isEmpty() ? placeOf (i) : block.getUnion (placeOf (i));
            block = block.getUnion (placeOf (i).translated (by, by));
        }
    for (const auto& w : wires())
        if (inDraggedBlock (w.from) || inDraggedBlock (w.to))
            block = block.getUnion (w.box);
    return block;
}

// The plain loops' share of a release: the screenful's background, squares,
// wires and the block's thumbs painted once under one rectangle, the box of
// the block where it was and where it went with the wires leaving it.
static void plainReleasedBlockPainted (benchmark::State& state)
{
    const auto& list = wires();
    const auto paths = plainPathsOf (list);
    const auto thumbs = draggedBlockCornerSquares (dragSteps * 10);
    const auto block = draggedBlockBox (dragSteps * 10);
    const auto scroll = scrollPositions[0];
    juce::Image image (juce::Image::ARGB, screenWidth, screenHeight, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (block - scroll);
        paintPlainScreenfulWithThumbs (g, scroll, list, paths, thumbs);
    }
}
BENCHMARK (plainReleasedBlockPainted)->Unit (benchmark::kMillisecond);

// The release of the dragged block of 100 and the screenful the window then
// paints: the press and the motions go untimed (the window paints after
// each, as it does while a user drags), then the release and the paint of
// everything the release asked to repaint, through the region the window
// gathers. "rectangles" counts the region's rectangles at that paint.
static void releasedBlockRepainted (benchmark::State& state)
{
    auto editor = openEditor();
    editor->setVisible (true);
    RepaintRegionHost host (*editor, scrollPositions[0]);
    selectDraggedBlock (*editor, state);
    auto* grabbed = editor->XgetSelectedComponents().getFirst();
    const int startX = grabbed->XgetComponentX();
    juce::Image image (juce::Image::ARGB, screenWidth, screenHeight, true);
    host.paintRegion (image);
    int round = 0, rectangles = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const int sign = (round++ % 2 == 0) ? 1 : -1;
        editor->xmoveStart();
        for (int step = 1; step <= dragSteps; ++step)
        {
            editor->dragMotion (grabbed, sign * step * 10, sign * step * 10);
            host.paintRegion (image);
        }
        state.ResumeTiming();
        editor->xmoveEnd();
        rectangles = host.paintRegion (image);
        state.PauseTiming();
        if (grabbed->XgetComponentX() != (sign > 0 ? startX + dragSteps * 10 : startX))
        {
            state.SkipWithError ("the drag did not move the block");
            break;
        }
        document().container.XclearUndoBuffer();
        state.ResumeTiming();
    }
    state.counters["rectangles"] = rectangles;
    if (round % 2 != 0)
    {
        editor->xmoveStart();
        for (int step = 1; step <= dragSteps; ++step)
            editor->dragMotion (grabbed, -step * 10, -step * 10);
        editor->xmoveEnd();
        document().container.XclearUndoBuffer();
    }
}
BENCHMARK (releasedBlockRepainted)->Unit (benchmark::kMillisecond);

// --- a paste of the block of 100 views, and its undo ---------------------------------------------------

// The wires among the dragged block's modules: those a paste of the block makes again.
static std::vector<const Wire*> wiresInsideDraggedBlock()
{
    std::vector<const Wire*> inside;
    for (const auto& w : wires())
        if (inDraggedBlock (w.from) && inDraggedBlock (w.to))
            inside.push_back (&w);
    return inside;
}

// What the plain loops make for a paste: a component at each pasted place
// (the block 20, 20 further, as the first paste of a copy puts it) on the
// canvas, and the path of each wire among them.
struct PlainPaste
{
    std::vector<std::unique_ptr<juce::Component>> views;
    std::vector<juce::Path> paths;
};

static void makePlainPaste (juce::Component& canvas, const std::vector<const Wire*>& inside, PlainPaste& made)
{
    constexpr int step = XBaseEditor::XPASTE_STEP;
    for (int i = 0; i < numModules; ++i)
        if (inDraggedBlock (i))
        {
            made.views.push_back (std::make_unique<juce::Component>());
            made.views.back()->setBounds (placeOf (i).translated (step, step));
            canvas.addAndMakeVisible (made.views.back().get());
        }
    for (const auto* w : inside)
    {
        auto moved = *w;
        for (auto& p : moved.points)
            p += juce::Point<float> ((float) step, (float) step);
        made.paths.push_back (plainPathOf (moved));
    }
}

static void takePlainPasteAway (juce::Component& canvas, PlainPaste& made)
{
    for (auto& view : made.views)
        canvas.removeChildComponent (view.get());
    made.views.clear();
    made.paths.clear();
}

static void plainBlockPasted (benchmark::State& state)
{
    const auto inside = wiresInsideDraggedBlock();
    juce::Component canvas;
    for (auto _ : state)
    {
        PlainPaste made;
        makePlainPaste (canvas, inside, made);
        benchmark::DoNotOptimize (made.paths.data());
        state.PauseTiming();
        takePlainPasteAway (canvas, made);
        state.ResumeTiming();
    }
}
BENCHMARK (plainBlockPasted)->Unit (benchmark::kMicrosecond);

static void plainPastedBlockTakenAway (benchmark::State& state)
{
    const auto inside = wiresInsideDraggedBlock();
    juce::Component canvas;
    for (auto _ : state)
    {
        state.PauseTiming();
        PlainPaste made;
        makePlainPaste (canvas, inside, made);
        state.ResumeTiming();
        takePlainPasteAway (canvas, made);
        benchmark::DoNotOptimize (made.views.data());
    }
}
BENCHMARK (plainPastedBlockTakenAway)->Unit (benchmark::kMicrosecond);

// The block selected anew and copied, as a user's band and Ctrl+C leave it:
// the copy sets the paste counter back, so every paste lands 20, 20 from the block.
static void copyDraggedBlock (BenchEditor& editor, benchmark::State& state)
{
    editor.XdeselectAll();
    selectDraggedBlock (editor, state);
    editor.XcopySelection();
    if (XBaseEditor::XgetCopyBufferSize() != numDragged)
        state.SkipWithError ("block not copied");
}

// The paste's views and links are there and selected; the undo took them all away again.
static bool pasteShows (BenchEditor& editor, const std::vector<const Wire*>& inside)
{
    return document().container.XgetNumChildren() == numModules + numDragged
        && editor.XgetSelectedComponents().size() == numDragged
        && editor.XgetLinkViews().size() == (int) (wires().size() + inside.size());
}

static bool pasteGone (BenchEditor& editor)
{
    return document().container.XgetNumChildren() == numModules && editor.XgetLinkViews().size() == (int) wires().size();
}

static void blockPasted (benchmark::State& state)
{
    auto editor = openEditor();
    const auto inside = wiresInsideDraggedBlock();
    for (auto _ : state)
    {
        state.PauseTiming();
        copyDraggedBlock (*editor, state);
        state.ResumeTiming();
        editor->XpasteCopyBuffer();
        state.PauseTiming();
        const bool shown = pasteShows (*editor, inside);
        editor->XundoLastAction();
        document().container.XclearUndoBuffer();
        if (! shown || ! pasteGone (*editor))
        {
            state.SkipWithError ("the paste or its undo did not show");
            break;
        }
        state.ResumeTiming();
    }
    XBaseEditor::XclearCopyBuffer();
}
BENCHMARK (blockPasted)->Unit (benchmark::kMicrosecond);

static void pastedBlockUndone (benchmark::State& state)
{
    auto editor = openEditor();
    const auto inside = wiresInsideDraggedBlock();
    for (auto _ : state)
    {
        state.PauseTiming();
        copyDraggedBlock (*editor, state);
        editor->XpasteCopyBuffer();
        if (! pasteShows (*editor, inside))
        {
            state.SkipWithError ("the paste did not show");
            break;
        }
        state.ResumeTiming();
        editor->XundoLastAction();
        state.PauseTiming();
        document().container.XclearUndoBuffer();
        if (! pasteGone (*editor))
        {
            state.SkipWithError ("the undo left some of the paste");
            break;
        }
        state.ResumeTiming();
    }
    XBaseEditor::XclearCopyBuffer();
}
BENCHMARK (pastedBlockUndone)->Unit (benchmark::kMicrosecond);

// --- the press on the block of 100 -------------------------------------------------------------------

// The plain loops' share of a press: the screenful's background, squares
// and wires painted once under one rectangle, the box of the block with the
// wires leaving it (the thumbs are hidden while the block moves).
static void plainPressedBlockPainted (benchmark::State& state)
{
    const auto& list = wires();
    const auto paths = plainPathsOf (list);
    const auto block = draggedBlockBox (0);
    const auto scroll = scrollPositions[0];
    juce::Image image (juce::Image::ARGB, screenWidth, screenHeight, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (block - scroll);
        paintPlainScreenful (g, scroll, list, paths);
    }
}
BENCHMARK (plainPressedBlockPainted)->Unit (benchmark::kMillisecond);

// The press on the selected block of 100 and the screenful the window then
// paints: the press hides the views' thumbs and points and starts the move,
// and everything it asked to repaint is painted through the region the
// window gathers. The release follows untimed, with the window's paint.
// "rectangles" counts the region's rectangles at the press's paint.
static void pressedBlockRepainted (benchmark::State& state)
{
    auto editor = openEditor();
    editor->setVisible (true);
    RepaintRegionHost host (*editor, scrollPositions[0]);
    selectDraggedBlock (*editor, state);
    juce::Image image (juce::Image::ARGB, screenWidth, screenHeight, true);
    host.paintRegion (image);
    int rectangles = 0;
    for (auto _ : state)
    {
        editor->xmoveStart();
        rectangles = host.paintRegion (image);
        state.PauseTiming();
        editor->xmoveEnd();
        host.paintRegion (image);
        state.ResumeTiming();
    }
    state.counters["rectangles"] = rectangles;
}
BENCHMARK (pressedBlockRepainted)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    XcreateSharedViewResources();
    int result = 0;
    {
        theDocument = std::make_unique<Document>();
        result = XrunBenchmarksWithRatios (argc, argv,
                                           { { "editorOpened", "plainViewsPointsAndPathsMade", 3.0 },
                                             { "scrolledScreenfulRepainted", "plainScreenfulPainted", 3.0 },
                                             { "viewUnderPointerFound", "plainShapesUnderPointer", 3.0 },
                                             { "selectedBlockDragged", "plainBlockDragged", 3.0 },
                                             // A press records the block's bounds and its links' routes for
                                             // undo and shows the selection in the property panel again.
                                             { "selectedBlockArrowMoved", "plainBlockStepped", 25.0 },
                                             // The undo puts them back, renumbers the 5,000 display orders
                                             // and selects the block again.
                                             { "selectedBlockArrowUndone", "plainBlockStepped", 60.0 },
                                             { "selectedScreenfulRepainted", "plainSelectedScreenfulPainted", 3.0 },
                                             // The release's paint goes through the window's region: one
                                             // box over the block, not a piece per view, thumb and link.
                                             { "releasedBlockRepainted", "plainReleasedBlockPainted", 6.0 },
                                             // The press hides the block's thumbs and points: one box too.
                                             { "pressedBlockRepainted", "plainPressedBlockPainted", 6.0 },
                                             { "editorOpened", "plainComponentsMade", 60.0 },
                                             { "canvasRepainted", "plainRectanglesFilled", 40.0 },
                                             // Selecting makes each view's resize thumbs and selects its points.
                                             { "rubberBandSelected", "plainRectanglesTested", 8000.0 },
                                             // The first applied move records for undo each view's bounds
                                             // and each attached link's route.
                                             { "selectionMovedOnce", "plainComponentsMoved", 150.0 },
                                             // A paste makes for each view its model's copy, its points,
                                             // its view and its undo entry, and the links among them
                                             // with theirs: about 100 plain components' cost.
                                             { "blockPasted", "plainBlockPasted", 200.0 },
                                             // Each view the undo takes away leaves the document and the
                                             // canvas, and both renumber the display orders of their
                                             // 5,000 children: about 2,500 times taking a plain one away.
                                             { "pastedBlockUndone", "plainPastedBlockTakenAway", 6000.0 } });
    }
    theDocument.reset();
    XObjectPropertyPanel::XdeleteInstance();
    XComponentSelectionPanel::XdeleteInstance();
    XreleaseSharedViewResources();
    return result;
}
