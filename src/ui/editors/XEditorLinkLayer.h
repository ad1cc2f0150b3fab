#pragma once
#include "core/Juce.h"
#include "ui/views/XGUILink.h"
#include <array>
#include <vector>

// The link views of one editor canvas. A large design holds thousands of
// links, which are no framework components (a component each would cost its
// making and the framework's walks of every one of them at each paint, each
// mouse move and each added view). The layer is one component instead, lying
// over the canvas's component views at the canvas's own size (always on top,
// so below the thumbs the views put on top after it): it holds the link
// views, files each under the 128-pixel cells of a grid its bounds touch
// (after a move perhaps also under a cell next to them that it just left,
// where it is passed over), draws the links meeting the painted area in the order they came (the last
// on top) and takes the pointer only where a link's own hit test takes it
// (showing the cursor that link chose), finding the link through the cell
// under the pointer, the last come first. A press on it goes to that link's
// own mouse code, as does the drag and release that follow. Every canvas
// that shows links (the editors, a test's canvas) holds them in a layer like
// this one.
//
// The link views stay owned by their point views; a link tells the layer
// when it is drawn elsewhere or differently, and when it goes
// (XGUILinkHolder). Message thread only.
class XEditorLinkLayer : public juce::Component,
                         public juce::ComponentListener,
                         public XGUILinkHolder
{
public:
    static constexpr int XCELL_SHIFT = 7;    // 128-pixel cells
    static constexpr int XMAX_CELLS = 4096;  // along either side; beyond, the edge cells
    // The first grid covers the layer's bounds when they take at most this
    // many cells (some 0.8 MB of empty cells); beyond, it grows as links come.
    static constexpr int XMAX_FIRST_GRID_CELLS = 1 << 16;
    // Room a cell takes for links when its first link comes.
    static constexpr int XFIRST_CELL_CAPACITY = 16;

    XEditorLinkLayer();
    // Lets go of the links still held.
    ~XEditorLinkLayer() override;

    // Takes the link in above every other (again, when it is held already),
    // and repaints it.
    void XaddLink (XGUILink& link);
    // Lets go of the link and repaints where it was; nothing when not held.
    void XremoveLink (XGUILink& link);
    // Lets go of every link at once and repaints nothing: the canvas closes
    // and its links are deleted next, none of them told one by one.
    void XletGoOfAll();
    // The canvas closes and deletes every link next: from now on a link that
    // goes is only crossed off the list (nothing refiled or repainted), and
    // the links let go of by XletGoOfAll afterwards are those still there.
    void XbeginClose();
    bool XholdsLink (const XGUILink& link) const { return link.XgetHolderPlace().holder == this; }
    // The topmost shown link whose hit test takes the point (in the layer's
    // coordinates, the canvas's), or null.
    XGUILink* XfindLinkAt (juce::Point<int> at);
    // The links held, the first come first.
    juce::Array<XGUILink*> XgetLinks() const;
    int XgetNumLinks() const { return (int) ordered.size() - holes; }

    // While held (a move of many views refreshes their links one after the
    // other), the areas the links leave and take are gathered; the last
    // release repaints them, as one area when that covers at most twice what
    // they cover between them, else one by one. Holds nest.
    void XholdRepaints() { ++repaintHolds; }
    void XreleaseRepaints();
    struct ScopedRepaintHold
    {
        explicit ScopedRepaintHold (XEditorLinkLayer& l) : layer (l) { layer.XholdRepaints(); }
        ~ScopedRepaintHold() { layer.XreleaseRepaints(); }
        XEditorLinkLayer& layer;
        JUCE_DECLARE_NON_COPYABLE (ScopedRepaintHold)
    };

    // While held (a page opening takes its links in by the thousand, and
    // each is then given its route), the links taken in are filed under the
    // grid's cells only at the last release, each once under the area it
    // covers then, in order, and repainted there; until then they are
    // neither drawn nor found, and their changes repaint nothing. Holds nest.
    void XholdFiling();
    void XreleaseFiling();
    struct ScopedFilingHold
    {
        explicit ScopedFilingHold (XEditorLinkLayer& l) : layer (l) { layer.XholdFiling(); }
        ~ScopedFilingHold() { layer.XreleaseFiling(); }
        XEditorLinkLayer& layer;
        JUCE_DECLARE_NON_COPYABLE (ScopedFilingHold)
    };

    // --- XGUILinkHolder --------------------------------------------------------------------------
    // Files the link under its new drawn bounds; repaints where it was and where it is.
    void XlinkViewChanged (XGUILink& link) override;
    void XlinkViewGone (XGUILink& link) override;

    // --- juce::ComponentListener: the canvas the layer covers -------------------------------------
    void componentMovedOrResized (juce::Component& canvas, bool wasMoved, bool wasResized) override;

    // --- juce::Component -------------------------------------------------------------------------
    // True over a link (the layer then shows that link's cursor).
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    struct Entry
    {
        // Made without a value: the cells' storage grows by whole ranges,
        // each filled before it is read, and clearing them first would
        // write every byte of it twice.
        Entry() noexcept {}
        Entry (juce::uint32 o, XGUILink* l) noexcept : order (o), link (l) {}
        juce::uint32 order;
        XGUILink* link;
    };

    int xcellIndex (int column, int row) const { return row * columns + column; }
    int xcolumnOf (int x) const { return juce::jlimit (0, columns - 1, x >> XCELL_SHIFT); }
    int xrowOf (int y) const { return juce::jlimit (0, rows - 1, y >> XCELL_SHIFT); }
    // Cells of the grid, columns and rows with the last ones included; none while right < left.
    struct CellRange
    {
        int left = 1, top = 1, right = 0, bottom = 0;
        bool isEmpty() const { return right < left; }
    };
    // The cells an area meets on the grid as it is (none for an empty area).
    CellRange xcellsOf (juce::Rectangle<int> area) const;
    static CellRange xfiledCells (const XGUILink::HolderPlace& place);
    static void xsetFiledCells (XGUILink::HolderPlace& place, CellRange range);
    // Widens the grid (to at least twice its size) until it covers the area.
    void xcover (juce::Rectangle<int> area);
    // Files the link under the cells of the area its place holds (widening
    // the grid when that lies beyond it) and notes them in the place.
    void xfile (const Entry& entry, XGUILink::HolderPlace& place);
    // Files the entries from the first on when no cell holds any yet, each
    // under its area (areas[order - from]), and notes the cells in each place.
    void xfileIntoEmptyCells (std::vector<Entry>::iterator first, const juce::Rectangle<int>* areas, juce::uint32 from);
    void xfileCells (const Entry& entry, CellRange range);
    void xunfileCells (const Entry& entry, CellRange range);
    // From the cells it was filed under to those given, touching only the cells that differ.
    void xmoveCells (const Entry& entry, CellRange was, CellRange is);
    // Files a held link again after its area changed (its place holds the
    // new area): under the area's cells alone, or (xrefileNear, for an area
    // inside the grid) under the cells it needs and those next to them it
    // was filed under already.
    // Files a held link whose area changed (its place holds the new one)
    // again where it needs to be: out of line, so that the repaint beside it
    // keeps its edges in registers.
    [[gnu::noinline]] void xfileMoved (const Entry& entry, XGUILink::HolderPlace& place);
    // Out of line: a drag step's links seldom need either, and the check before them stays small.
    [[gnu::noinline]] void xrefile (const Entry& entry, XGUILink::HolderPlace& place);
    [[gnu::noinline]] void xrefileNear (const Entry& entry, XGUILink::HolderPlace& place, CellRange need);
    // A cell's links, in order: a range of the entries' storage shared by
    // all cells (a page files its 10,000 links in some 5,000 cells, which
    // as vectors of their own were as many blocks from the heap, made and
    // freed with each page).
    struct Cell
    {
        juce::uint32 start = 0, size = 0, capacity = 0;
    };
    const Entry* xbegin (const Cell& cell) const { return cellEntries.data() + cell.start; }
    const Entry* xend (const Cell& cell) const { return cellEntries.data() + cell.start + cell.size; }
    // Each cell is in order: the entry goes to (or leaves) its place.
    void xfileInCell (Cell& cell, const Entry& entry);
    void xunfileFromCell (Cell& cell, const Entry& entry);
    // The index in spareRanges of ranges of the capacity (XFIRST_CELL_CAPACITY << index).
    static size_t xsizeClassOf (juce::uint32 capacity);
    // Gives the cell room for one more entry (a range twice as large, the
    // old one kept for another cell's growth).
    void xgrowCell (Cell& cell);
    // Empties every cell and the storage behind them.
    void xclearCells();
    void xforget (XGUILink& link);

    // Whether the entry waits for the release of a filing hold.
    bool xunfiled (juce::uint32 order) const { return firstUnfiled != 0 && order >= firstUnfiled; }

    std::vector<Cell> cells;
    std::vector<Entry> cellEntries;
    // Ranges given up by growing cells, by size: XFIRST_CELL_CAPACITY << index.
    std::array<std::vector<juce::uint32>, 27> spareRanges;
    int columns = 0, rows = 0;
    // Every link taken in, by order; a link let go leaves a hole until the list is packed.
    std::vector<Entry> ordered;
    int holes = 0;
    juce::uint32 nextOrder = 1;
    // The link the last press went to (the drag and release follow it while it lives).
    juce::WeakReference<XGUILink> pressed;
    // The links meeting a painted area, kept for the next paint.
    std::vector<Entry> painted;
    // Repaints asked for while held, and how many holds are open.
    std::vector<juce::Rectangle<int>> heldRepaints;
    int repaintHolds = 0;
    // Filing holds open, and the order of the first link taken in under them (0: none).
    int filingHolds = 0;
    juce::uint32 firstUnfiled = 0;
    // Set by XbeginClose; the place in the list the last link gone was crossed off at.
    bool closing = false;
    size_t closeCursor = 0;
    // The area of each link taken in under the holds, by order from the first.
    std::vector<juce::Rectangle<int>> unfiledAreas;
    // Repaints the area now, or gathers it while held.
    void xrepaintArea (juce::Rectangle<int> area);

    JUCE_DECLARE_NON_COPYABLE (XEditorLinkLayer)
};
