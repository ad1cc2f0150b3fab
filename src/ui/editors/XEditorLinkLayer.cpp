#include "ui/editors/XEditorLinkLayer.h"
#include <algorithm>

namespace
{
    // Entries of a list in order, against an order number.
    constexpr auto earlier = [] (const auto& entry, juce::uint32 order) { return entry.order < order; };
}

XEditorLinkLayer::XEditorLinkLayer()
{
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (true, false);
}

XEditorLinkLayer::~XEditorLinkLayer()
{
    XletGoOfAll();
}

void XEditorLinkLayer::XletGoOfAll()
{
    closing = false;
    for (auto& entry : ordered)
        if (entry.link != nullptr)
            entry.link->XgetHolderPlace() = {};
    ordered.clear();
    holes = 0;
    if (firstUnfiled != 0)
        firstUnfiled = nextOrder;
    unfiledAreas.clear();
    xclearCells();
    columns = rows = 0;
    painted.clear();
    heldRepaints.clear();
    pressed = nullptr;
}

// --- the links held ---------------------------------------------------------------------------

void XEditorLinkLayer::XaddLink (XGUILink& link)
{
    auto& place = link.XgetHolderPlace();
    if (place.holder == this)
        xforget (link);
    else if (place.holder != nullptr)
        place.holder->XlinkViewGone (link);
    place.holder = this;
    place.order = nextOrder++;
    place.area = link.XgetDrawnBounds();
    xsetFiledCells (place, {});
    const Entry entry { place.order, &link };
    ordered.push_back (entry);
    if (! xunfiled (entry.order))
        xfile (entry, place);
    else
        unfiledAreas.push_back (place.area);
    xrepaintArea (place.area);
}

void XEditorLinkLayer::XholdFiling()
{
    if (filingHolds++ == 0)
    {
        firstUnfiled = nextOrder;
        unfiledAreas.clear();
    }
}

void XEditorLinkLayer::XreleaseFiling()
{
    if (filingHolds <= 0 || --filingHolds > 0)
        return;
    const auto first = std::lower_bound (ordered.begin(), ordered.end(), firstUnfiled, earlier);
    // The areas of the links that waited, by order from the first: read
    // here rather than from the links, which the page opening routed long
    // before and which lie in no cache by now.
    const auto from = firstUnfiled;
    const auto areaOf = [this, from] (const Entry& entry) { return unfiledAreas[entry.order - from]; };
    // The grid grown once to all of them (it files only the links filed before).
    bool any = false;
    int right = 0, bottom = 0;
    for (auto entry = first; entry != ordered.end(); ++entry)
        if (entry->link != nullptr)
            if (const auto area = areaOf (*entry); ! area.isEmpty())
            {
                any = true;
                right = juce::jmax (right, area.getRight());
                bottom = juce::jmax (bottom, area.getBottom());
            }
    if (any && (cells.empty() || right >> XCELL_SHIFT >= columns || bottom >> XCELL_SHIFT >= rows))
        xcover ({ 0, 0, right, bottom });
    firstUnfiled = 0;
    // The changes of the links while they waited were not repainted (they
    // were drawn nowhere): each is repainted where it is filed now.
    const ScopedRepaintHold repaints (*this);
    // A page opening files its links into cells none of which holds a link
    // yet: every cell is given its range at once instead of growing towards it.
    if (cellEntries.empty())
        xfileIntoEmptyCells (first, unfiledAreas.data(), from);
    else
        for (auto entry = first; entry != ordered.end(); ++entry)
            if (entry->link != nullptr)
            {
                xfile (*entry, entry->link->XgetHolderPlace());
                xrepaintArea (areaOf (*entry));
            }
    unfiledAreas.clear();
}

void XEditorLinkLayer::xfileIntoEmptyCells (std::vector<Entry>::iterator first, const juce::Rectangle<int>* areas,
                                            juce::uint32 from)
{
    // The cells each link meets, found once: counted under each cell first,
    // then each cell given a range of its size class, then filled in order
    // (so that each cell is in order, as filing link after link leaves it).
    // Each link's place notes the cells it is filed under.
    std::vector<CellRange> spans;
    spans.reserve ((size_t) (ordered.end() - first));
    for (auto entry = first; entry != ordered.end(); ++entry)
    {
        CellRange span;    // none
        if (entry->link != nullptr)
        {
            if (const auto area = areas[entry->order - from]; ! area.isEmpty())
            {
                xrepaintArea (area);
                span = xcellsOf (area);
                for (int row = span.top; row <= span.bottom; ++row)
                    for (int column = span.left; column <= span.right; ++column)
                        ++cells[(size_t) xcellIndex (column, row)].size;
            }
            xsetFiledCells (entry->link->XgetHolderPlace(), span);
        }
        spans.push_back (span);
    }
    juce::uint32 total = 0;
    for (auto& cell : cells)
        if (cell.size != 0)
        {
            juce::uint32 capacity = XFIRST_CELL_CAPACITY;
            while (capacity < cell.size)
                capacity *= 2;
            cell.start = total;
            cell.capacity = capacity;
            cell.size = 0;
            total += capacity;
        }
    cellEntries.resize (total);
    auto span = spans.cbegin();
    for (auto entry = first; entry != ordered.end(); ++entry, ++span)
        for (int row = span->top; row <= span->bottom; ++row)
            for (int column = span->left; column <= span->right; ++column)
            {
                auto& cell = cells[(size_t) xcellIndex (column, row)];
                cellEntries[cell.start + cell.size++] = *entry;
            }
}

void XEditorLinkLayer::XremoveLink (XGUILink& link)
{
    if (! XholdsLink (link))
        return;
    const auto area = link.XgetHolderPlace().area;
    xforget (link);
    link.XgetHolderPlace() = {};
    if (pressed == &link)
        pressed = nullptr;
    xrepaintArea (area);
}

void XEditorLinkLayer::xforget (XGUILink& link)
{
    const auto& place = link.XgetHolderPlace();
    const Entry entry { place.order, &link };
    if (! xunfiled (entry.order) && ! cells.empty())
        xunfileCells (entry, xfiledCells (place));
    // The list is in order: the entry is found by its number.
    const auto at = std::lower_bound (ordered.begin(), ordered.end(), place.order, earlier);
    if (at != ordered.end() && at->link == &link)
    {
        at->link = nullptr;
        ++holes;
    }
    if (holes > 64 && holes * 2 > (int) ordered.size())
    {
        ordered.erase (std::remove_if (ordered.begin(), ordered.end(), [] (const Entry& e) { return e.link == nullptr; }),
                       ordered.end());
        holes = 0;
    }
}

juce::Array<XGUILink*> XEditorLinkLayer::XgetLinks() const
{
    juce::Array<XGUILink*> links;
    links.ensureStorageAllocated (XgetNumLinks());
    for (const auto& entry : ordered)
        if (entry.link != nullptr)
            links.add (entry.link);
    return links;
}

void XEditorLinkLayer::XlinkViewChanged (XGUILink& link)
{
    auto& place = link.XgetHolderPlace();
    if (place.holder != this)
        return;
    const auto now = link.XgetDrawnBounds();
    // Waiting for the release of a filing hold, the link is drawn nowhere:
    // it is repainted where it is filed then.
    if (xunfiled (place.order))
    {
        place.area = now;
        unfiledAreas[place.order - firstUnfiled] = now;
        return;
    }
    const auto before = place.area;
    if (now == before)
    {
        xrepaintArea (now);
        return;
    }
    place.area = now;
    xfileMoved ({ place.order, &link }, place);
    // A drag step goes through here for every link of the moved views: the
    // two areas are taken as plain edges.
    const int bx0 = before.getX(), by0 = before.getY(), bx1 = before.getRight(), by1 = before.getBottom();
    const int nx0 = now.getX(), ny0 = now.getY(), nx1 = now.getRight(), ny1 = now.getBottom();
    // A step of a drag: where it was and where it is overlap (neither is
    // empty), one area holds both.
    if (bx0 < bx1 && by0 < by1 && nx0 < nx1 && ny0 < ny1 && bx0 < nx1 && nx0 < bx1 && by0 < ny1 && ny0 < by1)
    {
        xrepaintArea (juce::Rectangle<int>::leftTopRightBottom (juce::jmin (bx0, nx0), juce::jmin (by0, ny0), juce::jmax (bx1, nx1),
                                                               juce::jmax (by1, ny1)));
        return;
    }
    xrepaintArea (before);
    xrepaintArea (now);
}

void XEditorLinkLayer::xfileMoved (const Entry& entry, XGUILink::HolderPlace& place)
{
    const auto now = place.area;
    // The cells it meets now (as xcellsOf gives them inside the grid).
    const int right = now.getRight() >> XCELL_SHIFT, bottom = now.getBottom() >> XCELL_SHIFT;
    if (now.isEmpty() || right >= columns || bottom >= rows || cells.empty())
    {
        xrefile (entry, place);
        return;
    }
    const int left = juce::jmax (0, now.getX() >> XCELL_SHIFT), top = juce::jmax (0, now.getY() >> XCELL_SHIFT);
    // Filed again only when the cells it is filed under miss one of these
    // or reach further than one beside them (xrefileNear): a step of a drag
    // mostly stays in its cells or goes back to one it just left.
    const int fl = place.filedLeft, ft = place.filedTop, fr = place.filedRight, fb = place.filedBottom;
    const bool holds = (fl <= left) & (ft <= top) & (fr >= right) & (fb >= bottom);
    const bool near = (fl + 1 >= left) & (ft + 1 >= top) & (fr <= right + 1) & (fb <= bottom + 1);
    if (! (holds && near))
        xrefileNear (entry, place, { left, top, right, bottom });
}

void XEditorLinkLayer::xrepaintArea (juce::Rectangle<int> area)
{
    // An empty area repaints nothing (a link taken in before its first route covers none).
    if (area.isEmpty())
        return;
    if (repaintHolds == 0)
        repaint (area);
    else
        heldRepaints.push_back (area);
}

void XEditorLinkLayer::XreleaseRepaints()
{
    if (repaintHolds <= 0 || --repaintHolds > 0 || heldRepaints.empty())
        return;
    // A dragged block's links lie close together: their areas overlap, and
    // their box is little more than they cover.
    // None of the areas is empty: their box is their edges' extremes.
    const auto& first = heldRepaints.front();
    int left = first.getX(), top = first.getY(), right = first.getRight(), bottom = first.getBottom();
    juce::int64 covered = 0;
    for (const auto& area : heldRepaints)
    {
        const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        left = juce::jmin (left, x);
        top = juce::jmin (top, y);
        right = juce::jmax (right, x + w);
        bottom = juce::jmax (bottom, y + h);
        covered += (juce::int64) w * h;
    }
    const auto box = juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
    if ((juce::int64) box.getWidth() * box.getHeight() <= 2 * covered)
        repaint (box);
    else
        for (const auto& area : heldRepaints)
            repaint (area);
    heldRepaints.clear();
}

void XEditorLinkLayer::XlinkViewGone (XGUILink& link)
{
    if (! closing)
    {
        XremoveLink (link);
        return;
    }
    // The links go in about the order they came: the search starts where the last one was.
    const auto order = link.XgetHolderPlace().order;
    if (closeCursor >= ordered.size() || ordered[closeCursor].order > order)
        closeCursor = (size_t) (std::lower_bound (ordered.begin(), ordered.end(), order, earlier) - ordered.begin());
    while (closeCursor < ordered.size() && ordered[closeCursor].order < order)
        ++closeCursor;
    if (closeCursor < ordered.size() && ordered[closeCursor].link == &link)
        ordered[closeCursor].link = nullptr;
    link.XgetHolderPlace() = {};
}

void XEditorLinkLayer::XbeginClose()
{
    closing = true;
    closeCursor = 0;
    pressed = nullptr;
}

// --- the grid -----------------------------------------------------------------------------------

void XEditorLinkLayer::xcover (juce::Rectangle<int> area)
{
    int needColumns = juce::jlimit (1, XMAX_CELLS, (area.getRight() >> XCELL_SHIFT) + 1);
    int needRows = juce::jlimit (1, XMAX_CELLS, (area.getBottom() >> XCELL_SHIFT) + 1);
    if (needColumns <= columns && needRows <= rows)
        return;
    if (cells.empty())
    {
        // The first grid covers the canvas the layer lies over (up to a
        // bound): the links of a page opening come from all over it, and a
        // grid grown to them by doubling would file every link come so far
        // again at each step.
        const int canvasColumns = (getWidth() >> XCELL_SHIFT) + 1, canvasRows = (getHeight() >> XCELL_SHIFT) + 1;
        if ((juce::int64) canvasColumns * canvasRows <= XMAX_FIRST_GRID_CELLS)
        {
            needColumns = juce::jlimit (needColumns, XMAX_CELLS, canvasColumns);
            needRows = juce::jlimit (needRows, XMAX_CELLS, canvasRows);
        }
    }
    columns = juce::jmin (XMAX_CELLS, juce::jmax (needColumns, columns * 2, 8));
    rows = juce::jmin (XMAX_CELLS, juce::jmax (needRows, rows * 2, 8));
    // Every link filed again, in order: each cell stays sorted by order.
    xclearCells();
    cells.resize ((size_t) columns * (size_t) rows);
    // Room for the first range of every cell that the links held could
    // meet, two cells a link, at once instead of growing towards it.
    cellEntries.reserve (std::min (cells.size(), ordered.size() * 2 + 64) * (size_t) XFIRST_CELL_CAPACITY);
    // Each under the cells its area meets now: the cells a link was left
    // under beside them (xrefile) are of the grid gone.
    for (const auto& entry : ordered)
        if (entry.link != nullptr && ! xunfiled (entry.order))
        {
            auto& place = entry.link->XgetHolderPlace();
            const auto range = xcellsOf (place.area);
            xsetFiledCells (place, range);
            for (int row = range.top; row <= range.bottom; ++row)
                for (int column = range.left; column <= range.right; ++column)
                {
                    auto& cell = cells[(size_t) xcellIndex (column, row)];
                    if (cell.size == cell.capacity)
                        xgrowCell (cell);
                    cellEntries[cell.start + cell.size++] = entry;
                }
        }
}

void XEditorLinkLayer::xclearCells()
{
    cells.clear();
    cellEntries.clear();
    for (auto& spare : spareRanges)
        spare.clear();
}

size_t XEditorLinkLayer::xsizeClassOf (juce::uint32 capacity)
{
    size_t sizeClass = 0;
    while (((juce::uint32) XFIRST_CELL_CAPACITY << sizeClass) < capacity)
        ++sizeClass;
    return sizeClass;
}

void XEditorLinkLayer::xgrowCell (Cell& cell)
{
    const juce::uint32 capacity = cell.capacity == 0 ? (juce::uint32) XFIRST_CELL_CAPACITY : cell.capacity * 2;
    const size_t sizeClass = xsizeClassOf (capacity);
    juce::uint32 start;
    if (sizeClass < spareRanges.size() && ! spareRanges[sizeClass].empty())
    {
        start = spareRanges[sizeClass].back();
        spareRanges[sizeClass].pop_back();
    }
    else
    {
        // The storage grows as a vector does; cells name their ranges by
        // index, so moving it moves nothing else.
        start = (juce::uint32) cellEntries.size();
        cellEntries.resize (cellEntries.size() + capacity);
    }
    std::copy (cellEntries.begin() + cell.start, cellEntries.begin() + cell.start + cell.size, cellEntries.begin() + start);
    if (cell.capacity != 0)
        if (const size_t oldClass = xsizeClassOf (cell.capacity); oldClass < spareRanges.size())
            spareRanges[oldClass].push_back (cell.start);
    cell.start = start;
    cell.capacity = capacity;
}

void XEditorLinkLayer::xfileInCell (Cell& cell, const Entry& entry)
{
    // The newest link comes last (all of them, as a page opens): no search.
    if (cell.size == 0 || cellEntries[cell.start + cell.size - 1].order < entry.order)
    {
        if (cell.size == cell.capacity)
            xgrowCell (cell);
        cellEntries[cell.start + cell.size++] = entry;
        return;
    }
    // xcover may have filed it already (when the entry is listed in order).
    auto* first = cellEntries.data() + cell.start;
    auto* at = std::lower_bound (first, first + cell.size, entry.order, earlier);
    if (at != first + cell.size && at->order == entry.order)
        return;
    const auto index = (size_t) (at - first);
    if (cell.size == cell.capacity)
        xgrowCell (cell);
    first = cellEntries.data() + cell.start;
    std::copy_backward (first + index, first + cell.size, first + cell.size + 1);
    first[index] = entry;
    ++cell.size;
}

void XEditorLinkLayer::xunfileFromCell (Cell& cell, const Entry& entry)
{
    auto* first = cellEntries.data() + cell.start;
    auto* last = first + cell.size;
    auto* at = std::lower_bound (first, last, entry.order, earlier);
    if (at != last && at->order == entry.order)
    {
        std::copy (at + 1, last, at);
        --cell.size;
    }
}

XEditorLinkLayer::CellRange XEditorLinkLayer::xcellsOf (juce::Rectangle<int> area) const
{
    if (area.isEmpty() || cells.empty())
        return {};
    return { xcolumnOf (area.getX()), xrowOf (area.getY()), xcolumnOf (area.getRight()), xrowOf (area.getBottom()) };
}

XEditorLinkLayer::CellRange XEditorLinkLayer::xfiledCells (const XGUILink::HolderPlace& place)
{
    return { place.filedLeft, place.filedTop, place.filedRight, place.filedBottom };
}

void XEditorLinkLayer::xsetFiledCells (XGUILink::HolderPlace& place, CellRange range)
{
    if (range.isEmpty())
        range = {};
    // Columns and rows stay below XMAX_CELLS.
    place.filedLeft = (juce::uint16) range.left;
    place.filedTop = (juce::uint16) range.top;
    place.filedRight = (juce::uint16) range.right;
    place.filedBottom = (juce::uint16) range.bottom;
}

void XEditorLinkLayer::xfile (const Entry& entry, XGUILink::HolderPlace& place)
{
    xsetFiledCells (place, {});
    const auto area = place.area;
    if (area.isEmpty())
        return;
    // Nearly always inside the grid already: the call only when it is not
    // (a wider grid files every link held, this one too).
    if (cells.empty() || area.getRight() >> XCELL_SHIFT >= columns || area.getBottom() >> XCELL_SHIFT >= rows)
        xcover (area);
    const auto range = xcellsOf (area);
    xfileCells (entry, range);
    xsetFiledCells (place, range);
}

void XEditorLinkLayer::xfileCells (const Entry& entry, CellRange range)
{
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            xfileInCell (cells[(size_t) xcellIndex (column, row)], entry);
}

void XEditorLinkLayer::xunfileCells (const Entry& entry, CellRange range)
{
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            xunfileFromCell (cells[(size_t) xcellIndex (column, row)], entry);
}

void XEditorLinkLayer::xmoveCells (const Entry& entry, CellRange was, CellRange is)
{
    const auto inside = [] (const CellRange& r, int column, int row) {
        return column >= r.left && column <= r.right && row >= r.top && row <= r.bottom;
    };
    // A step of a drag leaves a few cells and enters a few: the cells of both stay as they are.
    for (int row = was.top; row <= was.bottom; ++row)
        for (int column = was.left; column <= was.right; ++column)
            if (! inside (is, column, row))
                xunfileFromCell (cells[(size_t) xcellIndex (column, row)], entry);
    for (int row = is.top; row <= is.bottom; ++row)
        for (int column = is.left; column <= is.right; ++column)
            if (! inside (was, column, row))
                xfileInCell (cells[(size_t) xcellIndex (column, row)], entry);
}

void XEditorLinkLayer::xrefile (const Entry& entry, XGUILink::HolderPlace& place)
{
    if (! cells.empty())
        xunfileCells (entry, xfiledCells (place));
    xfile (entry, place);
}

void XEditorLinkLayer::xrefileNear (const Entry& entry, XGUILink::HolderPlace& place, CellRange need)
{
    // A link may stay filed under cells beside its area, one column or row
    // at most on each side: found there, it is passed over as its area does
    // not hold the point (painted there, as its area misses the clip). So a
    // link that goes back and forth over the edge of a cell (a drag's small
    // steps, mostly) is filed under the cells on both sides once, not again
    // at every step; one that goes further leaves the cells behind it.
    const auto filed = xfiledCells (place);
    // The cells it needs, and those it was filed under that lie next to them.
    CellRange target = need;
    const CellRange near { juce::jmax (filed.left, need.left - 1), juce::jmax (filed.top, need.top - 1),
                           juce::jmin (filed.right, need.right + 1), juce::jmin (filed.bottom, need.bottom + 1) };
    if (! filed.isEmpty() && near.left <= near.right && near.top <= near.bottom)
        target = { juce::jmin (need.left, near.left), juce::jmin (need.top, near.top), juce::jmax (need.right, near.right),
                   juce::jmax (need.bottom, near.bottom) };
    xmoveCells (entry, filed, target);
    xsetFiledCells (place, target);
}

XGUILink* XEditorLinkLayer::XfindLinkAt (juce::Point<int> at)
{
    if (cells.empty())
        return nullptr;
    const auto& cell = cells[(size_t) xcellIndex (xcolumnOf (at.x), xrowOf (at.y))];
    for (auto* entry = xend (cell); entry != xbegin (cell);)
    {
        auto* link = (--entry)->link;
        if (link->XisVisible() && link->XgetDrawnBounds().contains (at) && link->XhitTestOnCanvas (at.x, at.y))
            return link;
    }
    return nullptr;
}

// --- the canvas -----------------------------------------------------------------------------------

void XEditorLinkLayer::componentMovedOrResized (juce::Component& canvas, bool, bool wasResized)
{
    if (wasResized)
        setBounds (canvas.getLocalBounds());
}

bool XEditorLinkLayer::hitTest (int x, int y)
{
    auto* link = XfindLinkAt ({ x, y });
    if (link == nullptr)
        return false;
    // The link's hit test chose its cursor.
    setMouseCursor (link->XgetMouseCursor());
    return true;
}

void XEditorLinkLayer::paint (juce::Graphics& g)
{
    if (cells.empty())
        return;
    const auto clip = g.getClipBounds();
    if (clip.isEmpty())
        return;
    painted.clear();
    for (int row = xrowOf (clip.getY()), lastRow = xrowOf (clip.getBottom()); row <= lastRow; ++row)
        for (int column = xcolumnOf (clip.getX()), lastColumn = xcolumnOf (clip.getRight()); column <= lastColumn; ++column)
        {
            const auto& cell = cells[(size_t) xcellIndex (column, row)];
            for (auto* entry = xbegin (cell); entry != xend (cell); ++entry)
                if (entry->link->XgetDrawnBounds().intersects (clip))
                    painted.push_back (*entry);
        }
    std::sort (painted.begin(), painted.end(), [] (const Entry& a, const Entry& b) { return a.order < b.order; });
    painted.erase (std::unique (painted.begin(), painted.end(), [] (const Entry& a, const Entry& b) { return a.order == b.order; }),
                   painted.end());
    // The layer lies at the canvas's origin: the links draw in its coordinates.
    juce::Graphics::ScopedSaveState state (g);
    for (const auto& entry : painted)
        if (entry.link->XisVisible())
            entry.link->XpaintOnCanvas (g);
}

// --- the mouse ------------------------------------------------------------------------------------

// The layer lies at the canvas's origin: its events are in the canvas's
// coordinates, as the links take them.

void XEditorLinkLayer::mouseDown (const juce::MouseEvent& e)
{
    pressed = XfindLinkAt (e.getPosition());
    if (auto* link = pressed.get())
        link->XmouseDown (e);
}

void XEditorLinkLayer::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* link = pressed.get())
        link->XmouseDrag (e);
}

void XEditorLinkLayer::mouseUp (const juce::MouseEvent& e)
{
    if (auto* link = pressed.get())
    {
        pressed = nullptr;
        link->XmouseUp (e);
    }
}
