// The routing of a link view: its ends, the lanes beside the connectable
// views, the automatic route, the simplification after a move and the
// insertion of bends. Every division truncates towards zero, as the saved
// routes of existing projects were made that way.
#include "ui/views/XGUIConnectivityComponent.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"

namespace
{
    int truncateTo10 (int v)
    {
        return v / 10 * 10;
    }

    int roundTo10GUILinkRouting (int v)
    {
        return (v + 5) / 10 * 10;
    }

    // What a point's links take: a link leaving the point takes the x of its
    // first corner and, with four corners or more, the y of its second; a
    // link arriving at an input takes the x of its last corner (with two or
    // more) and, with four or more, the y of the one before.
    bool leavingTakes (const XGUILink* link, int value, bool isX)
    {
        const int n = link->XgetCornerCount();
        return isX ? n > 0 && link->XgetCorner (0).x == value : n >= 4 && link->XgetCorner (1).y == value;
    }

    bool arrivingTakes (const XGUILink* link, int value, bool isX)
    {
        const int n = link->XgetCornerCount();
        return isX ? n >= 2 && link->XgetCorner (n - 1).x == value : n >= 4 && link->XgetCorner (n - 2).y == value;
    }

    bool outputPointsTake (XGUIConnectivityComponent& view, int value, bool isX)
    {
        for (auto* point : view.XgetOutputPointViews())
        {
            if (point == nullptr)
                continue;
            for (auto* list : { &point->XgetOutputLinks(), &point->XgetInOutSourceLinks() })
                for (auto* link : *list)
                    if (leavingTakes (link, value, isX))
                        return true;
        }
        return false;
    }

    bool inputPointsTake (XGUIConnectivityComponent& view, int value, bool isX)
    {
        for (auto* point : view.XgetInputPointViews())
        {
            if (point == nullptr)
                continue;
            if (auto* link = point->XgetInputLink(); link != nullptr && arrivingTakes (link, value, isX))
                return true;
            for (auto* link : point->XgetInOutDestLinks())
                if (leavingTakes (link, value, isX))
                    return true;
        }
        return false;
    }

    // Steps from the first candidate while it is taken; after 32 taken
    // candidates the next one is returned untested.
    template <class Taken>
    int searchLane (int candidate, int step, Taken&& taken)
    {
        for (int n = 0; n < XGUILink::XMAX_LANE_STEPS && taken (candidate); ++n)
            candidate += step;
        return candidate;
    }

    int freeOutputLane (XGUIConnectivityComponent& view, int from)
    {
        return searchLane ((from + 1) / 10 * 10 + 10, 10, [&] (int x) { return outputPointsTake (view, x, true); });
    }

    int freeInputLane (XGUIConnectivityComponent& view, int from)
    {
        const int first = from < 0 ? (view.XgetComponentX() - view.XgetInputPointViews().size() * 10) / 10 * 10
                                   : (from - 1) / 10 * 10 - 10;
        return juce::jmax (0, searchLane (first, 10, [&] (int x) { return inputPointsTake (view, x, true); }));
    }

    int freeLaneBelow (XGUIConnectivityComponent& view, int from)
    {
        const int first = from < 0 ? (view.XgetComponentY() + view.XgetComponentHeight() + 10) / 10 * 10
                                   : ((from + 1) / 10 + 1) * 10;
        return searchLane (first, 10, [&] (int y) { return outputPointsTake (view, y, false); });
    }

    int freeLaneAbove (XGUIConnectivityComponent& view, int from)
    {
        const int first = from < 0 ? (view.XgetComponentY() - 10) / 10 * 10 : (from - 1) / 10 * 10 - 10;
        return searchLane (first, -10, [&] (int y) { return outputPointsTake (view, y, false); });
    }
}

// --- ends -------------------------------------------------------------------------------------

bool XGUILink::xsourcePlace (int& x, int& y) const
{
    if (xgivenPlaces.link == this)
    {
        x = xgivenPlaces.start.x;
        y = xgivenPlaces.start.y;
        return xgivenPlaces.startKnown;
    }
    return xsourceKind == 0 ? xsourceView->XgetOutputPointContainerPosition (xsourceIndex, x, y)
                            : xsourceView->XgetInputPointContainerPosition (xsourceIndex, x, y);
}

bool XGUILink::xdestinationPlace (int& x, int& y) const
{
    if (xgivenPlaces.link == this)
    {
        x = xgivenPlaces.end.x;
        y = xgivenPlaces.end.y;
        return xgivenPlaces.endKnown;
    }
    return xdestinationView->XgetInputPointContainerPosition (xdestinationIndex, x, y);
}

bool XGUILink::XgetPointPlaces (juce::Point<int>& start, juce::Point<int>& end) const
{
    if (xsourceView == nullptr || xdestinationView == nullptr)
        return false;
    return xsourcePlace (start.x, start.y) && xdestinationPlace (end.x, end.y);
}

XGUILink::GivenPlaces XGUILink::xgiven (const XGUILink* link, juce::Point<int> start, juce::Point<int> end, bool startKnown,
                                        bool endKnown)
{
    return { link, start, end, startKnown, endKnown, truncateTo10 (start.x), truncateTo10 (start.y), truncateTo10 (end.x),
             truncateTo10 (end.y) };
}

bool XGUILink::xsourceEnd (int& x, int& y) const
{
    if (xgivenPlaces.link == this)
    {
        x = xgivenPlaces.startX;
        y = xgivenPlaces.startY;
        return xgivenPlaces.startKnown;
    }
    if (! xsourcePlace (x, y))
        return false;
    x = truncateTo10 (x);
    y = truncateTo10 (y);
    return true;
}

bool XGUILink::xdestinationEnd (int& x, int& y) const
{
    if (xgivenPlaces.link == this)
    {
        x = xgivenPlaces.endX;
        y = xgivenPlaces.endY;
        return xgivenPlaces.endKnown;
    }
    if (! xdestinationPlace (x, y))
        return false;
    x = truncateTo10 (x);
    y = truncateTo10 (y);
    return true;
}

bool XGUILink::xtakeEnds (int& sx, int& sy, int& ex, int& ey)
{
    if (xsourceView == nullptr || xdestinationView == nullptr)
        return false;
    return xsourceEnd (sx, sy) && xdestinationEnd (ex, ey);
}

bool XGUILink::xupdateSourceEnd()
{
    if (xsourceView == nullptr)
        return false;
    int x = 0, y = 0;
    if (! xsourceEnd (x, y))
        return false;
    xstartX = x;
    xstartY = y;
    if (xcornerCount > 0)
        xcornerY[0] = xstartY;
    if (xneedsReroute())
        xautoRoute();
    if (! xbatchEnds)
    {
        XupdatePathPosition();
        XstoreGeometryToModel();
    }
    return true;
}

bool XGUILink::xupdateDestinationEnd()
{
    if (xdestinationView == nullptr)
        return false;
    int x = 0, y = 0;
    if (! xdestinationEnd (x, y))
        return false;
    xendX = x;
    xendY = y;
    if (xcornerCount > 0)
        xcornerY[xcornerCount - 1] = xendY;
    if (xneedsReroute())
        xautoRoute();
    if (! xbatchEnds)
    {
        XupdatePathPosition();
        XstoreGeometryToModel();
    }
    return true;
}

bool XGUILink::xtakeBothEnds()
{
    // A route of kind 3 or 4 is never routed again when an end moves: each
    // end pins the height of its corner, and that is all.
    //
    // Taken one after the other, the ends of a straight link whose views
    // moved together make it bent for a moment: the first end's new height
    // against the other end's old one. A fixed route then goes through the
    // automatic route, which takes both ends, finds them level and keeps the
    // route straight; a route not fixed was not bent to begin with when the
    // first end kept the other's height. Either way the link ends straight
    // between the two new ends.
    const bool cornered = xrouteKind == 3 || xrouteKind == 4;
    if (! cornered && (xrouteKind != 1 || xcornerCount != 0))
        return false;
    int sx = 0, sy = 0, ex = 0, ey = 0;
    if (! xtakeEnds (sx, sy, ex, ey))
        return false;
    if (! cornered && (sy != ey || ! (xrouteFixed || sy == xendY)))
        return false;
    xstartX = sx;
    xstartY = sy;
    xendX = ex;
    xendY = ey;
    if (xcornerCount > 0)
    {
        xcornerY[0] = sy;
        xcornerY[xcornerCount - 1] = ey;
    }
    return true;
}

bool XGUILink::xneedsReroute()
{
    if (xrouteKind == 1)
        return xstartY != xendY;
    if (xrouteKind == 2 && xstartY == xendY)
    {
        // Kept while the link is straight, and taken back when it bends again.
        auto& edit = xeditState();
        auto& saved = edit.savedRoute;
        saved.kind = xrouteKind;
        saved.count = xcornerCount;
        for (int i = 0; i < XMAX_CORNERS; ++i)
        {
            saved.cornerX[i] = xcornerX[i];
            saved.cornerY[i] = xcornerY[i];
            saved.selected[i] = xcornerSelected[i];
        }
        saved.kept = true;
        return true;
    }
    return false;
}

void XGUILink::xsetKindFromCount()
{
    xrouteKind = xcornerCount == 0 ? 1 : xcornerCount == 2 ? 2 : xcornerCount == 4 ? 3 : 4;
}

// --- automatic route --------------------------------------------------------------------------

void XGUILink::xautoRoute()
{
    int sx = 0, sy = 0, ex = 0, ey = 0;
    if (! xtakeEnds (sx, sy, ex, ey))
        return;
    xstartX = sx;
    xstartY = sy;
    xendX = ex;
    xendY = ey;
    auto& source = *xsourceView;
    auto& destination = *xdestinationView;
    const auto setCorners = [this] (std::initializer_list<juce::Point<int>> corners) {
        xcornerCount = 0;
        for (auto p : corners)
        {
            xcornerX[xcornerCount] = p.x;
            xcornerY[xcornerCount] = p.y;
            ++xcornerCount;
        }
        for (int i = xcornerCount; i < XMAX_CORNERS; ++i)
            xcornerX[i] = xcornerY[i] = 0;
        xsetKindFromCount();
    };

    if (! xrouteFixed || xneedsReroute())
    {
        if (ey == sy && sx < ex)
        {
            setCorners ({});
        }
        else if (xedit != nullptr && xedit->savedRoute.kept)
        {
            auto& saved = xedit->savedRoute;
            xrouteKind = saved.kind;
            xcornerCount = saved.count;
            for (int i = 0; i < XMAX_CORNERS; ++i)
            {
                xcornerX[i] = saved.cornerX[i];
                xcornerY[i] = saved.cornerY[i];
                xcornerSelected[i] = saved.selected[i];
            }
            if (xcornerCount > 0)
            {
                xcornerY[0] = sy;
                xcornerY[xcornerCount - 1] = ey;
            }
            saved = {};
        }
        else if (sx < ex)
        {
            // The destination lies to the right: one vertical lane.
            const auto next = [&] (int from) {
                return xsourceKind == 0 ? freeOutputLane (source, from) : freeInputLane (source, from);
            };
            int x = next (xsourceKind == 0 ? sx + 20 : sx - 20);
            for (int n = 0; n < XMAX_LANE_STEPS && inputPointsTake (destination, x, true); ++n)
                x = next (x);
            setCorners ({ { x, sy }, { x, ey } });
        }
        else if (xsourceKind == 0)
        {
            // The destination lies at or left of the start: out to the right
            // of the source, along a lane above or below it, and into the
            // destination from its left.
            const int outputs = source.XgetOutputPointViews().size();
            const int firstBound = (source.XgetComponentX() + outputs * 10 + source.XgetComponentWidth() + 10) / 10 * 10;
            int first = ((sx + 21) / 10 + 1) * 10;
            for (int n = 0; n < XMAX_LANE_STEPS && first < firstBound && outputPointsTake (source, first, true); ++n)
                first += 10;

            const bool above = ey < sy;
            const auto lane = [&] (int from) { return above ? freeLaneAbove (source, from) : freeLaneBelow (source, from); };
            int y = lane (-1);
            for (int n = 0; n < XMAX_LANE_STEPS && inputPointsTake (destination, y, false); ++n)
                y = lane (y);

            const int inputs = destination.XgetInputPointViews().size();
            const int dx = destination.XgetComponentX();
            int second = 0;
            if (y > juce::jmin (sy, ey) && y < juce::jmax (sy, ey))
            {
                const int bound = (dx - 10) / 10 * 10;
                second = (dx - inputs * 10) / 10 * 10;
                for (int n = 0; n < XMAX_LANE_STEPS && second < bound && inputPointsTake (destination, second, true); ++n)
                    second += 10;
            }
            else
            {
                const int bound = (dx - inputs * 10 - 10) / 10 * 10;
                second = (dx - 10) / 10 * 10;
                for (int n = 0; n < XMAX_LANE_STEPS && second > bound && inputPointsTake (destination, second, true); ++n)
                    second -= 10;
            }
            second = juce::jmax (0, second);
            setCorners ({ { first, sy }, { first, y }, { second, y }, { second, ey } });
        }
        else
        {
            // An in-out source with the destination to the left.
            int x = freeInputLane (destination, sx - 20);
            for (int n = 0; n < XMAX_LANE_STEPS && inputPointsTake (source, x, true); ++n)
                x = freeInputLane (destination, x);
            setCorners ({ { x, sy }, { x, ey } });
        }
        xrouteFixed = true;
    }
    const auto round = [this] (int i) {
        xcornerX[i] = roundTo10GUILinkRouting (xcornerX[i]);
        xcornerY[i] = roundTo10GUILinkRouting (xcornerY[i]);
    };
    xforEachCorner (xcornerCount, round);
    // While both ends are taken again the refresh writes the route once
    // they are, and nothing reads the model before.
    if (! xbatchEnds)
        XstoreGeometryToModel();
}

// --- edits ------------------------------------------------------------------------------------

bool XGUILink::xsimplifyRoute()
{
    if (xrouteKind == 1 || xcornerCount == 0)
        return false;
    bool level = xstartY == xendY;
    for (int i = 0; i < xcornerCount && level; ++i)
        level = xcornerY[i] == xstartY;
    bool removed = false;
    if (level)
    {
        for (int i = 0; i < XMAX_CORNERS; ++i)
            xcornerX[i] = xcornerY[i] = 0;
        xcornerCount = 0;
        removed = true;
    }
    else
    {
        // Three corners in a line: a vertical one around an odd corner, a
        // horizontal one around an even corner. The middle one and the next
        // one go.
        int i = 1;
        while (i + 1 < xcornerCount)
        {
            const bool inLine = i % 2 == 1 ? xcornerX[i - 1] == xcornerX[i] && xcornerX[i] == xcornerX[i + 1]
                                           : xcornerY[i - 1] == xcornerY[i] && xcornerY[i] == xcornerY[i + 1];
            if (! inLine)
            {
                ++i;
                continue;
            }
            for (int k = i; k + 2 < xcornerCount; ++k)
            {
                xcornerX[k] = xcornerX[k + 2];
                xcornerY[k] = xcornerY[k + 2];
                xcornerSelected[k] = xcornerSelected[k + 2];
            }
            xcornerCount -= 2;
            for (int k = xcornerCount; k < XMAX_CORNERS; ++k)
            {
                xcornerX[k] = xcornerY[k] = 0;
                xcornerSelected[k] = false;
            }
            removed = true;
        }
    }
    xsetKindFromCount();
    return removed;
}

bool XGUILink::xinsertBend (int pressX, int pressY, int newX, int newY)
{
    if (xrouteKind == 0 || xrouteKind == 4)
        return false;
    const auto between = [] (int v, int a, int b) { return v > juce::jmin (a, b) && v < juce::jmax (a, b); };

    if (xrouteKind == 1)
    {
        if (pressY != xstartY || pressX <= xstartX || pressX >= xendX)
            return false;
        xcornerX[0] = pressX; xcornerY[0] = xstartY;
        xcornerX[1] = pressX; xcornerY[1] = newY;
        xcornerX[2] = newX;   xcornerY[2] = newY;
        xcornerX[3] = newX;   xcornerY[3] = xstartY;
        xcornerCount = 4;
        xsetAllCorners (false);
        xcornerSelected[2] = true;
        xrouteKind = 3;
        return true;
    }

    const int n = xcornerCount;
    const auto openAt = [&] (int at) {
        for (int k = n - 1; k >= at; --k)
        {
            xcornerX[k + 2] = xcornerX[k];
            xcornerY[k + 2] = xcornerY[k];
        }
    };
    int selected = -1;
    if (pressY == xstartY && between (pressX, xstartX, xcornerX[0]))
    {
        // The first horizontal segment.
        openAt (0);
        xcornerX[0] = pressX; xcornerY[0] = xstartY;
        xcornerX[1] = pressX; xcornerY[1] = newY;
        xcornerY[2] = newY;
        selected = 1;
    }
    else if (pressY == xendY && between (pressX, xcornerX[n - 1], xendX))
    {
        // The last horizontal segment.
        xcornerY[n - 1] = newY;
        xcornerX[n] = pressX;     xcornerY[n] = newY;
        xcornerX[n + 1] = pressX; xcornerY[n + 1] = xendY;
        selected = n;
    }
    else
    {
        for (int i = 0; i + 1 < n && selected < 0; ++i)
        {
            if (i % 2 == 0)
            {
                // A vertical segment.
                if (pressX != xcornerX[i] || ! between (pressY, xcornerY[i], xcornerY[i + 1]))
                    continue;
                const int x = xcornerX[i];
                openAt (i + 1);
                xcornerX[i + 1] = x;    xcornerY[i + 1] = pressY;
                xcornerX[i + 2] = newX; xcornerY[i + 2] = pressY;
                xcornerX[i + 3] = newX;
            }
            else
            {
                // A horizontal segment.
                if (pressY != xcornerY[i] || ! between (pressX, xcornerX[i], xcornerX[i + 1]))
                    continue;
                const int y = xcornerY[i];
                openAt (i + 1);
                xcornerX[i + 1] = pressX; xcornerY[i + 1] = y;
                xcornerX[i + 2] = pressX; xcornerY[i + 2] = newY;
                xcornerY[i + 3] = newY;
            }
            // The new corner at the dragged place moves with the drag.
            selected = i + 2;
        }
    }
    if (selected < 0)
        return false;
    xcornerCount = n + 2;
    xsetAllCorners (false);
    xcornerSelected[selected] = true;
    xrouteKind = xrouteKind == 2 ? 3 : 4;
    return true;
}
