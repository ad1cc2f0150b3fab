// Moving and resizing the selection: start, clamped and snapped requests
// through the mouse-move filter, the first applied move recorded for undo,
// ghost outlines for large selections, end.
#include "core/app/XSystemSettings.h"
#include "core/util/XTypeCast.h"
#include "core/util/XUtility.h"
#include "model/XLink.h"
#include "model/XSizableComponent.h"
#include "project/XUndoableContainer.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/views/XGUIConnectivityComponent.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUISizableComponent.h"
#include "ui/views/XGUIThumb.h"
#include <limits>

namespace
{
    // A view moves when its model is a sizable component not locked against editing.
    bool isMovable (XGUISizableComponent* view)
    {
        auto* model = XcachedDynamicCast<XSizableComponent> (view->XgetDataModel());
        return model != nullptr && model->XisEditable();
    }
}

// The areas one step of a move repaints: each moved view (with the
// thumbs and points inside it) where it was and where it is, each of its
// links before and after, one rectangle each. The window adds them to
// one region and paints under it; a block's rectangles overlap each
// other in part, and their region fell into hundreds of pieces, against
// each of which every link drawn there was clipped. When their box
// covers at most twice what they cover between them (a block, a row),
// the box is repainted once more after them: the window's region then
// holds the box alone, and the same pixels are painted under it.
class XBaseEditor::MoveRepaintArea
{
public:
    // The box of areas none of which is empty is their edges' extremes: a
    // step adds hundreds of areas, kept as plain edges rather than as a
    // rectangle made again at each.
    void add (juce::Rectangle<int> area)
    {
        const int w = area.getWidth(), h = area.getHeight();
        if (w <= 0 || h <= 0)
            return;
        const int x = area.getX(), y = area.getY();
        left = juce::jmin (left, x);
        top = juce::jmin (top, y);
        right = juce::jmax (right, x + w);
        bottom = juce::jmax (bottom, y + h);
        covered += (juce::int64) w * h;
    }
    void addLink (const XGUILink& link)
    {
        add (link.XgetDrawnBounds());
        // Thumbs show on selected links only (a link deselected takes
        // them off the canvas): a block's links attached to its views
        // are mostly not selected, and each step looked for thumbs in
        // every one's edit state, a cache line the step reads nowhere else.
        if (! link.XisSelected())
            return;
        for (int corner = 0; corner < XGUILink::XMAX_CORNERS; ++corner)
            if (auto* thumb = link.XgetThumb (corner); thumb != nullptr && thumb->isVisible())
                add (thumb->getBounds());
    }
    void addView (const XGUISizableComponent& view)
    {
        add (view.getBounds());
    }
    // The box repainted now, when it is dense enough; false when not.
    bool repaintOnceOn (juce::Component& canvas) const
    {
        const auto box = xbox();
        if (box.isEmpty() || (juce::int64) box.getWidth() * box.getHeight() > 2 * covered)
            return false;
        canvas.repaint (box);
        return true;
    }
    // The models moved tell their views once the message loop comes
    // back, and each view and link repaints itself again: the box is
    // repainted once more after those messages (posted before this one).
    void repaintOn (juce::Component& canvas) const
    {
        if (! repaintOnceOn (canvas))
            return;
        juce::Component::SafePointer<juce::Component> target (&canvas);
        juce::MessageManager::callAsync ([target, area = xbox()] {
            if (auto* c = target.getComponent())
                c->repaint (area);
        });
    }

private:
    // Empty (no area added) while the left edge lies right of the right one.
    juce::Rectangle<int> xbox() const
    {
        return left < right ? juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom) : juce::Rectangle<int>();
    }

    int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::min();
    juce::int64 covered = 0;
};

void XBaseEditor::xmoveStart()
{
    xmoveState = 1;
    xlastDelta = { 0, 0, 0, 0 };
    xghosts.clear();
    xhiddenViews.clear();
    xmovedViews.clear();
    xmovedLinks.clear();

    const int threshold = XSystemSettings::XgetSystemSettings().editingSimplifyCount.load();
    xghostMode = threshold > 0 && threshold < xselectedComponents.size();

    // Each list holds a link once: the start-end links are added unless selected too.
    xmovedLinks.ensureStorageAllocated (xselectedLinks.XgetViews().size() + xstartEndLinks.XgetViews().size());
    for (auto* link : xselectedLinks)
        xmovedLinks.add (link);
    for (auto* link : xstartEndLinks)
        if (! xselectedLinks.contains (link))
            xmovedLinks.add (link);
    // The press hides the thumbs of the moved views and links and the
    // views' points, each asking for its own small area: a block of 100
    // views asked for some 1,100, and the window clipped every view and link
    // it drew next against all of them (most of a second for a block's
    // links, before the first motion of the drag was drawn). The box over
    // the moved views and their links, which holds all those areas, is
    // repainted after them when it is dense: the window's region then holds
    // the box alone.
    MoveRepaintArea pressed;
    for (auto* view : xselectedComponents)
        if (isMovable (view))
            pressed.addView (*view);
    for (auto* link : xmovedLinks)
        pressed.addLink (*link);
    // The links refreshed at each step are the start/end links, selected or
    // not: each begins its move at the places of its points the note has
    // just read; the other selected links begin theirs as they are.
    xnoteRefreshedLinks();
    for (auto* link : xselectedLinks)
        if (! xstartEndLinks.contains (link))
            link->XbeginMove();
    for (const auto& noted : xrefreshedLinks)
    {
        if (noted.placed)
            noted.link->XbeginMoveAt (noted.start, noted.end);
        else
            noted.link->XbeginMove();
    }
    for (auto* point : xselectedIOs)
        point->XbeginMove();

    for (auto* view : xselectedComponents)
    {
        if (xghostMode)
        {
            auto ghost = std::make_unique<XGUIRectangle>();
            ghost->XsetOutline (juce::Colour (XRUBBER_BAND_COLOUR), 1.0f);
            ghost->XsetRectangle (view->XgetComponentX(), view->XgetComponentY(), view->XgetComponentWidth(),
                                  view->XgetComponentHeight());
            ghost->XrecordStart();
            addAndMakeVisible (ghost.get());
            ghost->toFront (false);
            xghosts.push_back (std::move (ghost));
        }
    }
    for (auto* view : xselectedComponents)
    {
        if (! isMovable (view))
            continue;
        if (xghostMode)
        {
            view->setVisible (false);
            xhiddenViews.add (view);
        }
        view->XbeginMove();
        xmovedViews.add (view);
    }
    pressed.repaintOnceOn (*this);
    xnoteMovingEnds();

    // The extent of the selection, and how far it may grow and shrink.
    constexpr int big = std::numeric_limits<int>::max();
    constexpr int small = std::numeric_limits<int>::min();
    Extent e;
    e.left = e.top = big;
    e.right = e.bottom = small;
    e.growWidth = e.growHeight = e.shrinkWidth = e.shrinkHeight = small;
    for (auto* view : xselectedComponents)
        view->XgetSelectionBounds (e.left, e.top, e.right, e.bottom, e.growWidth, e.growHeight, e.shrinkWidth, e.shrinkHeight);
    for (auto* link : xselectedLinks)
        link->XgetSelectionBounds (e.left, e.top, e.right, e.bottom, e.growWidth, e.growHeight, e.shrinkWidth, e.shrinkHeight);
    // A side no view or point gave takes the other side's value (a lone
    // point); an axis nobody gave is 0. The clamp below keeps each side
    // inside on its own, so a left beyond the right (a link's start right of
    // its end) needs nothing more.
    const auto settle = [] (int& low, int& high) {
        if (low == big && high == small)
            low = high = 0;
        else if (low == big)
            low = high;
        else if (high == small)
            high = low;
    };
    settle (e.left, e.right);
    settle (e.top, e.bottom);
    if (e.growWidth == small) e.growWidth = 0;
    if (e.growHeight == small) e.growHeight = 0;
    if (e.shrinkWidth == small) e.shrinkWidth = 0;
    if (e.shrinkHeight == small) e.shrinkHeight = 0;
    e.width = xcontainer != nullptr ? xcontainer->XgetContainerWidth() : getWidth();
    e.height = xcontainer != nullptr ? xcontainer->XgetContainerHeight() : getHeight();
    xextent = e;

    if (! xinMouseFilter)
    {
        XMouseMoveEventFilter::XgetInstance()->XaddListener (this);
        xinMouseFilter = true;
    }
}

void XBaseEditor::xnoteRefreshedLinks()
{
    xrefreshedLinks.clear();
    xrefreshedLinksKnown = true;
    xrefreshedSelectedChanges = xselectedLinks.XgetChangeCount();
    xrefreshedStartEndChanges = xstartEndLinks.XgetChangeCount();
    xrefreshedLinks.reserve ((size_t) xstartEndLinks.size());
    for (auto* link : xstartEndLinks)
    {
        RefreshedLink noted;
        noted.link = link;
        const XGUISizableComponent* source = link->XgetSourceView();
        const XGUISizableComponent* destination = link->XgetDestinationView();
        noted.source = source;
        noted.destination = destination;
        noted.placed = link->XgetPointPlaces (noted.start, noted.end);
        xrefreshedLinks.push_back (noted);
    }
}

void XBaseEditor::xnoteMovingEnds()
{
    for (auto& noted : xrefreshedLinks)
    {
        noted.startMoves = noted.source != nullptr && xmovedViews.contains (noted.source);
        noted.endMoves = noted.destination != nullptr && xmovedViews.contains (noted.destination);
    }
}

void XBaseEditor::xmoveRequest (int dx, int dy, int dw, int dh)
{
    if (! XcanEdit() || xmoveState == 0)
        return;
    const auto& e = xextent;

    // The selection stays inside the container.
    if (e.left + dx < 0)
        dx = -e.left;
    else if (e.right + dx > e.width)
        dx = e.width - e.right;
    if (e.top + dy < 0)
        dy = -e.top;
    else if (e.bottom + dy > e.height)
        dy = e.height - e.bottom;

    if ((e.right - e.left) + dw > e.width)
        dw = e.width - (e.right - e.left);
    if (dx == 0 && e.right + dw > e.width)
        dw = e.width - e.right;
    if ((e.bottom - e.top) + dh > e.height)
        dh = e.height - (e.bottom - e.top);
    if (dy == 0 && e.bottom + dh > e.height)
        dh = e.height - e.bottom;
    dw = juce::jmax (e.shrinkWidth, juce::jmin (e.growWidth, dw));
    dh = juce::jmax (e.shrinkHeight, juce::jmin (e.growHeight, dh));

    XUtility::XsnapRectangleToGrid (dx, dy, dw, dh);
    const std::array<int, 4> delta { dx, dy, dw, dh };
    if (delta == xlastDelta)
        return;
    xlastDelta = delta;
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (XMOUSE_EVENT_MOVE, dx, dy, dw, dh);
}

void XBaseEditor::xrecordMoveUndo()
{
    auto* undoable = xgetUndoable();
    if (undoable == nullptr)
        return;
    undoable->XbeginUndoGroup();
    const int entriesBefore = undoable->XgetUndoEntryCount();
    // A move or resize changes nothing of a component but its bounds, and
    // nothing of a link but its route: they are all that is kept, not copies
    // of the whole models.
    for (auto* link : xmovedLinks)
        if (auto* model = link->XgetDataModel())
        {
            if (auto* linkModel = XcachedDynamicCast<XLink> (model))
                undoable->XpushRouteUndo (linkModel);
            else
                undoable->XpushUndoBuffer (XUndoableContainer::XUNDO_MODIFIED, model);
        }
    for (auto* view : xselectedComponents)
        if (auto* model = view->XgetDataModel())
        {
            if (auto* sizable = XcachedDynamicCast<XSizableComponent> (model))
                undoable->XpushBoundsUndo (sizable);
            else
                undoable->XpushUndoBuffer (XUndoableContainer::XUNDO_MODIFIED, model);
        }
    undoable->XendUndoGroup();
    xnoteMoveSelection (entriesBefore);
}

void XBaseEditor::xnoteMoveSelection (int entriesBefore)
{
    auto* undoable = xgetUndoable();
    const int count = undoable->XgetUndoEntryCount();
    // Notes of groups no longer on the stack (undone elsewhere, or the stack emptied) go.
    while (! xmoveSelections.empty() && xmoveSelections.back().entriesAfter > entriesBefore)
        xmoveSelections.pop_back();
    if (count <= entriesBefore)
        return;
    MoveSelection note;
    note.entriesBefore = entriesBefore;
    note.entriesAfter = count;
    note.newestEntry = undoable->XgetUndoEntry (count - 1);
    note.ids.reserve ((size_t) xselectedComponents.size());
    for (auto* view : xselectedComponents)
        note.ids.push_back (view->XgetComponentID());
    note.points.reserve ((size_t) xselectedIOs.size());
    for (auto* point : xselectedIOs)
        if (auto* holder = point->XgetContainerView())
        {
            const bool output = holder->XgetOutputPointViews().contains (point);
            const auto& side = output ? holder->XgetOutputPointViews() : holder->XgetInputPointViews();
            const int index = side.indexOf (point);
            if (index >= 0)
                note.points.push_back ({ holder->XgetComponentID(), output, index });
        }
    note.links.reserve ((size_t) xselectedLinks.size());
    for (auto* link : xselectedLinks)
        if (auto* model = link->XgetLinkModel())
        {
            MoveSelection::Link noted;
            model->XgetEndValues (noted.sourceId, noted.sourceIndex, noted.destinationId, noted.destinationIndex);
            noted.corners = link->XgetSelectedCorners();
            note.links.push_back (noted);
        }
    xmoveSelections.push_back (std::move (note));
}

XGUILink* XBaseEditor::xfindLinkView (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId, int destinationIndex)
{
    auto* source = XcachedDynamicCast<XGUIConnectivityComponent> (XgetChildByCompID (sourceId));
    if (source == nullptr)
        return nullptr;
    // An output's links leave its output point; an in-out link leaves the
    // point of its source's input side.
    const auto find = [&] (const XGUIIO::XLinkViews& links) -> XGUILink* {
        for (auto* link : links)
            if (auto* model = link->XgetLinkModel(); model != nullptr && model->XisSameLink (sourceId, sourceIndex, destinationId, destinationIndex))
                return link;
        return nullptr;
    };
    if (auto* point = source->XgetOutputPointView (sourceIndex))
    {
        if (auto* link = find (point->XgetOutputLinks()))
            return link;
        if (auto* link = find (point->XgetInOutSourceLinks()))
            return link;
    }
    if (auto* point = source->XgetInputPointView (sourceIndex))
        return find (point->XgetInOutSourceLinks());
    return nullptr;
}

void XBaseEditor::xundoGroup (int first, int end, const MoveSelection* note)
{
    auto* undoable = xgetUndoable();
    // The views and links the group's entries name: by id and by ends, as
    // the undo takes the entries (and a paste's models) away.
    std::vector<juce::uint16> viewIds;
    std::vector<MoveSelection::Link> linkEnds;
    const auto noteLink = [&linkEnds] (const XLink& model) {
        MoveSelection::Link ends;
        model.XgetEndValues (ends.sourceId, ends.sourceIndex, ends.destinationId, ends.destinationIndex);
        linkEnds.push_back (ends);
    };
    for (int i = first; i < end; ++i)
        if (const auto* entry = undoable->XgetUndoEntry (i))
        {
            if (entry->boundsOnly)
                viewIds.push_back (entry->componentID);
            else if (entry->routeOnly)
                linkEnds.push_back ({ entry->sourceID, entry->destinationID, entry->sourceIndex, entry->destinationIndex, 0 });
            else if (auto* linkModel = XcachedDynamicCast<XLink> (entry->object))
                noteLink (*linkModel);
            else if (auto* component = XcachedDynamicCast<XComponent> (entry->object))
                viewIds.push_back (component->XgetComponentID());
        }

    juce::Array<XGUISizableComponent*> views;
    juce::Array<XGUILink*> links;
    const auto findTouched = [&] {
        views.clearQuick();
        links.clearQuick();
        for (auto id : viewIds)
            if (auto* view = XcachedDynamicCast<XGUISizableComponent> (XgetChildByCompID (id)))
                views.add (view);
        for (const auto& ends : linkEnds)
            if (auto* link = xfindLinkView (ends.sourceId, ends.sourceIndex, ends.destinationId, ends.destinationIndex))
                links.add (link);
    };
    // Each view (with its thumbs and points), thumb and link asked for its
    // own area as it was deselected and put back or taken away: some 80
    // pieces for a moved block, hundreds for a pasted one, against each of
    // which every link drawn there was clipped. The box over where they
    // were and where they are is repainted after them when it is dense, as
    // for a move.
    MoveRepaintArea repainted;
    const auto noteTouched = [&] {
        for (auto* view : views)
        {
            repainted.addView (*view);
            for (int corner = 0; corner < 4; ++corner)
                if (auto* thumb = view->XgetThumb (corner); thumb != nullptr && thumb->isVisible())
                    repainted.add (thumb->getBounds());
        }
        for (auto* link : links)
            repainted.addLink (*link);
    };
    findTouched();
    noteTouched();

    // The undo deselects everything and puts earlier values back into the
    // models (and the canvas selects what it re-adds). The models' change
    // messages would move the views and links once the message loop comes
    // back: they are handed on now (the links after the views, as they were
    // sent), so that a selection given back comes back at the places it
    // had, and the area repainted is known.
    undoable->XperformUndoAction();
    findTouched();
    {
        const XEditorLinkLayer::ScopedRepaintHold heldRepaints (XgetEditorLinkLayer());
        for (auto* view : views)
            if (auto* model = view->XgetDataModel())
                model->dispatchPendingMessages();
        for (auto* link : links)
            if (auto* model = link->XgetLinkModel())
                model->dispatchPendingMessages();
    }
    if (note != nullptr)
        xreselectAfterUndo (*note);
    noteTouched();
    repainted.repaintOnceOn (*this);
}

void XBaseEditor::xreselectAfterUndo (const MoveSelection& note)
{
    // The views (which select their points), then the points as they were,
    // then the links with the corners they had selected.
    bool reselected = false;
    for (auto id : note.ids)
        if (auto* view = XcachedDynamicCast<XGUISizableComponent> (XgetChildByCompID (id)))
        {
            XguiComponentMultipleSelectRequestHandler (view);
            reselected = true;
        }
    if (! note.points.empty() || reselected)
    {
        const auto pointAt = [this] (const MoveSelection::Point& p) -> XGUIIO* {
            auto* holder = XcachedDynamicCast<XGUIConnectivityComponent> (XgetChildByCompID (p.viewId));
            if (holder == nullptr)
                return nullptr;
            return p.output ? holder->XgetOutputPointView (p.index) : holder->XgetInputPointView (p.index);
        };
        XViewSelection<XGUIIO> noted;
        for (const auto& p : note.points)
            noted.addIfNotAlreadyThere (pointAt (p));
        // A point of a selected view that was not selected itself stays so.
        for (auto* point : juce::Array<XGUIIO*> (xselectedIOs.XgetViews()))
            if (! noted.contains (point))
                XguiIODeSelectRequestHandler (point);
        for (auto* point : noted)
            if (! xselectedIOs.contains (point))
                XguiIOMultipleSelectRequestHandler (point);
        reselected = reselected || ! noted.isEmpty();
    }
    for (const auto& noted : note.links)
        if (auto* link = xfindLinkView (noted.sourceId, noted.sourceIndex, noted.destinationId, noted.destinationIndex))
        {
            link->XsetSelectedCorners (noted.corners);
            XguiLinkMultipleSelectRequestHandler (link);
            reselected = true;
        }
    if (reselected)
        XnotifySelectionChanged();
}

void XBaseEditor::xapplyMove (int dx, int dy, int dw, int dh)
{
    if (xmoveState == 0)
        return;
    if (xmoveState == 1)
    {
        xmoveState = 2;
        xrecordMoveUndo();
    }
    xappliedDelta = { dx, dy, dw, dh };

    MoveRepaintArea repainted;
    if (dw != 0 || dh != 0)
        xrefreshedLinksKnown = false;
    if (xrefreshedLinksKnown && xrefreshedSelectedChanges == xselectedLinks.XgetChangeCount()
        && xrefreshedStartEndChanges == xstartEndLinks.XgetChangeCount())
    {
        xapplyNotedMove (dx, dy, repainted);
        repainted.repaintOn (*this);
        return;
    }
    const auto noteLinks = [this, &repainted] {
        for (auto* link : xmovedLinks)
            repainted.addLink (*link);
    };
    // Hidden views (ghost mode) repaint nothing; their ghosts do.
    const auto noteViews = [this, &repainted] {
        for (auto& ghost : xghosts)
            repainted.add (ghost->getBounds());
        for (auto* view : xmovedViews)
            if (view->isVisible())
                repainted.addView (*view);
    };
    noteViews();
    noteLinks();
    {
        // The links of the moved views are refreshed one after the other; the
        // areas they leave and take are repainted together once all have moved.
        const XEditorLinkLayer::ScopedRepaintHold heldRepaints (XgetEditorLinkLayer());
        for (auto& ghost : xghosts)
            ghost->XmoveResizeBy (dx, dy, dw, dh);
        for (auto* view : xmovedViews)
            view->XmoveResizeBy (dx, dy, dw, dh, true);
        // Selected links move their selected corners and rebuild, unless a
        // moved view holds one of their ends: every such link, selected or
        // not, then takes its ends again and rebuilds.
        for (auto* link : xselectedLinks)
            link->XmoveResizeBy (dx, dy, 0, 0, ! xstartEndLinks.contains (link));
        for (auto* link : xstartEndLinks)
            link->XrefreshDisplay();
    }
    noteViews();
    noteLinks();
    repainted.repaintOn (*this);
}

void XBaseEditor::xapplyNotedMove (int dx, int dy, MoveRepaintArea& repainted)
{
    // The same moves and areas as the passes of xapplyMove, each view and
    // link noted just before and just after it moves: a block's hundreds of
    // links and views are each read while the move has them in the cache,
    // not in three passes that each found them in none.
    {
        const XEditorLinkLayer::ScopedRepaintHold heldRepaints (XgetEditorLinkLayer());
        for (auto& ghost : xghosts)
        {
            repainted.add (ghost->getBounds());
            ghost->XmoveResizeBy (dx, dy, 0, 0);
            repainted.add (ghost->getBounds());
        }
        for (auto* view : xmovedViews)
        {
            if (view->isVisible())
                repainted.addView (*view);
            view->XmoveResizeBy (dx, dy, 0, 0, true);
            if (view->isVisible())
                repainted.addView (*view);
        }
        for (auto* link : xselectedLinks)
        {
            // One with an end on a moved view rebuilds once it has taken its
            // ends again below, where its areas are noted.
            if (xstartEndLinks.contains (link))
            {
                link->XmoveResizeBy (dx, dy, 0, 0, false);
                continue;
            }
            repainted.addLink (*link);
            link->XmoveResizeBy (dx, dy, 0, 0, true);
            repainted.addLink (*link);
        }
        // A move without a resize leaves every point where it lies in its
        // view: the moved views' points went (dx, dy) from where the press
        // found them, the others stayed.
        const juce::Point<int> by (dx, dy);
        for (const auto& noted : xrefreshedLinks)
        {
            auto* link = noted.link;
            repainted.addLink (*link);
            const XGUISizableComponent* source = link->XgetSourceView();
            const XGUISizableComponent* destination = link->XgetDestinationView();
            if (noted.placed && source == noted.source && destination == noted.destination)
                link->XrefreshDisplayAt (noted.startMoves ? noted.start + by : noted.start,
                                         noted.endMoves ? noted.end + by : noted.end);
            else
                link->XrefreshDisplay();
            repainted.addLink (*link);
        }
    }
}

void XBaseEditor::xmoveEnd()
{
    if (xmoveState == 0)
        return;
    // A delta still waiting in the filter when the button comes up is the
    // last position the user asked for: it is applied before the move ends.
    if (xlastDelta != xappliedDelta && XcanEdit())
        xapplyMove (xlastDelta[0], xlastDelta[1], xlastDelta[2], xlastDelta[3]);
    // A detour a segment drag put in is an edit though no move followed it
    // (a drag of one motion, or later motions the edge held back): it is
    // recorded as the first applied move would have recorded it.
    if (xmoveState == 1)
        for (auto* link : xmovedLinks)
            if (link->XhasUnrecordedDetour())
            {
                xmoveState = 2;
                xrecordMoveUndo();
                break;
            }

    xmoveState = 0;
    // The release repaints the ghosts, each view (shown again, with its
    // thumbs and points) and each link, before and after its route is
    // simplified.
    MoveRepaintArea repainted;
    for (auto& ghost : xghosts)
        repainted.add (ghost->getBounds());
    for (auto* view : xmovedViews)
        repainted.addView (*view);
    for (auto* link : xmovedLinks)
        repainted.addLink (*link);
    for (auto& ghost : xghosts)
        removeChildComponent (ghost.get());
    xghosts.clear();
    for (auto* view : xhiddenViews)
        view->setVisible (true);
    xhiddenViews.clear();
    for (auto* view : xmovedViews)
        view->XendMove();
    {
        const XEditorLinkLayer::ScopedRepaintHold heldRepaints (XgetEditorLinkLayer());
        for (auto* link : xmovedLinks)
            link->XendMove();
    }
    for (auto* link : xmovedLinks)
        repainted.addLink (*link);
    repainted.repaintOn (*this);
    xmovedViews.clear();
    xmovedLinks.clear();
    xrefreshedLinks.clear();
    xrefreshedLinksKnown = false;
    xlastDelta = { 0, 0, 0, 0 };
    xappliedDelta = { 0, 0, 0, 0 };
    xghostMode = false;
    XupdateObjectPropertyPanel (xeditable);
    if (xinMouseFilter)
    {
        XMouseMoveEventFilter::XgetInstance()->XremoveListener (this);
        XMouseMoveEventFilter::XgetInstance()->XstopFilter();
        xinMouseFilter = false;
    }
}

void XBaseEditor::xarrowMove (int dx, int dy)
{
    xmoveStart();
    const auto& e = xextent;
    const bool fits = (dx < 0 && e.left + dx >= 0) || (dx > 0 && e.right + dx <= e.width)
                      || (dy < 0 && e.top + dy >= 0) || (dy > 0 && e.bottom + dy <= e.height);
    if (fits)
        xmoveRequest (dx, dy, 0, 0);
    xmoveEnd();
}
