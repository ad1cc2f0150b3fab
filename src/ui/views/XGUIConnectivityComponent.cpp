#include "ui/views/XGUIConnectivityComponent.h"
#include "core/util/XTypeCast.h"
#include "core/util/XUtility.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include <typeinfo>

namespace
{
    void logErrorGUIConnectivityComponent (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    XGUIIO* pointAt (const XGUIConnectivityComponent::XPointViews& points, int index)
    {
        return juce::isPositiveAndBelow (index, points.size()) ? points.getUnchecked (index) : nullptr;
    }

    // Asks for an object's memory ahead of its use. Making or deleting a
    // point view reads and writes its model point (and, when deleting, the
    // view itself) in several places; the points of a large design lie far
    // apart in memory and are rarely in the cache, so the walks over the
    // points ask for those a few ahead while they work on this one.
    template <class Object>
    void fetchAhead (const Object* object)
    {
#if defined(__GNUC__) || defined(__clang__)
        if (object == nullptr)
            return;
        const auto* bytes = reinterpret_cast<const char*> (object);
        // Without this the compiler drops a prefetch whose address it had to
        // read from memory first.
        asm volatile ("" : "+r"(bytes));
        for (size_t offset = 0; offset < sizeof (Object); offset += 64)
            __builtin_prefetch (bytes + offset, 1, 3);
#else
        juce::ignoreUnused (object);
#endif
    }

    // How many points ahead of the one worked on their objects are asked
    // for: far enough for a point's memory to arrive while the points before
    // it are worked on, near enough that a view of hundreds of points does
    // not ask for more than the cache keeps.
    constexpr int pointsAhead = 4;

    // Works on the count points at (0) to at (count - 1) in order, having
    // asked for the objects of the point pointsAhead further on
    // (fetchPoint) and for the links of the next one (fetchLinks: its list
    // of them is in it, so they are asked for once it has come). at answers
    // null past the last point; the fetches take null.
    template <class At, class FetchPoint, class FetchLinks, class Work>
    void walkFetchingAhead (int count, At at, FetchPoint fetchPoint, FetchLinks fetchLinks, Work work)
    {
        for (int k = 0; k < juce::jmin (count, pointsAhead); ++k)
            fetchPoint (at (k));
        fetchLinks (at (0));
        for (int k = 0; k < count; ++k)
        {
            fetchPoint (at (k + pointsAhead));
            fetchLinks (at (k + 1));
            work (k, at (k));
        }
    }

    // The models of the links leaving a model point, whose views the point's
    // view makes as it is made.
    void fetchLinksAhead (const XIO* point)
    {
        if (point != nullptr)
            for (auto* link : point->XgetOutputLinks())
                fetchAhead (link);
    }

    // The link views leaving a point view and their models (as a closing
    // canvas deletes them).
    void fetchLinkViewsAhead (const XGUIIO* point)
    {
        if (point != nullptr)
            for (auto* link : point->XgetOutputLinks())
            {
                fetchAhead (link);
                fetchAhead (link->XgetLinkModel());
            }
    }
}

XGUIConnectivityComponent::XGUIConnectivityComponent (XComponent* model)
    : XGUINamedComponent (model), xconnectivityModel (XcachedDynamicCast<XConnectivityComponent> (model))
{
}

XGUIConnectivityComponent::~XGUIConnectivityComponent()
{
    xdeletePointViews();
}

void XGUIConnectivityComponent::xdeletePointViews()
{
    // Links first, while every point of both sides can still be found. A
    // closing canvas deletes every view and so every link of both ends: the
    // links go without being taken out of the other ends' lists one by one.
    if (xcanvasClosing)
        xdropLinksOfClosingCanvas();
    else
        xforEachPointView ([] (XGUIIO& point) {
            if (point.XhasLinks())
                point.XdisconnectLinks();
        });
    for (auto* side : { &xinputPoints, &xoutputPoints })
    {
        // The framework takes a deleted component out of its parent; taking
        // each point out first would only tell a point about to go that its
        // place changed.
        const int count = juce::jmin (XMAX_POINTS, side->size());
        for (int i = 0; i < count; ++i)
            if (auto* point = side->getUnchecked (i))
            {
                if (i + 1 < count)
                    if (auto* next = side->getUnchecked (i + 1))
                    {
                        fetchAhead (next);
                        fetchAhead (next->XgetIOModel());
                    }
                point->XremoveIOListener (this);
                delete point;
            }
        side->clear();
    }
}

void XGUIConnectivityComponent::xdropLinksOfClosingCanvas()
{
    // A closing canvas deletes its views one after the other, and each reads
    // its points, their links and the models of both again, long after the
    // cache last held them. The points are asked for a few ahead (view and
    // model, the model's listeners read as the point goes), the links of a
    // point once the point itself has come (its list of them is in it), and
    // the view's own model for its listeners, read as the view goes last.
    // The deletes then find most of what they read there.
    if (auto* model = XgetDataModel())
        fetchAhead (model);
    const int inputs = juce::jmin (XMAX_POINTS, xinputPoints.size());
    const int count = inputs + juce::jmin (XMAX_POINTS, xoutputPoints.size());
    const auto pointViewAt = [&] (int k) -> XGUIIO* {
        if (k >= count)
            return nullptr;
        return k < inputs ? xinputPoints.getUnchecked (k) : xoutputPoints.getUnchecked (k - inputs);
    };
    const auto fetchPoint = [] (const XGUIIO* point) {
        if (point != nullptr)
        {
            fetchAhead (point);
            fetchAhead (point->XgetIOModel());
        }
    };
    walkFetchingAhead (count, pointViewAt, fetchPoint, fetchLinkViewsAhead, [] (int, XGUIIO* point) {
        if (point != nullptr && point->XhasLinks())
            point->XdropLinksOfClosingCanvas();
    });
}

XGUIIO* XGUIConnectivityComponent::XgetInputPointView (int index) const
{
    return pointAt (xinputPoints, index);
}

XGUIIO* XGUIConnectivityComponent::XgetOutputPointView (int index) const
{
    return pointAt (xoutputPoints, index);
}

// --- initialisation and rebuild ---------------------------------------------------------------

XGUIIO* XGUIConnectivityComponent::xmakePointView (XIO* point)
{
    if (point == nullptr || point->XgetViewTypeID() == XBaseObject::XOBJECT_ID_NONE)
        return nullptr;
    auto* object = point->XcreateViewObject (this);
    // Most points are plain point views: their exact class is compared
    // first, which is cheaper than the cast's walk of the class graph.
    auto* view = object != nullptr && typeid (*object) == typeid (XGUIIO) ? static_cast<XGUIIO*> (object)
                                                                          : dynamic_cast<XGUIIO*> (object);
    if (view == nullptr)
    {
        delete object;
        return nullptr;
    }
    // Held, not a child: painted here and attached when the framework looks for it.
    view->XsetHolder (this);
    view->XsetPointStyle (xpointStyle);
    view->XaddIOListener (this);
    xpointsUnplaced = true;
    return view;
}

void XGUIConnectivityComponent::XobjectInitialize()
{
    xhighlightedInputs = xhighlightedOutputs = 0;
    xdeletePointViews();

    auto* model = XgetConnectivityModel();
    xnumInputs = model != nullptr && xinputLayout != 0 ? juce::jlimit (0, XMAX_POINTS, model->XgetNumberOfInputs()) : 0;
    xnumOutputs = model != nullptr && xoutputLayout != 0 ? juce::jlimit (0, XMAX_POINTS, model->XgetNumberOfOutputs()) : 0;
    xinputPoints.ensureStorageAllocated (xnumInputs);
    xoutputPoints.ensureStorageAllocated (xnumOutputs);
    // The model points are asked for a few ahead of the one whose view is
    // made, and the links leaving a point (whose views the point's view
    // makes) once the point itself has come: a large design's points and
    // links lie far apart in memory and are rarely in the cache.
    const int count = xnumInputs + xnumOutputs;
    const auto modelPointAt = [&] (int k) -> XIO* {
        if (k >= count)
            return nullptr;
        return k < xnumInputs ? model->XgetInputPoint (k) : model->XgetOutputPoint (k - xnumInputs);
    };
    walkFetchingAhead (count, modelPointAt, [] (const XIO* point) { fetchAhead (point); }, fetchLinksAhead,
                       [this] (int k, XIO* point) {
                           auto* view = xmakePointView (point);
                           if (k < xnumInputs)
                               xinputPoints.add (view);
                           else
                               xoutputPoints.add (view);
                       });

    xupdateMinimumSize();
    XGUINamedComponent::XobjectInitialize();
    xlabelColour = juce::Colours::white;
}

void XGUIConnectivityComponent::xretirePointView (XGUIIO* view)
{
    if (view == nullptr)
        return;
    view->XremoveFromCanvas();
    view->XdisconnectLinks();
    view->XremoveIOListener (this);
    xforEachListener ([view] (XGUIComponentListener& l) { l.XguiIORemovedHandler (view); });
    view->XdetachFromHolder();
    repaint (view->XgetPointBounds());
    delete view;
}

bool XGUIConnectivityComponent::xreConstructIOPoints (int behaviour, int count, XPointViews& points,
                                                      juce::Array<XGUIIO*>& changed, bool& anyChanged)
{
    auto* model = XgetConnectivityModel();
    const bool inputs = behaviour == XIO::XINPUT || behaviour == XIO::XINOUT;
    const auto modelPoint = [&] (int i) { return inputs ? model->XgetInputPoint (i) : model->XgetOutputPoint (i); };
    count = juce::jlimit (0, XMAX_POINTS, count);

    if (points.size() == count)
    {
        bool same = true;
        for (int i = 0; i < count && same; ++i)
        {
            auto* point = modelPoint (i);
            auto* view = points.getUnchecked (i);
            same = view != nullptr ? view->XgetDataModel() != nullptr && view->XgetDataModel() == point
                                   : point == nullptr || point->XgetViewTypeID() == XBaseObject::XOBJECT_ID_NONE;
        }
        if (same)
            return true;
    }

    XPointViews old (std::move (points));
    anyChanged = true;
    int cursor = 0;
    const auto retireUpTo = [&] (int end) {
        for (; cursor < end; ++cursor)
        {
            xretirePointView (old.getUnchecked (cursor));
            old.set (cursor, nullptr);
        }
    };

    for (int i = 0; i < count; ++i)
    {
        auto* point = modelPoint (i);
        if (point == nullptr)
        {
            logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::xreConstructIOPoints: Datamodel array has nullpot");
            retireUpTo (old.size());
            return false;
        }
        int match = -1;
        for (int j = cursor; j < old.size(); ++j)
            if (auto* view = old.getUnchecked (j); view != nullptr && view->XgetDataModel() == point)
            {
                match = j;
                break;
            }
        if (match >= 0)
        {
            retireUpTo (match);
            auto* kept = old.getUnchecked (match);
            old.set (match, nullptr);
            cursor = match + 1;
            if (match != i)
                changed.add (kept);
            points.add (kept);
            continue;
        }
        if (point->XgetViewTypeID() == XBaseObject::XOBJECT_ID_NONE)
        {
            points.add (nullptr);
            continue;
        }
        auto* view = xmakePointView (point);
        if (view == nullptr)
            logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::xreConstructIOPoints: Error creating GUI IO object");
        else
            changed.add (view);
        points.add (view);
    }
    retireUpTo (old.size());
    return true;
}

void XGUIConnectivityComponent::XobtainDataFromModel()
{
    bool anyChanged = false;
    juce::Array<XGUIIO*> changed;   // views made or moved
    if (auto* model = XgetConnectivityModel())
    {
        if (xinputLayout != 0
            && ! xreConstructIOPoints (XIO::XINPUT, model->XgetNumberOfInputs(), xinputPoints, changed, anyChanged))
        {
            logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XobtainDataFromModel: Error reconstructing input array");
            return;
        }
        if (xoutputLayout != 0
            && ! xreConstructIOPoints (XIO::XOUTPUT, model->XgetNumberOfOutputs(), xoutputPoints, changed, anyChanged))
        {
            logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XobtainDataFromModel: Error reconstructing output array");
            return;
        }
        xnumInputs = xinputLayout != 0 ? xinputPoints.size() : 0;
        xnumOutputs = xoutputLayout != 0 ? xoutputPoints.size() : 0;
        xupdateMinimumSize();
    }
    XGUINamedComponent::XobtainDataFromModel();

    if (anyChanged)
    {
        XrefreshFromModel();
        xlayoutPoints();
        // The links of the points read their ends again (the model renumbers
        // them when points move) and follow the points.
        xforEachPointView ([] (XGUIIO& point) {
            const auto follow = [] (XGUILink* link) {
                link->XrefreshFromModel();
                link->XrefreshDisplay();
            };
            for (auto* list : { &point.XgetOutputLinks(), &point.XgetInOutSourceLinks(), &point.XgetInOutDestLinks() })
                for (auto* link : *list)
                    follow (link);
            if (auto* link = point.XgetInputLink())
                follow (link);
        });
    }
}

// --- XGUIComponent ----------------------------------------------------------------------------

void XGUIConnectivityComponent::XrefreshFromModel()
{
    // Points hidden by a move that was not ended are shown again.
    if (xpointsHidden)
        xsetPointsHidden (false);
    XGUINamedComponent::XrefreshFromModel();
    if (xpointsUnplaced)
        xlayoutPoints();
}

void XGUIConnectivityComponent::XremoveFromCanvas()
{
    xforEachPointView ([this] (XGUIIO& point) {
        point.XremoveFromCanvas();
        xforEachListener ([&point] (XGUIComponentListener& l) { l.XguiIORemovedHandler (&point); });
        point.XdetachFromHolder();
    });
    XGUINamedComponent::XremoveFromCanvas();
}

void XGUIConnectivityComponent::XrefreshDisplay()
{
    XrefreshFromModel();
    XGUINamedComponent::XrefreshDisplay();
}

void XGUIConnectivityComponent::XsetDisplayMode (int mode, bool editable)
{
    XGUINamedComponent::XsetDisplayMode (mode, editable);
    xforEachPointView ([=] (XGUIIO& point) { point.XsetDisplayMode (mode, editable); });
}

void XGUIConnectivityComponent::XsetSelected (bool selected)
{
    const bool changedFlag = selected != xselected;
    XGUINamedComponent::XsetSelected (selected);
    if (! changedFlag)
        return;
    xforEachPointView ([this, selected] (XGUIIO& point) {
        if (selected)
            xforEachListener ([&point] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (&point); });
        else
            xforEachListener ([&point] (XGUIComponentListener& l) { l.XguiIODeSelectRequestHandler (&point); });
    });
}

bool XGUIConnectivityComponent::XselectIfInRectangle (const juce::Rectangle<int>& r, bool containedOnly)
{
    const int left = r.getX(), top = r.getY(), right = r.getRight(), bottom = r.getBottom();
    const auto inside = [&] (int x0, int y0, int x1, int y1) { return x0 >= left && y0 >= top && x1 <= right && y1 <= bottom; };
    const auto crossing = [&] (int x0, int y0, int x1, int y1) {
        const auto between = [] (int v, int low, int high) { return v >= low && v <= high; };
        const bool overlapsH = x0 <= right && x1 >= left;
        const bool overlapsV = y0 <= bottom && y1 >= top;
        return ((between (y0, top, bottom) || between (y1, top, bottom)) && overlapsH)
               || ((between (x0, left, right) || between (x1, left, right)) && overlapsV);
    };

    // The view itself: wholly inside, or (unless containedOnly) sharing any
    // point with the band; then all its points. Otherwise each point by its
    // own box. Points that carry links pass the band on to their link views.
    const int vx = XgetComponentX(), vy = XgetComponentY();
    const int vr = vx + XgetComponentWidth(), vb = vy + XgetComponentHeight();
    const bool sharesAPoint = vx <= right && vr >= left && vy <= bottom && vb >= top;
    const bool whole = inside (vx, vy, vr, vb) || (! containedOnly && sharesAPoint);

    bool any = whole;
    xforEachPointView ([&] (XGUIIO& point) {
        const int x0 = vx + point.XgetPointX(), y0 = vy + point.XgetPointY();
        const int x1 = x0 + point.XgetPointWidth(), y1 = y0 + point.XgetPointHeight();
        if (whole || inside (x0, y0, x1, y1) || (! containedOnly && crossing (x0, y0, x1, y1)))
        {
            xforEachListener ([&point] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (&point); });
            any = true;
        }
        any = point.XselectIfInRectangle (r, containedOnly) || any;
    });
    if (whole)
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentMultipleSelectRequestHandler (this); });
    return any;
}

void XGUIConnectivityComponent::XbeginMove()
{
    XGUINamedComponent::XbeginMove();
    xsetPointsHidden (true);
}

void XGUIConnectivityComponent::XendMove()
{
    // The end of the move repaints the whole view: the points it paints need no area of their own.
    XGUINamedComponent::XendMove();
    xsetPointsHidden (false, true);
}

void XGUIConnectivityComponent::xsetPointsHidden (bool hidden, bool viewRepainted)
{
    xpointsHidden = hidden;
    // An attached point is a child: hidden and shown itself, so that the
    // pointer finds none. The others the view paints over its face: the box
    // over their areas is repainted once (a point on each side made it four
    // repaints of a block's every view at the press and the release, where
    // the face between them paints the same again), none when the view has
    // just repainted itself whole.
    juce::Rectangle<int> painted;
    xforEachPointView ([hidden, &painted] (XGUIIO& point) {
        if (point.XisAttached())
            point.setVisible (! hidden);
        else
            painted = painted.getUnion (point.XgetPointBounds());
    });
    if (! viewRepainted)
        repaint (painted);
}

XGUIIO* XGUIConnectivityComponent::XgetPointViewAt (int x, int y) const
{
    for (auto* side : { &xoutputPoints, &xinputPoints })
        for (int i = juce::jmin (XMAX_POINTS, side->size()); --i >= 0;)
            if (auto* point = side->getUnchecked (i); point != nullptr && point->XgetPointBounds().contains (x, y))
                return point;
    return nullptr;
}

bool XGUIConnectivityComponent::hitTest (int x, int y)
{
    if (! xpointsHidden)
        if (auto* point = XgetPointViewAt (x, y))
            point->XattachToHolder();
    return xhitTestView (x, y);
}

bool XGUIConnectivityComponent::xhitTestView (int x, int y)
{
    return XGUINamedComponent::hitTest (x, y);
}

XComponent* XGUIConnectivityComponent::XstoreGeometryToModel()
{
    return XGUINamedComponent::XstoreGeometryToModel();
}

void XGUIConnectivityComponent::XdisconnectLinks()
{
    xforEachPointView ([] (XGUIIO& point) { point.XdisconnectLinks(); });
}

// --- point containers -------------------------------------------------------------------------

bool XGUIConnectivityComponent::XgetInputPointContainerPosition (int index, int& x, int& y)
{
    auto* point = XgetInputPointView (index);
    if (point == nullptr)
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XgetInputPointContainerPosition: Error getting input Point index:" + juce::String (index));
        return false;
    }
    x = XgetComponentX() + point->XgetPointX();
    y = XgetComponentY() + point->XgetPointY() + 10;
    return true;
}

bool XGUIConnectivityComponent::XgetOutputPointContainerPosition (int index, int& x, int& y)
{
    auto* point = XgetOutputPointView (index);
    if (point == nullptr)
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XgetOutputPointContainerPosition: Error getting Output Point index:" + juce::String (index));
        return false;
    }
    x = XgetComponentX() + point->XgetPointX() + point->XgetPointWidth() + 8;
    y = XgetComponentY() + point->XgetPointY() + 10;
    return true;
}

bool XGUIConnectivityComponent::XgetInputPointContainerStartPosition (int index, int& x, int& y)
{
    auto* point = XgetInputPointView (index);
    if (point == nullptr)
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XgetInputPointContainerStartPosition: Error getting input Point index:" + juce::String (index));
        return false;
    }
    x = XgetComponentX() + point->XgetPointX();
    y = XgetComponentY() + point->XgetPointY();
    return true;
}

bool XGUIConnectivityComponent::XgetOutputPointContainerStartPosition (int index, int& x, int& y)
{
    auto* point = XgetOutputPointView (index);
    if (point == nullptr)
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XgetOutputPointContainerStartPosition: Error getting Output Point index:" + juce::String (index));
        return false;
    }
    x = XgetComponentX() + point->XgetPointX();
    y = XgetComponentY() + point->XgetPointY();
    return true;
}

bool XGUIConnectivityComponent::XconnectInputPoint (int index, XGUILink* link)
{
    auto* point = XgetInputPointView (index);
    if (point == nullptr)
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:" + juce::String (index)
                  + " Available points:" + juce::String (xinputPoints.size()));
        return false;
    }
    return point->XaddInputLink (link);
}

bool XGUIConnectivityComponent::XconnectInOutDestPoint (int index, XGUILink* link)
{
    auto* point = XgetInputPointView (index);
    if (point == nullptr)
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XconnectInOutDestPoint: Error conencting INOUT Point index:" + juce::String (index));
        return false;
    }
    return point->XaddInOutDestLink (link);
}

bool XGUIConnectivityComponent::XdisconnectInputPoint (int index, XGUILink* link)
{
    auto* point = XgetInputPointView (index);
    if (point == nullptr)
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:" + juce::String (index));
        return false;
    }
    return point->XremoveInputLink (link);
}

bool XGUIConnectivityComponent::XdisconnectOutputPoint (int index, XGUILink* link)
{
    auto* point = XgetOutputPointView (index);
    if (point == nullptr)
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:" + juce::String (index));
        return false;
    }
    return point->XremoveOutputLink (link);
}

bool XGUIConnectivityComponent::XdisconnectInOutSourcePoint (int index, XGUILink* link)
{
    auto* point = XgetInputPointView (index);
    if (point == nullptr)
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting Output Point index:" + juce::String (index));
        return false;
    }
    return point->XremoveInOutSourceLink (link);
}

bool XGUIConnectivityComponent::XdisconnectInOutDestPoint (int index, XGUILink* link)
{
    auto* point = XgetInputPointView (index);
    if (point == nullptr)
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting Output Point index:" + juce::String (index));
        return false;
    }
    return point->XremoveInOutDestLink (link);
}

XGUIIO* XGUIConnectivityComponent::XgetOutputPointAtX (int x) const
{
    if (xpointStyle != 3 || x < xedgeOffset)
        return nullptr;
    const int offset = x - xedgeOffset;
    if (offset % 13 >= 12)
        return nullptr;
    return XgetOutputPointView (offset / 13);
}

XGUIIO* XGUIConnectivityComponent::XgetInputPointAtY (int y) const
{
    if (xpointStyle != 3 || y < xfirstPointOffset)
        return nullptr;
    return XgetInputPointView ((y - xfirstPointOffset) / 13);
}

bool XGUIConnectivityComponent::XgetSelectedIOPointInfo (int behaviour, juce::Array<XGUIIO*>& selected)
{
    const XPointViews* side = nullptr;
    if (behaviour == XIO::XINPUT || behaviour == XIO::XINOUT)
        side = &xinputPoints;
    else if (behaviour == XIO::XOUTPUT)
        side = &xoutputPoints;
    else
    {
        logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XgetSelectedIOPointInfo: Error invalid IO Behavior :" + juce::String (behaviour));
        return false;
    }
    int first = -1;
    for (int i = 0; i < juce::jmin (XMAX_POINTS, side->size()); ++i)
        if (auto* point = side->getUnchecked (i); point != nullptr && point->XisSelected())
        {
            if (first < 0)
                first = i;
            point->XsetSelectionOffset (i - first);
            selected.add (point);
        }
    return true;
}

template <class Connect>
bool XGUIConnectivityComponent::xreConnectPoints (Connect&& connect)
{
    bool result = true;
    for (int i = 0; i < juce::jmin (XMAX_POINTS, xoutputPoints.size()); ++i)
        if (auto* point = xoutputPoints.getUnchecked (i); point != nullptr && ! connect (*point))
        {
            logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XreConnectGUIComponentLinks: Error conencting GUI Output Point index:" + juce::String (i));
            result = false;
        }
    for (int i = 0; i < juce::jmin (XMAX_POINTS, xinputPoints.size()); ++i)
        if (auto* point = xinputPoints.getUnchecked (i); point != nullptr && ! connect (*point))
        {
            logErrorGUIConnectivityComponent ("XGUIConnectivityComponent::XreConnectGUIComponentLinks: Error conencting Input Point index:" + juce::String (i));
            result = false;
        }
    return result;
}

bool XGUIConnectivityComponent::XreConnectGUIComponentLinks (bool viewsJustMade)
{
    return xreConnectPoints ([viewsJustMade] (XGUIIO& point) { return point.XreConnectGUIIOLinks (viewsJustMade); });
}

bool XGUIConnectivityComponent::XreConnectGUIComponentLinks (const XNewViewsById& views)
{
    return xreConnectPoints ([&views] (XGUIIO& point) { return point.XreConnectGUIIOLinks (views); });
}

bool XGUIConnectivityComponent::XcheckFeedbackLoop (XGUIConnectivityComponent* target, bool highlight, int stamp)
{
    auto* model = XgetConnectivityModel();
    auto* targetModel = target != nullptr ? target->XgetConnectivityModel() : nullptr;
    if (model != nullptr && model->XcheckLoop (targetModel, highlight ? 1 : 0, stamp))
        return true;
    return xfindLoop (target, highlight, stamp);
}

bool XGUIConnectivityComponent::xfindLoop (XGUIConnectivityComponent* target, bool highlight, int stamp)
{
    if (xvisitStamp == stamp)
        return true;
    xvisitStamp = stamp;
    if (this == target)
        return false;
    for (int i = 0; i < juce::jmin (XMAX_POINTS, xoutputPoints.size()); ++i)
    {
        auto* point = xoutputPoints.getUnchecked (i);
        if (point == nullptr || point->XgetBehaviour() != XIO::XOUTPUT)
            continue;
        for (auto* link : point->XgetOutputLinks())
            if (auto* next = link->XgetDestinationView(); next != nullptr && ! next->xfindLoop (target, highlight, stamp))
            {
                link->XsetLoopHighlight (highlight);
                return false;
            }
    }
    return true;
}

// --- XGUIIOListener ---------------------------------------------------------------------------

void XGUIConnectivityComponent::XguiIONotifyHandler()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
}

void XGUIConnectivityComponent::XguiIOPropertyRefreshHandler()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
}

void XGUIConnectivityComponent::XguiIODeSelectHandler (XGUIComponent* pointView)
{
    xforEachListener ([pointView] (XGUIComponentListener& l) { l.XguiIODeSelectRequestHandler (pointView); });
}

void XGUIConnectivityComponent::XguiIOSelectHandler (XGUIComponent* pointView)
{
    xforEachListener ([pointView] (XGUIComponentListener& l) { l.XguiIOSelectRequestHandler (pointView); });
}

void XGUIConnectivityComponent::XguiIOMultipleSelectHandler (XGUIComponent* pointView)
{
    xforEachListener ([pointView] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (pointView); });
}

void XGUIConnectivityComponent::XguiIOToggleSelectHandler (XGUIComponent* pointView)
{
    xforEachListener ([pointView] (XGUIComponentListener& l) { l.XguiIOToggleSelectRequestHandler (pointView); });
}

void XGUIConnectivityComponent::XguiIOLinkRemovedHandler (XGUIComponent* linkView)
{
    xforEachListener ([linkView] (XGUIComponentListener& l) { l.XguiLinkRemovedHandler (linkView); });
}

void XGUIConnectivityComponent::XguiIODanteConnectionHandler (XGUIComponent* pointView, int x, int y)
{
    xforEachListener ([=] (XGUIComponentListener& l) { l.XguiComponentDanteConnectionRequestHandler (pointView, x, y); });
}

void XGUIConnectivityComponent::XguiIODanteLocateHandler (XGUIComponent* pointView, int x, int y, XGUIComponent*& found)
{
    xforEachListener ([&] (XGUIComponentListener& l) { l.XguiComponentDanteLocateIOObjectRequestHandler (pointView, x, y, found); });
}
