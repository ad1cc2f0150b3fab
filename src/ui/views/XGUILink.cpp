#include "ui/views/XGUILink.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XTypeCast.h"
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XGUICanvas.h"
#include "ui/views/XGUIConnectivityComponent.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XSharedViewResources.h"
#include <algorithm>
#include <cmath>

namespace
{
    const bool registeredGUILink = XObjectFactory::XregisterClassWithCreator<XGUILink, XLink> (XClassKey::XGUILink);

    void logErrorGUILink (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Messages of the wire tag name box.
    constexpr int kTagNameTitle = 430;
    constexpr int kTagNamePrompt = 431;
    constexpr int kTagNameUsed = 432;
    constexpr int kBreakIntoTag = 887;
    constexpr int kResumeWire = 888;
    constexpr int kDelete = 89;

    void warnNameUsed (const juce::String& name)
    {
        XshowWarningOkCancelBox ("\"" + name + "\" " + XgetMessageText (kTagNameUsed));
    }
}

XGUILink::XGUILink (XLink* model) : XGUIComponent (model), xlinkModel (model)
{
}

XGUILink::~XGUILink()
{
    if (auto* holder = xholderPlace.holder)
        holder->XlinkViewGone (*this);
    xdeleteTagLabels();
    xdeleteThumbs();
    if (xedit != nullptr)
        for (auto& spare : xedit->spareThumbs)
            spare.reset();
}

XGUILink::EditState& XGUILink::xeditState()
{
    if (xedit == nullptr)
        xedit = std::make_unique<EditState>();
    return *xedit;
}

bool XGUILink::XisLinkDragActive()
{
    return xlinkDragFlag;
}

bool XGUILink::XisThumbDragActive()
{
    return xthumbDragFlag;
}

void XGUILink::xclear()
{
    xsourceView = xdestinationView = nullptr;
    xwhollySelected = false;
    xsourceKind = 0;
    xrouteKind = 0;
    xsourceId = xdestinationId = 0;
    xsourceIndex = xdestinationIndex = 0;
    xstartX = xstartY = xendX = xendY = 0;
    for (int i = 0; i < XMAX_CORNERS; ++i)
    {
        xcornerX[i] = xcornerY[i] = 0;
        xcornerSelected[i] = false;
    }
    xcornerCount = 0;
    xtagMode = false;
    xtagText = {};
    xstartSelected = xendSelected = false;
    xdeleteThumbs();
    xdeleteTagLabels();
    xoriginX = xoriginY = 0;
    xrouteFixed = false;
    if (xedit != nullptr)
    {
        xedit->savedRoute = {};
        xedit->routeBeforeMove = {};
    }
    xpressX = xpressY = xpressRawX = xpressRawY = 0;
    xinsertDx = xinsertDy = 0;
    xunrecordedDetour = false;
    xmoveStart = {};
    xknownModelRoute = {};
    xknowsModelRoute = false;
    xgivenRouteEnds = {};
    xloopHighlight = false;
}

XGUICanvas* XGUILink::xfindCanvas() const
{
    auto& found = xfoundCanvas;
    const auto generation = XBaseObject::XgetParentsGeneration();
    if (found.canvas != nullptr && found.generation == generation)
        return found.canvas;
    found = { XGUICanvas::XfindCanvas (XgetParent()), generation };
    return found.canvas;
}

juce::Component* XGUILink::xgetCanvasComponent() const
{
    auto* canvas = xfindCanvas();
    return canvas != nullptr ? canvas->XgetEditorComponent() : nullptr;
}

bool XGUILink::xisEditing() const
{
    auto* canvas = xfindCanvas();
    return canvas != nullptr && canvas->XgetEditingState() == 1;
}

void XGUILink::xsetAllCorners (bool selected)
{
    for (int i = 0; i < XMAX_CORNERS; ++i)
        xcornerSelected[i] = selected;
}

juce::uint8 XGUILink::XgetSelectedCorners() const
{
    juce::uint8 corners = 0;
    for (int i = 0; i < xcornerCount; ++i)
        if (xcornerSelected[i])
            corners = (juce::uint8) (corners | (1u << i));
    return corners;
}

void XGUILink::XsetSelectedCorners (juce::uint8 corners)
{
    for (int i = 0; i < XMAX_CORNERS; ++i)
        xcornerSelected[i] = i < xcornerCount && (corners & (1u << i)) != 0;
}

void XGUILink::xnotifySelect()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkSelectRequestHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
}

// --- XGUIComponent ----------------------------------------------------------------------------

void XGUILink::XobjectInitialize()
{
    xsetLine (juce::Colour (XLINE_COLOUR), 1.0f);
    if (xinitialisedBefore)
        xclear();
    xinitialisedBefore = true;
    if (auto* link = XgetLinkModel())
    {
        xsourceId = link->XgetSourceID();
        xdestinationId = link->XgetDestinationID();
        xsourceIndex = link->XgetSourceIndex();
        xdestinationIndex = link->XgetDestinationIndex();
    }
    XGUIComponent::XobjectInitialize();
}

void XGUILink::XobjectClone (XBaseObject*, bool)
{
    logErrorGUILink ("XGUILink::XobjectClone: Does NOT support object clone for GUI Link!");
}

bool XGUILink::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (propertyId != XPROPERTY_TAG_NAME)
        return XGUIComponent::XsetPropertyValue (propertyId, value);
    auto* link = XgetLinkModel();
    if (link == nullptr)
        return false;
    const auto name = value.toString();
    // The name must be free among the other points' wires of the container.
    if (! link->XlookupInContainer (name) || ! link->XapplyLinkTagName (name))
    {
        warnNameUsed (name);
        return false;
    }
    link->XmarkModified (true);
    return true;
}

void XGUILink::XtriggerContainerAutoSelectNewComponent (bool)
{
    logErrorGUILink ("XGUILink::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!");
}

void XGUILink::XtriggerContainerMultiObjectUndo (bool)
{
    logErrorGUILink ("XGUILink::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!");
}

void XGUILink::XtriggerContainerSelect()
{
    xsetAllCorners (true);
    xnotifySelect();
}

void XGUILink::XtriggerContainerToggleSelect()
{
    xsetAllCorners (! xselected);
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkToggleSelectRequestHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
}

void XGUILink::XtriggerContainerNotify()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
}

void XGUILink::XtriggerContainerMultipleSelect()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkDeSelectRequestHandler (this); });
}

void XGUILink::XtriggerContainerPropertyRefresh()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
}

void XGUILink::XtriggerContainerDeSelect()
{
    xsetAllCorners (false);
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkDeSelectRequestHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
}

void XGUILink::XrefreshFromModel()
{
    XobtainDataFromModel();
    if (xrouteKind == 0)
        xautoRoute();
    XupdatePathPosition();
    xnoteModelRoute();
}

void XGUILink::XremoveFromCanvas()
{
}

XGUILink::PointEnds XGUILink::xcurrentEnds()
{
    PointEnds ends;
    ends.valid = xtakeEnds (ends.sx, ends.sy, ends.ex, ends.ey);
    return ends;
}

XLink::XRoute XGUILink::xshownRoute() const
{
    XLink::XRoute r;
    r.inOut = xsourceKind;
    r.startX = xstartX;
    r.startY = xstartY;
    r.endX = xendX;
    r.endY = xendY;
    for (int i = 0; i < xcornerCount; ++i)
    {
        r.bendX[i] = xcornerX[i];
        r.bendY[i] = xcornerY[i];
    }
    r.routingKind = xrouteKind;
    r.bendCount = xcornerCount;
    r.hasBends = xrouteFixed;
    return r;
}

bool XGUILink::xsameRoute (const XLink::XRoute& a, const XLink::XRoute& b)
{
    if (a.inOut != b.inOut || a.startX != b.startX || a.startY != b.startY || a.endX != b.endX || a.endY != b.endY
        || a.routingKind != b.routingKind || a.bendCount != b.bendCount || a.hasBends != b.hasBends)
        return false;
    for (int i = 0; i < juce::jlimit (0, XMAX_CORNERS, a.bendCount); ++i)
        if (a.bendX[i] != b.bendX[i] || a.bendY[i] != b.bendY[i])
            return false;
    return true;
}

bool XGUILink::xmodelHoldsKnownRoute (const XLink& link) const
{
    // xsameRoute of the model's route and the known one, read in place.
    const auto& known = xknownModelRoute;
    if (link.XgetInOut() != known.inOut || link.XgetStartX() != known.startX || link.XgetStartY() != known.startY
        || link.XgetEndX() != known.endX || link.XgetEndY() != known.endY || link.XgetRoutingKind() != known.routingKind
        || link.XgetBendCount() != known.bendCount || link.XhasBends() != known.hasBends)
        return false;
    const int* bendX = link.XgetBendX();
    const int* bendY = link.XgetBendY();
    for (int i = 0; i < juce::jlimit (0, XMAX_CORNERS, known.bendCount); ++i)
        if (bendX[i] != known.bendX[i] || bendY[i] != known.bendY[i])
            return false;
    return true;
}

void XGUILink::xnoteModelRoute()
{
    if (auto* link = XgetLinkModel())
    {
        xknownModelRoute = link->XgetRoute();
        xknowsModelRoute = true;
    }
}

bool XGUILink::xtakeRouteGivenBehind()
{
    auto* link = XgetLinkModel();
    if (link == nullptr || ! xknowsModelRoute || xmodelHoldsKnownRoute (*link))
        return false;
    const auto given = link->XgetRoute();
    // The model's route is shown as it is (the view's own was written to the
    // model at every change, so only an undo or a restore gives another).
    XobtainDataFromModel();
    XupdatePathPosition();
    xknownModelRoute = given;
    // The route shown before the last move belongs where the point views
    // were then, whether or not they are back there yet (the views and the
    // link hear of the undo one after the other).
    const auto* before = xedit != nullptr ? &xedit->routeBeforeMove : nullptr;
    xgivenRouteEnds = before != nullptr && before->valid && xsameRoute (given, before->route) ? before->ends
                                                                                               : xcurrentEnds();
    return true;
}

void XGUILink::XrefreshDisplay()
{
    if (xtakeRouteGivenBehind())
        return;
    if (xgivenPlaces.link == this)
    {
        xrefreshEnds();
        return;
    }
    // Each point view is read once: taking the ends, routing and each end's
    // own step would otherwise ask both point views again and again (up to
    // six times a refresh, through the view and the point each time). The
    // places are read after the model's route was looked at, which may give
    // the link other point numbers.
    juce::Point<int> start, end;
    const bool startKnown = xsourceView != nullptr && xsourcePlace (start.x, start.y);
    const bool endKnown = xdestinationView != nullptr && xdestinationPlace (end.x, end.y);
    const auto before = xgivenPlaces;
    xgivenPlaces = xgiven (this, start, end, startKnown, endKnown);
    xrefreshEnds();
    xgivenPlaces = before;
}

void XGUILink::xrefreshEnds()
{
    if (xgivenRouteEnds.valid)
    {
        if (xcurrentEnds() == xgivenRouteEnds)
        {
            XupdatePathPosition();
            return;
        }
        xgivenRouteEnds = {};
    }
    if (xtakeBothEnds())
    {
        XupdatePathPosition();
        XstoreGeometryToModel();
        return;
    }
    // Both ends first, then the path once (the same path as one per end).
    xbatchEnds = true;
    const bool source = xupdateSourceEnd();
    const bool destination = xupdateDestinationEnd();
    xbatchEnds = false;
    XupdatePathPosition();
    if (source || destination)
        XstoreGeometryToModel();
}

void XGUILink::XrefreshDisplayAt (juce::Point<int> start, juce::Point<int> end)
{
    // The refresh reads the point views only through xsourcePlace and
    // xdestinationPlace, which take these instead while it runs.
    const auto before = xgivenPlaces;
    xgivenPlaces = xgiven (this, start, end, true, true);
    XrefreshDisplay();
    xgivenPlaces = before;
}

void XGUILink::XbeginMoveAt (juce::Point<int> start, juce::Point<int> end)
{
    const auto before = xgivenPlaces;
    xgivenPlaces = xgiven (this, start, end, true, true);
    XbeginMove();
    xgivenPlaces = before;
}

void XGUILink::XsetSelected (bool selected)
{
    if (selected == xselected)
        return;
    XGUIComponent::XsetSelected (selected);
    if (selected)
    {
        xwhollySelected = true;
        for (int i = 0; i < xcornerCount; ++i)
            xwhollySelected = xwhollySelected && xcornerSelected[i];
    }
    else
    {
        xsetAllCorners (false);
        xwhollySelected = false;
    }
    xsetThumbVisible (selected);
}

void XGUILink::XgetSelectionBounds (int& minX, int& minY, int& maxX, int& maxY, int&, int&, int&, int&)
{
    if (xstartSelected)
    {
        minX = juce::jmin (minX, xstartX);
        minY = juce::jmin (minY, xstartY);
    }
    if (xendSelected)
    {
        maxX = juce::jmax (maxX, xendX);
        maxY = juce::jmax (maxY, xendY);
    }
    // A selected corner moves with the drag: it must stay inside the canvas
    // on every side, so it widens the extent both ways.
    for (int i = 0; i < xcornerCount; ++i)
        if (xcornerSelected[i])
        {
            minX = juce::jmin (minX, xcornerX[i]);
            minY = juce::jmin (minY, xcornerY[i]);
            maxX = juce::jmax (maxX, xcornerX[i]);
            maxY = juce::jmax (maxY, xcornerY[i]);
        }
}

bool XGUILink::XselectIfInRectangle (const juce::Rectangle<int>& r, bool containedOnly)
{
    const int left = r.getX(), top = r.getY(), right = r.getRight(), bottom = r.getBottom();
    const auto inside = [&] (int x, int y) { return x >= left && x <= right && y >= top && y <= bottom; };
    const auto crosses = [&] (const Segment& s) {
        const int x0 = juce::jmin (s.x0, s.x1), x1 = juce::jmax (s.x0, s.x1);
        const int y0 = juce::jmin (s.y0, s.y1), y1 = juce::jmax (s.y0, s.y1);
        return x0 <= right && x1 >= left && y0 <= bottom && y1 >= top;
    };

    bool taken = false;
    if (xcornerCount == 0)
    {
        taken = (inside (xstartX, xstartY) && inside (xendX, xendY))
                || (! containedOnly && crosses ({ xstartX, xstartY, xendX, xendY }));
    }
    else
    {
        for (int i = 0; i < xcornerCount; ++i)
            if (inside (xcornerX[i], xcornerY[i]))
            {
                xcornerSelected[i] = true;
                taken = true;
            }
        if (! taken && ! containedOnly)
            for (const auto& s : xsegments())
                if (crosses (s))
                {
                    xsetAllCorners (true);
                    taken = true;
                    break;
                }
    }
    if (taken)
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });
    return taken;
}

void XGUILink::XbeginMove()
{
    auto& edit = xeditState();
    for (auto& thumb : edit.thumbs)
        if (thumb != nullptr)
            thumb->setVisible (false);
    xmoveStart.recorded = true;
    auto& before = edit.routeBeforeMove;
    before.route = xshownRoute();
    // Every corner slot, as the move arithmetic reads them.
    for (int i = xcornerCount; i < XMAX_CORNERS; ++i)
    {
        before.route.bendX[i] = xcornerX[i];
        before.route.bendY[i] = xcornerY[i];
    }
    before.ends = xgivenRouteEnds.valid ? xgivenRouteEnds : xcurrentEnds();
    before.valid = true;
}

void XGUILink::XendMove()
{
    // Without a recorded start the move is taken from the origin, as it always was.
    // A recorded start made the edit state.
    const auto before = xmoveStart.recorded ? xedit->routeBeforeMove.route : XLink::XRoute {};
    bool moved = xstartX != before.startX || xstartY != before.startY || xendX != before.endX;
    for (int i = 0; i < xcornerCount; ++i)
        moved = moved || xcornerX[i] != before.bendX[i] || xcornerY[i] != before.bendY[i];
    if (moved)
        if (auto* link = XgetLinkModel())
            link->XmarkModified (true);
    if (xsimplifyRoute())
        XupdatePathPosition();
    XstoreGeometryToModel();
    if (xselected)
        xsetThumbVisible (true);
    xpositionThumbs();
    xmoveStart = {};
    xunrecordedDetour = false;
}

void XGUILink::XmoveResizeBy (int dx, int dy, int, int, bool apply)
{
    if (! xmoveStart.recorded)
        XbeginMove();
    const auto& start = xeditState().routeBeforeMove.route;
    const int last = xcornerCount - 1;
    bool moved = false;
    for (int i = 0; i < xcornerCount; ++i)
    {
        if (! xcornerSelected[i])
            continue;
        moved = true;
        xcornerX[i] = start.bendX[i] + dx;
        // The partner on the same vertical segment.
        const int vertical = i % 2 == 0 ? i + 1 : i - 1;
        if (vertical >= 0 && vertical <= last && ! xcornerSelected[vertical])
            xcornerX[vertical] = start.bendX[vertical] + dx;
        if (i != 0 && i != last)
        {
            xcornerY[i] = start.bendY[i] + dy;
            // The partner on the same horizontal segment.
            const int horizontal = i % 2 == 0 ? i - 1 : i + 1;
            if (horizontal >= 0 && horizontal <= last && ! xcornerSelected[horizontal])
                xcornerY[horizontal] = start.bendY[horizontal] + dy;
        }
    }
    if (xcornerCount > 0)
    {
        xcornerY[0] = xstartY;
        xcornerY[last] = xendY;
    }
    if (moved && apply)
        XupdatePathPosition();
}

void XGUILink::XperformThumbAction (int, int action, int dx, int dy, int)
{
    switch (action)
    {
        case 0:
            xthumbDragFlag = true;
            xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveStartHandler (this); });
            break;
        case 1:
            xthumbDragFlag = false;
            xforEachListener ([this] (XGUIComponentListener& l) { l.XguiMoveEndHandler (this); });
            break;
        case 2:
            xforEachListener ([&] (XGUIComponentListener& l) { l.XguiMoveResizeHandler (this, dx, dy, 0, 0); });
            break;
        default:
            logErrorGUILink ("XGUILink->XperformThumbAction : Invalid Thumb action:" + juce::String (action));
            break;
    }
}

bool XGUILink::XfillPopupMenu (juce::PopupMenu& menu)
{
    if (xdisplayMode == 1 || ! xeditable)
        return true;
    auto* link = XgetLinkModel();
    if (xisEditing() && link != nullptr && link->XisOutputToInput())
    {
        if (xtagMode)
            menu.addItem (XMENU_RESUME_WIRE, XgetUIText (kResumeWire));
        else
            menu.addItem (XMENU_BREAK_INTO_TAG, XgetUIText (kBreakIntoTag));
        menu.addSeparator();
    }
    menu.addItem (XMENU_DELETE, XgetUIText (kDelete));
    return true;
}

void XGUILink::XperformPopupAction (int actionId)
{
    auto* link = XgetLinkModel();
    switch (actionId)
    {
        case XMENU_DELETE:
            xforEachListener ([] (XGUIComponentListener& l) { l.XguiDeleteSelectionRequestHandler(); });
            return;
        case XMENU_BREAK_INTO_TAG:
        {
            if (link == nullptr)
                return;
            // A second wire of the same output joins the tag of the first.
            juce::String existing;
            if (link->XhasLinkTag (existing))
            {
                link->XsetLinkTag (true, existing);
                return;
            }
            juce::String name;
            if (! XshowUserInputBox (XgetMessageText (kTagNameTitle), XgetMessageText (kTagNamePrompt), name, false))
                return;
            if (link->XlookupInContainer (name))
                link->XsetLinkTag (true, name);
            else
                warnNameUsed (name);
            return;
        }
        case XMENU_RESUME_WIRE:
            if (link != nullptr)
                link->XsetLinkTag (false, {});
            return;
        default:
            XGUIComponent::XperformPopupAction (actionId);
            return;
    }
}

XComponent* XGUILink::XstoreGeometryToModel()
{
    auto* link = XgetLinkModel();
    if (link == nullptr)
        return nullptr;
    // The whole route in one write (the corner slots beyond the count as
    // zeros, the corner count the model gives the kind, as XsetRoutingKind
    // gives it); what the model then holds is known without reading it back.
    // Made apart from the view and the model, so that each is written in
    // whole lines at once.
    XLink::XRoute route;
    route.inOut = xsourceKind;
    route.startX = xstartX;
    route.startY = xstartY;
    route.endX = xendX;
    route.endY = xendY;
    const int corners = juce::jlimit (0, XMAX_CORNERS, xcornerCount);
    std::copy_n (xcornerX, corners, route.bendX);
    std::copy_n (xcornerY, corners, route.bendY);
    route.routingKind = xrouteKind;
    route.hasBends = xrouteFixed;
    route.bendCount = XLink::XbendCountOfKind (xrouteKind);
    link->XsetRoute (route);
    xknownModelRoute = route;
    xknowsModelRoute = true;
    return link;
}

void XGUILink::XobtainDataFromModel()
{
    auto* link = XgetLinkModel();
    if (link == nullptr)
        return;
    xsourceId = link->XgetSourceID();
    xdestinationId = link->XgetDestinationID();
    xsourceIndex = link->XgetSourceIndex();
    xdestinationIndex = link->XgetDestinationIndex();
    xsourceKind = link->XgetInOut();
    xrouteKind = link->XgetRoutingKind();
    xstartX = link->XgetStartX();
    xstartY = link->XgetStartY();
    xendX = link->XgetEndX();
    xendY = link->XgetEndY();
    xrouteFixed = link->XhasBends();
    xcornerCount = juce::jlimit (0, XMAX_CORNERS, link->XgetBendCount());
    for (int i = 0; i < XMAX_CORNERS; ++i)
    {
        xcornerX[i] = i < xcornerCount ? link->XgetBendX()[i] : 0;
        xcornerY[i] = i < xcornerCount ? link->XgetBendY()[i] : 0;
    }
    xtagMode = link->XisTagged();
    xtagText = link->XgetTagName();
    xcomputeOrigin();
    if (xtagMode && xedit != nullptr)
        for (auto& label : xedit->tagLabels)
            if (label != nullptr)
            {
                label->setText (xtagText, juce::dontSendNotification);
                label->setTooltip (xtagText);
            }
    xsetThumbVisible (xselected);
}

void XGUILink::XdisconnectLinks()
{
    // The model keeps the point numbers right when points move.
    if (auto* link = XgetLinkModel())
    {
        xsourceIndex = link->XgetSourceIndex();
        xdestinationIndex = link->XgetDestinationIndex();
    }
    if (xdestinationView != nullptr)
    {
        if (auto* point = xdestinationView->XgetInputPointView (xdestinationIndex);
            point != nullptr && point->XgetBehaviour() == XIO::XINOUT)
            xdestinationView->XdisconnectInOutDestPoint (xdestinationIndex, this);
        else
            xdestinationView->XdisconnectInputPoint (xdestinationIndex, this);
    }
    if (xsourceView != nullptr)
    {
        if (xsourceKind == 0)
            xsourceView->XdisconnectOutputPoint (xsourceIndex, this);
        else
            xsourceView->XdisconnectInOutSourcePoint (xsourceIndex, this);
    }
    xsourceId = xdestinationId = 0;
    xsourceIndex = xdestinationIndex = 0;
    xsourceView = xdestinationView = nullptr;
}

// --- attachment -------------------------------------------------------------------------------

bool XGUILink::XreConnectGUILinks()
{
    return xreConnect (false);
}

bool XGUILink::XreConnectToNewViews()
{
    return xreConnect (true);
}

bool XGUILink::XreConnectToNewViews (const XNewViewsById& views)
{
    return xreConnect (true, &views);
}

bool XGUILink::xreConnect (bool behaviourAsRead, const XNewViewsById* views)
{
    // A link of a view the opening made (its point's parent) has that view's
    // canvas above it: no point or connectable view is a canvas, so the
    // search would end there.
    if (views != nullptr && views->canvas != nullptr)
        if (const auto* point = XgetParent(); point != nullptr && point->XgetParent() != nullptr
                                               && point->XgetParent()->XgetParent() == views->canvasObject)
            xfoundCanvas = { views->canvas, XBaseObject::XgetParentsGeneration() };
    auto* canvas = xfindCanvas();
    if (canvas == nullptr)
    {
        logErrorGUILink ("XGUILink::XreConnectGUILinks: Error connecting GUI link. No editor found!");
        return false;
    }
    // Only what finds the two ends: the refresh that follows reads the rest
    // (the model read whole here and there again cost every link of an
    // opening page two reads and two walks over its thumbs).
    if (auto* link = XgetLinkModel())
    {
        xsourceId = link->XgetSourceID();
        xdestinationId = link->XgetDestinationID();
        xsourceIndex = link->XgetSourceIndex();
        xdestinationIndex = link->XgetDestinationIndex();
        xsourceKind = link->XgetInOut();
    }

    // Each end a cross cast of what the canvas finds, unless the opening
    // that calls knows its views by id.
    const auto viewOf = [&] (juce::uint16 id) {
        return views != nullptr ? views->XfindView (id)
                                : XcachedDynamicCast<XGUIConnectivityComponent> (canvas->XgetViewOfComponent (id));
    };
    auto* source = viewOf (xsourceId);
    if (xsourceView != nullptr && xsourceView != source)
        XUtility::XwriteLog (2, "XGUILink::XreConnectGUILinks: Reconnecting with a different source object");
    xsourceView = source;

    auto* destination = viewOf (xdestinationId);
    if (xdestinationView != nullptr && xdestinationView != destination)
        XUtility::XwriteLog (2, "XGUILink::XreConnectGUILinks: Reconnecting with a different destination object");
    xdestinationView = destination;

    auto* point = destination != nullptr ? destination->XgetInputPointView (xdestinationIndex) : nullptr;
    if (point == nullptr)
    {
        logErrorGUILink ("XGUILink::XreConnectGUILinks: Input point index Not found for ID :" + juce::String (xdestinationId));
        return false;
    }
    switch (behaviourAsRead ? point->XgetBehaviourAsRead() : point->XgetBehaviour())
    {
        case XIO::XINPUT:
            if (! destination->XconnectInputPoint (xdestinationIndex, this))
            {
                logErrorGUILink ("XGUILink::XreConnectGUILinks: Error connecting inputs for destination object :"
                          + juce::String (xdestinationId));
                return false;
            }
            return true;
        case XIO::XINOUT:
            if (! destination->XconnectInOutDestPoint (xdestinationIndex, this))
            {
                logErrorGUILink ("XGUILink::XreConnectGUILinks: Error connecting inout for destination object :"
                          + juce::String (xdestinationId));
                return false;
            }
            return true;
        default:
            logErrorGUILink ("XGUILink::XreConnectGUILinks: Invlid type. Error connecting inputs for destination ID :"
                      + juce::String (xdestinationId));
            return false;
    }
}

void XGUILink::XsetLoopHighlight (bool highlight)
{
    xloopHighlight = highlight;
    xsetLine (juce::Colour (highlight ? XLOOP_COLOUR : XLINE_COLOUR), highlight ? 4.0f : 1.0f);
}

void XGUILink::XsetStartSelected (bool selected)
{
    xstartSelected = selected;
    if (! xstartSelected && ! xendSelected)
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndDeSelectRequestHandler (this); });
    else
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndSelectRequestHandler (this); });
}

void XGUILink::XsetEndSelected (bool selected)
{
    xendSelected = selected;
    if (! xstartSelected && ! xendSelected)
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndDeSelectRequestHandler (this); });
    else
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndSelectRequestHandler (this); });
}

// --- drawing and thumbs -----------------------------------------------------------------------

void XGUILink::xsetLine (juce::Colour colour, float thickness)
{
    xlineColour = colour;
    xlineThickness = thickness;
    xrepaint();
}

void XGUILink::xrepaint()
{
    xtellHolder();
}

void XGUILink::xtellHolder()
{
    if (auto* holder = xholderPlace.holder)
        holder->XlinkViewChanged (*this);
}

void XGUILink::xcomputeOrigin()
{
    xoriginX = juce::jmin (xstartX, xendX);
    xoriginY = juce::jmin (xstartY, xendY);
    for (int i = 0; i < xcornerCount; ++i)
    {
        xoriginX = juce::jmin (xoriginX, xcornerX[i]);
        xoriginY = juce::jmin (xoriginY, xcornerY[i]);
    }
}

void XGUILink::xdeleteThumbs()
{
    for (int i = 0; i < XMAX_CORNERS; ++i)
        xtakeThumbOff (i);
}

void XGUILink::xtakeThumbOff (int corner)
{
    if (xedit == nullptr)
        return;
    auto& thumb = xedit->thumbs[(size_t) corner];
    if (thumb == nullptr)
        return;
    XGUIThumb::XremoveFromParent (*thumb);
    xedit->spareThumbs[(size_t) corner] = std::move (thumb);
}

void XGUILink::xdeleteTagLabels()
{
    xhasTagLabels = false;
    if (xedit == nullptr)
        return;
    for (auto& label : xedit->tagLabels)
        if (label != nullptr)
        {
            XGUIThumb::XremoveFromParent (*label);
            label.reset();
        }
}

void XGUILink::xpositionThumbs()
{
    if (xedit == nullptr)
        return;
    for (int i = 0; i < XMAX_CORNERS; ++i)
        if (auto& thumb = xedit->thumbs[(size_t) i]; thumb != nullptr && i < xcornerCount)
        {
            thumb->XsetThumbPosition (xcornerX[i] - XGUIThumb::XTHUMB_SIZE / 2, xcornerY[i] - XGUIThumb::XTHUMB_SIZE / 2);
            thumb->setVisible (xcornerSelected[i]);
        }
}

void XGUILink::xsetThumbVisible (bool visible)
{
    auto* canvas = xgetCanvasComponent();
    if (canvas == nullptr)
    {
        logErrorGUILink ("XGUILink->xsetThumbVisible : Null container to show Thumb");
        return;
    }
    if (xtagMode)
    {
        xdeleteThumbs();
        if (xedit != nullptr)
            for (auto& label : xedit->tagLabels)
                if (label != nullptr)
                    label->setColour (juce::Label::backgroundColourId, juce::Colour (visible ? XTAG_SELECTED : XTAG_COLOUR));
        return;
    }
    if (! visible)
    {
        xdeleteThumbs();
        return;
    }
    // A straight link shows no thumb: it needs no edit state for that.
    if (xcornerCount <= 0 && xedit == nullptr)
        return;
    auto& edit = xeditState();
    for (int i = 0; i < XMAX_CORNERS; ++i)
    {
        auto& thumb = edit.thumbs[(size_t) i];
        if (i >= xcornerCount)
        {
            xtakeThumbOff (i);
            continue;
        }
        const int x = xcornerX[i] - XGUIThumb::XTHUMB_SIZE / 2, y = xcornerY[i] - XGUIThumb::XTHUMB_SIZE / 2;
        if (thumb == nullptr)
        {
            // Placed and shown before it is added: the canvas is told of it once.
            if (auto& spare = edit.spareThumbs[(size_t) i]; spare != nullptr)
                thumb = std::move (spare);
            else
                thumb = std::make_unique<XGUIThumb> (XTHUMB_TYPE_MOVE, juce::Colour (XViewPalette::XTHUMB), this);
            thumb->XsetThumbIndex (i);
            thumb->XsetThumbPosition (x, y);
            thumb->setVisible (xcornerSelected[i]);
            canvas->addChildComponent (thumb.get());
            continue;
        }
        thumb->XsetThumbPosition (x, y);
        thumb->setVisible (xcornerSelected[i]);
        thumb->toFront (false);
    }
}

void XGUILink::XupdatePathPosition()
{
    auto* canvas = xgetCanvasComponent();
    if (canvas == nullptr)
    {
        logErrorGUILink ("XGUILink->XupdatePathPosition : Null container to show label");
        return;
    }
    if (xtagMode)
    {
        xcomputeOrigin();
        xbuildTag (*canvas);
        auto bounds = xpath.getBounds()
                          .getUnion (juce::Rectangle<float> ((float) xstartX, (float) xstartY - 5.0f, 60.0f, 10.0f))
                          .getUnion (juce::Rectangle<float> ((float) xendX - 60.0f, (float) xendY - 5.0f, 60.0f, 10.0f));
        xdrawnBounds = bounds.expanded (1.0f).getSmallestIntegerContainer();
    }
    else
    {
        // Only the area the link covers is needed now, the path when it is
        // painted. The rounded path's box is the box of the route's points
        // (each corner is the control point of its curve), widened by the
        // pick distance; its top left is the origin.
        int minX = juce::jmin (xstartX, xendX), minY = juce::jmin (xstartY, xendY);
        int maxX = juce::jmax (xstartX, xendX), maxY = juce::jmax (xstartY, xendY);
        const auto take = [&] (int i) {
            minX = juce::jmin (minX, xcornerX[i]);
            minY = juce::jmin (minY, xcornerY[i]);
            maxX = juce::jmax (maxX, xcornerX[i]);
            maxY = juce::jmax (maxY, xcornerY[i]);
        };
        xforEachCorner (xcornerCount, take);
        xoriginX = minX;
        xoriginY = minY;
        if (xhasTagLabels)
            xdeleteTagLabels();
        xrouteStale = true;
        xdrawnBounds = juce::Rectangle<int>::leftTopRightBottom (xoriginX - 6, xoriginY - 6, maxX + 6, maxY + 6);
    }
    xtellHolder();
    if (xlinkDragFlag || xthumbDragFlag)
        xpositionThumbs();
}

void XGUILink::xbuildTag (juce::Component& canvas)
{
    // Built over the path drawn before, in its storage.
    auto& route = xpath;
    route.clear();
    route.startNewSubPath ((float) xstartX, (float) xstartY);
    route.lineTo ((float) (xstartX + XTAG_STUB), (float) xstartY);
    route.startNewSubPath ((float) (xendX - XTAG_STUB), (float) xendY);
    route.lineTo ((float) xendX, (float) xendY);
    xrouteStale = false;
    auto& labels = xeditState().tagLabels;
    for (auto& label : labels)
        if (label == nullptr)
        {
            label = std::make_unique<juce::Label> (juce::String(), xtagText);
            label->setColour (juce::Label::backgroundColourId, juce::Colour (xselected ? XTAG_SELECTED : XTAG_COLOUR));
            label->setColour (juce::Label::textColourId, juce::Colours::white);
            label->setTooltip (xtagText);
            label->setJustificationType (juce::Justification::centred);
            canvas.addAndMakeVisible (label.get());
            label->toFront (false);
        }
    xhasTagLabels = true;
    labels[0]->setBounds (xstartX + XTAG_STUB, xstartY - XTAG_LABEL_HEIGHT / 2, XTAG_LABEL_WIDTH, XTAG_LABEL_HEIGHT);
    labels[1]->setBounds (xendX - XTAG_STUB - XTAG_LABEL_WIDTH, xendY - XTAG_LABEL_HEIGHT / 2, XTAG_LABEL_WIDTH,
                              XTAG_LABEL_HEIGHT);
}

const juce::Path& XGUILink::XgetRoutePath()
{
    if (xrouteStale)
    {
        juce::Point<float> points[XMAX_CORNERS + 2];
        points[0] = { (float) xstartX, (float) xstartY };
        for (int i = 0; i < xcornerCount; ++i)
            points[i + 1] = { (float) xcornerX[i], (float) xcornerY[i] };
        points[xcornerCount + 1] = { (float) xendX, (float) xendY };
        // Over the path drawn before, in its storage: nothing of it is read
        // while the new one is built, and a link keeps one block of path
        // storage however often it is rebuilt.
        XbuildRoundedRoute (xpath, points, xcornerCount + 2, XCORNER_RADIUS);
        xrouteStale = false;
    }
    return xpath;
}

void XGUILink::XpaintOnCanvas (juce::Graphics& g)
{
    g.setColour (xlineColour);
    g.strokePath (XgetRoutePath(), juce::PathStrokeType (xlineThickness));
}

void XGUILink::XsetVisible (bool visible)
{
    if (visible == xvisible)
        return;
    xvisible = visible;
    xtellHolder();
}

void XGUILink::XbuildRoundedRoute (juce::Path& into, const juce::Point<float>* points, int count, float radius)
{
    // The path the framework's createPathWithRoundedCorners makes of the
    // polyline through the points, element for element and with the same
    // arithmetic, built straight into the given path (its storage reused):
    // each inner point becomes a quadratic corner reaching along either
    // segment the radius or half the segment, whichever is shorter.
    into.clear();
    if (count <= 0)
        return;
    into.preallocateSpace (3 + 3 * (count - 1) + 5 * juce::jmax (0, count - 2));
    into.startNewSubPath (points[0].x, points[0].y);
    if (count == 1)
        return;
    // Without a radius, or without an inner point (a straight link), a polyline.
    if (radius <= 0.01f || count == 2)
    {
        for (int i = 1; i < count; ++i)
            into.lineTo (points[i].x, points[i].y);
        return;
    }
    // The share of a segment a corner takes at either end (the same at both:
    // the framework measures it from each of its corners alike), or a
    // negative one for a segment without length.
    const double r = radius;
    const auto shareOf = [r] (juce::Point<float> a, juce::Point<float> b) {
        // Level and upright segments (nearly all of a route) need no square root.
        const double length = a.y == b.y   ? std::abs ((double) (a.x - b.x))
                              : a.x == b.x ? std::abs ((double) (a.y - b.y))
                                           : std::hypot ((double) (a.x - b.x), (double) (a.y - b.y));
        return length > 0 ? juce::jmin (0.5, r / length) : -1.0;
    };
    // Each call's coordinates are worked out from the points just before it
    // (the corner's line ends at the point before the corner when the
    // segment has no length): nothing but the share is held across a call.
    double share = shareOf (points[0], points[1]);
    for (int i = 2; i < count; ++i)
    {
        {
            const auto start = points[i - 2], join = points[i - 1];
            if (share >= 0)
                into.lineTo ((float) (join.x - (join.x - start.x) * share), (float) (join.y - (join.y - start.y) * share));
            else
                into.lineTo (join.x, join.y);
        }
        const auto join = points[i - 1], end = points[i];
        share = shareOf (join, end);
        if (share >= 0)
            into.quadraticTo (join.x, join.y, (float) (join.x + (end.x - join.x) * share), (float) (join.y + (end.y - join.y) * share));
    }
    into.lineTo (points[count - 1].x, points[count - 1].y);
}
